/*
 * Decides which registered widget holds the focus. A trigger is matched against the rules to
 * create or refresh timed states, and the active state with the lowest priority number wins.
 * TriggerWidget, DeactivateTrigger and the expiry pass in Update change the state list, raise
 * OnActiveStatesChanged and schedule an evaluation; LateUpdate carries it out, and EvaluateFocus
 * raises OnFocusChanged when the winning index differs from the current one. With no active state
 * left, the first AllTime rule whose widget is registered supplies a state that never expires. A
 * widget must be registered and have a rule before a trigger can have an effect on it.
 */
#include "meta/widget/WidgetFocusManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "Engine/Time.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

constexpr const char* kPrefix = "[WidgetFocusManager] ";

void Log(const std::string& message) {
    TessorinMeta::Log(kPrefix + message, "log");
}

// The one clock behind activation times, the not-activated check and the cashout interval. These
// are subtracted from each other, so a time taken from another clock must not be stored in them.
float Now() {
    return Engine::Time::RealtimeSinceStartup();
}

// A float as the invariant culture writes it by default: the shortest text that reads back,
// in plain digits unless very large or very small ("3.4028235E+38").
std::string Number(float value) {
    char buffer[64];
    const float magnitude = std::fabs(value);
    // Zero is excluded because it is below 1e-5 and would otherwise come out in exponent form.
    // Infinity and NaN take the fixed form too. For example 600 gives "600", while 1e15 and above
    // switch to the exponent.
    const bool scientific =
        std::isfinite(value) && value != 0.0f && (magnitude >= 1e15f || magnitude < 1e-5f);
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      scientific ? std::chars_format::scientific : std::chars_format::fixed);
    if (error != std::errc()) return std::to_string(value);
    std::string text(buffer, end);
    // to_chars writes a lower-case exponent mark, so 3.4028235e+38 becomes 3.4028235E+38 here.
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::string Fixed1(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

// At least three digits, the sign before them.
std::string ThreeDigits(int32_t value) {
    char buffer[32];
    // Widened before taking the magnitude, since the lowest int32_t has no positive counterpart in
    // 32 bits. The sign is printed apart so that it does not use up one of the padded digits: 5
    // gives "005" and -5 gives "-005".
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::snprintf(buffer, sizeof buffer, "%s%03lld", value < 0 ? "-" : "", magnitude);
    return buffer;
}

const char* BoolWord(bool value) {
    return value ? "True" : "False";
}

} // namespace

// Without a default label, a compiler that checks enum switches can point out an enumerator
// missing here. The return after the switch covers values outside the enumerators.
const char* WidgetTypeName(WidgetType type) {
    switch (type) {
    case WidgetType::CoinBalance:
        return "CoinBalance";
    case WidgetType::Coinbooster:
        return "Coinbooster";
    case WidgetType::Cashout:
        return "Cashout";
    }
    return "Unknown";
}

const char* WidgetTriggerTypeName(WidgetTriggerType trigger) {
    switch (trigger) {
    case WidgetTriggerType::CoinEarned:
        return "CoinEarned";
    case WidgetTriggerType::Activated:
        return "Activated";
    case WidgetTriggerType::NotActivatedFor30Sec:
        return "NotActivatedFor30Sec";
    case WidgetTriggerType::CashoutAvailable:
        return "CashoutAvailable";
    case WidgetTriggerType::TimerFinished:
        return "TimerFinished";
    case WidgetTriggerType::AllTime:
        return "AllTime";
    }
    return "Unknown";
}

// A lower priority number wins the focus, and a negative maintainTime means the resulting state
// never expires.
WidgetFocusRule::WidgetFocusRule(WidgetType widgetType_, WidgetTriggerType triggerType_, float maintainTime_,
                                 int32_t priority_)
    : widgetType(widgetType_), triggerType(triggerType_), maintainTime(maintainTime_), priority(priority_) {}

// The names are plain strings, separate from the members, so renaming a member does not change the
// name it is declared under.
void WidgetFocusRule::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("widgetType", widgetType);
    fields.Field("triggerType", triggerType);
    fields.Field("maintainTime", maintainTime);
    fields.Field("priority", priority);
}

