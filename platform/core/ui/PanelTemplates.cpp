/*
 * Supplies shared steps for building panels: writing a panel's opening settings and controller,
 * and adding a styled label to an object.
 */
#include "core/ui/PanelTemplates.h"

#include "Engine/GameObject.h"

namespace TessorinSDK::PanelTemplates {

UIPanel* ConfigurePanel(UIPanel* panel, PanelType type, bool reused, bool hasBack,
                        UIPanelController* controller) {
    // The panel is dereferenced without a check, so it must not be null.
    panel->containerType = type;
    panel->IsReused = reused;
    panel->HasBack = hasBack;
    panel->controller = controller;
    return panel;
}

Engine::UI::Text* AddLabel(Engine::GameObject* object, const std::string& text, float size,
                           Engine::Color color, Engine::UI::TextAnchor anchor) {
    auto* label = object->AddComponent<Engine::UI::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(anchor);
    // Otherwise a label on a button could take the tap itself.
    label->raycastTarget = false;
    return label;
}

} // namespace TessorinSDK::PanelTemplates
