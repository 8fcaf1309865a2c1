#pragma once

#include "Engine/Easing.h"
#include "Engine/Math.h"
#include "Engine/Tween.h"
#include "Engine/UI/RectTransform.h"

namespace UI::Popups {

// The sheets that slide up from below the screen (the shop and the calendar).
class SheetSlide {
public:
    SheetSlide() = delete;

    // Straight below the resting place, by half the screen's height and half the sheet's.
    static Engine::Vector2 HiddenPosition(const Engine::UI::RectTransform* sheet, Engine::Vector2 rest);
    // Moves the sheet's vertical position to `y`, from wherever it is when the tween starts.
    static Engine::Tween SlideY(Engine::UI::RectTransform* sheet, float y, float duration,
                                Engine::Easing ease);
};

} // namespace UI::Popups
