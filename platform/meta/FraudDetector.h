#pragma once

#include <functional>

#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class FraudDetectorHandler;

// Configuration of the automation check.
class FraudDetector : public TNMetaComponentScriptableObject {
public:
    FraudDetector() { componentName = "FraudDetector"; }

    bool enabled = true;

    // The live handler, or null before the loader made it or when it is of another class.
    FraudDetectorHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// The automation check's live handler.
class FraudDetectorHandler : public TNMetaComponentT<FraudDetector> {
public:
    // The stored block: read on every call, so it holds before the handler starts and across restarts.
    static constexpr const char* kBlockKey = "isClBlock";
    static bool IsBlockStored();

    void Initialize() override;

    virtual bool IsBlocked();
    // Answers `actionCallback` with whether the player passed; true at once when no check is needed.
    virtual void DoCheck(std::function<void(bool)> actionCallback);
};

} // namespace TessorinSDK
