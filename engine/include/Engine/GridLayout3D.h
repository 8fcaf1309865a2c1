#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Math.h"

namespace Engine {

// Arranges the child transforms of its object in a grid, in sibling order: `primaryCount` to a
// row (along x), rows downwards (along -y), layers after `primaryCount` x `secondaryCount` cells
// (along z); centred on the object. Laid out again at the end of a frame in which the children
// or the settings changed, or at once by Arrange().
class GridLayout3D : public Behaviour {
public:
    int primaryCount = 1;
    int secondaryCount = 1;
    Vector3 spacing{1, 1, 1};

    void SetCounts(int primary, int secondary);
    void Arrange();
    // Where the cell of this index lies, in the object's local space.
    Vector3 CellPosition(int index) const;

protected:
    void LateUpdate() override;

private:
    int _arrangedChildren = -1;
    int _arrangedPrimary = 0;
    int _arrangedSecondary = 0;
    Vector3 _arrangedSpacing;
};

} // namespace Engine
