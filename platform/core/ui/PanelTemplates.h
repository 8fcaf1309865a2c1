#pragma once

#include <string>

#include "Engine/Math.h"
#include "Engine/UI/Text.h"
#include "core/ui/UIPanel.h"

namespace Engine {
class GameObject;
}

// Parts every panel template's builder puts together.
namespace TessorinSDK::PanelTemplates {

// The panel part of a template's root: how the panel manager opens it, and the controller it calls.
UIPanel* AddPanel(Engine::GameObject* root, PanelType type, bool reused, bool hasBack,
                  UIPanelController* controller);

// A label that lets taps through to what lies under it.
Engine::UI::Text* AddLabel(Engine::GameObject* object, const std::string& text, float size,
                           Engine::Color color,
                           Engine::UI::TextAnchor anchor = Engine::UI::TextAnchor::MiddleCenter);

} // namespace TessorinSDK::PanelTemplates
