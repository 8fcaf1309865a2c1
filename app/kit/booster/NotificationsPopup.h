#pragma once

#include <string>

#include "Engine/Animator.h"
#include "Engine/Audio.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/Text.h"
#include "kit/core/LoadableGameobject.h"

namespace FelsorSDK::TessoMeta {

class SwipeToClose;

// The toast that tells of an ended boost and offers another. Its texts, sound, vibration and
// display time come from remote values, read each time they are used.
class NotificationsPopup : public LoadableGameobject<NotificationsPopup> {
public:
    static constexpr const char* REMOTE_NOTIFICATION_ENABLED = "notification_booster_enabled";
    static constexpr const char* REMOTE_NOTIFICATION_TTILE = "notification_booster_title";
    static constexpr const char* REMOTE_NOTIFICATION_TEXT = "notification_booster_text";
    static constexpr const char* REMOTE_NOTIFICATION_VIBRATION = "notification_booster_vibration";
    static constexpr const char* REMOTE_NOTIFICATION_SOUND = "notification_booster_sound";
    static constexpr const char* REMOTE_NOTIFICATION_SHOWING_TIME = "notification_booster_showing_time";
    static constexpr const char* DEFAULT_TITLE = "Booster Expired!";
    static constexpr const char* DEFAULT_TEXT = "Reactivate now to keep your boost going!";
    static constexpr float DEFAULT_SHOWING_TIME = 5.0f;
    static constexpr float MIN_SHOWING_TIME = 1.0f;
    // Past the "Open" state's length, the wait for it gives up: a template without the state
    // still closes the toast.
    static constexpr float OPEN_WAIT_MARGIN = 1.0f;

    // The animator's states, played by name.
    static constexpr const char* Open_State = "Open";
    static constexpr const char* Close_State = "Close";
    static constexpr const char* CloseSwipeUp_State = "CloseSwipeUp";
    static constexpr const char* CloseSwipeLeft_State = "CloseSwipeLeft";
    static constexpr const char* CloseSwipeRight_State = "CloseSwipeRight";

    // Template data.
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::UI::Text> _notificationTitle;
    Engine::Ref<Engine::UI::Text> _notificationText;
    Engine::Ref<Engine::AudioSource> _notificatiomSound;
    // Its four events drive the closes and the offer.
    Engine::Ref<SwipeToClose> _swipeToClose;

    void Open();
    void Close();
    void CloseSwipeUp();
    void CloseSwipeLeft();
    void CloseSwipeRight();
    // Closes, then opens the booster's offer.
    void OpenBoosterPopup();
    // Empty values take the remote title and text.
    void SetText(const std::string& title, const std::string& text);
    void PlaySound();
    void Vibrate();

    bool IsShowing() const { return _displayRoutine.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Display(float displayTime);
    void CloseWith(const char* state);
    void BindGesture(bool bind);

    Engine::Coroutine _displayRoutine;
    bool _gestureBound = false;
};

} // namespace FelsorSDK::TessoMeta
