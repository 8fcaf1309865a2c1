#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace Engine {

namespace detail {
class Runtime;
class TransformWatch;
} // namespace detail

// Position, rotation and scale relative to the parent, and the place in the hierarchy.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);
    Vector3 GetLocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 GetPosition() const;
    void SetPosition(Vector3 p);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion q);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 GetLossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Matrix4x4 LocalToWorldMatrix() const {
        return (_stale & kStaleMatrix) ? ComputeWorldMatrix() : _worldMatrix;
    }
    // Kept until this transform or an ancestor changes: children placed in world terms ask it.
    Matrix4x4 WorldToLocalMatrix() const {
        const uint64_t version = WorldVersion();
        if (_inverseOf != version) {
            _worldInverse = LocalToWorldMatrix().Inverse();
            _inverseOf = version;
        }
        return _worldInverse;
    }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformDirection(Vector3 d) const { return GetRotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return GetRotation().Inverse() * d; }

    Transform* GetParent() const { return _parent; }
    // Keeps the world placement when worldPositionStays, else the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* GetRoot() const;
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* parent) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Grows whenever this transform's or any ancestor's placement or parent changes;
    // compare with an earlier value to skip work when nothing moved.
    uint64_t WorldVersion() const { return (_stale & kStaleVersion) ? ComputeWorldVersion() : _worldVersion; }

    // A RectTransform: the UI's walks ask this rather than cast.
    bool IsRectTransform() const { return _isRect; }

protected:
    struct RectTag {};
    explicit Transform(RectTag) : _isRect(true) {}
    // Called after the parent changed; RectTransform and the UI build on it.
    virtual void OnParentChanged() {}
    // Called after the local position was written (SetLocalPosition, SetPosition).
    virtual void OnLocalPositionChanged() {}

private:
    friend class GameObject;
    friend struct TransformAccess;
    friend class detail::Runtime;
    friend class detail::TransformWatch;
    std::vector<Transform*>& SiblingList() const;
    // A new version and stale world values here and below; call after any local or parent change.
    void Touch();
    void Invalidate(uint8_t stale);
    const Matrix4x4& ComputeWorldMatrix() const;
    uint64_t ComputeWorldVersion() const;
    // A world position or rotation in the parent's terms.
    Vector3 LocalPositionOf(Vector3 p) const;
    Quaternion LocalRotationOf(Quaternion q) const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    bool _isRect = false;
    uint64_t _version = NextVersion();
    static uint64_t NextVersion();

    // World values kept until this transform or an ancestor changes. A stale bit here means
    // the same bit is stale on every descendant, so invalidation stops where it already is.
    // kStaleLocal is this transform's own: a parent's move leaves its local matrix as it is.
    enum : uint8_t {
        kStaleMatrix = 1,
        kStaleRotation = 2,
        kStaleVersion = 4,
        kStaleAll = 7,
        kStaleLocal = 8
    };
    mutable uint8_t _stale = kStaleAll | kStaleLocal;
    mutable uint64_t _worldVersion = 0;
    mutable Quaternion _worldRotation;
    mutable Matrix4x4 _worldMatrix;
    mutable Matrix4x4 _localMatrix;
    mutable uint64_t _inverseOf = 0; // the world version _worldInverse was made at
    mutable Matrix4x4 _worldInverse;

    // Subsystems that keep world values of their own hear of a change through a moved list
    // instead of asking every transform each frame (see detail::TransformWatch).
    void QueueMoved();
    void Enqueue(int kind);
    uint8_t _watchers = 0; // one bit per watcher kind
    uint8_t _queued = 0;   // kinds whose moved list holds this transform
    uint32_t _queueSlot[2] = {0, 0};
    void* _watchRecord[2] = {nullptr, nullptr}; // each watcher kind's own record of this transform
};

} // namespace Engine
