#include "api/ScoreStatSender.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"
#include "core/ui/UIGameEvent.h"
#include "meta/FraudDetector.h"

namespace TessorinSDK {

namespace {

using TessorinApi::Requests::Score::CommandScoreResult;
using TessorinApi::Requests::ScoreSend::ScoreResponse;
using TessorinApi::Requests::ScoreSend::ScoreResponseAsync;

void LogError(const std::string& message);

// The caller's callback is outside code: its failure is logged here, so it can neither reach the
// transport (which would count the delivered report as failed) nor run the failure path again.
void Complete(const std::function<void(bool)>& onComplete, bool success) {
    if (!onComplete) return;
    try {
        onComplete(success);
    } catch (...) {
        LogError("The completion callback failed: " + Engine::ExceptionMessage(std::current_exception()));
    }
}

void Log(const std::string& message) {
    Engine::Debug::Log("[ScoreSend]: " + Engine::EscapeForLog(message));
}

void LogError(const std::string& message) {
    Engine::Debug::LogError("[ScoreSend]: " + Engine::EscapeForLog(message));
}

TessorinMeta* ExistingRoot() {
    return Engine::GameObject::FindObjectOfType<TessorinMeta>(true);
}

struct HandlerStatics {
    Engine::Event<int> onBalanceUpdated;
    int balance = -1;
};

HandlerStatics& Statics() {
    static HandlerStatics statics;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        Statics().onBalanceUpdated.Clear();
                                        Statics().balance = -1;
                                    }),
                                    true);
    (void)registered;
    return statics;
}

} // namespace

// ---------------------------------------------------------------- the asset

ScoreStatSenderHandler* ScoreStatSender::GetHandler() const {
    return dynamic_cast<ScoreStatSenderHandler*>(handler.Get());
}

void ScoreStatSender::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("IsSendScoreAsync", IsSendScoreAsync)
        .Field("InternetCheckSeconds", InternetCheckSeconds)
        .Field("KeptReportRetrySeconds", KeptReportRetrySeconds)
        .Field("lastInternetCheckTime", lastInternetCheckTime);
}

const std::shared_ptr<ScoreReportStore>& ScoreStatSender::Store() {
    if (!_store) _store = std::make_shared<ScoreReportStore>();
    return _store;
}

void ScoreStatSender::SubmitData(std::optional<int> score, std::optional<int> amount,
                                 std::optional<bool> isNewRecord, std::optional<bool> isBoss,
                                 std::optional<int> milestone, std::function<void(bool)> onComplete) {
    // A component that is off keeps nothing: no handler would ever send it.
    if (!GetHandler()) {
        Complete(onComplete, false);
        return;
    }
    ScoreReport report{score, amount, isNewRecord, isBoss, milestone};
    const int id = Store()->Add(report);
    Submit(id, report, std::move(onComplete));
}

void ScoreStatSender::ResendPending() {
    for (auto& [id, report] : Store()->Kept())
        Submit(id, report, nullptr);
}

void ScoreStatSender::Submit(int id, ScoreReport report, std::function<void(bool)> onComplete) {
    // A panel's resume for a report that went out another way, or was answered, does nothing.
    if (!Store()->Attach(id)) return;
    const float now = Engine::Time::GameTime();
    CoreService* core = _coreService;
    if (!core)
        if (TessorinMeta* root = ExistingRoot()) core = root->coreService();
    if (core && now - lastInternetCheckTime >= static_cast<float>(InternetCheckSeconds)) {
        std::weak_ptr<ScoreReportStore> store = Store();
        core->CheckInternetConnectionWithCallback(
            false,
            [this, store, id, report, onComplete, now](bool online) {
                lastInternetCheckTime = now;
                if (online) {
                    HandOver(id, report, onComplete);
                    return;
                }
                // Kept: the panel's resume, a later delivered report or the next run sends it.
                if (auto live = store.lock()) live->Detach(id);
            },
            [this, id, report, onComplete] { Submit(id, report, onComplete); });
        return;
    }
    HandOver(id, report, std::move(onComplete));
}

