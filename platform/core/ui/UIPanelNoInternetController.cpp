/*
 * Asks the core service for the connection status and, on an online answer, closes the panel and
 * runs the resume callback. The retry button makes one such query; Init can also start a loop that
 * repeats it until the panel is dismissed, a query fails or the token is cancelled. OnDisable
 * cancels that token, so the loop ends with the panel.
 */
#include "core/ui/UIPanelNoInternetController.h"

#include <exception>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "core/startup/CoreService.h"

namespace TessorinSDK {

void UIPanelNoInternetController::Init(std::shared_ptr<UIPanelData> data) {
    if (!data) return;
    auto typed = std::dynamic_pointer_cast<UIPanelNoInternetData>(data);
    if (!typed) return;
    _data = typed;
    if (_data->isHidePanelOnConnection) {
        _cancellationTokenSource = std::make_shared<CancellationSource>();
        StartCoroutine(CheckLoop(Engine::Ref<UIPanelNoInternetController>(this), _cancellationTokenSource));
    }
}

void UIPanelNoInternetController::OnRetryButtonClicked() {
    CheckAndDismiss();
}

void UIPanelNoInternetController::OnDisable() {
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    _cancellationTokenSource = nullptr;
}

std::shared_ptr<UIPanelNoInternetController::CheckResult> UIPanelNoInternetController::CheckAndDismiss() {
    auto result = std::make_shared<CheckResult>();
    CoreService* core = _coreEvent.Get();
    // Without a core service the result comes back already failed, so the loop stops instead of
    // waiting for an answer.
    if (!core) {
        result->answered = true;
        result->failed = true;
        return result;
    }
    Engine::Ref<UIPanelNoInternetController> self(this);
    try {
        core->GetInternetConnectionStatus([self, result](bool online) {
            // Only the first answer counts. An online one that arrives after the panel was hidden
            // or destroyed still marks the result answered, which releases a waiting loop, but
            // closes nothing.
            if (result->answered) return;
            result->answered = true;
            UIPanelNoInternetController* live = self.Get();
            if (!online || !live || !live->GetGameObject()->ActiveInHierarchy()) return;
            // The manager closes the top panel, which is this one while it is shown.
            if (live->_uiEvent) live->_uiEvent->ClosePanel("");
            auto data = live->_data;
            if (data && data->onResume) data->onResume();
            result->dismissed = true;
        });
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e, this);
        result->answered = true;
        result->failed = true;
    }
    return result;
}

Engine::Routine UIPanelNoInternetController::CheckLoop(Engine::Ref<UIPanelNoInternetController> self,
                                                       std::shared_ptr<CancellationSource> token) {
    while (!token->cancelled) {
        UIPanelNoInternetController* live = self.Get();
        if (!live || !live->GetGameObject()->ActiveInHierarchy()) co_return;
        auto result = live->CheckAndDismiss();
        if (!result->answered) {
            auto answer = std::make_shared<const Engine::WaitUntil>([result] { return result->answered; });
            co_yield answer;
        }
        if (result->dismissed || result->failed || token->cancelled) co_return;
        // The interval runs from the answer, not from the query: asked at 100 s and answered
        // offline at 102 s, the next query comes at about 107 s. Cancelling the token ends the
        // wait early.
        const double deadline = Engine::Time::RealtimeSinceStartupAsDouble() + CHECK_INTERVAL;
        auto wait = std::make_shared<const Engine::WaitUntil>([token, deadline] {
            return token->cancelled || Engine::Time::RealtimeSinceStartupAsDouble() + 1e-4 >= deadline;
        });
        co_yield wait;
    }
}

} // namespace TessorinSDK
