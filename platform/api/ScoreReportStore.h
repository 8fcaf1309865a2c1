#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TessorinSDK {

// What one score submission reports.
struct ScoreReport {
    std::optional<int> score;
    std::optional<int> amount;
    std::optional<bool> isNewRecord;
    std::optional<bool> isBoss;
    std::optional<int> milestone;
};

// Score reports kept in the preference store until the platform has answered them. A report
// that never left the device (offline, no handshake, no user id, the run ended) is tried again
// later; one that may have reached the platform is never sent again, since the platform credits
// each report it accepts and a resent report is a new one to it.
class ScoreReportStore {
public:
    static constexpr const char* kPrefsKey = "ScoreStatSender_PendingReports";

    // A new report, kept until a submission attaches it; saved at once.
    int Add(const ScoreReport& report);
    // Hands a kept report to a submission; false when it is gone or one already has it.
    bool Attach(int id);
    // The submission ended without sending it: kept for a later try.
    void Detach(int id);
    // The report is about to leave: saved before the request goes out, so a run that ends while
    // it is on its way does not send it again.
    void MarkSending(int id);
    // A request of it ended: one that may have reached the platform marks it for good; one that
    // surely never left takes back the mark, unless an earlier one may have arrived.
    void AttemptEnded(int id, bool mayHaveBeenSent);
    bool MayHaveArrived(int id) const;
    // Answered, refused or possibly received: forgotten.
    void Remove(int id);
    // Kept reports no submission has, oldest first.
    std::vector<std::pair<int, ScoreReport>> Kept();
    size_t Count();

private:
    struct Entry {
        int id = 0;
        ScoreReport report;
        bool sending = false;
        bool attached = false;
        bool mayHaveArrived = false;
    };
    // Reads the stored reports once; those that were on their way when a run ended are dropped.
    void Load();
    void Persist(bool save = true) const;
    Entry* Find(int id);

    std::vector<Entry> _entries;
    int _nextId = 1;
    bool _loaded = false;
};

// One tracked submission's handle on its stored report.
class ScoreReportTicket {
public:
    ScoreReportTicket(std::weak_ptr<ScoreReportStore> store, int id) : _store(std::move(store)), _id(id) {}

    void Sending();
    void AttemptEnded(bool mayHaveBeenSent);
    // Whether a request of it may have reached the platform.
    bool WasSent() const;
    // The platform answered, or the report was refused here: forget it.
    void Done();
    // Nothing left the device: keep it for a later try.
    void NotSent();
    // The submission failed: forgotten when it may have reached the platform, else kept.
    void Failed();

private:
    std::weak_ptr<ScoreReportStore> _store;
    int _id;
};

} // namespace TessorinSDK
