/*
 * Draws a block's progress as a row of elements rebuilt from templates on every Init, with the
 * active part switched on for the stages reached so far.
 */
#include "flow/levels/LevelGroupView.h"

#include "flow/common/WowExtensions.h"

namespace Infrastructure {

void LevelGroupElementView::SetActivate(bool value) {
    if (auto* part = _activePart.Get()) part->SetActive(value);
}

void LevelGroupView::Init(int currentGroup, int groupCount) {
    if (groupCount < 2) {
        Hide();
        return;
    }
    Show();
    Engine::Transform* parent = _levelGroupElementParent.Get();
    // Clears the row of the previous Init; without this the elements would pile up.
    WowExtensions::DestroyChildren(parent);
    for (int i = 0; i < groupCount; ++i) {
        // At least two stages are left here, so first and last never coincide. Init(1, 3) makes
        // first, center and last, with 0 and 1 lit.
        LevelGroupElementView* prefab = i == 0                ? _levelGroupElementPrefabFirst.Get()
                                        : i == groupCount - 1 ? _levelGroupElementPrefabLast.Get()
                                                              : _levelGroupElementPrefabCenter.Get();
        if (!prefab) continue;
        LevelGroupElementView* element = Engine::Instantiate(prefab, parent);
        if (element) element->SetActivate(i <= currentGroup);
    }
}

void LevelGroupView::Show() {
    GetGameObject()->SetActive(true);
}

void LevelGroupView::Hide() {
    GetGameObject()->SetActive(false);
}

} // namespace Infrastructure
