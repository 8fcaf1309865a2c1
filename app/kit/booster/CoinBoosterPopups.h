#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Engine/Animator.h"
#include "Engine/Event.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text.h"
#include "ads/AdService.h"
#include "kit/core/LoadableGameobject.h"

namespace FelsorSDK::TessoMeta {

class CoinBoosterHandler;

// How the booster's views reach the kit root. Each link left empty goes to TessoMeta; tests point
// them at a handler of their own. Reset with the engine's statics.
struct BoosterViewHost {
    std::function<bool()> kitEnabled;
    std::function<CoinBoosterHandler*()> handler;
    std::function<void()> showBoosterPopup;
    std::function<void()> showConfirmationPopup;

    static BoosterViewHost& Links();
    static bool KitEnabled();
    // None while the kit is off.
    static CoinBoosterHandler* Handler();
    static void ShowBoosterPopup();
    static void ShowConfirmationPopup();
    // The SDK root's ad service, without making a root when none is loaded.
    static TessorinSDK::AdService* FindAdService();
};

// The whole seconds of what is left, none below zero: what the labels show.
long WholeSecondsLeft(float seconds);
// "{0:0}:{1:00}": whole minutes, then whole seconds of what is left.
std::string FormatTimeLeft(float seconds);
// The same into a buffer of the caller's, so a label that ticks every frame asks nothing of the heap.
constexpr size_t kTimeLeftTextSize = 24;
void FormatTimeLeft(long wholeSeconds, char (&text)[kTimeLeftTextSize]);

// The offer: a rewarded video buys a boost.
class CoinBoosterPopup : public LoadableGameobject<CoinBoosterPopup> {
public:
    static constexpr const char* DESC = "Boost your earnings\r\nfor {0}";
    static constexpr const char* kShowState = "Show";
    static constexpr const char* kHideState = "Hide";
    static constexpr const char* kRewardedPlacement = "tessoMetaBooster";
    // Between show and hide.
    static inline bool IsActive = false;
    // Set at the first show, never cleared.
    static inline bool IsBeenSeen = false;
    static inline Engine::Event<> OnOpen;
    static inline Engine::Event<> OnBoosterAccepted;
    static inline Engine::Event<> OnBoosterRejected;

    // Template data.
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::UI::Text> _descriptionText;
    Engine::Ref<Engine::UI::CanvasGroup> _closeButton;
    Engine::Ref<Engine::UI::Button> _closeButtonComp;
    // Taken from the SDK root at wake when not given.
    Engine::Ref<TessorinSDK::AdService> adService;

    // Only while the booster is on.
    void Show();
    void SetText();
    void Hide();
    // The accept action: the video is asked for and the popup hides before its answer.
    void Confirm();
    void ShowRewardedAds();
    void GrantReward();
    void OnRejected();

    // A rewarded video was asked for and has not answered yet.
    bool IsShowingAds() const { return _isShowingAds; }
    bool IsActiveOnScene() const;
    Engine::UI::Button* CloseButton() const { return _closeButtonComp.Get(); }

    // The offer's text for a boost of this many seconds.
    static std::string OfferText(int32_t boosterDuration);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Play(const char* state);

    bool _isShowingAds = false;
    // This popup set IsActive: a popup destroyed while shown must not veto ads for good.
    bool _shown = false;
};

// The running boost's time left.
class CoinBoosterConfirmationPopup : public LoadableGameobject<CoinBoosterConfirmationPopup> {
public:
    static constexpr const char* kShowState = "Show";
    static constexpr const char* kHideState = "Hide";
    // The callback runs this long after the hide.
    static constexpr float kCallbackDelayAfterHide = 0.5f;
    static inline bool IsActive = false;
    static inline Engine::Event<> OnOpen;
    static inline Engine::Event<> OnClose;

    // Template data.
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::UI::Text> _descriptionText;
    Engine::Ref<Engine::UI::Text> _timerText;

    // Hides after `hideAfter` seconds of game time; `callback` (may be empty) runs 0.5 s later.
    void Show(std::function<void()> callback, float hideAfter);
    void Hide();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Routine Countdown(CoinBoosterConfirmationPopup* self, float remaining);
    void Play(const char* state);

    // As the offer's.
    bool _shown = false;
};

} // namespace FelsorSDK::TessoMeta
