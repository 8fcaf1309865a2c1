#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text.h"

namespace Gameplay::Tutorials {

// The view the navigation-arrow target makes: an arrow that moves along its heading, a label and
// the group that fades them.
class GpsArrow : public Engine::Behaviour {
public:
    // Template data.
    Engine::Ref<Engine::Transform> _arrow;
    Engine::Ref<Engine::UI::Text> _text;
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;

    Engine::Transform* Arrow() const { return _arrow.Get(); }
    Engine::UI::Text* Text() const { return _text.Get(); }
    Engine::UI::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }
};

} // namespace Gameplay::Tutorials
