/*
 * Makes the basic pieces the screen builders use: placed rectangles, texts, buttons and titled
 * panels. Each piece is positioned through Place, and MakeButton and MakePanel get their captions
 * from MakeText.
 */
#include "scenes/UiBuilders.h"

namespace Infrastructure::UiBuilders {

namespace EUI = Engine::UI;
using Engine::GameObject;
using Engine::Vector2;

EUI::RectTransform* Place(GameObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                          Vector2 position) {
    auto* rect = EUI::RequireRectTransform(object);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Anchors on opposite corners with no extra size or offset make the object follow its parent's
// rectangle.
EUI::RectTransform* Stretch(GameObject* object) {
    return Place(object, {0, 0}, {1, 1});
}

EUI::Text* MakeText(Engine::Transform* parent, const std::string& name, const std::string& text, float size,
                    Vector2 anchor, Vector2 box) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Place(object, anchor, anchor, box);
    auto* label = object->AddComponent<EUI::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(EUI::TextAnchor::MiddleCenter);
    label->SetColor(kText);
    // A label lying over a button must leave the tap to it.
    label->raycastTarget = false;
    return label;
}

EUI::Button* MakeButton(Engine::Transform* parent, const std::string& name, const std::string& caption,
                        Vector2 anchor, Vector2 size) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Place(object, anchor, anchor, size);
    object->AddComponent<EUI::Image>()->SetColor(kButton);
    auto* button = object->AddComponent<EUI::Button>();
    // The font follows the button's height: 100 units give 45. MakeMyButton finds this label again
    // when a caller wants another size.
    MakeText(object->GetTransform(), "Label", caption, size.y * 0.45f, {0.5f, 0.5f}, size);
    return button;
}

GameObject* MakePanel(Engine::Transform* parent, const std::string& title, Vector2 size, float titleY) {
    GameObject* panel = EUI::CreateUIObject("Panel", parent);
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    panel->AddComponent<EUI::Image>()->SetColor(kSolidPanel);
    // The title goes under `parent`, not the panel, so titleY is a fraction of the parent's
    // height; it is made after the panel to lie over it.
    MakeText(parent, "Title", title, 72, {0.5f, titleY}, {size.x - 40, 120});
    return panel;
}

} // namespace Infrastructure::UiBuilders
