/*
 * Shows toasts one after another. EnqueueNotification wraps the toast's callbacks and stores it;
 * ShowNextNotification takes the front entry and starts ShowRoutine, which gets the icon and then
 * opens the panel through the UI event. Dismissing the toast runs the wrapped onDismiss, whose
 * `dismissed` callback is expected to call OnNotificationDismissed, and that schedules the next
 * entry. `_isShowingNotification` keeps a second toast from opening, and `_isNotificationLoading`
 * holds back text updates until the panel has been asked to open.
 */
#include "meta/toasts/NotificationQueue.h"

#include <cstdio>
#include <utility>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPanel.h"
#include "meta/toasts/NotificationImageCache.h"
#include "meta/toasts/UINotificationController.h"

namespace TessorinSDK {

namespace {

void Log(const std::string& line) {
    TessorinMeta::Log(line);
}
void Warn(const std::string& line) {
    TessorinMeta::Log(line, "warning");
}

} // namespace

void NotificationQueue::EnqueueNotification(DataRef data, std::function<void()> clicked,
                                            DataAction dismissed) {
    // A refused toast is dropped with its callbacks untouched; neither of them will run.
    if (!data || !_uiGameEvent) {
        Warn("NotificationQueue: Cannot enqueue notification - data or UIEvent is null");
        return;
    }
    // The toast's own handler is moved into the wrapper and runs before the caller's. Enqueue an
    // object once: a second time would wrap the wrapper, and a click would run the caller's
    // handler twice.
    auto ownClick = std::move(data->onClick);
    data->onClick = [ownClick, clicked] {
        if (ownClick) ownClick();
        if (clicked) clicked();
    };
    auto ownDismiss = std::move(data->onDismiss);
    Engine::Ref<NotificationQueue> self(this);
    // This closure is stored inside the data it refers to; a shared_ptr here would form a cycle
    // and the data would never be freed.
    std::weak_ptr<UINotificationPanelData> weak = data;
    data->onDismiss = [self, weak, ownDismiss, dismissed] {
        auto shown = weak.lock();
        const std::string name = shown ? shown->panelName : "";
        NotificationQueue* queue = self.Get();
        Log("NotificationQueue: Notification dismissed - Panel: " + name +
            ", Queue remaining: " + std::to_string(queue ? queue->QueueCount() : 0));
        if (queue && queue->_uiGameEvent) queue->_uiGameEvent->ClosePanel(name);
        if (ownDismiss) ownDismiss();
        if (dismissed) dismissed(shown);
    };
    _notificationQueue.push_back(data);
    Log("NotificationQueue: Notification enqueued. Queue size: " + std::to_string(_notificationQueue.size()) +
        ", Currently showing: " + (_isShowingNotification ? "True" : "False") + ", Text: " + data->text);
    // With a toast on screen the new one just waits; its turn comes through
    // OnNotificationDismissed.
    if (!_isShowingNotification) ShowNextNotification();
}

void NotificationQueue::ShowNextNotification() {
    if (_notificationQueue.empty()) {
        Log("NotificationQueue: Queue is empty, resetting notification state");
        ResetState();
        return;
    }
    DataRef data = _notificationQueue.front();
    _notificationQueue.pop_front();
    Log("NotificationQueue: Showing next notification from queue. Remaining in queue: " +
        std::to_string(_notificationQueue.size()) + ", Text: " + data->text);
    // Set before the routine starts, so a toast enqueued while the icon loads waits in line
    // instead of opening beside this one.
    _isShowingNotification = true;
    _currentlyOpenNotificationPanel = data->panelName;
    _currentNotificationData = data;
    char delay[32];
    // %g drops trailing zeros: 5 seconds is logged as "5", where std::to_string would give
    // "5.000000". A toast without a message type is logged below as -1.
    std::snprintf(delay, sizeof delay, "%g", static_cast<double>(data->autoHideDelay));
    Log("NotificationQueue: Setting up notification - Panel: " + data->panelName +
        ", Type: " + std::to_string(data->messageType ? static_cast<int>(*data->messageType) : -1) +
        ", AutoHide: " + delay + "s");
    StartCoroutine(ShowRoutine(Engine::Ref<NotificationQueue>(this), data));
}

// Holds the data by shared_ptr, because the toast has already left the queue and must survive the
// frames spent waiting. With no icon address, or with a cached icon, the routine reaches the panel
// without yielding.
Engine::Routine NotificationQueue::ShowRoutine(Engine::Ref<NotificationQueue> self, DataRef data) {
    self->_isNotificationLoading = true;
    if (!data->iconUrl.empty()) {
        Engine::UI::SpriteRef cached;
        if (NotificationImageCache::TryGetImage(data->iconUrl, cached)) {
            data->icon = cached;
        } else {
            // The address is the server's: only http(s), and never longer than the time-out.
            struct Answer {
                bool done = false;
                Engine::UI::SpriteRef image;
            };
            // Shared with the fetch callback, which may run after this routine has given up and
            // finished; a plain local would be gone by then.
            auto answer = std::make_shared<Answer>();
            const auto& fetcher = NotificationImageCache::GetFetcher();
            // With a refused address or no fetcher there is no wait: control goes straight to the
            // error below and the toast opens without this icon.
            if (NotificationImageCache::IsFetchableUrl(data->iconUrl) && fetcher) {
                fetcher(data->iconUrl, [answer](Engine::UI::SpriteRef image) {
                    answer->done = true;
                    answer->image = std::move(image);
                });
                // Unscaled time, so a paused or slowed game does not stretch the wait. Started at
                // 12.0 with a 5 second limit, it gives up on the first frame at or after 17.0.
                const float start = Engine::Time::UnscaledTime();
                const float timeout = self->_iconLoadTimeout;
                while (!answer->done && Engine::Time::UnscaledTime() - start < timeout)
                    co_yield nullptr;
            }
            // Refusal, failure and time-out all arrive here as a null image. Just successes are
            // cached, so a later toast with the same address tries the download again.
            if (answer->image) {
                data->icon = answer->image;
                NotificationImageCache::AddImage(data->iconUrl, answer->image);
            } else {
                // The address is the server's: it cannot add lines of its own to the log.
                Engine::Debug::LogError("Failed to load icon from URL: " +
                                        Engine::EscapeForLog(data->iconUrl));
            }
            // A late answer only fills a flag nobody reads.
            answer->done = true;
        }
    }
    // Run after the icon wait, so that vibration and sound come as the toast opens and not when it
    // was enqueued.
    if (self->_hapticThrottleCallback) self->_hapticThrottleCallback(data);
    if (self->_audioClipCallback) self->_audioClipCallback(data);
    if (self->_uiGameEvent) {
        self->_uiGameEvent->SetData(data);
        self->_uiGameEvent->OpenPanel(data);
    }
    // Cleared after the panel was asked to open, because a pending update looks for that panel as
    // soon as it sees the flag down.
    self->_isNotificationLoading = false;
}

// Forgets the shown toast but leaves the waiting ones. A pending text update is stopped too, since
// it was meant for the toast now gone and would otherwise land on the next.
void NotificationQueue::ResetState() {
    _isShowingNotification = false;
    _currentlyOpenNotificationPanel.clear();
    _currentNotificationData.reset();
    _isNotificationLoading = false;
    if (_pendingUpdateCoroutine) StopCoroutine(_pendingUpdateCoroutine);
    _pendingUpdateCoroutine = {};
}

// The next toast waits for the end of the frame because this runs inside the closing of the old
// one: UINotificationController still closes its panel after onDismiss returns.
void NotificationQueue::OnNotificationDismissed(std::function<void()> onQueueEmpty) {
    ResetState();
    Engine::Ref<NotificationQueue> self(this);
    if (!_notificationQueue.empty())
        StartCoroutine(AfterEndOfFrame(self, [self] {
            // Checked again because a toast enqueued in the meantime finds nothing showing and
            // opens at once; showing another here would put two up.
            if (auto* queue = self.Get(); queue && !queue->_isShowingNotification)
                queue->ShowNextNotification();
        }));
    else if (onQueueEmpty)
        StartCoroutine(AfterEndOfFrame(self, std::move(onQueueEmpty)));
}

Engine::Routine NotificationQueue::AfterEndOfFrame(Engine::Ref<NotificationQueue> self,
                                                   std::function<void()> action) {
    auto wait = std::make_shared<Engine::WaitForEndOfFrame>();
    co_yield wait;
    if (action) action();
}

// Custom summary toasts are excluded: their text is not replaced.
bool NotificationQueue::CanUpdateCurrentNotification() const {
    return _isShowingNotification && _currentNotificationData && !_currentlyOpenNotificationPanel.empty() &&
           !_currentNotificationData->isCustomSummary;
}

bool NotificationQueue::CanUpdateBalanceUpdateNotification() const {
    // A toast without a message type compares unequal and is refused.
    return CanUpdateCurrentNotification() &&
           _currentNotificationData->messageType == tessorin::gameapi::messaging::BALANCE_UPDATE;
}

// True means accepted, not yet visible: while the toast is loading the text is kept for later. The
// latest text wins, as a new call cancels the one still pending.
bool NotificationQueue::UpdateCurrentNotification(const std::string& text) {
    if (!CanUpdateCurrentNotification()) {
        Warn("NotificationQueue: Cannot update notification - notification is not updatable");
        return false;
    }
    if (_pendingUpdateCoroutine) {
        Log("NotificationQueue: Cancelling previous pending update");
        StopCoroutine(_pendingUpdateCoroutine);
        _pendingUpdateCoroutine = {};
    }
    if (!_isNotificationLoading) return PerformUpdate(text);
    Log("NotificationQueue: Notification is loading, queuing update for when loading completes - " + text);
    _pendingUpdateCoroutine = StartCoroutine(PendingUpdate(Engine::Ref<NotificationQueue>(this), text));
    return true;
}

Engine::Routine NotificationQueue::PendingUpdate(Engine::Ref<NotificationQueue> self, std::string text) {
    while (self && self->_isNotificationLoading)
        co_yield nullptr;
    if (self) {
        // The handle is cleared before updating, so nothing later tries to stop a routine that has
        // run its course.
        self->_pendingUpdateCoroutine = {};
        self->PerformUpdate(text);
    }
}

bool NotificationQueue::PerformUpdate(const std::string& text) {
    // Tested again because a pending update arrives frames after UpdateCurrentNotification made
    // the same test.
    if (!CanUpdateCurrentNotification()) {
        Warn("NotificationQueue: Cannot perform update - notification state changed");
        return false;
    }
    auto* manager = Engine::GameObject::FindObjectOfType<UIManager>();
    if (!manager) {
        Warn("NotificationQueue: Cannot perform update - UIManager not found");
        return false;
    }
    // Only an opened copy: the template in the manager's list is not a live panel.
    UIPanel* panel = nullptr;
    const std::string& name = _currentlyOpenNotificationPanel;
    // An opened copy may carry the template's name or the engine's suffix: for "Toast" both
    // "Toast" and "Toast(Clone)" match. The loop runs to the end, so of several matches the last
    // one is taken.
    for (const auto& ref : manager->_openedContainers) {
        UIPanel* live = ref.Get();
        const std::string& objectName = live ? live->GetGameObject()->GetName() : name;
        if (live && (objectName == name || objectName == name + "(Clone)")) panel = live;
    }
    if (!panel || !panel->controller) {
        Warn("NotificationQueue: Cannot perform update - panel '" + _currentlyOpenNotificationPanel +
             "' not found");
        return false;
    }
    // The panel may be run by another kind of controller, which has no text update; the call then
    // returns false.
    auto* controller = dynamic_cast<UINotificationController*>(panel->controller.Get());
    if (!controller) {
        Warn("NotificationQueue: Cannot perform update - controller is not UINotificationController");
        return false;
    }
    Log("NotificationQueue: Updating current notification - " + text);
    controller->UpdateTextAndResetTimer(text);
    return true;
}

// Drops the waiting toasts and the state, but does not close a panel that is already open.
void NotificationQueue::Clear() {
    _notificationQueue.clear();
    ResetState();
}

// Closes the panel but keeps the waiting toasts. It starts none of them: the oldest one opens at
// the next EnqueueNotification.
void NotificationQueue::CloseCurrentNotification() {
    if (!_currentlyOpenNotificationPanel.empty() && _uiGameEvent)
        _uiGameEvent->ClosePanel(_currentlyOpenNotificationPanel);
    ResetState();
}

} // namespace TessorinSDK
