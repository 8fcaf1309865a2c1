/*
 * Turns anchors, pivot, anchored position and size delta into a local position and a rectangle,
 * and keeps both current as the parent changes. The setters store their values and call Place(),
 * which reports the change to the canvas update, moves the transform and goes on into the child
 * rectangles if its own rectangle differs from the last one placed. A local position set from
 * elsewhere takes the opposite path: OnLocalPositionChanged() derives the anchored position from
 * it, and the _placing flag keeps the two paths apart. The utilities at the end convert between
 * screen points and rectangles; without a camera, world and screen coordinates count as the same.
 */
#include "Engine/UI/RectTransform.h"

#include "Engine/Camera.h"
#include "Engine/UI/UIBehaviour.h"
#include "LayoutDirty.h"
#include "UITree.h"

namespace Engine::UI {

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

UIBehaviour::UIBehaviour() = default;

// A copy is registered by its own enable, never by the original's registration.
UIBehaviour::UIBehaviour(const UIBehaviour& other) : Behaviour(other), _layoutKind(other._layoutKind) {}

UIBehaviour::~UIBehaviour() {
    detail::CanvasUpdate::Unregister(this);
}

void UIBehaviour::EnabledChanged(bool enabled) {
    detail::CanvasUpdate::Enabled(this, enabled);
}

RectTransform* UIBehaviour::GetRectTransform() const {
    return RequireRectTransform(GetGameObject());
}

// A null object gives null. The cast is valid because IsRectTransform() was checked before it.
RectTransform* RequireRectTransform(GameObject* object) {
    if (!object) return nullptr;
    if (Transform* t = object->GetTransform(); t && t->IsRectTransform())
        return static_cast<RectTransform*>(t);
    return object->AddComponent<RectTransform>();
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* object = GameObject::Create(std::move(name));
    RectTransform* rect = RequireRectTransform(object);
    if (parent) rect->SetParent(parent, false);
    return object;
}

// Both offsets end at zero, and with them the size delta and the anchored position, so the
// rectangle equals the parent's whatever the pivot is.
RectTransform* StretchToParent(GameObject* object) {
    RectTransform* rect = RequireRectTransform(object);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    return rect;
}

RectTransform* PlaceCentered(GameObject* object, Vector2 position, Vector2 size) {
    RectTransform* rect = RequireRectTransform(object);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    _anchorMin = anchor;
    Place();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    _anchorMax = anchor;
    Place();
}

void RectTransform::SetPivot(Vector2 pivot) {
    _pivot = pivot;
    Place();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    _anchoredPosition = position;
    Place();
}

void RectTransform::SetSizeDelta(Vector2 size) {
    _sizeDelta = size;
    Place();
}

// Distance from the lower anchor point to the rectangle's lower corner. The span between the
// anchors cancels out, so the parent's size is not needed.
Vector2 RectTransform::GetOffsetMin() const {
    return {_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::GetOffsetMax() const {
    return {_anchoredPosition.x + _sizeDelta.x * (1 - _pivot.x),
            _anchoredPosition.y + _sizeDelta.y * (1 - _pivot.y)};
}

// Moves the lower corner and leaves the upper one in place. With pivot 0.5, position 0 and size
// 100 the offsets are -50 and 50; setting -30 is a change of 20, so the size becomes 80 and the
// position 10, and the upper offset is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 offset) {
    Vector2 change = offset - GetOffsetMin();
    _sizeDelta -= change;
    _anchoredPosition += Vector2{change.x * (1 - _pivot.x), change.y * (1 - _pivot.y)};
    Place();
}

// The mirror case: the position moves by the pivot's share of the growth, which holds the lower
// corner still.
void RectTransform::SetOffsetMax(Vector2 offset) {
    Vector2 change = offset - GetOffsetMax();
    _sizeDelta += change;
    _anchoredPosition += Vector2{change.x * _pivot.x, change.y * _pivot.y};
    Place();
}

Rect RectTransform::GetParentRect() const {
    const Transform* parent = GetParent();
    if (parent && parent->IsRectTransform()) return static_cast<const RectTransform*>(parent)->GetRect();
    return {};
}

Rect RectTransform::GetRect() const {
    Rect parent = GetParentRect();
    float width = parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    float height = parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return {-_pivot.x * width, -_pivot.y * height, width, height};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
            Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    Matrix4x4 toWorld = LocalToWorldMatrix();
    for (auto& c : corners)
        c = toWorld.MultiplyPoint(c);
    return corners;
}

// Solves GetRect() for the size delta: under a parent 200 wide with anchors 0 and 1, a size of 150
// needs a delta of -50. The cast relies on the x axis having the value 0, as At() reads it.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = static_cast<int>(axis);
    Vector2 parentSize = GetParentRect().Size();
    At(_sizeDelta, a) = size - At(parentSize, a) * (At(_anchorMax, a) - At(_anchorMin, a));
    Place();
}

// Both anchors go to the one edge, so the size delta is the size itself. For the right edge with
// inset 10, size 100 and pivot 0.5 the position is -10 - 50 = -60, which puts the right side 10
// inside the parent. The fields are written directly so that Place() runs once, with all of them
// set.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    At(_anchorMin, axis) = anchor;
    At(_anchorMax, axis) = anchor;
    At(_sizeDelta, axis) = size;
    float pivot = At(_pivot, axis);
    At(_anchoredPosition, axis) = fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot;
    Place();
}

