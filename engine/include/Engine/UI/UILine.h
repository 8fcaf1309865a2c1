#pragma once

#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/UI/UIBehaviour.h"

namespace Engine::UI {

class RectTransform;

// Keeps its object's rectangle stretched from the centre of one rectangle to the centre of
// another, `thickness` wide, turned along the line; an Image on the object draws it. Follows the
// ends at the end of each frame in which either moved.
class UILine : public UIBehaviour {
public:
    float thickness = 6;

    void Connect(RectTransform* from, RectTransform* to);
    void Refresh();
    RectTransform* From() const { return _from.Get(); }
    RectTransform* To() const { return _to.Get(); }

protected:
    void LateUpdate() override;

private:
    Ref<RectTransform> _from;
    Ref<RectTransform> _to;
    Vector3 _lastFrom;
    Vector3 _lastTo;
};

} // namespace Engine::UI
