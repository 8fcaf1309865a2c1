/*
 * Builds the coin widget's object tree in code and stores its parts in the controller's fields.
 * Small helpers each make one kind of piece, such as a hanging rectangle, a slot or a badge, and
 * BuildPanelWidget calls them from the root inwards. The order in which children are created
 * matters twice: later siblings are drawn over earlier ones, and the layout stacks the slots in
 * that order. Amount labels are bound to number ids, while other parts are reached through the
 * references stored here.
 */
#include "meta/widget/PanelWidgetTemplate.h"

#include <string>

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/Mask.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIPanel.h"
#include "core/ui/UISafeArea.h"
#include "meta/numbers/GSUINumberHandler.h"
#include "meta/numbers/GSUINumberManager.h"
#include "meta/numbers/NumberBar.h"
#include "meta/widget/CashoutWidget.h"
#include "meta/widget/CoinBalanceWidget.h"
#include "meta/widget/CoinBoosterWidget.h"
#include "meta/widget/NotificationIcon.h"
#include "meta/widget/PanelWidgetController.h"
#include "meta/widget/WidgetFocusManager.h"

namespace TessorinSDK {

namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::UI::RectTransform;

// Narrower than the 300 unit card, which leaves 10 units free on each side of the strip.
constexpr float kItemWidth = 280.0f;
// Opaque: the new-coins label rests behind the card until it slides up.
constexpr Engine::Color kCardColor{0.09f, 0.12f, 0.22f, 1.0f};
constexpr Engine::Color kGold{1.0f, 0.78f, 0.15f, 1};

GameObject* Child(const std::string& name, Engine::Transform* parent) {
    return Engine::UI::CreateUIObject(name, parent);
}

// Anchored to the top centre of its parent, hanging down from there.
RectTransform* HangFromTop(GameObject* object, Vector2 size, float y = 0) {
    auto* rect = Engine::UI::RequireRectTransform(object);
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    // Both anchors sit on one point, so the size delta is the full size. With stretched anchors it
    // would be added to the parent's size instead.
    rect->SetSizeDelta(size);
    // Measured upwards from the parent's top edge, so a negative y moves the object down into the
    // parent.
    rect->SetAnchoredPosition({0, y});
    return rect;
}

Engine::UI::Text* Label(GameObject* object, float size, Engine::Color color) {
    return PanelTemplates::AddLabel(object, "", size, color);
}

Engine::UI::Text* NumberLabel(GameObject* object,
                              const std::shared_ptr<VereRider::GSUINumberManager>& numbers, const char* id,
                              const std::string& preText, float size, Engine::Color color) {
    auto* label = Label(object, size, color);
    // Ties the label to the number with this id, so an amount set under the id reaches the label
    // without the setter holding a reference to it.
    VereRider::BindNumberLabel(object, label, numbers, id, preText);
    return label;
}

// One slot of the strip, item height high; the layout stacks them.
GameObject* ItemSlot(const std::string& name, Engine::Transform* layout, float height) {
    auto* item = Child(name, layout);
    Engine::UI::RequireRectTransform(item)->SetSizeDelta({kItemWidth, height});
    auto* element = item->AddComponent<Engine::UI::LayoutElement>();
    // The strip's layout controls its children's heights and takes them from this element, not
    // from the size delta set above. An equal minimum keeps the slot from being squeezed when
    // space is short.
    element->preferredHeight = height;
    element->minHeight = height;
    return item;
}

// A red badge in the top right corner of `parent`, hidden until shown.
NotificationIcon* Badge(Engine::Transform* parent) {
    auto* badge = Child("NotificationIcon", parent);
    auto* rect = Engine::UI::RequireRectTransform(badge);
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({56, 56});
    // The badge is 56 units square and centred 14 units in from the corner, so it reaches 28 units
    // each way and sticks out 14 past the top and right edges.
    rect->SetAnchoredPosition({-14, -14});
    auto* image = badge->AddComponent<Engine::UI::Image>();
    image->SetColor({0.9f, 0.15f, 0.15f, 1});
    // Lets a tap on the badge go through to whatever lies under it.
    image->raycastTarget = false;
    auto* text = Child("Text", badge->GetTransform());
    Engine::UI::StretchToParent(text);
    auto* icon = badge->AddComponent<NotificationIcon>();
    icon->_text = Label(text, 34, Engine::Color::White());
    badge->SetActive(false);
    return icon;
}

// A picture at the left of an item and a text beside it.
void PictureAndText(PanelWidgetItem* item, Engine::Ref<Engine::UI::Image>& picture, float height) {
    GameObject* object = item->GetGameObject();
    item->_background = object->AddComponent<Engine::UI::Image>();
    // Invisible, but still a raycast target, unlike the picture below, so that the whole slot can
    // take a tap and not just its drawn parts.
    item->_background->SetColor({0, 0, 0, 0});
    auto* image = Child("Picture", object->GetTransform());
    // Around the slot's centre the picture covers x from -130 to -60 and the text from -55 to 135.
    // Both stay inside the 280 wide slot, which runs from -140 to 140, with a gap of 5 between
    // them.
    Engine::UI::PlaceCentered(image, {-95, 0}, {70, 70});
    // Written through the reference because the picture field belongs to the derived item classes;
    // the base class has no such field.
    picture = image->AddComponent<Engine::UI::Image>();
    picture->raycastTarget = false;
    auto* text = Child("Text", object->GetTransform());
    Engine::UI::PlaceCentered(text, {40, 0}, {190, height});
    item->_textContent = Label(text, 40, Engine::Color::White());
    item->_notificationIcon = Badge(object->GetTransform());
}

} // namespace