// The point in the parent's space from which the anchored position counts: the pivot's fraction of
// the way between the anchors. A parent from -100 to 100 with anchors 0 and 1 and pivot 0.25 gives
// -50.
Vector2 RectTransform::AnchorReference() const {
    Rect parent = GetParentRect();
    Vector2 lo{parent.x + _anchorMin.x * parent.width, parent.y + _anchorMin.y * parent.height};
    Vector2 hi{parent.x + _anchorMax.x * parent.width, parent.y + _anchorMax.y * parent.height};
    return {lo.x + (hi.x - lo.x) * _pivot.x, lo.y + (hi.y - lo.y) * _pivot.y};
}

RectTransform::~RectTransform() {
    // The canvas update was given this pointer with the change, so it has to be withdrawn before
    // the object goes.
    if (_pending.change) detail::ForgetRect(this);
}

void RectTransform::NoteLayoutChange() {
    const std::array<float, 10> now{_anchorMin.x, _anchorMin.y, _anchorMax.x,        _anchorMax.y,
                                    _pivot.x,     _pivot.y,     _anchoredPosition.x, _anchoredPosition.y,
                                    _sizeDelta.x, _sizeDelta.y};
    // Setting the same values again marks nothing. The first call has nothing to compare with and
    // counts as a resize.
    if (_noted && *_noted == now) return;
    // Indices 6 and 7 hold the anchored position: a move alone leaves every size as it was.
    bool movedOnly = _noted.has_value();
    for (size_t i = 0; movedOnly && i < now.size(); ++i)
        if (i != 6 && i != 7 && (*_noted)[i] != now[i]) movedOnly = false;
    _noted = now;
    detail::NoteRectMoved();
    detail::MarkRectChanged(this, movedOnly ? detail::kRectMoved : detail::kRectResized);
}

void RectTransform::Place() {
    NoteLayoutChange();
    Vector2 reference = AnchorReference();
    Vector3 local = GetLocalPosition();
    Vector3 target{reference.x + _anchoredPosition.x, reference.y + _anchoredPosition.y, local.z};
    // The z of the transform is kept. An equal position is not written, which spares a needless
    // position change.
    if (!(target == local)) {
        // Without the flag, OnLocalPositionChanged() would take this write for one from outside
        // and derive the anchored position back from it.
        _placing = true;
        SetLocalPosition(target);
        _placing = false;
    }
    // GetRect() does not depend on the anchored position, so a mere move stops here and the
    // children follow through the transform. When a parent resizes, the values noted above are
    // unchanged, and this comparison is what finds the new size.
    Rect rect = GetRect();
    if (_placedRect && *_placedRect == rect) return;
    _placedRect = rect;
    detail::NoteRectMoved();
    // The children's anchors are fractions of this rectangle.
    for (auto* child : Children())
        if (child->IsRectTransform()) static_cast<RectTransform*>(child)->Place();
}

void RectTransform::OnParentChanged() {
    // A new parent leaves the ten noted values as they were, so Place() alone might report nothing
    // to the canvas.
    detail::MarkLayoutDirty(this);
    Place();
}

// The reverse of Place(): with the reference at 50, a local x of 80 becomes an anchored x of 30.
// The size is untouched, so the children need no placing.
void RectTransform::OnLocalPositionChanged() {
    if (_placing) return;
    Vector2 reference = AnchorReference();
    Vector3 local = GetLocalPosition();
    _anchoredPosition = {local.x - reference.x, local.y - reference.y};
    NoteLayoutChange();
}

// ---------------------------------------------------------------- utility

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    if (!rect) return false;
    Vector3 world = camera ? camera->ScreenToWorldPoint(Vector3{screenPoint.x, screenPoint.y, 0})
                           : Vector3{screenPoint.x, screenPoint.y, 0};
    Vector3 local = rect->InverseTransformPoint(world);
    // Dropping z projects the point onto the rectangle's plane along its own z axis. For a null
    // rectangle localPoint is left as it was.
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect->GetRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// The box around the four projected corners, so a rotated rectangle gives a larger one: a square
// of 100 turned by 45 degrees covers about 141 each way.
Rect RectTransformUtility::ScreenRect(const RectTransform* rect, const Camera* camera) {
    if (!rect) return {};
    auto corners = rect->GetWorldCorners();
    Vector2 first = WorldToScreenPoint(camera, corners[0]);
    float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
    for (const auto& c : corners) {
        Vector2 p = WorldToScreenPoint(camera, c);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

} // namespace Engine::UI
