/*
 * Keeps the local position, rotation and scale as source values and derives the world matrix,
 * rotation and version from them on demand. A change goes through Touch, which takes a new version
 * and spreads stale bits down the children; a later read recomputes through the parents and clears
 * the bits. Watched transforms also join per-kind lists in the Runtime, which
 * TransformWatch::Drain hands over. Sibling and parent changes edit the child or root lists
 * directly and then report the new structure.
 */
#include "Engine/Transform.h"

#include <algorithm>
#include <sstream>

#include "Engine/GameObject.h"
#include "Runtime.h"
#include "TransformWatch.h"
#include "ui/LayoutDirty.h"

namespace Engine {

namespace {
// One counter for all transforms, so the largest value on a parent chain is new after any change.
uint64_t g_transformVersion = 0;
} // namespace

uint64_t Transform::NextVersion() {
    return ++g_transformVersion;
}

void Transform::Touch() {
    if (_isRect) UI::detail::NoteRectMoved();
    _version = NextVersion();
    _stale |= kStaleLocal;
    Invalidate(kStaleAll);
}

void Transform::Invalidate(uint8_t stale) {
    // Reading a child's world value refreshes its parent first, so bits already stale here are
    // stale in the whole subtree. Repeated moves between two reads therefore stop at this line.
    if ((_stale & stale) == stale) return;
    if (_isRect) UI::detail::NoteRectMoved();
    // A version going stale is a move its watchers have not heard of: a stale version is only
    // made fresh by reading it, which a watcher does when it takes the transform off its list.
    if (_watchers && (stale & kStaleVersion) && !(_stale & kStaleVersion)) QueueMoved();
    _stale |= stale;
    for (Transform* child : _children)
        child->Invalidate(stale);
}

uint64_t Transform::ComputeWorldVersion() const {
    // With a parent at 5 and this at 3 the result is 5; moving this takes version 6 and gives 6,
    // and moving the parent next gives 7. A reader only has to compare one number.
    _worldVersion = _parent ? std::max(_version, _parent->WorldVersion()) : _version;
    _stale &= ~kStaleVersion;
    return _worldVersion;
}

void Transform::QueueMoved() {
    for (int kind = 0; kind < detail::TransformWatch::kKinds; ++kind)
        if (_watchers & (1u << kind)) Enqueue(kind);
}

void Transform::Enqueue(int kind) {
    const uint8_t bit = static_cast<uint8_t>(1u << kind);
    auto* rt = detail::Runtime::Current();
    // The queued bit keeps a transform from being listed twice for one kind between two drains.
    if ((_queued & bit) || !rt) return;
    auto& list = rt->movedTransforms[static_cast<size_t>(kind)];
    _queued |= bit;
    // Remembered so that the destructor reaches its entry without a search.
    _queueSlot[kind] = static_cast<uint32_t>(list.size());
    list.push_back(this);
}

Transform::~Transform() {
    if (!_queued) return;
    auto* rt = detail::Runtime::Current();
    if (!rt) return;
    // A hole: the list may be walked right now.
    for (int kind = 0; kind < detail::TransformWatch::kKinds; ++kind)
        if (_queued & (1u << kind)) {
            auto& list = rt->movedTransforms[static_cast<size_t>(kind)];
            // The entry must still name this transform, or another one's entry would be blanked.
            if (_queueSlot[kind] < list.size() && list[_queueSlot[kind]] == this)
                list[_queueSlot[kind]] = nullptr;
        }
}

namespace detail {

void TransformWatch::Watch(Transform* t, Kind kind) {
    t->_watchers |= static_cast<uint8_t>(1u << kind);
    t->Enqueue(kind); // counts as a move: the watcher has never seen it
}

void TransformWatch::Unwatch(Transform* t, Kind kind) {
    t->_watchers &= static_cast<uint8_t>(~(1u << kind));
}

void TransformWatch::Drain(Kind kind, std::vector<Transform*>& out) {
    out.clear();
    auto* rt = Runtime::Current();
    if (!rt) return;
    auto& list = rt->movedTransforms[static_cast<size_t>(kind)];
    // Swapped out first: reading a version below cannot queue anything, but a watcher's own
    // work afterwards may, and that belongs to the next drain.
    out.swap(list);
    // Holes left by destroyed transforms must go before the loop dereferences the entries.
    std::erase(out, nullptr);
    for (Transform* t : out) {
        t->_queued &= static_cast<uint8_t>(~(1u << kind));
        t->WorldVersion(); // fresh again, so the next change queues it anew
    }
}

} // namespace detail

// Takes over only the local placement and the rect flag. Parent, children, versions and watch
// state are not copied, so the copy starts outside the hierarchy.
Transform::Transform(const Transform& other)
    : Component(other), _localPosition(other._localPosition), _localRotation(other._localRotation),
      _localScale(other._localScale), _isRect(other._isRect) {}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    Touch();
    OnLocalPositionChanged();
}
void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.Normalized();
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    Touch();
}

