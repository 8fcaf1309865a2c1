#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Event.h"
#include "Engine/Math.h"
#include "core/root/TNMetaComponent.h"
#include "meta/GyroMotionDetector.h"

namespace TessorinSDK {

class FraudDetectorHandler;
class FraudDetectorAdsManager;
class FraudDetectorAnalytics;
class FraudDetectorPersistence;
class ATouchInputDetector;
class UIGameEvent;

// Configuration of the automation check.
class FraudDetector : public TNMetaComponentScriptableObject {
public:
    FraudDetector() { componentName = "FraudDetector"; }

    bool enabled = true;
    // Open the check as soon as the test trips; otherwise it waits, armed, for the next DoCheck.
    bool isAutomaticCheckEnabled = false;
    // Seconds without motion before the press rhythm is tested.
    float automationDetectionTimeSeconds = 600.0f;
    bool autoclickerBlock = true;
    // Wall-clock seconds of a block, from its stored start.
    float autoclickerBlockCooldownSeconds = 300.0f;
    bool isDisableCheckerPopupOnFail = false;
    // Wrong-answer events reported per fraud case; negative: all.
    int maxFalseEventCountForSameId = -1;

    // The live handler, or null before the loader made it or when it is of another class.
    FraudDetectorHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Watches the motion sensors and the rhythm of presses: a still device pressed at a machine's
// steady pace arms a human check, and a wrong answer blocks scores, analytics and ads until the
// device moves or the block's cool-down runs out.
class FraudDetectorHandler : public TNMetaComponentT<FraudDetector> {
public:
    // The stored block, read on every call: it holds before the handler starts and across restarts.
    static constexpr const char* kBlockKey = "isClBlock";
    static bool IsBlockStored();

    static constexpr float TIME_DETECTION_INPUT = 4.0f;
    static constexpr float SAVE_INTERVAL = 1.0f;
    static constexpr float TIMER_CHECK_INTERVAL = 1.0f;
    static constexpr float FOCUS_SKIP_THRESHOLD = 0.1f;
    static constexpr const char* PANEL_FRAUD_CHECKER = "PanelFraudChecker";

    FraudDetectorHandler();
    ~FraudDetectorHandler() override;

    // The SDK's panel commands, wired in the handler's template.
    std::shared_ptr<UIGameEvent> _uiEvents;

    void Initialize() override;
    void Cleanup() override;

    // A callback is chained once however often it is passed (copies of one delegate compare equal).
    using CheckCallback = Engine::Delegate<void(bool)>;

    virtual bool IsBlocked();
    // Asks for a human check. True at once when none is armed (a block disarms it, so callers
    // that must not go on while blocked test IsBlocked themselves).
    virtual void DoCheck(CheckCallback actionCallback);
    bool IsBlockerEnabled() const { return _isBlockerEnabled; }
    const std::vector<Engine::Vector2>& Inputs() const;

    // Read by tests.
    float NoMotionTime() const { return timer; }
    bool IsCheckOpen() const { return isCheckingBlocked; }
    bool IsStepEnabled() const { return isEnabled; }
    FraudDetectorAdsManager* AdsManager() const { return _adsManager.get(); }
    const GyroMotionDetector& MotionDetector() const { return _gyroMotionDetector; }

protected:
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void PressEdges();
    void WatchingStep(float unscaled);
    void ArmedStep();
    void BlockedStep(float scaled);
    void HeldStep(float unscaled);
    void CheckForAutomation();
    void TriggerAutomationCheck();
    void HandleMotionDetected();
    void HandleCooldownExpiration();
    void OnCheck(bool isCorrect);
    void SetBlockerEnabled(bool armed) { _isBlockerEnabled = armed; }
    void ClosePanel();
    void AnswerChained(bool passed);
    double SecondsSinceBlock() const;
    static void Log(const std::string& message);

    bool _isBlockerEnabled = false;
    std::shared_ptr<ATouchInputDetector> _inputDetector;
    std::shared_ptr<FraudDetectorAdsManager> _adsManager;
    std::shared_ptr<FraudDetectorAnalytics> _analytics;
    bool isEnabled = false;
    float timer = 0.0f;
    float timerNoInput = 0.0f;
    float timerNoInputPrev = 0.0f;
    float timeSinceLastSave = 0.0f;
    bool isInput = false;
    bool isSuspicious = false;
    bool isCheckingBlocked = false;
    bool isSkipByFocus = false;
    std::vector<CheckCallback> _pendingCheckCallbacks;
    GyroMotionDetector _gyroMotionDetector;
    // Seconds since the held check last saved its block time.
    float _heldSinceSave = 0.0f;
};

} // namespace TessorinSDK