void BuildPanelWidget(GameObject* root, const std::shared_ptr<VereRider::GSUINumberManager>& numbers,
                      const std::shared_ptr<UIGameEvent>& events) {
    Engine::UI::StretchToParent(root);
    // Added before the rest of the tree, since the steps below store their results in it and read
    // its item height.
    auto* controller = root->AddComponent<PanelWidgetController>();
    controller->_uiEvent = events;
    controller->_numberManager = numbers;
    PanelTemplates::AddPanel(root, PanelType::Popup, false, false, controller);
    controller->_widgetFocusManager = root->AddComponent<WidgetFocusManager>();

    // The card moves in the safe area's local coordinates: anchored at its centre.
    auto* safeArea = Child("SafeArea", root->GetTransform());
    // With the pivot in the middle, the area's local coordinates are symmetric about 0: an area
    // 1000 wide runs from -500 to 500.
    Engine::UI::StretchToParent(safeArea)->SetPivot({0.5f, 0.5f});
    controller->_parentSafeArea = safeArea->AddComponent<UISafeArea>();

    auto* card = Child("Widget", safeArea->GetTransform());
    Engine::UI::PlaceCentered(card, {0, 0}, {kPanelWidgetWidth, kPanelWidgetHeight});
    controller->_widgetObject = card;

    // Behind the card, so it slides up out of it.
    auto* added = Child("NewCoinAmount", card->GetTransform());
    controller->_newCoinAmountLabel = HangFromTop(added, {kPanelWidgetWidth, 70});
    added->AddComponent<Engine::UI::Image>()->SetColor({0.12f, 0.45f, 0.18f, 0.95f});
    auto* addedText = Child("Text", added->GetTransform());
    Engine::UI::StretchToParent(addedText);
    NumberLabel(addedText, numbers, PanelWidgetController::NUMBER_KEY_NEW_COIN, "+", 44,
                Engine::Color::White());

    // Created after the label, and therefore drawn over it; swapping the two would show the label
    // at rest on top of the card.
    auto* background = Child("Background", card->GetTransform());
    controller->_imageBackground = HangFromTop(background, {kPanelWidgetWidth, kPanelWidgetHeight});
    background->AddComponent<Engine::UI::Image>()->SetColor(kCardColor);

    auto* handle = Child("ExtensionArea", card->GetTransform());
    controller->_extensionArea = HangFromTop(handle, {kPanelWidgetWidth, 50});
    // Pivoted on its middle, so turning the arrow over keeps the handle in place.
    controller->_extensionArea->SetPivot({0.5f, 0.5f});
    // Moving the pivot from the top to the middle would shift the handle up by half its height.
    // Placing it 25 down, half of 50, puts its top edge back on the card's top edge.
    controller->_extensionArea->SetAnchoredPosition({0, -25});
    handle->AddComponent<Engine::UI::Image>()->SetColor({0.16f, 0.2f, 0.34f, 1});
    controller->_extensionButton = handle->AddComponent<Engine::UI::Button>();
    auto* arrow = Child("Arrow", handle->GetTransform());
    Engine::UI::StretchToParent(arrow);
    Label(arrow, 36, Engine::Color::White())->SetText("v");
    handle->GetTransform()->SetLocalScale({1, -1, 1}); // collapsed: the arrow points down

    auto* mask = Child("Mask", card->GetTransform());
    // As high as the collapsed card, so one slot shows and the rest of the strip is clipped.
    HangFromTop(mask, {kItemWidth, kPanelWidgetHeight});
    mask->AddComponent<Engine::UI::RectMask2D>();
    controller->_maskContainer = mask;

    auto* layoutObject = Child("ItemsLayout", mask->GetTransform());
    // The height of 0 is a placeholder that the fitter below replaces. Hung from the top, the
    // strip then grows downwards and its first slot stays in view.
    HangFromTop(layoutObject, {kItemWidth, 0});
    auto* layout = layoutObject->AddComponent<Engine::UI::VerticalLayoutGroup>();
    // Spare height is not shared out among the slots, so each keeps the height its layout element
    // asks for.
    layout->childForceExpandHeight = false;
    layout->childControlHeight = true;
    layout->childControlWidth = true;
    auto* fitter = layoutObject->AddComponent<Engine::UI::ContentSizeFitter>();
    // Sizes the strip to the sum of its slots: three of 200 give 600.
    fitter->verticalFit = Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    controller->_itemsLayout = layout;

    // One value for the slot heights and the text boxes inside them, so they cannot drift apart.
    const float itemHeight = controller->_itemHeight;
    auto* balance = ItemSlot("CoinBalanceWidget", layoutObject->GetTransform(), itemHeight);
    auto* balanceItem = balance->AddComponent<CoinBalanceWidget>();
    balanceItem->_background = balance->AddComponent<Engine::UI::Image>();
    balanceItem->_background->SetColor({0, 0, 0, 0});
    auto* coin = Child("CoinIcon", balance->GetTransform());
    Engine::UI::PlaceCentered(coin, {-95, 0}, {70, 70});
    coin->AddComponent<Engine::UI::Image>()->SetColor(kGold);
    coin->GetComponent<Engine::UI::Image>()->raycastTarget = false;
    auto* amount = Child("CoinAmount", balance->GetTransform());
    Engine::UI::PlaceCentered(amount, {40, 0}, {190, itemHeight});
    // The amount comes from the bound number, so this item's _textContent stays unset and SetText
    // on it does nothing.
    NumberLabel(amount, numbers, PanelWidgetController::NUMBER_KEY_COIN, "", 48, Engine::Color::White());
    balanceItem->_notificationIcon = Badge(balance->GetTransform());
    // Items are added in the order their slots were created, so an index in _items matches the
    // slot's place in the strip.
    controller->_items.emplace_back(balanceItem);

    auto* booster = ItemSlot("CoinBoosterWidget", layoutObject->GetTransform(), itemHeight);
    auto* boosterItem = booster->AddComponent<CoinBoosterWidget>();
    PictureAndText(boosterItem, boosterItem->_textImage, itemHeight);
    // Both sprites have the size of the 70 by 70 picture box, so either one fits it without
    // scaling.
    boosterItem->_spriteText = Engine::UI::Sprite::Create("TessorinSDK/BoosterText", {70, 70});
    boosterItem->_spriteTimer = Engine::UI::Sprite::Create("TessorinSDK/BoosterTimer", {70, 70});
    controller->_items.emplace_back(boosterItem);

    auto* cashout = ItemSlot("CashoutWidget", layoutObject->GetTransform(), itemHeight);
    auto* cashoutItem = cashout->AddComponent<CashoutWidget>();
    PictureAndText(cashoutItem, cashoutItem->_textImage, itemHeight);
    cashoutItem->_spriteText = Engine::UI::Sprite::Create("TessorinSDK/CashoutText", {70, 70});
    cashoutItem->_spriteTimer = Engine::UI::Sprite::Create("TessorinSDK/CashoutTimer", {70, 70});
    controller->_items.emplace_back(cashoutItem);

    // A child of the card, not of the mask, so the mask does not clip it where it overhangs the
    // corner; added last, it is drawn over the strip.
    controller->_notificationIcon = Badge(card->GetTransform());
}

} // namespace TessorinSDK
