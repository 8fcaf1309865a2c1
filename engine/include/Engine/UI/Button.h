#pragma once

#include "Engine/UI/Selectable.h"

namespace Engine::UI {

// Raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    ListenerEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace Engine::UI
