#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Math.h"

namespace Engine {

// Cuts the ellipse that fills `size` local units, centred on its object, out of the sprites it acts
// on. With a custom range it acts on the sorting orders above the back order up to and including the
// front order; without one, on every sprite. A disabled mask cuts nothing.
class SpriteMask : public Behaviour {
public:
    Vector2 GetSize() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    bool IsCustomRangeActive() const { return _customRange; }
    void SetCustomRangeActive(bool active) { _customRange = active; }
    int GetFrontSortingOrder() const { return _front; }
    void SetFrontSortingOrder(int order) { _front = order; }
    int GetBackSortingOrder() const { return _back; }
    void SetBackSortingOrder(int order) { _back = order; }

    bool ActsOn(int sortingOrder) const {
        return !_customRange || (sortingOrder > _back && sortingOrder <= _front);
    }

private:
    Vector2 _size = Vector2::One();
    bool _customRange = false;
    int _front = 0;
    int _back = 0;
};

} // namespace Engine
