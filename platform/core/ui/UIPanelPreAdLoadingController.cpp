/*
 * Runs one ad request at a time: Init passes the data to Show, which stores the callbacks and
 * starts a routine that counts down, then polls the getter each frame until it reports loaded or
 * the time limit passes. Either outcome calls its callback and then Hide, which clears the request
 * and closes the panel by name. OnDisable fails a request whose panel is closed before that.
 */
#include "core/ui/UIPanelPreAdLoadingController.h"

#include <string>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Text.h"

namespace TessorinSDK {

void UIPanelPreAdLoadingController::Log(const std::string& message) {
    Engine::Debug::Log("[Ad-break]: " + message);
}

void UIPanelPreAdLoadingController::Init(std::shared_ptr<UIPanelData> data) {
    if (!data) return;
    if (!data->panelName.empty()) _panelName = data->panelName;
    if (auto typed = std::dynamic_pointer_cast<UIPanelPreAdLoadingData>(data))
        Show(typed->getterIsLoaded, typed->onShow, typed->onFail, typed->timeToShow, typed->startingCount);
}

void UIPanelPreAdLoadingController::Show(std::function<bool()> getterIsLoaded, std::function<void()> onShow,
                                         std::function<void()> onFail, float timeToShowSeconds, int count) {
    // A second request is refused through its own onFail; the running one keeps its callbacks.
    if (_isAlreadyShowing) {
        Log("Already visible");
        if (onFail) onFail();
        return;
    }
    Log("Show popup");
    _getterIsLoaded = std::move(getterIsLoaded);
    _actionOnShow = std::move(onShow);
    _actionOnFail = std::move(onFail);
    timeToShow = timeToShowSeconds;
    startingCount = count;
    StartCoroutine(ShowingRoutine(Engine::Ref<UIPanelPreAdLoadingController>(this)));
}

Engine::Routine
UIPanelPreAdLoadingController::ShowingRoutine(Engine::Ref<UIPanelPreAdLoadingController> self) {
    // One step more than the count, because 0 is shown too: 2 s from 3 gives 0.5 s each to 3, 2, 1
    // and 0.
    const float step = self->timeToShow / static_cast<float>(self->startingCount + 1);
    self->_isAlreadyShowing = true;
    auto wait = std::make_shared<const Engine::WaitForSecondsRealtime>(step);
    for (int count = self->startingCount; count >= 0; --count) {
        if (auto* text = self->_textCounter.Get()) text->SetText(std::to_string(count));
        co_yield wait;
    }
    self->_timer = 0.0f;
    while (true) {
        UIPanelPreAdLoadingController* live = self.Get();
        if (!live) co_return;
        // Tested before the getter is asked: at 3.99 plus a 0.02 s frame the getter still gets its
        // chance with the timer at 4.01, and the failure comes on the next pass.
        if (live->_timer >= TIME_TO_SHOW) {
            Log("Invoke FAIL Action!");
            auto onFail = live->_actionOnFail;
            live->_outcomeGiven = true;
            if (onFail) onFail();
            if ((live = self.Get())) live->Hide();
            co_return;
        }
        live->_timer += Engine::Time::UnscaledDeltaTime();
        if (live->_getterIsLoaded && live->_getterIsLoaded()) {
            Log("Invoke Show Action!");
            if (auto* black = live->_panelBlack.Get()) black->SetActive(true);
            // The local copy outlives the controller should the callback destroy it, hence also
            // the new lookup before Hide. The flag goes up first, so a close made inside the
            // callback does not report a failure as well.
            auto onShow = live->_actionOnShow;
            live->_outcomeGiven = true;
            if (onShow) onShow();
            if ((live = self.Get())) live->Hide();
            co_return;
        }
        co_yield nullptr;
    }
}

// The request is cleared before the close, so an OnDisable brought on by the close finds nothing
// running and returns early.
void UIPanelPreAdLoadingController::Hide() {
    _getterIsLoaded = nullptr;
    _actionOnShow = nullptr;
    _actionOnFail = nullptr;
    _isAlreadyShowing = false;
    _outcomeGiven = false;
    _timer = 5.0f;
    if (_uiEvent) _uiEvent->ClosePanel(_panelName);
}

void UIPanelPreAdLoadingController::OnDisable() {
    // Closed from outside mid-request: the routine stops with the panel, so the request
    // fails here instead of keeping the panel busy for good. A close made by the request's
    // own outcome callback is not such a close: the request has had its one outcome and the
    // routine's hide step, which still runs, frees the panel.
    if (!_isAlreadyShowing || _outcomeGiven) return;
    Log("Closed before the ad break ended");
    // Moved out and called last, so the callback finds the panel free and can start a new request.
    auto onFail = std::move(_actionOnFail);
    _getterIsLoaded = nullptr;
    _actionOnShow = nullptr;
    _actionOnFail = nullptr;
    _isAlreadyShowing = false;
    if (onFail) onFail();
}

// Does nothing unless isTimeStop is set. False saves the current scale and stops time, true puts
// the saved scale back, so the stop has to come first.
void UIPanelPreAdLoadingController::_SetTime(bool restoreTimeScale) {
    if (!isTimeStop) return;
    if (restoreTimeScale) {
        Engine::Time::SetTimeScale(_defaultTimeScale);
    } else {
        _defaultTimeScale = Engine::Time::TimeScale();
        Engine::Time::SetTimeScale(0.0f);
    }
}

} // namespace TessorinSDK