void ScoreStatSender::HandOver(int id, const ScoreReport& report, std::function<void(bool)> onComplete) {
    ScoreStatSenderHandler* live = GetHandler();
    if (!live) {
        Store()->Detach(id);
        Complete(onComplete, false);
        return;
    }
    live->SubmitTracked(report, std::move(onComplete), std::make_shared<ScoreReportTicket>(Store(), id));
}

// ---------------------------------------------------------------- the handler

Engine::Event<int>& ScoreStatSenderHandler::OnBalanceUpdated() {
    return Statics().onBalanceUpdated;
}

int ScoreStatSenderHandler::Balance() {
    return Statics().balance;
}

ScoreStatSenderHandler::ScoreStatSenderHandler(const ScoreStatSenderHandler& other)
    : TNMetaComponentT<ScoreStatSender>(other), _uiEvent(other._uiEvent), _coreService(other._coreService),
      _userService(other._userService), _tessorinApi(other._tessorinApi) {}

void ScoreStatSenderHandler::WireReferences() {
    TessorinMeta* root = ExistingRoot();
    if (!root) return;
    if (!_coreService) _coreService = root->coreService();
    if (!_uiEvent && _coreService) _uiEvent = _coreService->_uiEvents;
    if (!_userService) _userService = root->GetService<UserService>(false);
    if (!_tessorinApi) _tessorinApi = root->GetService<APIService>(false);
}

void ScoreStatSenderHandler::Initialize() {
    WireReferences();
    scoreEncryption = std::make_unique<ScoreEncryption>(this, _userService, _tessorinApi);
    OnInitializationSuccess();
    // Reports kept from an earlier run go out once this run's key is registered.
    StartCoroutine(ResendKeptReports(true));
}

void ScoreStatSenderHandler::OnDestroy() {
    // A signature or an answer that comes in later finds no sender: the report stays kept.
    _alive.reset();
}

Engine::Routine ScoreStatSenderHandler::ResendKeptReports(bool afterHandshake) {
    const auto wait = std::make_shared<const Engine::WaitForSeconds>(0.1f);
    if (afterHandshake) {
        while (!scoreEncryption || !scoreEncryption->IsKeySended())
            co_yield wait;
    } else {
        // Not inside the transport's success callback: a failure there would send the report again.
        co_yield nullptr;
    }
    if (ScoreStatSender* config = GetConfig()) config->ResendPending();
}

void ScoreStatSenderHandler::SubmitData(std::optional<int> score, std::optional<int> amount,
                                        std::optional<bool> isNewRecord, std::optional<bool> isBoss,
                                        std::optional<int> milestone, std::function<void(bool)> onComplete) {
    _SubmitData(ScoreReport{score, amount, isNewRecord, isBoss, milestone}, std::move(onComplete), kRetries,
                nullptr);
}

void ScoreStatSenderHandler::SubmitTracked(const ScoreReport& report, std::function<void(bool)> onComplete,
                                           std::shared_ptr<ScoreReportTicket> ticket) {
    _SubmitData(report, std::move(onComplete), kRetries, std::move(ticket));
}

bool ScoreStatSenderHandler::IsFraudBlocked() const {
    try {
        TessorinMeta* root = ExistingRoot();
        FraudDetector* detector = root ? root->GetMetaComponent<FraudDetector>() : nullptr;
        FraudDetectorHandler* live = detector ? detector->GetHandler() : nullptr;
        return live && live->IsBlocked();
    } catch (...) {
        return false;
    }
}

void ScoreStatSenderHandler::_SubmitData(ScoreReport report, std::function<void(bool)> onComplete,
                                         int retries, Ticket ticket) {
    if (IsFraudBlocked()) {
        LogError("Score NOT SENDED: Fraud detection triggered - user is blocked.");
        if (ticket) ticket->Done();
        Complete(onComplete, false);
        return;
    }
    const bool ready = _userService && _userService->IsHasAnyValidId() && scoreEncryption &&
                       scoreEncryption->GetHandshakeStatus() == ScoreEncryption::HandshakeStatus::COMPLETED;
    if (ready) {
        Send(report, std::move(onComplete), retries, std::move(ticket));
        return;
    }
    if (retries > 0) {
        RetrySubmitDataTask(report, std::move(onComplete), retries - 1, std::move(ticket));
        return;
    }
    LogError("Score NOT SENDED: No user ids.");
    // A re-try after a lost answer lands here too: what may have reached the platform is dropped.
    if (ticket) ticket->Failed();
    Complete(onComplete, false);
}

