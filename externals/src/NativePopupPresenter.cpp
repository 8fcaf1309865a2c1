/*
 * Draws the newest open popup of NativePopups as a dialog on a canvas of its own. Refresh compares
 * version numbers and calls Build only after a change; Build removes the old dialog and makes a
 * new one from the current list. A button tap goes back to NativePopups::Press, which changes the
 * version, so the next Refresh removes the dialog or shows the popup beneath.
 */
#include "Externals/NativePopupPresenter.h"

#include <string>

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Externals/NativePopups.h"

namespace Externals {

namespace {


Engine::UI::Text* Label(const std::string& name, Engine::Transform* parent, const std::string& text,
                        float size, Engine::Color color) {
    auto* object = Engine::UI::CreateUIObject(name, parent);
    auto* label = object->AddComponent<Engine::UI::Text>();
    label->SetText(text);
    // Popup texts are shown as they are, so markup characters in a title or message stay visible.
    label->SetRichText(false);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    // The label must not catch taps, or it would cover the button it sits on.
    label->raycastTarget = false;
    return label;
}

} // namespace

NativePopupPresenter* NativePopupPresenter::Create(int sortingOrder) {
    auto* root = Engine::UI::CreateUIObject("NativePopups");
    // The root outlives scene changes, and the dialogs go with it because they are its children.
    Engine::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return root->AddComponent<NativePopupPresenter>();
}

// Cheap to call often: with an unchanged version it returns before touching any object.
void NativePopupPresenter::Refresh() {
    if (NativePopups::Version() == _drawnVersion) return;
    _drawnVersion = NativePopups::Version();
    Build();
}

void NativePopupPresenter::Build() {
    if (auto* old = _dialog.Get()) {
        // Hidden at once, so the old dialog does not show beside the new one, whenever its removal
        // takes place.
        old->SetActive(false);
        Engine::Object::Destroy(old);
    }
    _dialog = nullptr;
    _shownId = 0;
    auto open = NativePopups::Open();
    if (open.empty()) return;
    // The last entry is the one shown most recently. Older popups stay open and come up again, one
    // at a time, as the newer ones close.
    const NativePopups::Shown popup = open.back();
    _shownId = popup.id;

    auto* dialog = Engine::UI::CreateUIObject("NativePopup", GetTransform());
    Engine::UI::StretchToParent(dialog);
    // The dim back takes every tap, so nothing under the popup can be pressed.
    dialog->AddComponent<Engine::UI::Image>()->SetColor({0, 0, 0, 0.6f});
    _dialog = dialog;

    auto* box = Engine::UI::CreateUIObject("Box", dialog->GetTransform());
    Engine::UI::PlaceCentered(box, {0, 0}, {860, 620});
    box->AddComponent<Engine::UI::Image>()->SetColor({0.96f, 0.96f, 0.96f, 1});

    Engine::UI::PlaceCentered(
        Label("Title", box->GetTransform(), popup.title, 52, {0.1f, 0.1f, 0.1f, 1})->GetGameObject(),
        {0, 220}, {780, 90});
    auto* message = Label("Message", box->GetTransform(), popup.message, 38, {0.2f, 0.2f, 0.2f, 1});
    Engine::UI::PlaceCentered(message->GetGameObject(), {0, 40}, {780, 260});

    const int count = static_cast<int>(popup.buttons.size());
    // The buttons share a row 780 wide with gaps of 20. Two buttons get (780 - 20) / 2 = 380 each,
    // and no buttons gives 0 instead of a division by zero.
    const float width =
        count > 0 ? (780.0f - 20.0f * static_cast<float>(count - 1)) / static_cast<float>(count) : 0;
    for (int i = 0; i < count; ++i) {
        auto* buttonObject = Engine::UI::CreateUIObject("Button" + std::to_string(i), box->GetTransform());
        // Positions are button centres measured from the middle of the box. With two buttons of
        // 380 they fall at -200 and 200.
        float x = -390.0f + width * 0.5f + static_cast<float>(i) * (width + 20.0f);
        Engine::UI::PlaceCentered(buttonObject, {x, -220}, {width, 110});
        buttonObject->AddComponent<Engine::UI::Image>()->SetColor({0.16f, 0.47f, 0.85f, 1});
        auto* button = buttonObject->AddComponent<Engine::UI::Button>();
        // Id and index are captured by value because popup is a local that is gone when the tap
        // comes. Press turns down an id that is no longer open.
        const int id = popup.id;
        const size_t index = static_cast<size_t>(i);
        button->onClick.Add([id, index] { NativePopups::Press(id, index); });
        Engine::UI::StretchToParent(
            Label("Text", buttonObject->GetTransform(), popup.buttons[index], 40, Engine::Color::White())
                ->GetGameObject());
    }
}

} // namespace Externals
