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

bool ScoreKeys::TakeReport(const std::string& userId, const std::string& timestamp,
                           const std::string& signature) {
    std::lock_guard lock(_mutex);
    auto& used = _timestamps[userId];
    if (_signatures.count(signature) || used.count(timestamp)) return false;
    _signatures.insert(signature);
    used.insert(timestamp);
    return true;
}

} // namespace Sandbox
