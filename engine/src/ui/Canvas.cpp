/*
 * Finds the root and sorting order of nested canvases, passes enabling, updates and layout
 * rebuilds on to CanvasUpdate, and works out the state an object inherits from its canvas groups.
 * StateOf climbs to the topmost ancestor first and then lets Apply fold in each level on the way
 * back down.
 */
#include "Engine/UI/Canvas.h"

#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Layout.h"
#include "UITree.h"

namespace Engine::UI {

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform()->GetParent(); t; t = t->GetParent())
        if (t->GetGameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::GetRootCanvas() {
    Canvas* root = this;
    // Does not stop at the first canvas found, so the topmost one wins.
    for (Transform* t = GetTransform()->GetParent(); t; t = t->GetParent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::GetSortingOrder() {
    // A nested canvas's own order counts only with overrideSorting; otherwise the root's is used.
    if (overrideSorting || IsRootCanvas()) return sortingOrder;
    return GetRootCanvas()->sortingOrder;
}

void Canvas::ForceUpdateCanvases() {
    detail::CanvasUpdate::Update();
}

void Canvas::OnEnable() {
    detail::CanvasUpdate::JoinFrame();
    detail::CanvasUpdate::CanvasEnabled(this, true);
    // Children placed from now on see the screen-sized rectangle.
    if (IsRootCanvas()) detail::CanvasUpdate::DriveRoot(this);
}

void Canvas::OnDisable() {
    detail::CanvasUpdate::CanvasEnabled(this, false);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    detail::CanvasUpdate::RebuildLayout(layoutRoot);
}

GroupState CanvasGroup::Apply(const GameObject* object, GroupState state) {
    // By index over the slots: this runs for every node of every walk, each frame.
    const auto& slots = object->ComponentSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        Component* c = slots[i].component.get();
        auto* group = c->IsAlive() ? dynamic_cast<CanvasGroup*>(c) : nullptr;
        if (!group || !group->IsEnabled()) continue;
        float alpha = Mathf::Clamp01(group->alpha);
        // Alphas multiply, so 0.5 inside 0.5 gives 0.25, and a flag turned off above stays off
        // below. A group that ignores its parents drops what was gathered so far and starts again
        // from its own values.
        if (group->ignoreParentGroups) {
            state = {alpha, group->interactable, group->blocksRaycasts};
        } else {
            state.alpha *= alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        }
    }
    return state;
}

GroupState CanvasGroup::StateOf(const GameObject* object) {
    // From the top down, by recursion rather than a list of the ancestors.
    if (!object) return {};
    const Transform* parent = object->GetTransform()->GetParent();
    return Apply(object, parent ? StateOf(parent->GetGameObject()) : GroupState{});
}

} // namespace Engine::UI