// The index, duration and priority are held by the state itself, so later changes to the
// registration or the rules do not reach a state that already exists.
ActiveWidgetState::ActiveWidgetState(WidgetType type, int32_t index, float activationTime, float duration,
                                     int32_t priority, WidgetTriggerType trigger)
    : Type(type), WidgetIndex(index), ActivationTime(activationTime), MaintainDuration(duration),
      Priority(priority), IsActive(true), TriggerType(trigger) {}

// A negative duration never expires. The end is inclusive: a state of 10 seconds activated at 100
// is expired at exactly 110, and a duration of zero is expired at once.
bool ActiveWidgetState::IsExpired() const {
    if (MaintainDuration < 0.0f) return false;
    return MaintainDuration <= Now() - ActivationTime;
}

// Never below zero: with 10 seconds activated at 100 it gives 6 at 104 and 0 at 115. A state that
// never expires reports the largest float, which callers that print it have to expect.
float ActiveWidgetState::RemainingTime() const {
    if (MaintainDuration < 0.0f) return std::numeric_limits<float>::max();
    return std::max(0.0f, MaintainDuration - (Now() - ActivationTime));
}

// The states are held by shared pointers, so copying the list alone would leave both managers
// refreshing the same objects. Each state is therefore cloned, while the plain members are copied
// as they are. Neither event is copied here, and a new data member has to be added to this list by
// hand.
WidgetFocusManager::WidgetFocusManager(const WidgetFocusManager& other)
    : Engine::Behaviour(other), _widgetIndexMap(other._widgetIndexMap), _rules(other._rules),
      _currentFocusedIndex(other._currentFocusedIndex),
      _notActivatedFor30SecTriggered(other._notActivatedFor30SecTriggered),
      _notActivatedFor30SecStartTime(other._notActivatedFor30SecStartTime),
      _lastCashoutAvailableTriggerTime(other._lastCashoutAvailableTriggerTime),
      _focusEvaluationPending(other._focusEvaluationPending) {
    _activeStates.reserve(other._activeStates.size());
    for (const auto& state : other._activeStates)
        _activeStates.push_back(std::make_shared<ActiveWidgetState>(*state));
}

// Registering a type twice is allowed and replaces its index. The new index goes into states
// created from then on; those already active keep the one they were built with.
void WidgetFocusManager::RegisterWidget(WidgetType type, int index) {
    auto found = _widgetIndexMap.find(type);
    if (found != _widgetIndexMap.end()) {
        Log("Widget type " + std::string(WidgetTypeName(type)) + " already registered, updating index to " +
            std::to_string(index));
        found->second = index;
        return;
    }
    _widgetIndexMap.emplace(type, index);
    Log("Registered widget type " + std::string(WidgetTypeName(type)) + " at index " + std::to_string(index));
}

// The order of adding matters: EvaluateFocus takes the first usable AllTime rule. Two rules with
// the same widget and trigger do not give two states, because TriggerWidget keeps one state per
// such pair.
void WidgetFocusManager::AddRule(const WidgetFocusRule& rule) {
    _rules.push_back(rule);
    Log("Added rule: " + std::string(WidgetTypeName(rule.widgetType)) + " | " +
        WidgetTriggerTypeName(rule.triggerType) + " | Maintain: " + Number(rule.maintainTime) +
        "s | Priority: " + std::to_string(rule.priority));
}

// Starts the countdown that Update watches, and lifts the once-only block so that the trigger can
// fire again.
void WidgetFocusManager::StartNotActivatedCheck() {
    _notActivatedFor30SecStartTime = Now();
    _notActivatedFor30SecTriggered = false;
    Log("Started NotActivated check timer");
}

// Widget and trigger together identify a state. One widget can therefore have several at a time,
// such as Cashout under both CashoutAvailable and TimerFinished, each with its own priority and
// expiry. Returns null when there is none.
std::shared_ptr<ActiveWidgetState> WidgetFocusManager::FindState(WidgetType type,
                                                                 WidgetTriggerType trigger) const {
    for (const auto& state : _activeStates)
        if (state->Type == type && state->TriggerType == trigger) return state;
    return nullptr;
}

