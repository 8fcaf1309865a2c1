#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "Engine/Math.h"

namespace Engine {

class Object;
class GameObject;
class Transform;

// Thrown when code reaches through a handle whose object is gone; the engine
// catches it at the callback boundary and logs it, so a dead handle never
// becomes a use-after-free.
class MissingReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Shared between an object and every handle to it; outlives the object.
struct ObjectCell {
    Object* object = nullptr;
    bool alive = false;
    int routines = 0; // records of routines owned, so that stopping them all skips the walk when none
};
// Active while Instantiate copies a hierarchy: handles copied then point at the copies.
const std::shared_ptr<ObjectCell>* RemapCell(const std::shared_ptr<ObjectCell>& cell);
[[noreturn]] void ThrowMissing(const char* typeName);
} // namespace detail

template <class T> class Ref;

// What tools may show or keep of an object; the running game only stores them.
enum class HideFlags : uint8_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = DontSaveInEditor | DontSaveInBuild | DontUnloadUnusedAsset,
    HideAndDontSave = HideInHierarchy | DontSave | NotEditable,
};

// Base of everything the engine owns and handles point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    virtual const std::string& GetName() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    int64_t GetInstanceID() const { return _instanceId; }
    // False from the moment the object is destroyed.
    bool IsAlive() const { return _cell->alive; }
    HideFlags GetHideFlags() const { return _hideFlags; }
    void SetHideFlags(HideFlags flags) { _hideFlags = flags; }

    const std::shared_ptr<detail::ObjectCell>& Cell() const { return _cell; }

    // Destroys at the end of the frame (or after `delay` seconds of game time).
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);
    // Moves a root object to the persistent scene, so scene loads keep it.
    static void DontDestroyOnLoad(Object* object);

protected:
    std::string _name;

private:
    friend struct ObjectAccess;
    std::shared_ptr<detail::ObjectCell> _cell;
    int64_t _instanceId;
    HideFlags _hideFlags = HideFlags::None;
};

// A handle to an engine object: compares equal to null once the object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            if constexpr (std::is_base_of_v<Object, T>) {
                _cell = object->Cell();
            } else if (auto* base = dynamic_cast<Object*>(object)) {
                _cell = base->Cell();
            }
        }
    }
    Ref(const Ref& other) : _cell(Remapped(other._cell)) {}
    Ref(Ref&& other) noexcept = default;
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}
    Ref& operator=(const Ref& other) {
        // Remapped like a copy, so copy constructors that assign still point into the copy.
        _cell = Remapped(other._cell);
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;
    Ref& operator=(std::nullptr_t) {
        _cell.reset();
        return *this;
    }

    // The object, or nullptr when there is none or it was destroyed.
    T* Get() const {
        if (!_cell || !_cell->alive) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(_cell->object);
        else
            return dynamic_cast<T*>(_cell->object);
    }
    T* operator->() const {
        if (T* p = Get()) return p;
        detail::ThrowMissing(typeid(T).name());
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U> bool operator==(const Ref<U>& other) const {
        const void* a = Get() ? static_cast<const void*>(_cell.get()) : nullptr;
        const void* b = other.Get() ? static_cast<const void*>(other.CellPtr()) : nullptr;
        return a == b;
    }
    bool operator==(const T* other) const { return Get() == other; }

    const detail::ObjectCell* CellPtr() const { return _cell.get(); }

private:
    static std::shared_ptr<detail::ObjectCell> Remapped(const std::shared_ptr<detail::ObjectCell>& cell) {
        if (cell) {
            if (auto* mapped = detail::RemapCell(cell)) return *mapped;
        }
        return cell;
    }
    std::shared_ptr<detail::ObjectCell> _cell;
};

// A handle of another type to the same object, or null when it is not a T.
template <class T, class U> Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

// True for a null pointer or a destroyed object: the engine's notion of a missing object.
inline bool IsMissing(const Object* object) {
    return object == nullptr || !object->IsAlive();
}
template <class T> bool IsMissing(const Ref<T>& ref) {
    return ref == nullptr;
}

} // namespace Engine
