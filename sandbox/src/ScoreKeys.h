#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace Sandbox {

// The installs' registered score keys and the score reports already taken, so a report is
// credited once. The signature is deterministic, so a signature seen before is the same query again:
// a replay. Reports that differ in any value (the timestamp, the milestone) are different reports.
// Thread-safe. In memory only: a client makes a new key on every run anyway.
class ScoreKeys {
public:
    // The install's public key (DER SubjectPublicKeyInfo); a new one replaces the old.
    void Register(const std::string& packageId, const std::string& idfv, std::string publicKeyDer);
    std::optional<std::string> KeyFor(const std::string& packageId, const std::string& idfv) const;
    // Notes a verified report; false, noting nothing, when it is a replay.
    bool TakeReport(const std::string& signature);

private:
    mutable std::mutex _mutex;
    std::map<std::pair<std::string, std::string>, std::string> _keys;
    std::set<std::string> _signatures;
};

} // namespace Sandbox
