/*
 * Shows the toast, times it and closes it. Open starts the Display coroutine, which plays animator
 * states by name, while a motion component turns the current state and its progress into position
 * and alpha. Swipes and taps arrive as gesture events and end in CloseWith, which plays a closing
 * state and stops the coroutine. When a closing state has finished, the motion deactivates the
 * object, and the next Open activates it again. The template at the end builds the object and
 * wires these parts together.
 */
#include "kit/booster/NotificationsPopup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIBehaviour.h"
#include "core/vibration/Vibration.h"
#include "kit/app/FelsorApp.h"
#include "kit/booster/SwipeToClose.h"
#include "kit/booster/TessoMeta.h"
#include "kit/booster/TessoMetaTemplates.h"

namespace FelsorSDK::TessoMeta {

namespace {

using Listener = Engine::Delegate<void()>;

// None (a test without the app) answers the defaults.
template <class T> T Remote(const char* key, T defaultValue) {
    RemoteConfig::RemoteGameConfig* config = App::FelsorApp::FindRemoteGameConfig();
    return config ? config->GetValue<T>(key, defaultValue) : defaultValue;
}

std::string RemoteText(const char* key, const char* defaultValue) {
    // A text that comes back without a value becomes an empty string here, not the default.
    return Remote<Text>(key, Text(defaultValue)).value_or("");
}

bool IsCloseState(const std::string& state) {
    return state == NotificationsPopup::Close_State || state == NotificationsPopup::CloseSwipeUp_State ||
           state == NotificationsPopup::CloseSwipeLeft_State ||
           state == NotificationsPopup::CloseSwipeRight_State;
}

// The clips of the toast's states: it slides in from above, and leaves fading, upward or
// sideways; at the end of a closing state it hides, so its gesture is fresh for the next showing.
// Any other state (before the first opening) shows nothing.
class NotificationsPopupMotion : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::UI::RectTransform> panel;
    Engine::Ref<Engine::UI::CanvasGroup> group;
    // Taken once by the template. Offsets are added to it on each update, so a position set on the
    // panel elsewhere is overwritten.
    Engine::Vector2 restPosition;

protected:
    // The pose is computed afresh from state and progress each time, so a state cut short by
    // another leaves no leftover offset or alpha.
    void LateUpdate() override {
        Engine::Animator* states = animator.Get();
        Engine::UI::RectTransform* rect = panel.Get();
        Engine::UI::CanvasGroup* fade = group.Get();
        if (!states || !rect || !fade) return;
        const std::string& state = states->CurrentState();
        // Clamped so that progress past the end holds the final pose: a finished "Open" stays at
        // rest with alpha 1.
        const float t = std::clamp(states->CurrentNormalizedTime(), 0.0f, 1.0f);
        Engine::Vector2 offset(0, 0);
        float alpha = 0.0f;
        if (state == NotificationsPopup::Open_State) {
            // Eases out, fast first and slow at the end. At t = 0.5 eased is 0.75, so the card is
            // 320 * 0.25 = 80 units above its rest position with alpha 0.5.
            const float eased = 1.0f - (1.0f - t) * (1.0f - t);
            offset = Engine::Vector2(0, kRise * (1.0f - eased));
            alpha = t;
        } else if (state == NotificationsPopup::Close_State) {
            alpha = 1.0f - t;
        } else if (state == NotificationsPopup::CloseSwipeUp_State) {
            offset = Engine::Vector2(0, kRise * t);
            alpha = 1.0f - t;
        } else if (state == NotificationsPopup::CloseSwipeLeft_State) {
            offset = Engine::Vector2(-kSlide * t, 0);
            alpha = 1.0f - t;
        } else if (state == NotificationsPopup::CloseSwipeRight_State) {
            offset = Engine::Vector2(kSlide * t, 0);
            alpha = 1.0f - t;
        }
        rect->SetAnchoredPosition(restPosition + offset);
        // Raycasts below depend on this alpha too: an invisible toast must not take presses meant
        // for what lies under it.
        fade->alpha = alpha;
        // A leaving toast takes no further gesture.
        fade->blocksRaycasts = alpha > 0 && !IsCloseState(state);
        // "Hidden" is not a closing state, so a toast that was loaded but not yet opened stays
        // active, merely invisible.
        if (IsCloseState(state) && states->IsCurrentStateFinished()) GetGameObject()->SetActive(false);
    }

private:
    // Equals the card's height of 260 plus its gap of 60 to the top, so at full offset the lower
    // edge just meets the top of the parent. Change it together with the template's size and
    // position.
    static constexpr float kRise = 320.0f;
    // More than the card's width of 960, so the slide carries it further than its own width.
    static constexpr float kSlide = 1200.0f;
};

// A short two-note chime, so the toast is heard in a window.
std::shared_ptr<Engine::AudioClip> Chime() {
    constexpr int kRate = 22050;
    // 0.3 seconds at 22050 samples a second, about 6615 samples.
    std::vector<float> samples(static_cast<size_t>(kRate * 0.3f));
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float frequency = t < 0.12f ? 880.0f : 1320.0f;
        // The volume falls in a straight line from 0.25 to almost zero at 0.3 seconds, so the clip
        // does not break off at full level. Halfway, at 0.15 seconds, the second note plays at
        // 0.125.
        samples[i] = 0.25f * std::sin(6.2831853f * frequency * t) * (1.0f - t / 0.3f);
    }
    return Engine::AudioClip::Create("NotificationBooster", std::move(samples), kRate);
}

} // namespace

