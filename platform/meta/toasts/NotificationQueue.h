/*
 * Declares the queue that feeds toasts to the UI one at a time. The entry being shown has already
 * left the deque and is tracked by the private fields beside it. Its routines are static and take
 * a Ref to the queue, so a suspended routine can test whether the queue still exists.
 */
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"
#include "meta/toasts/UINotificationPanelData.h"

namespace TessorinSDK {

class UIGameEvent;

// The toasts waiting, shown one at a time, first in first out; the shown one can get new text.
class NotificationQueue : public Engine::Behaviour {
public:
    using DataRef = std::shared_ptr<UINotificationPanelData>;
    using DataAction = std::function<void(DataRef)>;

    // Seconds of real time an icon may take before the toast opens with the default icon.
    float _iconLoadTimeout = 5.0f;

    // Needed before the first toast, unless `_uiGameEvent` is assigned directly:
    // EnqueueNotification refuses toasts without it.
    void Initialize(std::shared_ptr<UIGameEvent> uiGameEvent) { _uiGameEvent = std::move(uiGameEvent); }
    void SetHapticThrottleCallback(DataAction callback) { _hapticThrottleCallback = std::move(callback); }
    void SetAudioClipCallback(DataAction callback) { _audioClipCallback = std::move(callback); }

    // `dismissed` has to lead to OnNotificationDismissed, or the queue stops at this toast.
    void EnqueueNotification(DataRef data, std::function<void()> clicked, DataAction dismissed);
    bool UpdateCurrentNotification(const std::string& text);
    bool CanUpdateCurrentNotification() const;
    bool CanUpdateBalanceUpdateNotification() const;
    // `onQueueEmpty` runs after the end of the frame, and just when no toast was waiting at the
    // time of the call.
    void OnNotificationDismissed(std::function<void()> onQueueEmpty);
    void Clear();
    void CloseCurrentNotification();
    // Waiting toasts; the one on screen is not counted.
    size_t QueueCount() const { return _notificationQueue.size(); }
    bool IsShowingNotification() const { return _isShowingNotification; }
    bool IsNotificationLoading() const { return _isNotificationLoading; }

    std::shared_ptr<UIGameEvent> _uiGameEvent;
    // This and the audio callback run once per toast, right before its panel opens; an empty one
    // is skipped.
    DataAction _hapticThrottleCallback;
    DataAction _audioClipCallback;

private:
    void ShowNextNotification();
    void ResetState();
    bool PerformUpdate(const std::string& text);
    static Engine::Routine ShowRoutine(Engine::Ref<NotificationQueue> self, DataRef data);
    static Engine::Routine LoadIcon(Engine::Ref<NotificationQueue> self, DataRef data);
    static Engine::Routine PendingUpdate(Engine::Ref<NotificationQueue> self, std::string text);
    static Engine::Routine AfterEndOfFrame(Engine::Ref<NotificationQueue> self, std::function<void()> action);

    std::deque<DataRef> _notificationQueue;
    bool _isShowingNotification = false;
    // PerformUpdate finds the live panel by this name.
    std::string _currentlyOpenNotificationPanel;
    DataRef _currentNotificationData;
    bool _isNotificationLoading = false;
    // At most one text update waits for loading to finish.
    Engine::Coroutine _pendingUpdateCoroutine;
};

} // namespace TessorinSDK
