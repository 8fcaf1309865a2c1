// The kept score reports' stored text, as a new run reads it back. An input's first byte picks how
// the rest is stored (its value modulo 2): 0 the rest is the whole stored text; 1 the rest is one
// report inside a list, after a valid one. A store reads it; each kept report goes through a
// submission whose request never left (attached, marked on its way, refused, detached); one report
// is added; then a second store reads what the first wrote and must keep the same reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "api/ScoreReportStore.h"

using TessorinSDK::ScoreReport;
using TessorinSDK::ScoreReportStore;

namespace {

bool SameReport(const ScoreReport& a, const ScoreReport& b) {
    return a.score == b.score && a.amount == b.amount && a.isNewRecord == b.isNewRecord &&
           a.isBoss == b.isBoss && a.milestone == b.milestone;
}

std::vector<ScoreReport> Reports(ScoreReportStore& store) {
    std::vector<ScoreReport> reports;
    for (const auto& [id, report] : store.Kept())
        reports.push_back(report);
    return reports;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Engine::Application app;
    app.Start();
    const std::string stored =
        data[0] % 2 == 0 ? std::string(text) : R"([{"amount":1,"milestone":2},)" + std::string(text) + "]";
    Engine::PlayerPrefs::SetString(ScoreReportStore::kPrefsKey, stored);

    ScoreReportStore first;
    for (const auto& [id, report] : first.Kept()) {
        if (!first.Attach(id)) std::abort();
        first.MarkSending(id);
        first.AttemptEnded(id, false);
        first.Detach(id);
    }
    first.Add(ScoreReport{7, std::nullopt, true, std::nullopt, -1});
    const std::vector<ScoreReport> written = Reports(first);
    if (first.Count() != written.size()) std::abort();

    ScoreReportStore second;
    const std::vector<ScoreReport> read = Reports(second);
    if (read.size() != written.size()) std::abort();
    for (size_t i = 0; i < read.size(); ++i)
        if (!SameReport(read[i], written[i])) std::abort();
    Engine::PlayerPrefs::DeleteAll();
    return 0;
}
