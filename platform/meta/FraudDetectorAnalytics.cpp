/*
 * Turns the detector's moments into analytics events tied together by one case id, which is read
 * and written through callbacks given at construction and not kept here. A triggered check creates
 * the id when there is none, while the true and false input events only read it, so a check has to
 * come first for them to carry a real id. Events leave through LogAnalyticsEvent, which sends each
 * one in two forms.
 */
#include "meta/FraudDetectorAnalytics.h"

#include <cstdio>
#include <vector>

#include "core/analytics/Analytics.h"
#include "core/ids/Uuid.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

FraudDetectorAnalytics::FraudDetectorAnalytics(std::function<std::string()> getFraudCaseId,
                                               std::function<void(const std::string&)> setFraudCaseId,
                                               std::function<int()> getBlocksCount,
                                               int maxFalseEventCountForSameId,
                                               std::function<void(const std::string&)> logCallback)
    : _getFraudCaseId(std::move(getFraudCaseId)), _setFraudCaseId(std::move(setFraudCaseId)),
      _getBlocksCount(std::move(getBlocksCount)), _maxFalseEventCountForSameId(maxFalseEventCountForSameId),
      _logCallback(std::move(logCallback)) {}

std::string FraudDetectorAnalytics::NewUuid() {
    // The qualified name reaches the namespace's function; a bare NewUuid() would call this member
    // again without end.
    return TessorinSDK::NewUuid();
}

void FraudDetectorAnalytics::Log(const std::string& message) const {
    if (_logCallback) _logCallback("FraudDetectorAnalytics: " + message);
}

void FraudDetectorAnalytics::LogAnalyticsEvent(const std::string& eventName, const std::string& caseId,
                                               std::optional<int> misclickCount) {
    TessorinMeta* root = TessorinMeta::Instance();
    Analytics* analytics = root ? root->analytics() : nullptr;
    // An event that comes before analytics is initialized is dropped, not queued, and leaves no
    // log line either.
    if (!analytics || !analytics->IsInitialized()) return;
    std::vector<HostedParameter> hosted = {HostedParameter::Text(PARAM_FRAUD_CASE_ID, caseId)};
    if (misclickCount) hosted.push_back(HostedParameter::Number(PARAM_MISCLICK_COUNT, *misclickCount));
    analytics->LogEvent(eventName, HostedEventData(std::move(hosted)), true);
    // This form has a fixed set of parameters: an event without a count sends 0 here, while the
    // hosted form above leaves the parameter out.
    PlatformEventData platform = {{PARAM_FRAUD_CASE_ID, caseId},
                                  {PARAM_MISCLICK_COUNT, static_cast<int32_t>(misclickCount.value_or(0))}};
    analytics->LogEvent(eventName, platform, true);
    std::string line = "Firebase Event fired: " + eventName + " : " + caseId;
    if (misclickCount) line += ", " + std::to_string(*misclickCount);
    Log(line);
}

std::string FraudDetectorAnalytics::GetFraudCaseId() const {
    return _getFraudCaseId ? _getFraudCaseId() : std::string();
}

std::string FraudDetectorAnalytics::GetOrCreateFraudCaseId() {
    std::string id = GetFraudCaseId();
    // An empty id means no open case. The new one is stored before it is returned, so later events
    // of the case read the same id.
    if (id.empty()) {
        id = NewUuid();
        if (_setFraudCaseId) _setFraudCaseId(id);
        Log("Generated NEW fraud_case_id: " + id);
    } else {
        Log("Reusing existing fraud_case_id: " + id);
    }
    return id;
}

std::string FraudDetectorAnalytics::LogAutomationCheckTriggeredEvent() {
    std::string id = GetOrCreateFraudCaseId();
    LogAnalyticsEvent(EVENT_AUTOMATION_CHECK_TRIGGERED, id, std::nullopt);
    return id;
}

void FraudDetectorAnalytics::LogTrueButtonPressedEvent() {
    std::string id = GetFraudCaseId();
    if (id.empty()) {
        Log("WARNING: FraudCaseId is empty when logging true button press!");
        // The placeholder is sent but not stored, so the next check still opens a case with an id
        // of its own.
        id = "unknown_case_id";
    }
    LogAnalyticsEvent(EVENT_AUTOMATION_BLOCKER_TRUE_INPUT, id, std::nullopt);
}

bool FraudDetectorAnalytics::ShouldSendFalseEvent() const {
    // A negative limit means no limit. With a limit of 3, block counts 0, 1 and 2 send the event
    // and 3 does not; a limit of 0 sends none.
    if (_maxFalseEventCountForSameId < 0) return true;
    const int count = _getBlocksCount ? _getBlocksCount() : 0;
    return count < _maxFalseEventCountForSameId;
}

void FraudDetectorAnalytics::LogFalseInputEvent() {
    if (!ShouldSendFalseEvent()) return;
    LogAnalyticsEvent(EVENT_AUTOMATION_BLOCKER_FALSE_INPUT, GetFraudCaseId(),
                      _getBlocksCount ? _getBlocksCount() : 0);
}

void FraudDetectorAnalytics::ClearFraudCaseId() {
    // Storing the empty text closes the case: the next GetOrCreateFraudCaseId then makes a new id.
    if (_setFraudCaseId) _setFraudCaseId("");
}

} // namespace TessorinSDK