const Matrix4x4& Transform::ComputeWorldMatrix() const {
    // The local matrix has its own stale bit, so a move of an ancestor costs one multiplication
    // here and no new TRS.
    if (_stale & kStaleLocal) {
        _localMatrix = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        _stale &= ~kStaleLocal;
    }
    _worldMatrix = _parent ? _parent->LocalToWorldMatrix() * _localMatrix : _localMatrix;
    _stale &= ~kStaleMatrix;
    return _worldMatrix;
}

Vector3 Transform::GetPosition() const {
    // Needs only the parent's matrix, so this transform's own matrix can stay stale.
    return _parent ? _parent->LocalToWorldMatrix().MultiplyPoint(_localPosition) : _localPosition;
}

Vector3 Transform::LocalPositionOf(Vector3 p) const {
    return _parent ? _parent->WorldToLocalMatrix().MultiplyPoint(p) : p;
}

Quaternion Transform::LocalRotationOf(Quaternion q) const {
    return _parent ? (_parent->GetRotation().Inverse() * q).Normalized() : q.Normalized();
}

void Transform::SetPosition(Vector3 p) {
    _localPosition = LocalPositionOf(p);
    Touch();
    OnLocalPositionChanged();
}

Quaternion Transform::GetRotation() const {
    if (_stale & kStaleRotation) {
        // Normalized at each level so that rounding errors do not build up down a deep chain.
        _worldRotation = _parent ? (_parent->GetRotation() * _localRotation).Normalized() : _localRotation;
        _stale &= ~kStaleRotation;
    }
    return _worldRotation;
}

void Transform::SetRotation(Quaternion q) {
    _localRotation = LocalRotationOf(q);
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Both from the parent as it is, so one change is enough.
    _localPosition = LocalPositionOf(p);
    _localRotation = LocalRotationOf(q);
    Touch();
    OnLocalPositionChanged();
}

Vector3 Transform::GetLossyScale() const {
    // Multiplies per axis and ignores rotation: a parent of (2, 2, 2) and a local scale of (1, 3,
    // 1) give (2, 6, 2). Skew from rotated, unevenly scaled parents is not represented.
    return _parent ? Vector3::Scale(_parent->GetLossyScale(), _localScale) : _localScale;
}

Transform* Transform::GetRoot() const {
    const Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Debug::LogError("Transform child out of bounds", this);
        return nullptr;
    }
    return _children[static_cast<size_t>(index)];
}

// Goes down one level per part: "a/b" takes the first child named a, then its first child named b,
// without trying a second a. An empty path returns null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        const Transform* next = nullptr;
        for (auto* child : current->_children)
            if (child->GetGameObject()->GetName() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* parent) const {
    // Starts at this transform itself, so it counts as its own child. SetParent relies on that to
    // refuse itself as a parent.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == parent) return true;
    return false;
}

std::vector<Transform*>& Transform::SiblingList() const {
    if (_parent) return _parent->_children;
    static std::vector<Transform*> none;
    auto* rt = detail::Runtime::Current();
    auto* list = rt ? rt->RootList(GetGameObject()->_sceneHandle) : nullptr;
    if (list) return *list;
    // The shared fallback is emptied each time, so nothing added through an earlier reference
    // shows up.
    none.clear();
    return none;
}

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal: with four siblings the list now holds three, so index 9 becomes 3
    // and lands at the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    GameObject::StructureChanged();
    UI::detail::MarkLayoutDirty(this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: a transform cannot become a child of its own descendant.", this);
        return;
    }
    // The world placement and the active state must be read before the links change, since both
    // depend on the old parent.
    Vector3 worldPos = GetPosition();
    Quaternion worldRot = GetRotation();
    Vector3 worldScale = GetLossyScale();
    Transform* old = _parent;
    bool wasActive = GetGameObject()->ActiveInHierarchy();
    if (_parent) std::erase(_parent->_children, this);
    // A layout group loses a child.
    if (_parent) UI::detail::MarkLayoutDirty(_parent);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    GameObject::HierarchyChanged();
    Touch();
    if (auto* rt = detail::Runtime::Current()) rt->OnParentChanged(GetGameObject(), old, parent, wasActive);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = _parent ? _parent->GetLossyScale() : Vector3::One();
        // Turns the world scale into a local one: 6 under a parent scale of 2 becomes 3. On an
        // axis where the parent scale is 0, the world value is kept to avoid dividing by zero.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        _localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                       div(worldScale.z, parentScale.z)};
        Touch();
    }
    OnParentChanged();
}

void Transform::DetachChildren() {
    // A copy is walked because SetParent erases each child from _children.
    auto children = _children;
    for (auto* child : children)
        child->SetParent(nullptr, true);
}

} // namespace Engine