void ScoreStatSenderHandler::Send(const ScoreReport& report, std::function<void(bool)> onComplete,
                                  int retries, Ticket ticket) {
    TessorinApi::TNAPI* client = _tessorinApi ? _tessorinApi->TessorinApi() : nullptr;
    if (!client) {
        _OnError("The game API client is not available", report, std::move(onComplete), retries,
                 std::move(ticket));
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    ScoreEncryption* encryption = scoreEncryption.get();
    // The transport starts it once the query is built and takes its result on the main thread
    // right before the request leaves; the key's worker signs meanwhile, in the order asked.
    TessorinApi::DeferredSignatureDelegate signer = [alive, encryption, ticket](const std::string& query) {
        if (alive.expired()) throw std::runtime_error("The score sender is gone");
        std::shared_ptr<const ScoreEncryption::PendingSignature> pending = encryption->SignLater(query);
        return TessorinApi::DeferredSignature{[pending] { return pending->IsDone(); },
                                              [alive, pending, ticket] {
                                                  if (alive.expired()) {
                                                      // Gone while it was signed: nothing left, so the report
                                                      // stays kept.
                                                      if (ticket) ticket->NotSent();
                                                      throw std::runtime_error("The score sender is gone");
                                                  }
                                                  // Signed first: a signer that fails has sent nothing, so
                                                  // the report stays kept.
                                                  std::string signature = pending->Take();
                                                  if (ticket) ticket->Sending();
                                                  return signature;
                                              }};
    };
    // Only a request that may have left counts: a refused or unresolved one keeps the report.
    TessorinApi::TNAPI::ScoreAttemptWatch onAttempt;
    if (ticket) onAttempt = [ticket](bool mayHaveBeenSent) { ticket->AttemptEnded(mayHaveBeenSent); };
    auto onError = [this, alive, report, onComplete, retries, ticket](const std::string& error) {
        if (!alive.expired()) _OnError(error, report, onComplete, retries, ticket);
    };
    if (GetConfig() && GetConfig()->IsSendScoreAsync) {
        client->SendGameScoreAsync(
            report.score, report.amount, report.isBoss, report.isNewRecord, report.milestone,
            std::move(signer),
            [this, alive, onComplete, ticket](std::optional<ScoreResponseAsync> response) {
                if (!alive.expired())
                    _OnResponseAsync(response.value_or(ScoreResponseAsync{}), onComplete, ticket);
            },
            std::move(onError), std::move(onAttempt));
        return;
    }
    client->SendGameScore(
        report.score, report.amount, report.isBoss, report.isNewRecord, report.milestone, std::move(signer),
        [this, alive, onComplete, ticket](std::optional<ScoreResponse>) {
            if (!alive.expired()) _OnResponse(onComplete, ticket);
        },
        std::move(onError), std::move(onAttempt));
}

void ScoreStatSenderHandler::RetrySubmitDataTask(ScoreReport report, std::function<void(bool)> onComplete,
                                                 int retries, Ticket ticket) {
    StartCoroutine(RetryAfterDelay(std::move(report), std::move(onComplete), retries, std::move(ticket)));
}

Engine::Routine ScoreStatSenderHandler::RetryAfterDelay(ScoreReport report,
                                                        std::function<void(bool)> onComplete, int retries,
                                                        Ticket ticket) {
    const auto wait = std::make_shared<const Engine::WaitForSecondsRealtime>(1.0f);
    co_yield wait;
    try {
        _SubmitData(std::move(report), std::move(onComplete), retries, std::move(ticket));
    } catch (...) {
        // The delayed run reports nothing, as the timer task it stands for.
    }
}

bool ScoreStatSenderHandler::IsNetworkError(const std::string& error) {
    if (error.empty()) return false;
    std::string lower = error;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word :
         {"network", "timeout", "connection", "unreachable", "no internet", "dns", "host", "refused"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

void ScoreStatSenderHandler::_OnError(const std::string& error, const ScoreReport& report,
                                      std::function<void(bool)> onComplete, int retries, Ticket ticket) {
    LogError("Data send ERROR!");
    Log(error);
    const bool network = IsNetworkError(error);
    if (network) {
        ShowNoInternetPopupIfNeeded();
        if (retries > 0) {
            Log("Retrying submission (attempts left: " + std::to_string(retries - 1) + ")");
            RetrySubmitDataTask(report, onComplete, retries - 1, ticket);
            StatSendMessageFailed.Invoke();
            return;
        }
        LogError("All retry attempts exhausted for network error.");
    }
    if (ticket) {
        const bool mayHaveArrived = ticket->WasSent();
        if (network && mayHaveArrived)
            Engine::Debug::LogWarning("[ScoreSend]: The report may have reached the platform without an "
                                      "answer; it is not sent again.");
        ticket->Failed();
        // Kept because nothing reached the platform: tried again once it may be back.
        if (network && !mayHaveArrived) ScheduleKeptReportsRetry();
    }
    StatSendMessageFailed.Invoke();
    Complete(onComplete, false);
}

void ScoreStatSenderHandler::_OnResponse(std::function<void(bool)> onComplete, Ticket ticket) {
    Log("$$$ Data send OK!");
    if (ticket) ticket->Done();
    StatSendMessageSuccess.Invoke();
    Complete(onComplete, true);
    CloseNoInternetPopup();
    // Evidently online: what was kept goes out now.
    StartCoroutine(ResendKeptReports(false));
}

void ScoreStatSenderHandler::_OnResponseAsync(const ScoreResponseAsync& response,
                                              std::function<void(bool)> onComplete, Ticket ticket) {
    // The platform has the report; only its outcome is still to come.
    if (ticket) ticket->Done();
    StartCoroutine(ResendKeptReports(false));
    Log("Retrieved command id = " + response.commandId);
    std::weak_ptr<bool> alive = _alive;
    auto onCommandError = [this, alive, onComplete] {
        if (alive.expired()) return;
        LogError("Command FAIL");
        StatSendMessageFailed.Invoke();
        Complete(onComplete, false);
    };
    try {
        TessorinApi::TNAPI* client = _tessorinApi ? _tessorinApi->TessorinApi() : nullptr;
        if (!client) throw std::runtime_error("The game API client is not available");
        client->ExecuteCommand<CommandScoreResult>(
            response.commandId,
            [this, alive, onComplete](CommandScoreResult result) {
                if (alive.expired()) return;
                Log("$$$ Command OK. Balance: " + std::to_string(result.balance));
                Statics().balance = result.balance;
                Statics().onBalanceUpdated.Invoke(result.balance);
                StatSendMessageSuccess.Invoke();
                Complete(onComplete, true);
                CloseNoInternetPopup();
            },
            onCommandError);
    } catch (...) {
        LogError("ExecuteCommand threw: " + Engine::ExceptionMessage(std::current_exception()));
        onCommandError();
    }
}

void ScoreStatSenderHandler::ScheduleKeptReportsRetry() {
    if (_keptRetryScheduled) return;
    _keptRetryScheduled = true;
    StartCoroutine(RetryKeptReportsLater());
}

Engine::Routine ScoreStatSenderHandler::RetryKeptReportsLater() {
    ScoreStatSender* config = GetConfig();
    const float delay = config ? config->KeptReportRetrySeconds : ScoreStatSender::kKeptReportRetrySeconds;
    // Real time: a paused game still gets its kept reports through.
    const auto wait = std::make_shared<const Engine::WaitForSecondsRealtime>(std::max(delay, 1.0f));
    co_yield wait;
    _keptRetryScheduled = false;
    if ((config = GetConfig())) config->ResendPending();
}

void ScoreStatSenderHandler::ShowNoInternetPopupIfNeeded() {
    if (_isNoInternetPopupShown || _isNoInternetPopupShownOnce) return;
    _isNoInternetPopupShown = true;
    _isNoInternetPopupShownOnce = true;
    if (_coreService) _coreService->ShowMessageNoInternetConnection(false, nullptr);
}

void ScoreStatSenderHandler::CloseNoInternetPopup() {
    if (!_isNoInternetPopupShown) return;
    // The empty name closes the topmost open panel.
    if (_uiEvent) _uiEvent->ClosePanel("");
    _isNoInternetPopupShown = false;
}

} // namespace TessorinSDK
