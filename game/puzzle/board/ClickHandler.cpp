/*
 * On the frame the button goes down, turns the pointer position into a world point and calls
 * OnClick on the clickable objects whose colliders cover it; a pointer over the UI or a missing
 * camera ends the step early.
 */
#include "puzzle/board/ClickHandler.h"

#include <vector>

#include "Engine/Camera.h"
#include "Engine/Collider2D.h"
#include "Engine/GameObject.h"
#include "Engine/Input.h"
#include "kit/core/Helper.h"
#include "puzzle/items/IClickable.h"

namespace Gameplay {

void ClickHandler::Update() {
    if (!Engine::Input::GetMouseButtonDown(0)) return;
    if (Utils::Helper::IsPointerOverUI()) return;
    Engine::Camera* camera = Utils::Helper::Camera();
    if (!camera) return;
    const Engine::Vector3 world = camera->ScreenToWorldPoint(Engine::Input::MousePosition());
    // Handles first: a tap may destroy what a later hit belongs to.
    std::vector<Engine::Ref<Engine::Collider2D>> hits;
    for (auto* collider : Engine::Physics2D::OverlapPointAll(Engine::Vector2(world), _clickLayerMask))
        hits.emplace_back(collider);
    for (const auto& hit : hits) {
        Engine::Collider2D* collider = hit.Get();
        // Null here means an earlier OnClick in this loop destroyed the collider.
        if (!collider) continue;
        if (auto* clickable = collider->GetGameObject()->GetComponent<IClickable>()) clickable->OnClick();
    }
}

} // namespace Gameplay
