/*
 * Reports automation checks and the true and false inputs that follow them as analytics events
 * under a shared case id. The id and the block count are reached through callbacks, so the owner
 * decides where they live; an id passed to the setter has to come back from the getter, or the
 * events of one case fall apart.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace TessorinSDK {

// The automation detector's events, each carrying the current fraud case's id; forced, so
// they pass the block they report.
class FraudDetectorAnalytics {
public:
    static constexpr const char* EVENT_AUTOMATION_CHECK_TRIGGERED = "automation_check_triggered";
    static constexpr const char* EVENT_AUTOMATION_BLOCKER_TRUE_INPUT = "automation_blocker_true_input";
    static constexpr const char* EVENT_AUTOMATION_BLOCKER_FALSE_INPUT = "automation_blocker_false_input";
    static constexpr const char* PARAM_FRAUD_CASE_ID = "fraud_case_id";
    static constexpr const char* PARAM_MISCLICK_COUNT = "misclick_count";

    FraudDetectorAnalytics(std::function<std::string()> getFraudCaseId,
                           std::function<void(const std::string&)> setFraudCaseId,
                           std::function<int()> getBlocksCount, int maxFalseEventCountForSameId,
                           std::function<void(const std::string&)> logCallback);

    // Opens a case if none is open and returns the id the event was logged under.
    std::string LogAutomationCheckTriggeredEvent();
    void LogTrueButtonPressedEvent();
    void LogFalseInputEvent();
    std::string GetOrCreateFraudCaseId();
    std::string GetFraudCaseId() const;
    void ClearFraudCaseId();
    bool ShouldSendFalseEvent() const;

    // A random version-4 UUID, 36 lower-case characters.
    static std::string NewUuid();

private:
    // No count and a count of 0 differ: only the latter puts the parameter into the hosted event.
    void LogAnalyticsEvent(const std::string& eventName, const std::string& caseId,
                           std::optional<int> misclickCount);
    void Log(const std::string& message) const;

    // Each callback may be empty: a missing getter reads as an empty id or a count of 0, and
    // without a setter a new id is not kept.
    std::function<std::string()> _getFraudCaseId;
    std::function<void(const std::string&)> _setFraudCaseId;
    std::function<int()> _getBlocksCount;
    int _maxFalseEventCountForSameId = -1;
    std::function<void(const std::string&)> _logCallback;
};

} // namespace TessorinSDK
