/*
 * Draws a straight line between the centres of two rectangles by stretching and turning its own
 * rectangle. Connect stores the ends and places the line; LateUpdate places it again when either
 * centre has moved since.
 */
#include "Engine/UI/UILine.h"

#include <cmath>

#include "Engine/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

namespace {

Vector3 WorldCentre(const RectTransform* rect) {
    const auto corners = rect->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

} // namespace

void UILine::Connect(RectTransform* from, RectTransform* to) {
    _from = from;
    _to = to;
    Refresh();
}

void UILine::Refresh() {
    RectTransform* from = _from.Get();
    RectTransform* to = _to.Get();
    if (!from || !to) return;
    _lastFrom = WorldCentre(from);
    _lastTo = WorldCentre(to);
    RectTransform* own = GetRectTransform();
    Transform* parent = own->GetParent();
    // The local position set below is relative to the parent, so both ends are first brought into
    // its space.
    const Vector3 a = parent ? parent->InverseTransformPoint(_lastFrom) : _lastFrom;
    const Vector3 b = parent ? parent->InverseTransformPoint(_lastTo) : _lastTo;
    const float dx = b.x - a.x, dy = b.y - a.y;
    own->SetAnchorMin({0.5f, 0.5f});
    own->SetAnchorMax({0.5f, 0.5f});
    own->SetPivot({0.5f, 0.5f});
    // Ends at (0, 0) and (30, 40) give length 50, centre (15, 20) and an angle of about 53
    // degrees.
    own->SetSizeDelta({std::sqrt(dx * dx + dy * dy), thickness});
    own->SetLocalPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0});
    own->SetLocalEulerAngles({0, 0, std::atan2(dy, dx) * 57.29578f});
}

void UILine::LateUpdate() {
    RectTransform* from = _from.Get();
    RectTransform* to = _to.Get();
    if (!from || !to) return;
    if (!(WorldCentre(from) == _lastFrom) || !(WorldCentre(to) == _lastTo)) Refresh();
}

} // namespace Engine::UI
