/*
 * Computes where a sheet rests below the screen and tweens its height between there and its
 * resting place. Both take a null sheet: the position then counts its height as 0, and the tween
 * comes back empty.
 */
#include "ui/popups/SheetSlide.h"

#include "Engine/Object.h"
#include "Engine/Screen.h"

namespace UI::Popups {

Engine::Vector2 SheetSlide::HiddenPosition(const Engine::UI::RectTransform* sheet, Engine::Vector2 rest) {
    const float height = sheet ? sheet->GetRect().height : 0.0f;
    // On a screen 1920 high, a sheet 800 high resting at y 0 hides at 0 - 960 - 400 = -1360.
    return {rest.x, rest.y - static_cast<float>(Engine::Screen::Height()) * 0.5f - height * 0.5f};
}

Engine::Tween SheetSlide::SlideY(Engine::UI::RectTransform* sheet, float y, float duration,
                                 Engine::Easing ease) {
    if (!sheet) return {};
    // The anchored position, so the slide holds whatever the sheet's anchors are.
    Engine::Ref<Engine::UI::RectTransform> ref = sheet;
    return Engine::Tweens::Float(
               [ref] {
                   Engine::UI::RectTransform* rect = ref.Get();
                   return rect ? rect->GetAnchoredPosition().y : 0.0f;
               },
               [ref](float value) {
                   // Keeps the current x, so only the vertical position is driven.
                   if (Engine::UI::RectTransform* rect = ref.Get())
                       rect->SetAnchoredPosition({rect->GetAnchoredPosition().x, value});
               },
               y, duration, sheet)
        .Curve(ease);
}

} // namespace UI::Popups