// Applies the rules for this trigger, narrowed to one widget type when specificType is given. The
// focus does not change here, so several triggers in a row are judged together at the next
// evaluation.
void WidgetFocusManager::TriggerWidget(WidgetTriggerType triggerType,
                                       std::optional<WidgetType> specificType) {
    std::string called = "Trigger called: " + std::string(WidgetTriggerTypeName(triggerType));
    if (specificType) called += " for " + std::string(WidgetTypeName(*specificType));
    Log(called);

    // A copy: nothing below adds rules, but a handler raised later might.
    const std::vector<WidgetFocusRule> rules = _rules;
    for (const auto& rule : rules) {
        if (rule.triggerType != triggerType) continue;
        if (specificType && rule.widgetType != *specificType) continue;

        // Checked before the two limits below, so a trigger for an unregistered widget uses up
        // neither the once-only trigger nor the cashout interval.
        const auto registered = _widgetIndexMap.find(rule.widgetType);
        if (registered == _widgetIndexMap.end()) {
            Log("Widget type " + std::string(WidgetTypeName(rule.widgetType)) + " not registered, skipping");
            continue;
        }
        if (triggerType == WidgetTriggerType::NotActivatedFor30Sec && _notActivatedFor30SecTriggered) {
            Log("NotActivatedFor30Sec already triggered once, skipping");
            continue;
        }
        const float now = Now();
        if (triggerType == WidgetTriggerType::CashoutAvailable) {
            // A time of zero or less means it has not been triggered yet, so the first one passes.
            // The time is stored only when a trigger gets through; a refused one does not prolong
            // the wait.
            if (_lastCashoutAvailableTriggerTime > 0.0f &&
                now - _lastCashoutAvailableTriggerTime < CASHOUT_AVAILABLE_INTERVAL) {
                Log("CashoutAvailable triggered too soon, need " + Number(CASHOUT_AVAILABLE_INTERVAL) +
                    "s interval");
                continue;
            }
            _lastCashoutAvailableTriggerTime = now;
        }

        // A refresh restarts the clock and keeps the duration, priority and index. A 10-second
        // state activated at 100 and refreshed at 107 ends at 117, not at 110.
        if (auto existing = FindState(rule.widgetType, triggerType)) {
            existing->ActivationTime = now;
            existing->IsActive = true;
            Log("Refreshed existing state for " + std::string(WidgetTypeName(rule.widgetType)));
        } else {
            _activeStates.push_back(std::make_shared<ActiveWidgetState>(
                rule.widgetType, registered->second, now, rule.maintainTime, rule.priority, triggerType));
            Log("Created new state for " + std::string(WidgetTypeName(rule.widgetType)) + " with priority " +
                std::to_string(rule.priority));
        }
        if (triggerType == WidgetTriggerType::NotActivatedFor30Sec) _notActivatedFor30SecTriggered = true;
    }

    // Reached even if no rule matched or all were skipped, so a listener must not take the event
    // as proof that the list differs.
    OnActiveStatesChanged.Invoke();
    ScheduleFocusEvaluation();
}

