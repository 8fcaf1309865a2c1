/*
 * Builds the cash-out sheet in code: a panel root, a sheet along the bottom edge, two content
 * layouts and two buttons. Small helpers create and place the objects, and BuildCashoutSheet
 * stores the parts that change at run time in the controller's fields. Nothing is filled in or
 * hidden here: the amounts start empty and both layouts are left as created. Positions are offsets
 * from the parent's centre, so moving one element means checking its neighbours' boxes.
 */
#include "meta/cashout/CashoutSheetTemplate.h"

#include <string>

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "core/ui/AnimationTween.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIButtonExtension.h"
#include "core/ui/UIPanel.h"
#include "meta/cashout/UICashoutController.h"

namespace TessorinSDK {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;

constexpr Color kSheetColor{0.09f, 0.12f, 0.22f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.15f, 1};
// Used both for secondary text and as the label colour of a disabled button, so a change here
// affects both.
constexpr Color kMuted{0.72f, 0.76f, 0.86f, 1};
constexpr Color kCashoutGreen{0.18f, 0.72f, 0.36f, 1};
constexpr Color kDisabledGrey{0.36f, 0.39f, 0.47f, 1};

GameObject* Child(const std::string& name, Transform* parent) {
    return Engine::UI::CreateUIObject(name, parent);
}

// The box is centred on the position: a label at y 170 with height 150 covers y 95 to 245. The
// returned label is needed only where the text changes later.
Engine::UI::Text* Label(const std::string& name, Transform* parent, const std::string& text, float size,
                        Color color, Engine::Vector2 position, Engine::Vector2 box,
                        Engine::UI::FontStyle style = Engine::UI::FontStyle::Normal) {
    auto* object = Child(name, parent);
    Engine::UI::PlaceCentered(object, position, box);
    auto* label = PanelTemplates::AddLabel(object, text, size, color);
    label->SetFontStyle(style);
    return label;
}

// A smart button whose face and label grey out while it is not interactable.
UIButtonExtension* SheetButton(const std::string& name, Transform* parent, const std::string& text,
                               Engine::Vector2 position, Engine::Vector2 size, Color face, Color ink,
                               float fontSize) {
    auto* object = Child(name, parent);
    Engine::UI::PlaceCentered(object, position, size);
    auto* image = object->AddComponent<Engine::UI::Image>();
    image->SetColor(face);
    auto* button = object->AddComponent<Engine::UI::Button>();
    // The button's own tinting is off because UIButtonExtension holds the colours; two mechanisms
    // would otherwise both set the face.
    button->transition = Engine::UI::Selectable::Transition::None;
    auto* label =
        Label("Text", object->GetTransform(), text, fontSize, ink, {0, 0}, size, Engine::UI::FontStyle::Bold);
    // Replaces the fixed box set by Label, so the text area follows the button if the button is
    // resized.
    Engine::UI::StretchToParent(label->GetGameObject());
    auto* extension = object->AddComponent<UIButtonExtension>();
    extension->button = button;
    // Each entry holds the target, its normal colour and its disabled colour, in that order.
    extension->_imageColorInfos.push_back({image, face, kDisabledGrey});
    extension->_textColorInfos.push_back({label, ink, kMuted});
    return extension;
}

// A container that fills the whole sheet, so its children use the same centre as objects placed on
// the sheet directly, and a whole layout can be switched through one object.
GameObject* Layout(const std::string& name, Transform* sheet) {
    auto* object = Child(name, sheet);
    Engine::UI::StretchToParent(object);
    return object;
}

} // namespace

void BuildCashoutSheet(GameObject* root) {
    Engine::UI::StretchToParent(root);
    // Added before the panel, because AddPanel takes the controller as an argument.
    auto* controller = root->AddComponent<UICashoutController>();
    // Copied for each opening; a tap on the dimmed screen leaves it (the sheet closes by its
    // buttons or a drag, always sliding out).
    auto* panel = PanelTemplates::AddPanel(root, PanelType::PopupModal, false, true, controller);
    controller->_panel = panel;
    controller->_animationTween = root->AddComponent<AnimationTween>();

    // Along the bottom edge, its full width; the anchored position at rest is its open place.
    auto* sheet = Child("Sheet", root->GetTransform());
    auto* rect = Engine::UI::RequireRectTransform(sheet);
    // Anchors at x 0 and 1 with a width delta of 0 make the sheet as wide as its parent. With
    // anchors and pivot at y 0, the height grows upward from the bottom edge.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({0, kCashoutSheetHeight});
    rect->SetAnchoredPosition({0, 0});
    sheet->AddComponent<Engine::UI::Image>()->SetColor(kSheetColor);
    controller->_sheetRect = rect;
    Transform* inside = sheet->GetTransform();

    auto* handle = Child("Handle", inside);
    Engine::UI::PlaceCentered(handle, {0, 395}, {160, 14});
    auto* handleImage = handle->AddComponent<Engine::UI::Image>();
    handleImage->SetColor(kMuted);
    // Lets touches on the handle pass through to the sheet behind it, so a drag can begin there
    // too.
    handleImage->raycastTarget = false;

    // Both layouts cover the same area and overlap, with titles at the same height, so they are
    // readable only one at a time.
    auto* ready = Layout("CashoutReadyContent", inside);
    Label("Title", ready->GetTransform(), "Your earnings", 48, kMuted, {0, 290}, {900, 80});
    controller->_totalEarningsText = Label("TotalEarnings", ready->GetTransform(), "", 110, kGold, {0, 170},
                                           {900, 150}, Engine::UI::FontStyle::Bold);
    Label("Caption", ready->GetTransform(), "Ready to cash out", 40, Color::White(), {0, 50}, {900, 70});
    controller->_cashoutReadyContent = ready;

    auto* pending = Layout("CashoutPendingContent", inside);
    Label("Title", pending->GetTransform(), "Your coins", 48, kMuted, {0, 290}, {900, 80});
    controller->_coinBalanceText = Label("CoinBalance", pending->GetTransform(), "", 96, kGold, {0, 180},
                                         {900, 130}, Engine::UI::FontStyle::Bold);
    Label("Caption", pending->GetTransform(), "Next cash-out in", 40, kMuted, {0, 80}, {900, 70});
    // The pending column is stacked without gaps: balance y 115 to 245, caption 45 to 115,
    // countdown -55 to 45. A larger box would run into the next one.
    controller->_countdownText = Label("Countdown", pending->GetTransform(), "0s", 72, Color::White(),
                                       {0, -5}, {900, 100}, Engine::UI::FontStyle::Bold);
    controller->_cashoutPendingContent = pending;
    // The amounts are the server's texts: shown as they are, never read as markup.
    controller->_totalEarningsText->SetRichText(false);
    controller->_coinBalanceText->SetRichText(false);

    // Both buttons are children of the sheet, not of a layout, so switching layouts leaves them in
    // place. This one covers y -220 to -80, just below the countdown box, and the next -365 to
    // -255, which leaves a gap of 35.
    controller->_cashoutButton = SheetButton("CashoutButton", inside, "Cash out", {0, -150}, {760, 140},
                                             kCashoutGreen, Color::White(), 56);
    controller->_getLaterButton = SheetButton("GetLaterButton", inside, "Get later", {0, -310}, {760, 110},
                                              {0.15f, 0.19f, 0.31f, 1}, kMuted, 44);
}

} // namespace TessorinSDK
