/*
 * Builds the panels of the meta features in code and hands them to a UI manager as prefabs.
 * AddMetaPanels registers a builder under each template path, loads the template and appends its
 * panel to the manager's list. What a builder needs beyond its root, such as numbers, events or a
 * service, reaches it through the lambda's captures and so has to be found before the
 * registration. The local builders stretch the root, add a controller and its panel, then create
 * the children and store them in the controller's fields.
 */
#include "meta/MetaPanels.h"

#include <string>

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIManager.h"
#include "meta/UIPanelTopUIController.h"
#include "meta/booster/CoinBoosterIcon.h"
#include "meta/booster/UIPanelCoinBooster.h"
#include "meta/cashout/CashoutSheetTemplate.h"
#include "meta/numbers/GSUINumberHandler.h"
#include "meta/numbers/GSUINumberManager.h"
#include "meta/numbers/NumberBar.h"
#include "meta/toasts/UINotificationController.h"
#include "meta/toasts/UINotificationPanel.h"
#include "meta/widget/PanelWidgetTemplate.h"
#include "meta/widget/UIPanelWidgetTemplate.h"

namespace TessorinSDK {

namespace {

using Engine::GameObject;
using Engine::Transform;

// Registered under a path so the template's root carries the panel's own name.
constexpr const char* kTopBarTemplate = "TessorinSDK/PanelTopUI";
constexpr const char* kToastTemplate = "TessorinSDK/PanelTNNotification";
constexpr const char* kCashoutSheetTemplate = "TessorinSDK/PanelCashoutSheet";
constexpr const char* kCoinBoosterTemplate = "TessorinSDK/PanelCoinBooster";
constexpr const char* kWidgetUITemplate = "TessorinSDK/PanelWidgetUI";
constexpr const char* kCoinWidgetTemplate = "TessorinSDK/PanelWidget";

GameObject* Child(const std::string& name, Transform* parent) {
    return Engine::UI::CreateUIObject(name, parent);
}

Engine::UI::Text* Label(GameObject* object, float size, Engine::Color color, Engine::UI::TextAnchor anchor) {
    // The label starts empty: fixed captions are set by the caller, and the others are filled at
    // run time.
    return PanelTemplates::AddLabel(object, "", size, color, anchor);
}

// A label that shows a kit number through a handler and a bar.
Engine::UI::Text* NumberLabel(GameObject* object,
                              const std::shared_ptr<VereRider::GSUINumberManager>& numbers, const char* id,
                              const std::string& preText, float size, Engine::Color color) {
    auto* label = Label(object, size, color, Engine::UI::TextAnchor::MiddleLeft);
    // The binding supplies the text, so callers set none. The pre-text is "+" for newly added
    // coins and empty for the balance.
    VereRider::BindNumberLabel(object, label, numbers, id, preText);
    return label;
}

void BuildTopBar(GameObject* root, const std::shared_ptr<VereRider::GSUINumberManager>& numbers) {
    Engine::UI::StretchToParent(root);
    auto* controller = root->AddComponent<UIPanelTopUIController>();
    // The controller and the number labels below must share this one manager, or they would show
    // different balances.
    controller->_numberManager = numbers;
    PanelTemplates::AddPanel(root, PanelType::Popup, false, false, controller);

    auto* bar = Child("TopBar", root->GetTransform());
    auto* rect = Engine::UI::RequireRectTransform(bar);
    // The anchors span the parent's top edge and the pivot is at the top, so the bar hangs down
    // from that edge. With stretched anchors a width delta of 0 means exactly as wide as the
    // parent, while the height is absolute.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, kTopBarHeight});
    rect->SetAnchoredPosition({0, 0});
    bar->AddComponent<Engine::UI::Image>()->SetColor({0.09f, 0.12f, 0.22f, 0.92f});
    // The whole bar is the button; the coins, the added amount and the logos are its children.
    controller->_button = bar->AddComponent<Engine::UI::Button>();

    auto* coins = Child("CoinContainer", bar->GetTransform());
    // Centred on -120 and 600 wide, the container covers -420 to 180 in the bar. The added amount
    // further down covers 210 to 510, which leaves a gap of 30.
    Engine::UI::PlaceCentered(coins, {-120, 0}, {600, kTopBarHeight});
    controller->_coinContainer = coins;
    auto* icon = Child("CoinIcon", coins->GetTransform());
    Engine::UI::PlaceCentered(icon, {-240, 0}, {90, 90});
    icon->AddComponent<Engine::UI::Image>()->SetColor({1.0f, 0.78f, 0.15f, 1});
    auto* amount = Child("CoinAmount", coins->GetTransform());
    // Positions here count from the container's centre: the icon ends at -195 and the amount
    // begins at -180.
    Engine::UI::PlaceCentered(amount, {60, 0}, {480, kTopBarHeight});
    controller->_coinAmountLabel =
        NumberLabel(amount, numbers, UIPanelTopUIController::NUMBER_KEY_COIN, "", 60, Engine::Color::White());

    auto* added = Child("NewCoinAmount", bar->GetTransform());
    Engine::UI::PlaceCentered(added, {360, 0}, {300, kTopBarHeight});
    NumberLabel(added, numbers, UIPanelTopUIController::NUMBER_KEY_NEW_COIN, "+", 52,
                {0.45f, 0.95f, 0.45f, 1});
    // The controller gets the object here and not the label, unlike the coin amount above.
    controller->_newCoinAmountLabel = added;

    // Both logos are created and handed over in separate fields; neither is hidden here, so which
    // one shows is not decided by this builder.
    for (const char* name : {"Logo", "LogoCenter"}) {
        auto* logo = Child(name, bar->GetTransform());
        // Wrapping the name in a string compares the text; comparing the bare pointers would
        // compare addresses.
        Engine::UI::PlaceCentered(logo, {std::string(name) == "Logo" ? -420.0f : 0.0f, 0}, {200, 100});
        Label(logo, 44, Engine::Color::White(), Engine::UI::TextAnchor::MiddleCenter)->SetText("TESSORIN");
        (std::string(name) == "Logo" ? controller->_logoContainer : controller->_logoCenterContainer) = logo;
    }
}

// A toast at the top of the screen, copied for each message.
void BuildToast(GameObject* root) {
    Engine::UI::StretchToParent(root);
    auto* controller = root->AddComponent<UINotificationController>();
    // The panel type is named because the toast uses its own panel class and not the default one.
    PanelTemplates::AddPanel<UINotificationPanel>(root, PanelType::Popup, false, false, controller);
    controller->_animationTween = root->AddComponent<AnimationTween>();
    controller->_isSwipeEnabled = true;

    auto* toast = Child("Notification", root->GetTransform());
    auto* rect = Engine::UI::RequireRectTransform(toast);
    // Both anchors are the same point, the middle of the top edge, so the size is absolute. With
    // the pivot at the top, -40 leaves a gap of 40 and the toast reaches down to -220.
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({960, 180});
    rect->SetAnchoredPosition({0, -40});
    controller->_notificationRect = rect;
    auto* background = toast->AddComponent<Engine::UI::Image>();
    controller->_backgroundImage = background;

    auto* icon = Child("Icon", toast->GetTransform());
    // The toast is 960 wide, from -480 to 480. The icon covers -440 to -320 and the text -300 to
    // 460, so a change to one size has to keep clear of the other.
    Engine::UI::PlaceCentered(icon, {-380, 0}, {120, 120});
    controller->_iconImage = icon->AddComponent<Engine::UI::Image>();
    // The sprite is stored as the controller's default only; the image itself gets none here.
    controller->_defaultIcon = Engine::UI::Sprite::Create("TessorinSDK/NotificationIcon", {120, 120});
    auto* text = Child("Text", toast->GetTransform());
    Engine::UI::PlaceCentered(text, {80, 0}, {760, 160});
    controller->_textLabel = Label(text, 48, Engine::Color::Black(), Engine::UI::TextAnchor::MiddleLeft);
}

Engine::UI::Button* FilledButton(const std::string& name, Transform* parent, const std::string& text,
                                 Engine::Vector2 position, Engine::Vector2 size, Engine::Color color) {
    // The image, the button and its caption form one object tree, so hiding the returned button's
    // object hides the caption too. The caption fills the button and follows its size.
    auto* object = Child(name, parent);
    Engine::UI::PlaceCentered(object, position, size);
    object->AddComponent<Engine::UI::Image>()->SetColor(color);
    auto* button = object->AddComponent<Engine::UI::Button>();
    auto* label = Child("Text", object->GetTransform());
    Engine::UI::StretchToParent(label);
    Label(label, 48, Engine::Color::White(), Engine::UI::TextAnchor::MiddleCenter)->SetText(text);
    return button;
}

// The booster offer: a video for a timed coin boost; the close button shows later.
void BuildCoinBoosterPanel(GameObject* root, const std::shared_ptr<UIGameEvent>& events) {
    Engine::UI::StretchToParent(root);
    auto* controller = root->AddComponent<UIPanelCoinBooster>();
    // May be null: AddMetaPanels passes on whatever its search found, and that is nothing when the
    // manager has no such event item.
    controller->_uiEvent = events;
    PanelTemplates::AddPanel(root, PanelType::Popup, false, true, controller);

    auto* box = Child("Box", root->GetTransform());
    Engine::UI::PlaceCentered(box, {0, 0}, {860, 900});
    box->AddComponent<Engine::UI::Image>()->SetColor({0.09f, 0.12f, 0.22f, 0.97f});
    auto* title = Child("Title", box->GetTransform());
    Engine::UI::PlaceCentered(title, {0, 360}, {760, 100});
    controller->_text = Label(title, 60, Engine::Color::White(), Engine::UI::TextAnchor::MiddleCenter);
    controller->_text->SetText("Boost coins");

    auto* icon = Child("Icon", box->GetTransform());
    Engine::UI::PlaceCentered(icon, {0, 120}, {100, 100});
    icon->AddComponent<Engine::UI::Image>()->SetColor({1.0f, 0.78f, 0.15f, 1});
    controller->_iconObject = icon;
    // The booster's icon: the title reads "Boost coins" or the time left of a running boost, and
    // a ring and a bobbing arrow show while it runs.
    auto* boosterIcon = icon->AddComponent<CoinBoosterIcon>();
    // The icon and the controller hold the same title label, so a text written by one replaces the
    // other's.
    boosterIcon->_text = controller->_text;
    auto* ring = Child("Active", icon->GetTransform());
    // The ring is 124 wide around an icon of 100, so 12 units show on each side.
    Engine::UI::PlaceCentered(ring, {0, 0}, {124, 124});
    auto* ringImage = ring->AddComponent<Engine::UI::Image>();
    ringImage->SetColor({1.0f, 0.95f, 0.55f, 0.45f});
    // Ring and arrow are decoration; with raycasts off they take no taps from what lies beneath.
    ringImage->raycastTarget = false;
    boosterIcon->_activeObject = ring;
    auto* arrowHolder = Child("ArrowHolder", icon->GetTransform());
    // The holder covers 23 to 53 on both axes, just past the icon's corner at 50. It keeps that
    // place while the arrow inside it can move on its own.
    Engine::UI::PlaceCentered(arrowHolder, {38, 38}, {30, 30});
    boosterIcon->_activeObjectArrow = arrowHolder;
    auto* arrow = Child("Arrow", arrowHolder->GetTransform());
    Engine::UI::StretchToParent(arrow);
    auto* arrowImage = arrow->AddComponent<Engine::UI::Image>();
    arrowImage->SetColor({0.2f, 0.8f, 0.3f, 1});
    arrowImage->raycastTarget = false;
    boosterIcon->_arrow = arrow;

    // The offer text and the watch button sit under this one object, so a single switch hides
    // both. The title, the icon and the close button belong to the box and are not affected by it.
    auto* inactive = Child("Inactive", box->GetTransform());
    Engine::UI::StretchToParent(inactive);
    controller->_inactiveObject = inactive;
    auto* offer = Child("Offer", inactive->GetTransform());
    Engine::UI::PlaceCentered(offer, {0, -120}, {760, 120});
    Label(offer, 40, Engine::Color::White(), Engine::UI::TextAnchor::MiddleCenter)
        ->SetText("Watch a video to earn more coins for a while");
    controller->_watchButton = FilledButton("WatchButton", inactive->GetTransform(), "Watch video", {0, -300},
                                            {520, 140}, {0.2f, 0.7f, 0.3f, 1});

    // In a box of 860 by 900 the button covers 320 to 420 across and 340 to 440 up, which leaves
    // 10 units to the top right corner.
    controller->_closeButton = FilledButton("CloseButton", box->GetTransform(), "X", {370, 390}, {100, 100},
                                            {0.6f, 0.15f, 0.15f, 1});
    // The object is stored beside the button so the close button can be shown or hidden as a
    // whole, caption included.
    controller->_btnClose = controller->_closeButton->GetGameObject();
}

} // namespace

// Does nothing without a manager. Each call appends to the list without looking for entries
// already there, so one call per manager is the rule.
void AddMetaPanels(UIManager* manager, std::shared_ptr<VereRider::GSUINumberManager> numbers) {
    if (!manager) return;
    // Built for each application's manager, with that application's numbers.
    Engine::Templates::Register(kTopBarTemplate, [numbers](GameObject* root) { BuildTopBar(root, numbers); });
    // The path has to be registered before it is loaded. A template that yields no panel is left
    // out, so the list gets no null entry from here.
    if (auto* topBar = Engine::Templates::Load<UIPanel>(kTopBarTemplate))
        manager->_containerPrefabs.emplace_back(topBar);
    Engine::Templates::Register(kToastTemplate, [](GameObject* root) { BuildToast(root); });
    if (auto* toast = Engine::Templates::Load<UIPanel>(kToastTemplate))
        manager->_containerPrefabs.emplace_back(toast);
    Engine::Templates::Register(kCashoutSheetTemplate, [](GameObject* root) { BuildCashoutSheet(root); });
    if (auto* sheet = Engine::Templates::Load<UIPanel>(kCashoutSheetTemplate))
        manager->_containerPrefabs.emplace_back(sheet);
    // The booster panel closes through the command asset this manager hears.
    std::shared_ptr<UIGameEvent> events;
    // Takes the first item of the right type. A failed cast assigns null, so events ends up null
    // when no item matches. The search has to stay above the builders that capture it.
    for (const auto& item : manager->eventItems)
        if ((events = std::dynamic_pointer_cast<UIGameEvent>(item))) break;
    // The capture is a copy of the shared pointer, so the event stays alive as long as the builder
    // does.
    Engine::Templates::Register(kCoinBoosterTemplate,
                                [events](GameObject* root) { BuildCoinBoosterPanel(root, events); });
    if (auto* booster = Engine::Templates::Load<UIPanel>(kCoinBoosterTemplate))
        manager->_containerPrefabs.emplace_back(booster);
    // The single-balance card holds the root's meta service on its template; without a root (the
    // instance accessor would make one) it has none.
    Engine::Ref<MetaService> service;
    if (auto* root = Engine::GameObject::FindObjectOfType<TessorinMeta>(true))
        service = root->GetService<MetaService>(false);
    // The reference is captured and turned into a pointer only when the builder runs, not at
    // registration.
    Engine::Templates::Register(kWidgetUITemplate, [numbers, service](GameObject* root) {
        BuildPanelWidgetUI(root, numbers, service.Get());
    });
    if (auto* widget = Engine::Templates::Load<UIPanel>(kWidgetUITemplate))
        manager->_containerPrefabs.emplace_back(widget);
    // This card needs both the numbers and the close event, so it depends on the search above as
    // the booster panel does.
    Engine::Templates::Register(kCoinWidgetTemplate, [numbers, events](GameObject* root) {
        BuildPanelWidget(root, numbers, events);
    });
    if (auto* coinWidget = Engine::Templates::Load<UIPanel>(kCoinWidgetTemplate))
        manager->_containerPrefabs.emplace_back(coinWidget);
}

} // namespace TessorinSDK
