// The booster's views as templates: the floating button, the offer and the confirmation, each
// with an animator whose named states are short clips.
#include <memory>
#include <string>

#include "Engine/Animator.h"
#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "kit/booster/CoinBoosterButton.h"
#include "kit/booster/CoinBoosterPopups.h"
#include "kit/booster/TessoMetaTemplates.h"
#include "kit/meta/TessoMetaTween.h"

namespace FelsorSDK::TessoMeta {

namespace {

using Engine::Animator;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
namespace EUI = Engine::UI;

// Keys the three builders are registered under; a view is found only by the exact same text.
constexpr const char* kButtonPath = "CoinBoosterButton/CoinBoosterButton";
constexpr const char* kOfferPath = "CoinBoosterPopup/CoinBoosterPopup";
constexpr const char* kConfirmationPath = "CoinBoosterConfirmationPopup/CoinBoosterConfirmationPopup";
// The part a clip moves: the popups' window, the button's view.
constexpr const char* kWindowName = "Window";
// Used both to create the button's child and as the clips' target. The clips look the child up by
// name, so the two uses must agree.
constexpr const char* kMainViewName = "MainView";
// Before any state is played the animator rests here, so nothing shows by itself.
constexpr const char* kIdleState = "Idle";

// A clip of a view state. Shared by every copy of the animator, so it keeps no object of its
// own: it works on the animator's object and its child named `target`.
class ViewClip final : public Engine::StateMachineBehaviour {
public:
    // Punch changes scale only: played on a hidden view, it does not reveal it.
    enum class Kind {
        Appear,    // shows the target and scales it in from `fromScale`
        Disappear, // hides the target
        Punch,     // scales the target back from `fromScale`
    };
    // Disappear uses neither the scale nor the duration, as it hides in one step.
    ViewClip(Kind kind, std::string target, float fromScale, float duration)
        : _kind(kind), _target(std::move(target)), _fromScale(fromScale), _duration(duration) {}

