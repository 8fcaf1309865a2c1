/*
 * Applies one size to a plank's sprite, collider and outline, and derives the drawing orders of
 * the plank and its holes from its sibling index. The setup runs a frame after Start and again on
 * each SetWidth, so it must stay repeatable.
 */
#include "puzzle/items/BasePlankSettings.h"

#include <algorithm>

#include "Engine/GameObject.h"
#include "Engine/Transform.h"
#include "puzzle/items/PlankHole.h"
#include "puzzle/items/PlankOutline.h"

namespace Gameplay {

void BasePlankSettings::Start() {
    StartCoroutine(SetupNextFrame(this));
}

// Waiting a frame lets the setup use the size, sibling index and holes as they stand after the
// plank's creation.
Engine::Routine BasePlankSettings::SetupNextFrame(BasePlankSettings* self) {
    co_yield nullptr;
    self->SetupCustomPlank();
}

void BasePlankSettings::SetWidth(float width) {
    _size.x = width;
    SetupCustomPlank();
}

void BasePlankSettings::SetupCustomPlank() {
    // Clamped in the field itself, so a negative width is stored as 0.
    _size.x = std::max(0.0f, _size.x);
    _size.y = std::max(0.0f, _size.y);
    if (auto* sprite = _spriteRenderer.Get()) sprite->SetSize(_size);
    if (auto* box = _boxCollider2D.Get()) box->SetSize(_size);
    if (auto* outline = _plankOutline.Get()) outline->SetSize(_size.x, _size.y);

    // Two drawing orders per plank: its sprite, then its outline and hole sprites over it.
    const int order = 2 * GetTransform()->GetSiblingIndex();
    if (auto* sprite = _spriteRenderer.Get()) sprite->SetSortingOrder(order);
    if (auto* outline = _plankOutline.Get())
        if (auto* sprite = outline->Outline()) sprite->SetSortingOrder(order + 1);
    for (auto* hole : GetComponentsInChildren<PlankHole>(true)) {
        // The mask's range holds this plank's own sprite and nothing below it.
        if (auto* mask = hole->Mask()) {
            mask->SetCustomRangeActive(true);
            mask->SetBackSortingOrder(order - 1);
            mask->SetFrontSortingOrder(order);
        }
        if (auto* sprite = hole->HoleSprite()) sprite->SetSortingOrder(order + 1);
    }
}

void BasePlankSettings::SetPlankSprite(const std::string& sprite) {
    if (auto* renderer = _spriteRenderer.Get()) renderer->SetSpriteName(sprite);
}

} // namespace Gameplay