void WidgetFocusManager::DeactivateTrigger(WidgetTriggerType triggerType,
                                           std::optional<WidgetType> specificType) {
    // Goes from the back so that erasing an entry does not shift those still to be visited. The
    // test runs before the decrement, so the unsigned index never wraps inside the body: a size of
    // 3 visits 2, 1, 0 and an empty list none.
    for (auto i = _activeStates.size(); i-- > 0;) {
        const auto& state = _activeStates[i];
        if (state->TriggerType != triggerType) continue;
        if (specificType && state->Type != *specificType) continue;
        // Has to come before the erase, since the reference points into the vector's slot.
        Log("Deactivating " + std::string(WidgetTypeName(state->Type)) + " with trigger " +
            WidgetTriggerTypeName(state->TriggerType));
        _activeStates.erase(_activeStates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    OnActiveStatesChanged.Invoke();
    ScheduleFocusEvaluation();
}

bool WidgetFocusManager::IsCashoutAvailable() const {
    return std::any_of(_activeStates.begin(), _activeStates.end(), [](const auto& state) {
        return state->TriggerType == WidgetTriggerType::CashoutAvailable && state->IsActive;
    });
}

// True only when cashout has been triggered before, the interval has passed and no active cashout
// state remains. It changes nothing, so it keeps returning true until a new trigger stores a fresh
// time.
bool WidgetFocusManager::CheckCashoutAvailableInterval() const {
    if (_lastCashoutAvailableTriggerTime <= 0.0f) return false;
    if (Now() - _lastCashoutAvailableTriggerTime < CASHOUT_AVAILABLE_INTERVAL) return false;
    if (IsCashoutAvailable()) return false;
    Log("CashoutAvailable interval ended, ready to check again");
    return true;
}

void WidgetFocusManager::Update() {
    const float now = Now();
    bool removed = false;
    for (auto i = _activeStates.size(); i-- > 0;) {
        // A copy of the pointer, which keeps the state alive past its removal from the list. The
        // test below matches IsExpired, but with a single time for the whole pass.
        const auto state = _activeStates[i];
        if (state->MaintainDuration >= 0.0f && state->MaintainDuration <= now - state->ActivationTime) {
            Log("Removing expired state: " + std::string(WidgetTypeName(state->Type)) +
                " (trigger: " + WidgetTriggerTypeName(state->TriggerType) + ")");
            _activeStates.erase(_activeStates.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    // Raised once after the loop, however many states ended, so listeners do not run while the
    // list is being walked.
    if (removed) {
        OnActiveStatesChanged.Invoke();
        ScheduleFocusEvaluation();
    }

    if (!_notActivatedFor30SecTriggered && _notActivatedFor30SecStartTime > 0.0f &&
        Now() - _notActivatedFor30SecStartTime >= NOT_ACTIVATED_CHECK_DURATION) {
        Log("30 seconds elapsed, triggering NotActivatedFor30Sec");
        TriggerWidget(WidgetTriggerType::NotActivatedFor30Sec, WidgetType::Coinbooster);
        // Stops the countdown whether or not a rule applied. Otherwise, with Coinbooster
        // unregistered, the triggered flag would stay false and the trigger would be repeated on
        // every Update.
        _notActivatedFor30SecStartTime = -1.0f;
    }
}

void WidgetFocusManager::LateUpdate() {
    if (!_focusEvaluationPending) return;
    // Cleared before evaluating, so that a request made by an OnFocusChanged listener stays
    // pending for the next LateUpdate. Being a flag, it also folds many requests into one
    // evaluation.
    _focusEvaluationPending = false;
    EvaluateFocus();
}

void WidgetFocusManager::EvaluateFocus() {
    std::shared_ptr<ActiveWidgetState> best;
    for (const auto& state : _activeStates) {
        if (!state->IsActive) continue;
        // The strict comparison lets the state earlier in the list win a tie. With priorities 20,
        // 25 and 0 the third is chosen.
        if (!best || state->Priority < best->Priority) best = state;
    }
    if (best) {
        if (best->WidgetIndex == _currentFocusedIndex) return;
        // Stored before the event is raised, so a listener that asks for the focus already sees
        // the new index.
        _currentFocusedIndex = best->WidgetIndex;
        Log("Focus changed to index " + std::to_string(best->WidgetIndex) +
            " (Type: " + WidgetTypeName(best->Type) + ", Priority: " + std::to_string(best->Priority) +
            ", Remaining: " + Number(best->RemainingTime()) + "s)");
        OnFocusChanged.Invoke(best->WidgetIndex);
        return;
    }

    const WidgetFocusRule* allTimeRule = nullptr;
    for (const auto& rule : _rules) {
        if (rule.triggerType == WidgetTriggerType::AllTime && _widgetIndexMap.count(rule.widgetType)) {
            allTimeRule = &rule;
            break;
        }
    }
    if (!allTimeRule) return;
    auto fallback = FindState(allTimeRule->widgetType, WidgetTriggerType::AllTime);
    if (!fallback) {
        // The negative duration keeps this state from expiring, whatever the rule's own time says.
        // Once in the list it competes like the others, so a trigger with a lower priority number
        // takes the focus from it and it wins again when that one ends.
        fallback = std::make_shared<ActiveWidgetState>(
            allTimeRule->widgetType, _widgetIndexMap.at(allTimeRule->widgetType), Now(), -1.0f,
            allTimeRule->priority, WidgetTriggerType::AllTime);
        _activeStates.push_back(fallback);
    }
    if (fallback->WidgetIndex == _currentFocusedIndex) return;
    _currentFocusedIndex = fallback->WidgetIndex;
    Log("No active states, falling back to AllTime at index " + std::to_string(fallback->WidgetIndex));
    OnFocusChanged.Invoke(fallback->WidgetIndex);
}

std::string WidgetFocusManager::GetDebugStateText() const {
    const float now = Now();
    std::string text = "=== WIDGET FOCUS DEBUG ===\n";
    text += "Focused Index: " + std::to_string(_currentFocusedIndex) + "\n";
    text += "Active States: " + std::to_string(_activeStates.size()) + "\n";
    text += "\n";
    if (_activeStates.empty()) {
        text += "No active states\n";
    } else {
        text += "Active Widgets (by priority):\n";
        // Sorts a copy, because the order of the real list decides ties. The sort is stable, so
        // equal priorities appear in that same order and the first active line is the one
        // EvaluateFocus would pick.
        auto sorted = _activeStates;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a->Priority < b->Priority; });
        for (const auto& state : sorted) {
            text += "  [" + ThreeDigits(state->Priority) + "] " + WidgetTypeName(state->Type) + "\n";
            text += "      Trigger: " + std::string(WidgetTriggerTypeName(state->TriggerType)) + "\n";
            // States without an end get the infinity sign in place of the largest float that
            // RemainingTime returns for them.
            text += "      Remain: " +
                    (state->MaintainDuration < 0.0f ? std::string("\u221e")
                                                    : Fixed1(state->RemainingTime()) + "s") +
                    "\n";
        }
    }
    text += "\n";
    text += "Special Conditions:\n";
    // What is left is start minus now plus the duration: with a duration of 30, started at 100, it
    // shows 18.0 at 112. A start time of zero or less means the check is not running.
    text +=
        "  30sec Check: " +
        (_notActivatedFor30SecStartTime > 0.0f
             ? "Active (" + Fixed1(_notActivatedFor30SecStartTime - now + NOT_ACTIVATED_CHECK_DURATION) + "s)"
             : std::string("Inactive")) +
        "\n";
    text += "  30sec Triggered: " + std::string(BoolWord(_notActivatedFor30SecTriggered)) + "\n";
    const float cooldown = _lastCashoutAvailableTriggerTime - now + CASHOUT_AVAILABLE_INTERVAL;
    // Both tests are needed. With a stored time of -1 for "not triggered", a clock at 5 and an
    // interval of 600, the sum is 594, which would look like a wait although a trigger would pass.
    text += "  Cashout Cooldown: " +
            (_lastCashoutAvailableTriggerTime > 0.0f && cooldown > 0.0f ? Fixed1(cooldown) + "s"
                                                                        : std::string("Ready")) +
            "\n";
    text += "\n";
    text += "Registered Widgets: " + std::to_string(_widgetIndexMap.size()) + "\n";
    for (const auto& [type, index] : _widgetIndexMap)
        text += "  " + std::string(WidgetTypeName(type)) + " -> Index " + std::to_string(index) + "\n";
    return text;
}

// Lists the states in stored order, not by priority, and prints the largest float as the remaining
// time of a state that never expires.
void WidgetFocusManager::DebugPrintState() const {
    Log("=== Current State ===");
    Log("Active states: " + std::to_string(_activeStates.size()));
    for (const auto& state : _activeStates)
        Log("  - " + std::string(WidgetTypeName(state->Type)) + " (Index: " +
            std::to_string(state->WidgetIndex) + ", Priority: " + std::to_string(state->Priority) +
            ", Remaining: " + Number(state->RemainingTime()) +
            "s, Trigger: " + WidgetTriggerTypeName(state->TriggerType) + ")");
    Log("Current focused index: " + std::to_string(_currentFocusedIndex));
    Log("=====================");
}

// Works on the live manager through the ordinary triggers, so the once-only and interval limits
// apply and are used up. The expected values are fixed text; the real durations and priorities
// come from the rules that were added.
void WidgetFocusManager::TestScenario(int scenarioNumber) {
    Log("========== Testing Scenario " + std::to_string(scenarioNumber) + " ==========");
    switch (scenarioNumber) {
    case 1:
        Log("Scenario 1: Trigger CoinEarned");
        Log("Expected: CoinBalance widget focused for 10 seconds with Priority 0");
        TriggerWidget(WidgetTriggerType::CoinEarned, WidgetType::CoinBalance);
        break;
    case 2:
        Log("Scenario 2: Trigger CashoutAvailable");
        Log("Expected: Cashout widget focused for 60 seconds with Priority 20");
        Log("Note: Can only trigger once every 10 minutes");
        TriggerWidget(WidgetTriggerType::CashoutAvailable, WidgetType::Cashout);
        break;
    case 3:
        Log("Scenario 3: Trigger CashoutTimerFinished");
        Log("Expected: Cashout widget focused for 300 seconds with Priority 25");
        TriggerWidget(WidgetTriggerType::TimerFinished, WidgetType::Cashout);
        break;
    case 4:
        Log("Scenario 4: Trigger NotActivatedFor30Sec");
        Log("Expected: Coinbooster widget focused for 60 seconds with Priority 15");
        Log("Note: Can only trigger once per session");
        TriggerWidget(WidgetTriggerType::NotActivatedFor30Sec, WidgetType::Coinbooster);
        break;
    case 5:
        Log("Scenario 5: Trigger Coinbooster Activated");
        Log("Expected: Coinbooster widget focused indefinitely with Priority 10");
        TriggerWidget(WidgetTriggerType::Activated, WidgetType::Coinbooster);
        break;
    case 6:
        Log("Scenario 6: Test AllTime Fallback");
        Log("Expected: CoinBalance widget focused with Priority 100 (when no other triggers active)");
        // Only the states go; the once-only flag and the cashout interval stay as they were. The
        // emptied list sends the next evaluation to the AllTime rule.
        _activeStates.clear();
        ScheduleFocusEvaluation();
        break;
    case 7:
        Log("Scenario 7: Multiple Triggers Priority Test");
        Log("Triggering: CoinEarned (0), CashoutAvailable (20), TimerFinished (25)");
        Log("Expected: CoinBalance wins with lowest Priority 0");
        // The expected winner is triggered last, which shows that the priority decides and not the
        // order of the calls.
        TriggerWidget(WidgetTriggerType::CashoutAvailable, WidgetType::Cashout);
        TriggerWidget(WidgetTriggerType::TimerFinished, WidgetType::Cashout);
        TriggerWidget(WidgetTriggerType::CoinEarned, WidgetType::CoinBalance);
        break;
    case 8:
        Log("Scenario 8: Clear All Active States");
        Log("Clearing all active states, should fallback to AllTime");
        _activeStates.clear();
        // Also resets the limits: -1 stands for "not running" and "not triggered yet", so cashout
        // can be triggered at once, while the not-activated countdown waits for
        // StartNotActivatedCheck.
        _notActivatedFor30SecTriggered = false;
        _notActivatedFor30SecStartTime = -1.0f;
        _lastCashoutAvailableTriggerTime = -1.0f;
        ScheduleFocusEvaluation();
        break;
    default:
        Log("Unknown scenario number: " + std::to_string(scenarioNumber));
        Log("Available scenarios:");
        Log("  1: CoinEarned (Priority 0, 10s)");
        Log("  2: CashoutAvailable (Priority 20, 60s)");
        Log("  3: CashoutTimerFinished (Priority 25, 300s)");
        Log("  4: NotActivatedFor30Sec (Priority 15, 60s)");
        Log("  5: CoinboosterActivated (Priority 10, infinite)");
        Log("  6: AllTime Fallback (Priority 100)");
        Log("  7: Multiple Triggers Priority Test");
        Log("  8: Clear All States");
        break;
    }
    // Printed before LateUpdate has evaluated the scenario, so the focused index shown is normally
    // still the earlier one.
    DebugPrintState();
}

} // namespace TessorinSDK