    // Runs each time the animator enters the state. Everything is looked up afresh from the
    // animator passed in, and a missing target makes the clip do nothing.
    void OnStateEnter(Animator& animator) override {
        Transform* target = animator.GetTransform()->Find(_target);
        if (!target) return;
        // The button fades its whole self through a group; a popup switches its window.
        auto* group = animator.GetGameObject()->GetComponent<EUI::CanvasGroup>();
        // With a group the target stays active and is only made transparent and untouchable;
        // without one the target is switched off. The scale is left as it was, since the next
        // Appear sets it anyway.
        if (_kind == Kind::Disappear) {
            if (group) {
                group->alpha = 0.0f;
                group->interactable = false;
                group->blocksRaycasts = false;
            } else {
                target->GetGameObject()->SetActive(false);
            }
            return;
        }
        // Restores the same three group settings that Disappear clears; leaving one out would give
        // a button that is seen but cannot be tapped, or the reverse.
        if (_kind == Kind::Appear) {
            if (group) {
                group->alpha = 1.0f;
                group->interactable = true;
                group->blocksRaycasts = true;
            }
            // Needed in the group case as well, in case the target was switched off by other
            // means.
            target->GetGameObject()->SetActive(true);
        }
        // Sets the starting size at once, so the first frame does not show the view at full size.
        // Appear grows from 0.6 to 1, while a punch shrinks from 1.2 or 1.5 back to 1.
        target->SetLocalScale({_fromScale, _fromScale, _fromScale});
        // A routine needs an active object to run on. On an inactive one the final scale is
        // written directly, otherwise the view would be left at its starting size.
        if (animator.GetGameObject()->ActiveInHierarchy())
            animator.StartCoroutine(
                TessoMetaTween::Scale(Engine::Ref<Transform>(target), _fromScale, 1.0f, _duration));
        else
            target->SetLocalScale({1, 1, 1});
    }

private:
    // Written only by the constructor. Per-view state must not be added here, as several animators
    // use the same clip.
    Kind _kind;
    std::string _target;
    float _fromScale;
    float _duration;
};

// Gives a view the states every booster view shares. The target must be the name of a child under
// the root, because the clips search from there.
Animator* AddViewAnimator(GameObject* root, const std::string& target) {
    auto* animator = root->AddComponent<Animator>();
    animator->AddState(kIdleState, 0.0f);
    // Each length serves as the state's length and the clip's duration, which keeps the two equal.
    constexpr float kShow = 0.35f, kHide = 0.2f;
    // The names must equal the kShowState and kHideState texts that the popups play.
    animator->AddState("Show", kShow);
    animator->AddStateBehaviour("Show",
                                std::make_shared<ViewClip>(ViewClip::Kind::Appear, target, 0.6f, kShow));
    animator->AddState("Hide", kHide);
    animator->AddStateBehaviour("Hide",
                                std::make_shared<ViewClip>(ViewClip::Kind::Disappear, target, 1.0f, kHide));
    return animator;
}

// Position is the offset from the parent's centre, and size is the full width and height.
GameObject* Child(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    EUI::PlaceCentered(object, position, size);
    return object;
}

EUI::Text* Label(GameObject* object, const std::string& text, float size) {
    auto* label = object->AddComponent<EUI::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(EUI::TextAnchor::MiddleCenter);
    label->SetColor(Color::White());
    // Text takes no taps, so a touch on a caption reaches the button beneath it.
    label->raycastTarget = false;
    return label;
}

// The image supplies the visible area to tap, and the caption is a child stretched over it, so it
// follows any change of the button's size.
EUI::Button* FilledButton(const std::string& name, Transform* parent, const std::string& text,
                          Vector2 position, Vector2 size, Color color) {
    GameObject* object = Child(name, parent, position, size);
    object->AddComponent<EUI::Image>()->SetColor(color);
    auto* button = object->AddComponent<EUI::Button>();
    GameObject* caption = EUI::CreateUIObject("Text", object->GetTransform());
    EUI::StretchToParent(caption);
    Label(caption, text, 44);
    return button;
}

// The offer's controls, wired on the live popup: a template holds no listeners.
class CoinBoosterPopupControls final : public Engine::Behaviour {
public:
    // Filled in by BuildOffer. Each is checked before use, so an absent button simply gets no
    // listener.
    Engine::Ref<CoinBoosterPopup> _popup;
    Engine::Ref<EUI::Button> _acceptButton;
    Engine::Ref<EUI::Button> _closeButton;

protected:
    // The close button ends up with two listeners: this one hides the popup, while the popup's own
    // raises the rejection event. Neither relies on the other having run first.
    void Awake() override {
        if (auto* accept = _acceptButton.Get())
            accept->onClick.Add(Engine::Delegate<void()>(this, &CoinBoosterPopupControls::Accept));
        if (auto* close = _closeButton.Get())
            close->onClick.Add(Engine::Delegate<void()>(this, &CoinBoosterPopupControls::Close));
    }
    // Removal builds an equal delegate from the same object and method, so it has to mirror Awake
    // exactly. A button that is already gone is skipped.
    void OnDestroy() override {
        if (auto* accept = _acceptButton.Get())
            accept->onClick.Remove(Engine::Delegate<void()>(this, &CoinBoosterPopupControls::Accept));
        if (auto* close = _closeButton.Get())
            close->onClick.Remove(Engine::Delegate<void()>(this, &CoinBoosterPopupControls::Close));
    }

private:
    // Confirm both requests the video and hides the popup, so nothing more is needed here.
    void Accept() {
        if (auto* popup = _popup.Get()) popup->Confirm();
    }
    void Close() {
        if (auto* popup = _popup.Get()) popup->Hide();
    }
};

// The root carries the components and stays active, while the window below it holds everything
// visible. Hiding therefore switches off the window without stopping the animator's object.
void BuildOffer(GameObject* root) {
    EUI::StretchToParent(root);
    GameObject* window = EUI::CreateUIObject(kWindowName, root->GetTransform());
    EUI::StretchToParent(window);
    // The dimmed backdrop takes the taps around the box.
    window->AddComponent<EUI::Image>()->SetColor({0, 0, 0, 0.6f});
    GameObject* box = Child("Box", window->GetTransform(), {0, 0}, {860, 820});
    box->AddComponent<EUI::Image>()->SetColor({0.1f, 0.13f, 0.25f, 0.98f});
    Label(Child("Title", box->GetTransform(), {0, 310}, {600, 100}), CoinBoosterButton::DEFAULT_TIMER_TEXT,
          64);
    Child("Coin", box->GetTransform(), {0, 150}, {140, 140})
        ->AddComponent<EUI::Image>()
        ->SetColor({1.0f, 0.78f, 0.15f, 1});
    // Left empty because the popup writes the text from the configured duration each time it is
    // shown.
    auto* description = Label(Child("Description", box->GetTransform(), {0, -40}, {760, 180}), "", 48);
    description->SetWordWrapping(true);
    EUI::Button* accept = FilledButton("WatchButton", box->GetTransform(), "Watch video", {0, -260},
                                       {520, 140}, {0.2f, 0.7f, 0.3f, 1});
    // Sits in the box's top right corner. Its right edge is at 360 + 50 = 410 against the box's
    // 430, and its top at 390 against 410, leaving 20 units on both sides.
    EUI::Button* close = FilledButton("CloseButton", box->GetTransform(), "X", {360, 340}, {100, 100},
                                      {0.6f, 0.15f, 0.15f, 1});
    // This group belongs to the close button alone. The clips look for a group on the root, and
    // one placed there would make them fade the root instead of switching the window.
    auto* closeGroup = close->GetGameObject()->AddComponent<EUI::CanvasGroup>();
    // Starts switched off; the "Show" clip turns it on.
    window->SetActive(false);

    auto* popup = root->AddComponent<CoinBoosterPopup>();
    // The target name is the one the window was created with, which is how the clips find it.
    popup->_animator = AddViewAnimator(root, kWindowName);
    popup->_window = window;
    popup->_descriptionText = description;
    popup->_closeButton = closeGroup;
    popup->_closeButtonComp = close;
    auto* controls = root->AddComponent<CoinBoosterPopupControls>();
    controls->_popup = popup;
    controls->_acceptButton = accept;
    controls->_closeButton = close;
}

// Has the same root and window split as the offer but no buttons: the popup closes itself through
// the delayed hide set up when it is shown.
void BuildConfirmation(GameObject* root) {
    EUI::StretchToParent(root);
    GameObject* window = EUI::CreateUIObject(kWindowName, root->GetTransform());
    EUI::StretchToParent(window);
    window->AddComponent<EUI::Image>()->SetColor({0, 0, 0, 0.45f});
    GameObject* box = Child("Box", window->GetTransform(), {0, 0}, {760, 520});
    box->AddComponent<EUI::Image>()->SetColor({0.1f, 0.13f, 0.25f, 0.98f});
    auto* description =
        Label(Child("Description", box->GetTransform(), {0, 120}, {680, 160}), "Your coins are boosted!", 52);
    description->SetWordWrapping(true);
    Label(Child("TimeLeftCaption", box->GetTransform(), {0, -20}, {680, 70}), "Time left", 40);
    // The text only holds the place until the popup writes the time left on being shown.
    auto* timer = Label(Child("Timer", box->GetTransform(), {0, -130}, {400, 120}), "0:00", 88);
    // Keeps the backdrop and box out of sight until "Show" is played.
    window->SetActive(false);

    auto* popup = root->AddComponent<CoinBoosterConfirmationPopup>();
    popup->_animator = AddViewAnimator(root, kWindowName);
    popup->_descriptionText = description;
    popup->_timerText = timer;
}

// Unlike the popups, the button has a group on its root, so its clips hide it by transparency and
// its main view stays active throughout.
void BuildButton(GameObject* root) {
    auto* rect = EUI::PlaceCentered(root, {0, 0}, {260, 150});
    (void)rect;
    // Hidden until its first "Show".
    auto* group = root->AddComponent<EUI::CanvasGroup>();
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;

    // The image, button and texts all live under this view, so a punch scales the whole button
    // together while the root keeps its size.
    GameObject* view = Child(kMainViewName, root->GetTransform(), {0, 0}, {260, 150});
    view->AddComponent<EUI::Image>()->SetColor({0.95f, 0.6f, 0.1f, 1});
    auto* button = view->AddComponent<EUI::Button>();
    Child("Coin", view->GetTransform(), {-90, 0}, {60, 60})
        ->AddComponent<EUI::Image>()
        ->SetColor({1.0f, 0.85f, 0.25f, 1});
    auto* timer = Label(Child("TimerText", view->GetTransform(), {25, 0}, {190, 130}),
                        CoinBoosterButton::DEFAULT_TIMER_TEXT, 36);
    // Allows the default caption, which is longer than a running time, to break over lines in the
    // narrow label.
    timer->SetWordWrapping(true);
    GameObject* arrow = Child("Arrow", view->GetTransform(), {100, 50}, {44, 44});
    arrow->AddComponent<EUI::Image>()->SetColor({0.3f, 0.9f, 0.35f, 1});
    auto* arrowAnimator = arrow->AddComponent<Animator>();
    arrowAnimator->AddState("Bounce", 0.6f);
    // Starts disabled, so the arrow stays still until something enables its animator.
    arrowAnimator->SetEnabled(false);

    auto* booster = root->AddComponent<CoinBoosterButton>();
    // Adds the shared states first; the two that follow are the button's own.
    Animator* animator = AddViewAnimator(root, kMainViewName);
    // The length here and the clip's duration below are separate numbers, both 0.5, and should
    // change together. The same holds for the 0.6 of the explode state.
    animator->AddState(CoinBoosterButton::kPulseState, 0.5f);
    animator->AddStateBehaviour(CoinBoosterButton::kPulseState,
                                std::make_shared<ViewClip>(ViewClip::Kind::Punch, kMainViewName, 1.2f, 0.5f));
    animator->AddState(CoinBoosterButton::kExplodeState, 0.6f);
    animator->AddStateBehaviour(CoinBoosterButton::kExplodeState,
                                std::make_shared<ViewClip>(ViewClip::Kind::Punch, kMainViewName, 1.5f, 0.6f));
    // Hands the built parts to the component. The main view is passed as its rect transform, the
    // arrow as its animator.
    booster->_animator = animator;
    booster->_mainView = EUI::RequireRectTransform(view);
    booster->_button = button;
    booster->_timerText = timer;
    booster->_arrow = arrowAnimator;
}

} // namespace

// Ties each path to its builder. A request for one of these views can be met only after this has
// run.
void RegisterCoinBoosterViewTemplates() {
    Engine::Templates::Register(kButtonPath, [](GameObject* root) { BuildButton(root); });
    Engine::Templates::Register(kOfferPath, [](GameObject* root) { BuildOffer(root); });
    Engine::Templates::Register(kConfirmationPath, [](GameObject* root) { BuildConfirmation(root); });
}

} // namespace FelsorSDK::TessoMeta