void NotificationsPopup::OnEnable() {
    BindGesture(true);
}

void NotificationsPopup::OnDisable() {
    BindGesture(false);
}

void NotificationsPopup::BindGesture(bool bind) {
    SwipeToClose* gesture = _swipeToClose.Get();
    // The flag keeps repeated enables or disables from adding a listener twice. Without a gesture
    // it stays unchanged, so a later call can still bind.
    if (!gesture || bind == _gestureBound) return;
    _gestureBound = bind;
    // The delegates are built anew on each call, so removal relies on their matching by object and
    // method; both branches must use the same four pairs.
    const Listener up(this, &NotificationsPopup::CloseSwipeUp);
    const Listener left(this, &NotificationsPopup::CloseSwipeLeft);
    const Listener right(this, &NotificationsPopup::CloseSwipeRight);
    const Listener tap(this, &NotificationsPopup::OpenBoosterPopup);
    if (bind) {
        gesture->OnSwipeUp.AddListener(up);
        gesture->OnSwipeLeft.AddListener(left);
        gesture->OnSwipeRight.AddListener(right);
        gesture->OnClicked.AddListener(tap);
    } else {
        gesture->OnSwipeUp.RemoveListener(up);
        gesture->OnSwipeLeft.RemoveListener(left);
        gesture->OnSwipeRight.RemoveListener(right);
        gesture->OnClicked.RemoveListener(tap);
    }
}

