#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "api/ScoreEncryption.h"
#include "api/ScoreReportStore.h"
#include "core/root/TNMetaComponent.h"

namespace TessorinApi::Requests::ScoreSend {
struct ScoreResponseAsync;
}

namespace TessorinSDK {

class APIService;
class CoreService;
class ScoreStatSenderHandler;
class UIGameEvent;
class UserService;

// Configuration and entry point of score submission: a connectivity check at most once per
// `InternetCheckSeconds` of game time, then the live handler.
class ScoreStatSender : public TNMetaComponentScriptableObject {
public:
    ScoreStatSender() { componentName = "ScoreStatSender"; }

    // The SDK root's core service when unset.
    CoreService* _coreService = nullptr;
    bool enabled = true;
    bool IsSendScoreAsync = false;
    int InternetCheckSeconds = 300;
    float lastInternetCheckTime = 0.0f;
    // Real seconds after a submission that reached nothing (refused, unresolved) before the kept
    // reports are submitted again; at least 1.
    static constexpr float kKeptReportRetrySeconds = 30.0f;
    float KeptReportRetrySeconds = kKeptReportRetrySeconds;

    ScoreStatSenderHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // Submits a level's score report; `onComplete` gets the outcome once the submission has ended
    // (false at once without a live handler; not called while offline at the check). The report
    // is kept until the platform has answered it.
    void SubmitData(std::optional<int> score, std::optional<int> amount, std::optional<bool> isNewRecord,
                    std::optional<bool> isBoss, std::optional<int> milestone,
                    std::function<void(bool)> onComplete);
    // Submits again the kept reports that no submission has, without callbacks.
    void ResendPending();
    ScoreReportStore& PendingReports() { return *Store(); }

private:
    const std::shared_ptr<ScoreReportStore>& Store();
    void Submit(int id, ScoreReport report, std::function<void(bool)> onComplete);
    void HandOver(int id, const ScoreReport& report, std::function<void(bool)> onComplete);

    std::shared_ptr<ScoreReportStore> _store;
};

// Sends score reports: refuses while the automation detector blocks, waits for an identifier and
// the key handshake, signs the query, retries network failures one second apart.
class ScoreStatSenderHandler : public TNMetaComponentT<ScoreStatSender> {
public:
    static constexpr int kRetries = 3;

    ScoreStatSenderHandler() = default;
    // A template's copy keeps its references and starts without a key or submissions.
    ScoreStatSenderHandler(const ScoreStatSenderHandler& other);
    ScoreStatSenderHandler& operator=(const ScoreStatSenderHandler&) = delete;

    // The SDK root's when unset.
    std::shared_ptr<UIGameEvent> _uiEvent;
    CoreService* _coreService = nullptr;
    UserService* _userService = nullptr;
    APIService* _tessorinApi = nullptr;

    Engine::Event<> StatSendMessageSuccess;
    Engine::Event<> StatSendMessageFailed;
    static Engine::Event<int>& OnBalanceUpdated();
    // The balance of the last asynchronous score command; -1 until then.
    static int Balance();

    std::unique_ptr<ScoreEncryption> scoreEncryption;

    void Initialize() override;
    // What it started stops acting for it here, though its memory stays until the frame ends.
    void OnDestroy() override;

    // A send with three re-tries, without the connectivity check.
    virtual void SubmitData(std::optional<int> score, std::optional<int> amount,
                            std::optional<bool> isNewRecord, std::optional<bool> isBoss,
                            std::optional<int> milestone, std::function<void(bool)> onComplete);
    // The same for a kept report, whose ticket follows what becomes of it.
    virtual void SubmitTracked(const ScoreReport& report, std::function<void(bool)> onComplete,
                               std::shared_ptr<ScoreReportTicket> ticket);

    static bool IsNetworkError(const std::string& error);
    bool IsNoInternetPopupShown() const { return _isNoInternetPopupShown; }
    bool IsNoInternetPopupShownOnce() const { return _isNoInternetPopupShownOnce; }

private:
    using Ticket = std::shared_ptr<ScoreReportTicket>;
    void _SubmitData(ScoreReport report, std::function<void(bool)> onComplete, int retries, Ticket ticket);
    void Send(const ScoreReport& report, std::function<void(bool)> onComplete, int retries, Ticket ticket);
    void RetrySubmitDataTask(ScoreReport report, std::function<void(bool)> onComplete, int retries,
                             Ticket ticket);
    Engine::Routine RetryAfterDelay(ScoreReport report, std::function<void(bool)> onComplete, int retries,
                                    Ticket ticket);
    void _OnError(const std::string& error, const ScoreReport& report, std::function<void(bool)> onComplete,
                  int retries, Ticket ticket);
    void _OnResponse(std::function<void(bool)> onComplete, Ticket ticket);
    void _OnResponseAsync(const TessorinApi::Requests::ScoreSend::ScoreResponseAsync& response,
                          std::function<void(bool)> onComplete, Ticket ticket);
    void ShowNoInternetPopupIfNeeded();
    void CloseNoInternetPopup();
    bool IsFraudBlocked() const;
    Engine::Routine ResendKeptReports(bool afterHandshake);
    void ScheduleKeptReportsRetry();
    Engine::Routine RetryKeptReportsLater();
    void WireReferences();

    bool _isNoInternetPopupShown = false;
    bool _isNoInternetPopupShownOnce = false;
    bool _keptRetryScheduled = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace TessorinSDK
