#pragma once

#include <string>

#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/UI/Text.h"
#include "core/ui/UIPanel.h"

// Parts every panel template's builder puts together.
namespace TessorinSDK::PanelTemplates {

// Sets how the panel manager opens the panel, and the controller it calls.
UIPanel* ConfigurePanel(UIPanel* panel, PanelType type, bool reused, bool hasBack,
                        UIPanelController* controller);

// The panel part of a template's root, of the panel class the template names.
template <class TPanel = UIPanel>
TPanel* AddPanel(Engine::GameObject* root, PanelType type, bool reused, bool hasBack,
                 UIPanelController* controller) {
    auto* panel = root->AddComponent<TPanel>();
    ConfigurePanel(panel, type, reused, hasBack, controller);
    return panel;
}

// A label that lets taps through to what lies under it.
Engine::UI::Text* AddLabel(Engine::GameObject* object, const std::string& text, float size,
                           Engine::Color color,
                           Engine::UI::TextAnchor anchor = Engine::UI::TextAnchor::MiddleCenter);

} // namespace TessorinSDK::PanelTemplates