void NotificationsPopup::Open() {
    if (!Remote<bool>(REMOTE_NOTIFICATION_ENABLED, true)) return;
    // A call while the toast is being shown is ignored: neither its texts nor its remaining time
    // change.
    if (_displayRoutine.IsRunning()) return;
    // Both texts are taken from the remote values again at each opening, which replaces any set
    // earlier through SetText.
    SetText("", "");
    // Values below the minimum, zero and negative ones included, are raised to it: a remote 0.2
    // shows the toast for 1 second.
    const float displayTime =
        std::max(Remote<float>(REMOTE_NOTIFICATION_SHOWING_TIME, DEFAULT_SHOWING_TIME), MIN_SHOWING_TIME);
    // The last closing hid the toast.
    if (!GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(true);
    // Started after the activation above, so the coroutine begins on an active object. The kept
    // handle is what Open, IsShowing and CloseWith test.
    _displayRoutine = StartCoroutine(Display(displayTime));
}

Engine::Routine NotificationsPopup::Display(float displayTime) {
    Engine::Animator* animator = _animator.Get();
    if (animator) animator->Play(Open_State);
    PlaySound();
    Vibrate();
    // With the template's 0.35 seconds the wait ends after about 1.35 seconds at the latest.
    const float openLimit = (animator ? animator->StateLength(Open_State) : 0.0f) + OPEN_WAIT_MARGIN;
    float waited = 0.0f;
    while (waited < openLimit) {
        // Read again after each yield, since the animator may be gone by the time the coroutine
        // resumes.
        animator = _animator.Get();
        if (animator && animator->CurrentState() == Open_State && animator->CurrentNormalizedTime() >= 1.0f)
            break;
        co_yield nullptr;
        waited += Engine::Time::UnscaledDeltaTime();
    }
    // Counting begins after the opening has ended, so the slide-in is not part of the display
    // time: with the defaults the toast starts to close after about 5.35 seconds. Unscaled time
    // keeps both waits independent of the game's time scale.
    float shown = 0.0f;
    while (shown < displayTime) {
        co_yield nullptr;
        shown += Engine::Time::UnscaledDeltaTime();
    }
    // Close, less stopping this routine, which ends here.
    if (Engine::Animator* closing = _animator.Get()) closing->Play(Close_State);
}

void NotificationsPopup::CloseWith(const char* state) {
    if (Engine::Animator* animator = _animator.Get()) animator->Play(state);
    // Without this stop Display would run on and later play "Close" over the state chosen here,
    // such as a sideways swipe. The stop is skipped when the routine has already ended.
    if (_displayRoutine.IsRunning()) StopCoroutine(_displayRoutine);
}

void NotificationsPopup::Close() {
    CloseWith(Close_State);
}

void NotificationsPopup::CloseSwipeUp() {
    CloseWith(CloseSwipeUp_State);
}

void NotificationsPopup::CloseSwipeLeft() {
    CloseWith(CloseSwipeLeft_State);
}

void NotificationsPopup::CloseSwipeRight() {
    CloseWith(CloseSwipeRight_State);
}

void NotificationsPopup::OpenBoosterPopup() {
    Close();
    // The host decides what follows: the offer, the confirmation if a boost is running, or a wait
    // until the handler is ready. Without a host the tap just closes the toast.
    if (TessoMeta* host = TessoMeta::instance()) host->ShowBoosterPopup();
}

// Each value falls back on its own: SetText("", "Go") shows the remote title above "Go".
void NotificationsPopup::SetText(const std::string& title, const std::string& text) {
    if (Engine::UI::Text* label = _notificationTitle.Get())
        label->SetText(title.empty() ? RemoteText(REMOTE_NOTIFICATION_TTILE, DEFAULT_TITLE) : title);
    if (Engine::UI::Text* label = _notificationText.Get())
        label->SetText(text.empty() ? RemoteText(REMOTE_NOTIFICATION_TEXT, DEFAULT_TEXT) : text);
}

void NotificationsPopup::PlaySound() {
    // Sound and vibration have separate remote switches, both on unless the configuration says
    // otherwise.
    if (!Remote<bool>(REMOTE_NOTIFICATION_SOUND, true)) return;
    if (Engine::AudioSource* sound = _notificatiomSound.Get()) sound->Play();
}

void NotificationsPopup::Vibrate() {
    if (!Remote<bool>(REMOTE_NOTIFICATION_VIBRATION, true)) return;
    TessorinSDK::Vibrations::Vibration::Haptic(TessorinSDK::Vibrations::HapticTypes::Notice);
}

void RegisterNotificationsPopupTemplate() {
    Engine::Templates::Register("NotificationsPopup/NotificationsPopup", [](Engine::GameObject* root) {
        namespace EUI = Engine::UI;
        // A card across the top of the safe area.
        EUI::RectTransform* rect = EUI::RequireRectTransform(root);
        rect->SetAnchorMin({0.5f, 1.0f});
        rect->SetAnchorMax({0.5f, 1.0f});
        // Anchors and pivot all sit at the top centre, so the y of -60 below is the gap between
        // the card's upper edge and the top of its parent.
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta({960, 260});
        rect->SetAnchoredPosition({0, -60});
        auto* card = root->AddComponent<EUI::Image>();
        card->SetColor({0.13f, 0.15f, 0.22f, 0.96f});
        auto* group = root->AddComponent<EUI::CanvasGroup>();
        // Invisible and untouchable from the start, before the motion has run for the first time.
        group->alpha = 0.0f;
        group->blocksRaycasts = false;

        auto* animator = root->AddComponent<Engine::Animator>();
        // Before the first opening the toast shows nothing.
        animator->AddState("Hidden", 0.0f);
        // The lengths given here set the pace of the motion, and Display reads this one as the
        // base of its opening limit. The names must be the constants that the motion compares
        // with.
        animator->AddState(NotificationsPopup::Open_State, 0.35f);
        animator->AddState(NotificationsPopup::Close_State, 0.3f);
        animator->AddState(NotificationsPopup::CloseSwipeUp_State, 0.25f);
        animator->AddState(NotificationsPopup::CloseSwipeLeft_State, 0.25f);
        animator->AddState(NotificationsPopup::CloseSwipeRight_State, 0.25f);

        auto label = [root](const std::string& name, float size, Engine::Vector2 position,
                            Engine::Vector2 box, Engine::Color color) {
            Engine::GameObject* object = EUI::CreateUIObject(name, root->GetTransform());
            EUI::RectTransform* r = EUI::RequireRectTransform(object);
            r->SetAnchorMin({0.5f, 1.0f});
            r->SetAnchorMax({0.5f, 1.0f});
            r->SetPivot({0.5f, 1.0f});
            r->SetSizeDelta(box);
            r->SetAnchoredPosition(position);
            auto* text = object->AddComponent<EUI::Text>();
            text->SetFontSize(size);
            text->SetColor(color);
            text->SetAlignment(EUI::TextAnchor::MiddleCenter);
            text->SetWordWrapping(true);
            // The labels stay out of raycasts, which leaves the card's image behind them as the
            // target of the gesture.
            text->raycastTarget = false;
            return text;
        };
        EUI::Text* title = label("Title", 56, {0, -30}, {900, 80}, {1.0f, 0.84f, 0.3f, 1});
        EUI::Text* text = label("Text", 40, {0, -120}, {900, 110}, {1, 1, 1, 1});

        auto* sound = root->AddComponent<Engine::AudioSource>();
        sound->SetClip(Chime());

        auto* gesture = root->AddComponent<SwipeToClose>();
        auto* popup = root->AddComponent<NotificationsPopup>();
        popup->_animator = animator;
        popup->_notificationTitle = title;
        popup->_notificationText = text;
        popup->_notificatiomSound = sound;
        popup->_swipeToClose = gesture;

        auto* motion = root->AddComponent<NotificationsPopupMotion>();
        motion->animator = animator;
        motion->panel = rect;
        motion->group = group;
        // Must follow the layout above and precede the first motion update, which already writes
        // to the position; here it holds (0, -60).
        motion->restPosition = rect->GetAnchoredPosition();
    });
}

} // namespace FelsorSDK::TessoMeta
