#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Serialization.h"

namespace TessorinSDK {

// Item kinds of the coin widget.
enum class WidgetType : int32_t { CoinBalance = 0, Coinbooster = 1, Cashout = 2 };

enum class WidgetTriggerType : int32_t {
    CoinEarned = 0,
    Activated = 1,
    NotActivatedFor30Sec = 2,
    CashoutAvailable = 3,
    TimerFinished = 4,
    AllTime = 5,
};

// The enumeration names, as the log lines and the debug text write them.
const char* WidgetTypeName(WidgetType type);
const char* WidgetTriggerTypeName(WidgetTriggerType trigger);

// Turns a trigger into a timed focus state of one item kind.
struct WidgetFocusRule : public Engine::Serializable {
    WidgetType widgetType = WidgetType::CoinBalance;
    WidgetTriggerType triggerType = WidgetTriggerType::CoinEarned;
    // Seconds the state lasts; negative: it never expires.
    float maintainTime = 0.0f;
    // Lower wins.
    int32_t priority = 0;

    WidgetFocusRule() = default;
    WidgetFocusRule(WidgetType widgetType, WidgetTriggerType triggerType, float maintainTime,
                    int32_t priority);
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// One live focus state; at most one per (widget type, trigger type). "Now" is the real time
// since start-up, so a paused game (time scale 0) still lets states run out.
class ActiveWidgetState {
public:
    WidgetType Type = WidgetType::CoinBalance;
    int32_t WidgetIndex = 0;
    float ActivationTime = 0.0f;
    float MaintainDuration = 0.0f;
    int32_t Priority = 0;
    bool IsActive = true;
    WidgetTriggerType TriggerType = WidgetTriggerType::CoinEarned;

    ActiveWidgetState(WidgetType type, int32_t index, float activationTime, float duration, int32_t priority,
                      WidgetTriggerType trigger);

    bool IsExpired() const;
    // The largest finite float for an endless state, else what is left, floored at 0.
    float RemainingTime() const;
};

// Decides which item the collapsed coin widget shows. Triggers create or refresh timed states;
// the active state with the lowest priority number wins (the earlier one on a tie), and with
// none left the first registered "all time" rule supplies the default item. Evaluations are
// gathered into the late frame pass, so a frame raises OnFocusChanged once at most.
class WidgetFocusManager : public Engine::Behaviour {
public:
    static constexpr float NOT_ACTIVATED_CHECK_DURATION = 30.0f;
    static constexpr float CASHOUT_AVAILABLE_INTERVAL = 600.0f;

    // The newly focused item index.
    Engine::Event<int> OnFocusChanged;
    // The set of states may have changed.
    Engine::Event<> OnActiveStatesChanged;

    WidgetFocusManager() = default;
    // A copy takes the data and its own copies of the states; subscriptions stay with the original.
    WidgetFocusManager(const WidgetFocusManager& other);

    void RegisterWidget(WidgetType type, int index);
    void AddRule(const WidgetFocusRule& rule);
    void StartNotActivatedCheck();
    void TriggerWidget(WidgetTriggerType triggerType, std::optional<WidgetType> specificType = std::nullopt);
    void DeactivateTrigger(WidgetTriggerType triggerType,
                           std::optional<WidgetType> specificType = std::nullopt);

    // A new list; the states in it are the live ones.
    std::vector<std::shared_ptr<ActiveWidgetState>> GetActiveStates() const { return _activeStates; }
    int GetCurrentFocusedIndex() const { return _currentFocusedIndex; }
    float GetLastCashoutAvailableTriggerTime() const { return _lastCashoutAvailableTriggerTime; }
    bool IsCashoutAvailable() const;
    // True once the interval after an accepted CashoutAvailable has passed and no such state lives.
    bool CheckCashoutAvailableInterval() const;
    void ResetCashoutAvailableInterval() { _lastCashoutAvailableTriggerTime = -1.0f; }

    std::string GetDebugStateText() const;
    void DebugPrintState() const;
    void TestScenario(int scenarioNumber);

    const std::map<WidgetType, int>& RegisteredWidgets() const { return _widgetIndexMap; }
    const std::vector<WidgetFocusRule>& Rules() const { return _rules; }
    bool IsNotActivatedFor30SecTriggered() const { return _notActivatedFor30SecTriggered; }
    float NotActivatedFor30SecStartTime() const { return _notActivatedFor30SecStartTime; }
    bool IsFocusEvaluationPending() const { return _focusEvaluationPending; }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void ScheduleFocusEvaluation() { _focusEvaluationPending = true; }
    void EvaluateFocus();
    std::shared_ptr<ActiveWidgetState> FindState(WidgetType type, WidgetTriggerType trigger) const;

    std::map<WidgetType, int> _widgetIndexMap;
    std::vector<WidgetFocusRule> _rules;
    std::vector<std::shared_ptr<ActiveWidgetState>> _activeStates;
    int _currentFocusedIndex = -1;
    bool _notActivatedFor30SecTriggered = false;
    float _notActivatedFor30SecStartTime = -1.0f;
    float _lastCashoutAvailableTriggerTime = -1.0f;
    bool _focusEvaluationPending = false;
};

// The widget that holds items gives them its focus manager through this: an item asks the
// nearest holder among its parents.
class WidgetFocusOwner {
public:
    virtual ~WidgetFocusOwner() = default;
    virtual WidgetFocusManager* GetWidgetFocusManager() const = 0;
};

} // namespace TessorinSDK
