#pragma once

#include <memory>
#include <vector>

#include "Engine/Animator.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "ads/AdService.h"
#include "kit/core/LoadableGameobject.h"
#include "kit/variables/Variables.h"

namespace FelsorSDK::TessoMeta {

// The floating booster button: "Boost coins", or the running boost's time left; a tap runs its
// click actions (the kit root's popup first).
class CoinBoosterButton : public LoadableGameobject<CoinBoosterButton> {
public:
    static constexpr const char* DEFAULT_TIMER_TEXT = "Boost coins";
    static constexpr const char* kShowState = "Show";
    static constexpr const char* kHideState = "Hide";
    static constexpr const char* kPulseState = "Pulse";
    static constexpr const char* kExplodeState = "Explode";
    // PlaceAt puts the button this far below the rectangle.
    static constexpr float kPlaceBelow = 20.0f;

    // Conditions and actions compare by identity (Engine::Delegate): a member function by object
    // and method, a keyed callable by its key, any other callable by the delegate and its copies.
    // Removing needs the same delegate (or one of the same object and method, or key).
    using OpenCondition = Engine::Delegate<bool()>;
    using ClickAction = Engine::Delegate<void()>;

    // Hides every booster button while set; nothing in the program sets it.
    static inline bool ForcedOff = false;

    // Template data.
    Engine::Ref<Engine::Animator> _animator;
    // The part that is dragged.
    Engine::Ref<Engine::UI::RectTransform> _mainView;
    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::UI::Text> _timerText;
    // Enabled while a boost runs.
    Engine::Ref<Engine::Animator> _arrow;
    // When set and true, the button stays hidden.
    std::shared_ptr<Variables::BoolVariable> muteTnBooster;
    // The answer while no open condition is registered.
    bool _openByDefault = true;
    bool _dragable = true;
    // Taken from the SDK root at wake when not given.
    Engine::Ref<TessorinSDK::AdService> adService;

    bool visible = false;
    // "Pulse" was played in the last seconds of the running boost.
    bool blinks = false;

    // Adds only what is not in the list yet; removes only what is there.
    void RegisterOpenCondition(OpenCondition condition);
    void DeRegisterOpenCondition(const OpenCondition& condition);
    void SubscribeOnClick(ClickAction action);
    void UnsubscribeOnClick(const ClickAction& action);
    size_t OpenConditionCount() const { return _openConditions.items.size(); }
    // How many times this one is in the list.
    size_t OpenConditionCount(const OpenCondition& condition) const;
    const std::vector<ClickAction>& ClickActions() const { return _onClick.items; }

    // The button's own condition: no popup up, not muted, and a video to watch or a boost running.
    bool CanBeOpened();
    // The kit on, the booster on, and every condition holding (or _openByDefault with none).
    bool WantsToOpen();
    void Show();
    void Hide();
    void OnClick();
    // Just below the rectangle, at depth 0; with `overrideHierarchy` also made its child.
    void PlaceAt(Engine::UI::RectTransform* rect, bool overrideHierarchy);
    // At once, or after `delay` seconds of game time.
    void SelfDestoy(float delay);

    // The kit root's popup as a click action; its key lets it be removed again.
    static ClickAction ShowBoosterPopupAction();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The live object's own list: a copy starts without the original's entries.
    template <class D> struct OwnList {
        std::vector<D> items;
        OwnList() = default;
        OwnList(const OwnList&) {}
        OwnList& operator=(const OwnList&) { return *this; }
    };

    void Play(const char* state);
    void SetArrow(bool enabled);
    void SetLabel(const char* text);
    // The time left, formatted only when its whole seconds change.
    void SetTimeLeft(float seconds);

    // Held by pointer: the frame's check keeps the condition it calls alive (a condition may
    // change the list) without copying its callable, which would ask the heap every frame.
    OwnList<std::shared_ptr<const OpenCondition>> _openConditions;
    // The whole seconds the label shows; -1 while it shows no time.
    long _labelSeconds = -1;
    OwnList<ClickAction> _onClick;
};

} // namespace FelsorSDK::TessoMeta
