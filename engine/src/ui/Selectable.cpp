/*
 * Tracks pointer and selection flags for a control, derives one state from them and tints the
 * target graphic to match. The event handlers set a flag and call UpdateState(), which starts a
 * transition only when the state differs from the one last applied. Whether the control can be
 * used depends on its own flag and on the CanvasGroups on its object and above, whose list is
 * cached until the hierarchy or the structure changes.
 */
#include "Engine/UI/Selectable.h"

#include <algorithm>

#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "UITree.h"

namespace Engine::UI {

namespace {
// Alpha is scaled with the colour and nothing is clamped.
Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}
} // namespace

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Forces a transition even if the state equals the one applied before.
    _stateApplied = false;
    UpdateState();
}

void Selectable::OnDisable() {
    // The flags are cleared so that the control does not come back pressed or highlighted when
    // enabled again.
    _pointerInside = _pointerDown = _hasSelection = false;
    _stateApplied = false;
    // Called directly, since UpdateState() does nothing while the control is inactive.
    DoStateTransition(SelectionState::Normal);
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    // Set before the selection is dropped, so a deselect raised by that already finds the control
    // disabled.
    _interactable = interactable;
    auto* events = EventSystem::Current();
    if (!interactable && events && events->GetCurrentSelectedGameObject() == GetGameObject())
        events->SetSelectedGameObject(nullptr);
    UpdateState();
}

bool Selectable::IsInteractable() const {
    return _interactable && GroupsAllowInteraction();
}

bool Selectable::GroupsAllowInteraction() const {
    GameObject* object = GetGameObject();
    if (!object) return true;
    GroupList& list = _groups;
    // Only the list of groups is cached. Their enabled and interactable values are read on each
    // call, so changing those needs no rebuild.
    if (!list.valid || list.hierarchy != GameObject::HierarchyEpoch() ||
        list.structure != GameObject::StructureVersion()) {
        list.valid = true;
        list.hierarchy = GameObject::HierarchyEpoch();
        list.structure = GameObject::StructureVersion();
        ++detail::Work().groupLookups;
        // Bottom up with each object's groups last first, then turned: top down in slot order.
        list.groups.clear();
        for (Transform* t = object->GetTransform(); t; t = t->GetParent()) {
            const auto& slots = t->GetGameObject()->ComponentSlots();
            for (size_t i = slots.size(); i-- > 0;)
                if (auto* group = dynamic_cast<CanvasGroup*>(slots[i].component.get());
                    group && group->IsAlive())
                    list.groups.push_back(group);
        }
        std::reverse(list.groups.begin(), list.groups.end());
    }
    // As CanvasGroup::StateOf folds them.
    bool interactable = true;
    for (const CanvasGroup* group : list.groups) {
        if (!group->IsEnabled()) continue;
        // Needs the order from the top down: a group that ignores its parents discards the result
        // so far. Under a blocked parent group, such a group that is interactable gives true
        // again.
        interactable = group->ignoreParentGroups ? group->interactable : interactable && group->interactable;
    }
    return interactable;
}

Selectable::SelectionState Selectable::GetSelectionState() const {
    // The order of the tests is the priority. A selected control shows Pressed while held and
    // Selected once released, even with the pointer over it.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (auto* events = EventSystem::Current()) events->SetSelectedGameObject(GetGameObject());
}

void Selectable::UpdateState() {
    if (!IsActive()) return;
    SelectionState state = GetSelectionState();
    if (_stateApplied && state == _appliedState) return;
    _stateApplied = true;
    _appliedState = state;
    DoStateTransition(state);
}

void Selectable::DoStateTransition(SelectionState state) {
    if (transition != Transition::ColorTint) return;
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    Color tint = colors.normalColor;
    switch (state) {
    case SelectionState::Normal:
        tint = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        tint = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = colors.pressedColor;
        break;
    case SelectionState::Selected:
        tint = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        tint = colors.disabledColor;
        break;
    }
    graphic->CrossFadeColor(Scaled(tint, colors.colorMultiplier));
}

void Selectable::OnPointerDown(PointerEventData&) {
    auto* events = EventSystem::Current();
    if (IsInteractable() && events) events->SetSelectedGameObject(GetGameObject());
    // Set even when the control is not interactable; Disabled still wins in GetSelectionState().
    _pointerDown = true;
    UpdateState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    UpdateState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    UpdateState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    UpdateState();
}

void Selectable::OnSelect() {
    _hasSelection = true;
    UpdateState();
}

void Selectable::OnDeselect() {
    _hasSelection = false;
    UpdateState();
}

void Button::OnPointerClick(PointerEventData&) {
    // Tested at the click itself, since the control may have been disabled after the press.
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace Engine::UI
