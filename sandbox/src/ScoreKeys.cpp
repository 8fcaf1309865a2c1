/*
 * Stores one public key per package and idfv pair and remembers each report signature taken, with
 * one mutex guarding both.
 */
#include "ScoreKeys.h"

namespace Sandbox {

void ScoreKeys::Register(const std::string& packageId, const std::string& idfv, std::string publicKeyDer) {
    std::lock_guard lock(_mutex);
    _keys[{packageId, idfv}] = std::move(publicKeyDer);
}

std::optional<std::string> ScoreKeys::KeyFor(const std::string& packageId, const std::string& idfv) const {
    std::lock_guard lock(_mutex);
    auto it = _keys.find({packageId, idfv});
    if (it == _keys.end()) return std::nullopt;
    return it->second;
}

bool ScoreKeys::TakeReport(const std::string& signature) {
    std::lock_guard lock(_mutex);
    // Checking and noting are one step under the lock, so of two equal signatures arriving
    // together only one gets true.
    return _signatures.insert(signature).second;
}

} // namespace Sandbox
