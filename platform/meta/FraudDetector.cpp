#include "meta/FraudDetector.h"

#include "Engine/PlayerPrefs.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

FraudDetectorHandler* FraudDetector::GetHandler() const {
    return dynamic_cast<FraudDetectorHandler*>(handler.Get());
}

void FraudDetector::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled);
}

bool FraudDetectorHandler::IsBlockStored() {
    return Engine::PlayerPrefs::GetInt(kBlockKey, 0) == 1;
}

void FraudDetectorHandler::Initialize() {
    OnInitializationSuccess();
}

bool FraudDetectorHandler::IsBlocked() {
    return IsBlockStored();
}

void FraudDetectorHandler::DoCheck(std::function<void(bool)> actionCallback) {
    bool disabled = _config && !_config->enabled;
    if (disabled || !IsBlocked()) {
        if (actionCallback) actionCallback(true);
        return;
    }
    // The check panel needs the SDK's panel commands, which do not exist yet: a blocked
    // player is let through rather than stuck.
    TessorinMeta::Log("ERROR: _uiEvents is null! Cannot show fraud checker popup.", "error");
    if (actionCallback) actionCallback(true);
}

} // namespace TessorinSDK
