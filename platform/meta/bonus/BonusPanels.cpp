/*
 * Builds the two bonus popups in code and hands them to the panel manager as templates.
 * AddBonusPanels registers a builder for each path, loads the template and appends it to the
 * manager's prefabs. Both builders attach their own controller and then share BuildCommon, which
 * creates the box, texts, prize and error areas, buttons and touch blocker and stores them in the
 * controller's fields. The mid-game and end-game popup then adds its close button effects and
 * expiry timer to what BuildCommon returned.
 */
#include "meta/bonus/BonusPanels.h"

#include <string>

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "ads/AdService.h"
#include "core/analytics/Analytics.h"
#include "core/ui/AnimationTween.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIButtonExtension.h"
#include "core/ui/UIManager.h"
#include "meta/RewardBonus.h"
#include "meta/bonus/UIPopupInactivityBonusPanelController.h"
#include "meta/bonus/UIPopupMidEndSessionsBonusController.h"

namespace TessorinSDK {

namespace {

using Engine::GameObject;
using Engine::Transform;

// Registered under a path so the template's root carries the panel's own name.
constexpr const char* kInactivityTemplate = "TessorinSDK/PanelPopupInactivityBonus";
constexpr const char* kMidEndTemplate = "TessorinSDK/PanelPopupMidEndSessionsBonus";

constexpr Engine::Color kInk{0.12f, 0.12f, 0.16f, 1};
constexpr Engine::Color kCoin{0.96f, 0.66f, 0.08f, 1};

// Position and size are in the parent's units, measured from its centre: {0, 420} in the box is
// 420 above the middle.
GameObject* Child(const std::string& name, Transform* parent, Engine::Vector2 position,
                  Engine::Vector2 size) {
    auto* object = Engine::UI::CreateUIObject(name, parent);
    Engine::UI::PlaceCentered(object, position, size);
    return object;
}

Engine::UI::Image* Fill(GameObject* object, Engine::Color color) {
    auto* image = object->AddComponent<Engine::UI::Image>();
    image->SetColor(color);
    return image;
}

Engine::UI::Text* Label(GameObject* object, const std::string& text, float size, Engine::Color color) {
    return PanelTemplates::AddLabel(object, text, size, color);
}

Engine::UI::Text* LabelChild(const std::string& name, Transform* parent, const std::string& text, float size,
                             Engine::Color color, Engine::Vector2 position, Engine::Vector2 box) {
    return Label(Child(name, parent, position, box), text, size, color);
}

// The controls both popups share, wired into the controller; answers the dialog box.
template <class Controller>
GameObject* BuildCommon(GameObject* root, Controller* controller, const BonusPanelServices& services) {
    Engine::UI::StretchToParent(root);
    // The controller's copy constructor passes these services on, so a popup copied from the
    // template uses the same shared objects.
    controller->_uiEvent = services.uiEvent;
    controller->_adService = services.adService;
    controller->_rewardBonus = services.rewardBonus;
    controller->_analytics = services.analytics;
    PanelTemplates::AddPanel(root, PanelType::PopupModal, false, true, controller);

    auto* box = Child("Box", root->GetTransform(), {0, 0}, {900, 1100});
    Fill(box, {0.98f, 0.97f, 0.93f, 1});
    // Header and body start empty, as does the coin amount below; their texts belong to the offer
    // and not to the template.
    controller->headerText = LabelChild("Header", box->GetTransform(), "", 72, kInk, {0, 420}, {820, 120});
    controller->bodyText = LabelChild("Body", box->GetTransform(), "", 48, kInk, {0, 300}, {820, 100});

    // The prize area and the error area further down have the same place and size. The controller
    // switches one off when it switches the other on, so they never need to share the space.
    auto* prize = Child("Prize", box->GetTransform(), {0, 60}, {820, 260});
    Fill(prize, {1.0f, 0.93f, 0.72f, 1});
    controller->_prizeRect = prize;
    controller->_coinAmountLabel =
        LabelChild("CoinAmount", prize->GetTransform(), "", 96, kCoin, {0, 0}, {800, 200});
    // Lies exactly over the coin amount label; the controller shows one of the two, depending on
    // whether the amount is known.
    auto* loading = Child("Loading", prize->GetTransform(), {0, 0}, {800, 200});
    LabelChild("Text", loading->GetTransform(), "Loading...", 56, kInk, {0, 0}, {800, 200});
    controller->_loadingView = loading;

    auto* error = Child("Error", box->GetTransform(), {0, 60}, {820, 260});
    Fill(error, {0.95f, 0.86f, 0.86f, 1});
    LabelChild("Text", error->GetTransform(), "No video available right now.\nPlease try again later.", 44,
               {0.6f, 0.12f, 0.12f, 1}, {0, 0}, {800, 220});
    // Starts hidden, because a popup opens in its loading state and an error appears after the ad
    // checks have failed.
    error->SetActive(false);
    controller->_errorRect = error;

    auto* claimObject = Child("ClaimButton", box->GetTransform(), {0, -300}, {560, 160});
    Fill(claimObject, {0.18f, 0.62f, 0.27f, 1});
    // The plain button sits on the same object as the UIButtonExtension added below. The
    // controller's Awake looks there when the extension's own button reference is empty.
    claimObject->AddComponent<Engine::UI::Button>();
    // The zero size is a placeholder: stretching then ties the label to the claim button's size.
    auto* claimText = Child("Text", claimObject->GetTransform(), {0, 0}, {0, 0});
    Engine::UI::StretchToParent(claimText);
    Label(claimText, "Claim", 60, Engine::Color::White());
    // Sits at the right end of the button: centred at 220 and 60 wide, it spans 190 to 250, inside
    // the button's edge at 280.
    auto* spinner = Child("LoadingIndicator", claimObject->GetTransform(), {220, 0}, {60, 60});
    Fill(spinner, Engine::Color::White());
    auto* claim = claimObject->AddComponent<UIButtonExtension>();
    claim->_buttonManager = services.buttons;
    claim->_loadingIndicator = spinner;
    controller->_claimButton = claim;

    // Tucked into the top right corner: the box reaches 450 and 550 from its centre, the button
    // 440 and 540, which leaves a margin of 10.
    auto* closeObject = Child("CloseButton", box->GetTransform(), {390, 490}, {100, 100});
    Fill(closeObject, {0.55f, 0.55f, 0.6f, 1});
    controller->_closeButton = closeObject->AddComponent<Engine::UI::Button>();
    LabelChild("Text", closeObject->GetTransform(), "X", 56, Engine::Color::White(), {0, 0}, {100, 100});

    // Swallows every touch while a claim or a dismissal is under way.
    auto* blocker = Engine::UI::CreateUIObject("RaycastBlocker", root->GetTransform());
    Engine::UI::StretchToParent(blocker);
    // Alpha 0 keeps the blocker invisible, so the popup looks the same while touches are stopped.
    Fill(blocker, {0, 0, 0, 0});
    blocker->SetActive(false);
    controller->_raycastBlocker = blocker;
    // The box is returned so that a builder can add controls of its own to it.
    return box;
}

void BuildInactivityPopup(GameObject* root, const BonusPanelServices& services) {
    auto* controller = root->AddComponent<UIPopupInactivityBonusPanelController>();
    BuildCommon(root, controller, services);
}

void BuildMidEndPopup(GameObject* root, const BonusPanelServices& services) {
    auto* controller = root->AddComponent<UIPopupMidEndSessionsBonusController>();
    GameObject* box = BuildCommon(root, controller, services);
    // These parts need the close button, so they are wired after BuildCommon has created it.
    controller->_closeButtonTween = root->AddComponent<AnimationTween>();
    GameObject* close = controller->_closeButton->GetGameObject();
    controller->_closeButtonRect = Engine::UI::RequireRectTransform(close);
    controller->_closeButtonCanvasGroup = close->AddComponent<Engine::UI::CanvasGroup>();
    controller->expirityTimerText =
        LabelChild("ExpiryTimer", box->GetTransform(), "", 40, {0.45f, 0.45f, 0.5f, 1}, {0, -470}, {820, 80});
    // Hidden in the template, so a popup without a running expiry shows no empty timer.
    controller->expirityTimerText->GetGameObject()->SetActive(false);
}

} // namespace

void AddBonusPanels(UIManager* manager, BonusPanelServices services) {
    // Both builders capture the services by value, so the shared objects stay alive as long as the
    // registered builders do. Registration comes before loading because the load asks for the same
    // path.
    if (!manager) return;
    // Built for each application's manager, with that application's services.
    Engine::Templates::Register(kInactivityTemplate,
                                [services](GameObject* root) { BuildInactivityPopup(root, services); });
    // A template that can't be loaded as a panel is left out, and the other popup is still added.
    if (auto* inactivity = Engine::Templates::Load<UIPanel>(kInactivityTemplate))
        manager->_containerPrefabs.emplace_back(inactivity);
    Engine::Templates::Register(kMidEndTemplate,
                                [services](GameObject* root) { BuildMidEndPopup(root, services); });
    if (auto* midEnd = Engine::Templates::Load<UIPanel>(kMidEndTemplate))
        manager->_containerPrefabs.emplace_back(midEnd);
}

} // namespace TessorinSDK
