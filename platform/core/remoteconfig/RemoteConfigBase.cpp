#include "core/remoteconfig/RemoteConfigBase.h"

namespace TessorinSDK {

void GameVariables::Set(const std::string& key, RemoteValue value) {
    for (auto& [k, v] : _items) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    _items.emplace_back(key, std::move(value));
}

const RemoteValue* GameVariables::Find(const std::string& key) const {
    for (const auto& [k, v] : _items) {
        if (k == key) return &v;
    }
    return nullptr;
}

bool RemoteConfigBase::IsFetchCompleted() const {
    return _state->fetchCompleted.load();
}

bool RemoteConfigBase::IsInitialized() const {
    return _state->isInitialized.load();
}

const GameVariables& RemoteConfigBase::GetAllGameValues() const {
    static const GameVariables empty;
    return empty;
}

} // namespace TessorinSDK
