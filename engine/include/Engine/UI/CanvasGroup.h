#pragma once

#include "Engine/UI/UIBehaviour.h"

namespace Engine::UI {

// What the groups on an object and above it allow.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades and gates a subtree: alphas multiply down the tree, interactable and
// blocksRaycasts hold only where every group above allows them. A group that
// ignores its parents starts the chain again. A disabled group counts for nothing.
class CanvasGroup : public UIBehaviour {
public:
    // Clamped to 0..1 where it is used.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The groups of this object and its ancestors.
    static GroupState StateOf(const GameObject* object);
    // Folds this object's own groups into the state its parent passed down.
    static GroupState Apply(const GameObject* object, GroupState parent);
};

} // namespace Engine::UI
