/*
 * Runs a per-frame state machine that turns a long motionless spell with closely spaced presses
 * into a human check, and a wrong answer into a timed block. Update picks one of four steps from
 * the stored block, _isBlockerEnabled and isCheckingBlocked. DoCheck opens the panel and its
 * answer comes back through OnCheck. The block, its start time, the pending popup and the
 * motionless seconds are kept in FraudDetectorPersistence, so a restart resumes them. Initialize
 * has to run before the steps, as it creates the input, ads and analytics objects they use.
 */
#include "meta/FraudDetector.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "Engine/Clock.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "meta/FraudDetectorAdsManager.h"
#include "meta/FraudDetectorAnalytics.h"
#include "meta/FraudDetectorPersistence.h"
#include "meta/TouchInputDetector.h"
#include "meta/UIPanelFraudCheckerController.h"

namespace TessorinSDK {

namespace {

using Store = FraudDetectorPersistence;

// Gives the shortest text that reads back as the same value: 0.1f prints as 0.1. The double
// version is separate because 0.1f widened to double would print as 0.10000000149011612.
std::string Number(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string Number(double value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string Fixed1(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

const char* BoolWord(bool value) {
    return value ? "True" : "False";
}

Engine::Clock::TimePoint UtcNow() {
    return Engine::Clock::Current().UtcNow();
}

} // namespace

FraudDetectorHandler* FraudDetector::GetHandler() const {
    return dynamic_cast<FraudDetectorHandler*>(handler.Get());
}

void FraudDetector::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("isAutomaticCheckEnabled", isAutomaticCheckEnabled)
        .Field("automationDetectionTimeSeconds", automationDetectionTimeSeconds)
        .Field("autoclickerBlock", autoclickerBlock)
        .Field("autoclickerBlockCooldownSeconds", autoclickerBlockCooldownSeconds)
        .Field("isDisableCheckerPopupOnFail", isDisableCheckerPopupOnFail)
        .Field("maxFalseEventCountForSameId", maxFalseEventCountForSameId);
}

FraudDetectorHandler::FraudDetectorHandler() = default;
FraudDetectorHandler::~FraudDetectorHandler() = default;

bool FraudDetectorHandler::IsBlockStored() {
    return Store::IsBlocked();
}

// Virtual, so a derived handler can answer differently for the steps that ask through it.
// Initialize and the ads predicate read the store directly.
bool FraudDetectorHandler::IsBlocked() {
    return Store::IsBlocked();
}

// The static empty list gives the returned reference something to point at before Initialize has
// made the detector.
const std::vector<Engine::Vector2>& FraudDetectorHandler::Inputs() const {
    static const std::vector<Engine::Vector2> kNone;
    return _inputDetector ? _inputDetector->Inputs() : kNone;
}

void FraudDetectorHandler::Log(const std::string& message) {
    TessorinMeta::Log("FraudDetectorHandler: " + message, "log");
}

void FraudDetectorHandler::Initialize() {
    _inputDetector = std::make_shared<LegacyInputDetector>();
    _adsManager = std::make_shared<FraudDetectorAdsManager>([] { return Store::IsBlocked(); });
    _gyroMotionDetector = GyroMotionDetector{};
    const int limit = _config ? _config->maxFalseEventCountForSameId : -1;
    _analytics = std::make_shared<FraudDetectorAnalytics>(
        [] { return Store::FraudCaseId(); }, [](const std::string& id) { Store::SetFraudCaseId(id); },
        [] { return Store::BlocksCount(); }, limit, [](const std::string& line) { Log(line); });

    // Motionless time carries over between sessions: with a limit of 600 seconds, 580 stored ones
    // leave about 20 to go.
    timer = Store::AccumulatedNoMotionTime();
    Log("Accumulated no-motion time from previous session: " + Number(timer) + " seconds");

    // A stored block is served out even when the config switches the checker off.
    if (!_config || _config->enabled || Store::IsBlocked()) {
        isEnabled = true;
        _gyroMotionDetector.Initialize();
        if (Store::IsBlocked()) {
            const auto blockedAt = Store::BlockedTime();
            if (!blockedAt) {
                Log("WARNING: IsBlocked is true but BlockedTime is invalid. Resetting blocked state.");
                // Without a start time the cool-down could not be measured, so the block is
                // dropped.
                Store::SetIsBlocked(false);
                Store::SetIsPopupPending(false);
            } else if (const double since = SecondsSinceBlock();
                       since > (_config ? _config->autoclickerBlockCooldownSeconds : 300.0f)) {
                // Time away from the app counts: with a 300-second cool-down, a block stored 400
                // seconds ago ends here, while one stored 200 seconds ago goes on in the branch
                // below.
                Log("Cooldown already expired while app was closed (" + Fixed1(since) +
                    " seconds). Handling expiration immediately.");
                HandleCooldownExpiration();
            } else {
                // The ad networks may not be ready this early, so the coroutine waits for them and
                // then sets the banner.
                StartCoroutine(FraudDetectorAdsManager::CheckHideBanner(_adsManager));
                _adsManager->DisableAds(true);
            }
        }
        // HandleCooldownExpiration above also stores a pending popup, but it arms the check too.
        // The second test keeps that popup from being requested twice.
        if (Store::IsPopupPending() && !_isBlockerEnabled) {
            Log("Popup was pending from previous session - restoring IsBlockerEnabled");
            SetBlockerEnabled(true);
            DoCheck([](bool passed) {
                Log(std::string("Popup from previous session completed - passed: ") + BoolWord(passed));
            });
        }
    } else {
        Log("Component disabled, skipping initialization");
    }
    // Reported for a disabled component too; isEnabled then keeps Update idle.
    OnInitializationSuccess();
}

void FraudDetectorHandler::Cleanup() {
    TNMetaComponentT::Cleanup();
    isEnabled = false;
    _gyroMotionDetector.Cleanup();
    if (_adsManager) _adsManager->Cleanup(IsBlocked());
}

// Measured on the wall clock, so it runs on while the app is closed. A missing start time gives 0,
// which never exceeds a positive cool-down.
double FraudDetectorHandler::SecondsSinceBlock() const {
    const auto blockedAt = Store::BlockedTime();
    if (!blockedAt) return 0.0;
    using Seconds = std::chrono::duration<double>;
    // In doubles: a stored time at the clock's far edge must not overflow the difference.
    return std::chrono::duration_cast<Seconds>(UtcNow().time_since_epoch()).count() -
           std::chrono::duration_cast<Seconds>(blockedAt->time_since_epoch()).count();
}

void FraudDetectorHandler::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) isSkipByFocus = true;
}

// Unblocked frames watch, or wait for movement once the check is armed. Blocked frames run the
// cool-down, or hold it back while the panel is still open.
void FraudDetectorHandler::Update() {
    if (!IsInitialized() || !isEnabled) return;
    const float unscaled = Engine::Time::UnscaledDeltaTime();
    // The frame that spans the time away from the app is no time without motion.
    if (isSkipByFocus && unscaled > FOCUS_SKIP_THRESHOLD) {
        // After a return to the app, a 30-second frame is dropped whole, while a 0.016-second
        // frame is counted and leaves the flag set for a longer one.
        isSkipByFocus = false;
        return;
    }
    if (!IsBlocked()) {
        if (!_isBlockerEnabled)
            WatchingStep(unscaled);
        else
            ArmedStep();
    } else if (!isCheckingBlocked) {
        BlockedStep(Engine::Time::DeltaTime());
    } else {
        HeldStep(unscaled);
    }
}

// Acts only on changes of the press state, so a long press is registered once. The gap restarts on
// release and therefore includes the next hold: releases 3 seconds apart leave 3 in
// timerNoInputPrev.
void FraudDetectorHandler::PressEdges() {
    const bool down = _inputDetector->CheckInput();
    if (down && !isInput) {
        _inputDetector->RegisterInput();
        isInput = true;
    } else if (!down && isInput) {
        timerNoInputPrev = timerNoInput;
        timerNoInput = 0.0f;
        isInput = false;
    }
}

void FraudDetectorHandler::WatchingStep(float unscaled) {
    timerNoInput += unscaled;
    PressEdges();
    _gyroMotionDetector.UpdateReadings();
    timer += unscaled;
    timeSinceLastSave += unscaled;
    // Saving once a second keeps disk writes rare and puts only about the last second at risk if
    // the app dies.
    if (timeSinceLastSave >= SAVE_INTERVAL) {
        Store::SetAccumulatedNoMotionTime(timer);
        timeSinceLastSave = 0.0f;
    }
    if (_gyroMotionDetector.HasPreviousReadings() && _gyroMotionDetector.HasMotionDetected()) {
        timer = 0.0f;
        // Written at once, so a restart cannot bring back the motionless time that this movement
        // has just ended.
        Store::SetAccumulatedNoMotionTime(0.0f);
        timeSinceLastSave = 0.0f;
        isSuspicious = false;
        isCheckingBlocked = false;
    }
    const float limit = _config ? _config->automationDetectionTimeSeconds : 600.0f;
    if (timer > limit) CheckForAutomation();
    // Done last, so the next frame compares its readings with this frame's.
    _gyroMotionDetector.SavePreviousReadings();
}

void FraudDetectorHandler::CheckForAutomation() {
    Log("GYRO WARNING! No motion for " + Number(timer) + " seconds! noinp: " + Number(timerNoInput) +
        " noinpprev: " + Number(timerNoInputPrev));
    // Both the running gap and the one before it must be 4 seconds or less. Gaps of 3 and 2 trip
    // the check; 3 and 9 do not.
    if (timerNoInput <= TIME_DETECTION_INPUT && timerNoInputPrev <= TIME_DETECTION_INPUT) {
        TriggerAutomationCheck();
    } else {
        Log("GYRO: no motion, but probably OK.");
        // Puts off the next test instead of starting over: at a limit of 600, a timer of 601 drops
        // to 597 and is tested again after about 3 more motionless seconds.
        timer -= TIME_DETECTION_INPUT;
    }
}

void FraudDetectorHandler::TriggerAutomationCheck() {
    // The wrong-answer count starts again only with a new suspicion, not on a repeat of the same
    // one.
    if (!isSuspicious) {
        Log("Automation check triggered! Blocker (check) enabled!");
        Store::SetBlocksCount(0);
        SetBlockerEnabled(true);
        Store::SetIsPopupPending(true);
        Store::SetIsBlocked(false);
    }
    isSuspicious = true;
    // Comes after the arming above, since DoCheck answers true without a panel when the check is
    // not armed.
    if (_config && _config->isAutomaticCheckEnabled) DoCheck(nullptr);
}

// Waits for movement while the check is armed, with the panel open or not. Neither the motionless
// time nor the press gap grows here.
void FraudDetectorHandler::ArmedStep() {
    PressEdges();
    _gyroMotionDetector.UpdateReadings();
    if (_gyroMotionDetector.HasPreviousReadings() && _gyroMotionDetector.HasMotionDetected()) {
        Log("GYRO move detected during locked period! Clearing all fraud states.");
        timer = 0.0f;
        Store::SetAccumulatedNoMotionTime(0.0f);
        SetBlockerEnabled(false);
        Store::SetIsPopupPending(false);
        isSuspicious = false;
        Store::SetIsBlocked(false);
        isCheckingBlocked = false;
        // The flags are cleared first, so a callback that calls DoCheck again finds nothing armed
        // and gets true at once.
        AnswerChained(true);
        _analytics->ClearFraudCaseId();
        ClosePanel();
        _adsManager->EnableAds(IsBlocked());
        Log("Player cleared - movement proves they are human. Resuming normal monitoring.");
    }
    _gyroMotionDetector.SavePreviousReadings();
}

// While blocked with the panel closed, timer only spaces out the expiry tests, about one per
// second of game time. The cool-down itself is measured from the stored start.
void FraudDetectorHandler::BlockedStep(float scaled) {
    _gyroMotionDetector.UpdateReadings();
    if (_gyroMotionDetector.HasMotionDetected()) {
        Log("GYRO move detected during blocked period! Lifting all blocks immediately.");
        HandleMotionDetected();
        return;
    }
    _gyroMotionDetector.SavePreviousReadings();
    timer += scaled;
    if (timer > TIMER_CHECK_INTERVAL) {
        const double since = SecondsSinceBlock();
        Log("Detect unlock blocked time: " + Number(since));
        timer = 0.0f;
        if (since > (_config ? _config->autoclickerBlockCooldownSeconds : 300.0f)) HandleCooldownExpiration();
    }
}

// Runs after a wrong answer for as long as the panel stays open, moving the start of the block to
// the present.
void FraudDetectorHandler::HeldStep(float unscaled) {
    _gyroMotionDetector.UpdateReadings();
    if (!_gyroMotionDetector.HasMotionDetected()) {
        _gyroMotionDetector.SavePreviousReadings();
        // The cool-down starts only once the panel closes. Kept in memory every frame and written
        // to disk once a second: a frame-rate disk write would stall the frames.
        _heldSinceSave += unscaled;
        const bool save = _heldSinceSave >= SAVE_INTERVAL;
        if (save) _heldSinceSave = 0.0f;
        Store::SetBlockedTime(UtcNow(), save);
        return;
    }
    Log("GYRO move detected during popup! Clearing all fraud states and closing popup.");
    HandleMotionDetected();
    // HandleMotionDetected leaves this flag alone, so it is cleared here, before the waiting
    // callers are answered.
    isCheckingBlocked = false;
    AnswerChained(true);
    ClosePanel();
    _gyroMotionDetector.SavePreviousReadings();
}

void FraudDetectorHandler::HandleMotionDetected() {
    Store::SetIsBlocked(false);
    SetBlockerEnabled(false);
    Store::SetIsPopupPending(false);
    isSuspicious = false;
    timer = 0.0f;
    timerNoInput = 0.0f;
    Store::SetAccumulatedNoMotionTime(0.0f);
    _analytics->ClearFraudCaseId();
    // Must follow the lifting of the block above, because EnableAds does nothing while blocked.
    _adsManager->EnableAds(IsBlocked());
    Log("Block lifted - movement proves they are human. Resuming normal monitoring.");
    _gyroMotionDetector.SavePreviousReadings();
}

// The end of a block is not a pass: the player goes from blocked to armed and is asked again.
void FraudDetectorHandler::HandleCooldownExpiration() {
    Log("Cooldown expired - no gyro movement detected during entire cooldown period. Showing popup.");
    Store::SetIsBlocked(false);
    isSuspicious = false;
    timer = 0.0f;
    timerNoInput = 0.0f;
    Store::SetAccumulatedNoMotionTime(0.0f);
    // Arming has to come before DoCheck, which otherwise reports a pass and opens nothing.
    SetBlockerEnabled(true);
    Store::SetIsPopupPending(true);
    DoCheck([](bool passed) {
        Log(std::string("Popup after cooldown expiration completed - passed: ") + BoolWord(passed));
    });
    Log("---COOLDOWN ENDED - POPUP SHOWN---");
    if (_config && !_config->enabled) {
        // The checker was kept running only to finish the stored block, so Update stops here.
        isEnabled = false;
        Log("Checker disabled after unlock due to settings.");
    }
}

void FraudDetectorHandler::DoCheck(CheckCallback actionCallback) {
    Log("Manual check...");
    if ((_config && !_config->enabled) || !_isBlockerEnabled) {
        Log(" ...not needed.");
        if (actionCallback) actionCallback(true);
        return;
    }
    if (isCheckingBlocked) {
        Log(" ...chaining callback, fraud check already in progress (countdown or popup active).");
        if (!actionCallback) return;
        for (const auto& chained : _pendingCheckCallbacks) {
            // A caller that asks every frame while the panel is open is queued only once.
            if (chained == actionCallback) return;
        }
        _pendingCheckCallbacks.push_back(std::move(actionCallback));
        return;
    }
    if (!_uiEvents) {
        Log("ERROR: _uiEvents is null! Cannot show fraud checker popup.");
        if (actionCallback) actionCallback(true);
        return;
    }
    // The answer may come after the handler is gone, so the handler is looked up again when it
    // does.
    Engine::Ref<FraudDetectorHandler> self(this);
    auto result = [self, actionCallback](bool isCorrect) {
        // The caller hears the answer before OnCheck handles it. On a first wrong answer IsBlocked
        // is still false at this point, and a new DoCheck is queued because the check still counts
        // as open.
        if (actionCallback) actionCallback(isCorrect);
        if (FraudDetectorHandler* live = self.Get()) live->OnCheck(isCorrect);
    };
    _analytics->LogAutomationCheckTriggeredEvent();
    SetBlockerEnabled(true);
    // Stored so that closing the app with the panel open does not avoid the check: the next
    // Initialize opens it again.
    Store::SetIsPopupPending(true);
    Store::SetIsBlocked(false);
    // Set before OpenPanel, so an answer given during that call is not overwritten afterwards.
    isCheckingBlocked = true;
    auto data = std::make_shared<UIPanelFraudCheckerController::UIPanelFraudCheckerPanelData>();
    data->panelName = PANEL_FRAUD_CHECKER;
    data->OnFraudCheckerResult = result;
    _uiEvents->OpenPanel(data);
}

// A right answer ends the check but not a block already in force. One wrong answer and then a
// right one closes the panel, leaves the case open and lets the cool-down run.
void FraudDetectorHandler::OnCheck(bool isCorrect) {
    Log(std::string("Manual check - is user correct: ") + BoolWord(isCorrect));
    timer = 0.0f;
    timerNoInput = 0.0f;
    if (isCorrect) {
        _analytics->LogTrueButtonPressedEvent();
        Log("No blocking");
        SetBlockerEnabled(false);
        Store::SetIsPopupPending(false);
        isSuspicious = false;
        Store::SetAccumulatedNoMotionTime(0.0f);
        const int wrong = Store::BlocksCount();
        if (!IsBlocked() && wrong == 0) {
            _analytics->ClearFraudCaseId();
            Log("Fraud case closed - user passed without wrong button presses and not blocked");
        } else if (IsBlocked()) {
            Log("Fraud case remains open - user is still blocked (punishment active)");
        } else {
            Log("Fraud case remains open - user had " + std::to_string(wrong) +
                " wrong button press(es) before passing");
        }
        _adsManager->EnableAds(IsBlocked());
        ClosePanel();
        isCheckingBlocked = false;
        AnswerChained(true);
        return;
    }
    Store::SetBlocksCount(Store::BlocksCount() + 1);
    Log("Wrong click detected! (for " + std::to_string(Store::BlocksCount()) + " time)");
    _analytics->LogFalseInputEvent();
    // Another wrong answer during a block restarts the cool-down, and closes the panel only if the
    // config says so.
    if (IsBlocked()) {
        Store::SetBlockedTime(UtcNow());
        Log("Wrong button pressed again while blocked - restarting cooldown!");
        if (_config && _config->isDisableCheckerPopupOnFail && _uiEvents) {
            ClosePanel();
            isCheckingBlocked = false;
            AnswerChained(false);
        }
        return;
    }
    // With blocking switched off, a wrong answer is only counted and logged; the check stays armed
    // and the panel stays open.
    if (!_config || _config->autoclickerBlock) {
        Log("BLOCKED!");
        // isCheckingBlocked stays true, so the following frames go to HeldStep and queued callers
        // keep waiting.
        Store::SetIsBlocked(true);
        SetBlockerEnabled(false);
        Store::SetIsPopupPending(false);
        Store::SetBlockedTime(UtcNow());
        _heldSinceSave = 0.0f;
        Log("Disabling all ads due to fraud detection block");
        _adsManager->DisableAds(true);
    }
}

void FraudDetectorHandler::ClosePanel() {
    if (_uiEvents) _uiEvents->ClosePanel(PANEL_FRAUD_CHECKER);
}

void FraudDetectorHandler::AnswerChained(bool passed) {
    // Taken first: a callback may ask for another check.
    auto callbacks = std::move(_pendingCheckCallbacks);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    _pendingCheckCallbacks.clear();
    for (const auto& callback : callbacks) {
        if (callback) callback(passed);
    }
}

} // namespace TessorinSDK
