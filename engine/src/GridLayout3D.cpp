/*
 * Places a transform's children in a grid that is centred in x and y and grows in layers along z,
 * and repeats this in LateUpdate when the child count or a setting has changed.
 */
#include "Engine/GridLayout3D.h"

#include <algorithm>

#include "Engine/GameObject.h"
#include "Engine/Transform.h"

namespace Engine {

void GridLayout3D::SetCounts(int primary, int secondary) {
    primaryCount = primary;
    secondaryCount = secondary;
}

// With 3 columns, 2 rows and spacing 1, index 7 has column 1, row 0 and layer 1, which gives (0,
// 0.5, 1). Counts below 1 are treated as 1, which avoids dividing by zero.
Vector3 GridLayout3D::CellPosition(int index) const {
    const int columns = std::max(1, primaryCount);
    const int rows = std::max(1, secondaryCount);
    const int column = index % columns;
    const int row = (index / columns) % rows;
    const int layer = index / (columns * rows);
    return {(static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * spacing.x,
            (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * spacing.y,
            static_cast<float>(layer) * spacing.z};
}

void GridLayout3D::Arrange() {
    Transform* own = GetTransform();
    const auto& children = own->Children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->SetLocalPosition(CellPosition(static_cast<int>(i)));
    // Records what this layout was based on; LateUpdate compares against these values.
    _arrangedChildren = static_cast<int>(children.size());
    _arrangedPrimary = primaryCount;
    _arrangedSecondary = secondaryCount;
    _arrangedSpacing = spacing;
}

void GridLayout3D::LateUpdate() {
    const int count = GetTransform()->ChildCount();
    if (count != _arrangedChildren || primaryCount != _arrangedPrimary ||
        secondaryCount != _arrangedSecondary || !(spacing == _arrangedSpacing))
        Arrange();
}

} // namespace Engine
