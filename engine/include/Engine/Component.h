#pragma once

#include <string>
#include <vector>

#include "Engine/Object.h"

namespace Engine {

namespace detail {
class Runtime;
}

class GameObject;
class Transform;
class Behaviour;

// A part of a scene object. Looked up by type or interface with dynamic_cast.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) = default;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    // A component shares its object's name.
    const std::string& GetName() const override;
    void SetName(std::string name) override;
    const std::string& GetTag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // This component as a Behaviour, or null: the engine's walks over an object's components
    // ask this rather than cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }

private:
    friend class GameObject;
    friend struct ComponentAccess;
    friend class detail::Runtime;
    GameObject* _gameObject = nullptr;
};

} // namespace Engine
