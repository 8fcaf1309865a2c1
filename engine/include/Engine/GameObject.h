#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Scene.h"
#include "Engine/Transform.h"

namespace Engine {

namespace detail {
class Runtime;
using ComponentCloner = std::unique_ptr<Component> (*)(const Component&);
template <class T> std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}
} // namespace detail

// A scene object: a name, an active flag, a layer, a tag, a Transform and components.
// The scene owns it; code keeps Ref<GameObject> (or Ref to a component) to refer to it.
class GameObject final : public Object {
public:
    // A new active object in the scene being built, else the active scene.
    static GameObject* Create(std::string name = "New Game Object");
    // The first active object with this name, in the loaded scenes.
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    Transform* GetTransform() const { return _transform; }
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) {
        if (layer == _layer) return;
        _layer = layer;
        LayerChanged();
    }
    // Grows with every layer change of any object, so a cache of layers can tell it is current.
    static uint64_t LayerVersion();
    // Grows with every active flag or parent change of any object.
    static uint64_t HierarchyEpoch();
    // Grows with every component added or removed and every change of sibling order.
    static uint64_t StructureVersion();
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    Scene GetScene() const;
    // A template's object (built by Templates), never part of a scene.
    bool IsTemplate() const { return _isTemplate; }

    // Adds a component; on an active object its Awake and OnEnable run inside this call.
    // nullptr when refused (a second Transform). A RectTransform replaces a plain
    // Transform, keeping its parent, children, sibling place and local values.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        detail::ComponentCloner cloner = nullptr;
        if constexpr (std::is_copy_constructible_v<T>) cloner = &detail::CloneAs<T>;
        return AttachComponent(std::move(component), cloner) ? raw : nullptr;
    }

    template <class T> T* GetComponent() const {
        for (const auto& slot : _components)
            if (slot.component->IsAlive())
                if (auto* t = dynamic_cast<T*>(slot.component.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& slot : _components)
            if (slot.component->IsAlive())
                if (auto* t = dynamic_cast<T*>(slot.component.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first in sibling order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            for (auto* t : o.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (Transform* t = _transform; t; t = t->GetParent()) {
            GameObject* o = t->GetGameObject();
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (auto* found = o->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    int ComponentCount() const;

    // The first active object holding a T in the loaded scenes (creation order),
    // or also inactive ones when asked.
    template <class T> static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitSceneObjects(includeInactive, false, [&](GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitSceneObjects(includeInactive, false, [&](GameObject& o) {
            for (auto* t : o.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    // Every live object of the type, templates and inactive objects included.
    template <class T> static std::vector<T*> FindObjectsOfTypeAll() {
        std::vector<T*> out;
        VisitSceneObjects(true, true, [&](GameObject& o) {
            for (auto* t : o.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }

    // Calls visit on this object and its descendants until it returns false.
    void VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;
    static void VisitSceneObjects(bool includeInactive, bool includeTemplates,
                                  const std::function<bool(GameObject&)>& visit);

    struct ComponentSlot {
        std::unique_ptr<Component> component;
        detail::ComponentCloner cloner = nullptr;
    };
    const std::vector<ComponentSlot>& ComponentSlots() const { return _components; }

    // Use Create; public for the runtime's containers.
    explicit GameObject(std::string name);

private:
    friend class detail::Runtime;
    friend class Transform;
    // False when the component was refused (and freed).
    bool AttachComponent(std::unique_ptr<Component> component, detail::ComponentCloner cloner);
    // Call after any active flag or parent changes: cached ActiveInHierarchy answers go stale.
    static void HierarchyChanged();
    static void StructureChanged();
    static void LayerChanged();
    void ReplaceTransform(std::unique_ptr<Component> component, detail::ComponentCloner cloner);

    Transform* _transform = nullptr;
    std::vector<ComponentSlot> _components;
    bool _activeSelf = true;
    bool _isTemplate = false;
    bool _destroyQueued = false;
    int _layer = 0;
    std::string _tag = "Untagged";
    int _sceneHandle = 0;
    mutable uint64_t _activeEpoch = 0; // the hierarchy epoch _activeCached was found in
    mutable bool _activeCached = false;
};

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

namespace detail {
GameObject* InstantiateObject(GameObject* original, Transform* parent, const Vector3* position,
                              const Quaternion* rotation, bool worldPositionStays);
Component* MatchingComponent(GameObject* original, const Component* component, GameObject* copy);
} // namespace detail

// Copies an object (or the object of a component) with its children. Handles
// inside the copy that pointed into the original point at the copies; the
// copy wakes inside this call. Returns the copy's matching object or component.
template <class T> T* Instantiate(T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    if (!original) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return detail::InstantiateObject(original, parent, nullptr, nullptr, worldPositionStays);
    } else {
        GameObject* source = original->GetGameObject();
        GameObject* copy = detail::InstantiateObject(source, parent, nullptr, nullptr, worldPositionStays);
        return copy ? dynamic_cast<T*>(detail::MatchingComponent(source, original, copy)) : nullptr;
    }
}
template <class T>
T* Instantiate(T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    if (!original) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return detail::InstantiateObject(original, parent, &position, &rotation, false);
    } else {
        GameObject* source = original->GetGameObject();
        GameObject* copy = detail::InstantiateObject(source, parent, &position, &rotation, false);
        return copy ? dynamic_cast<T*>(detail::MatchingComponent(source, original, copy)) : nullptr;
    }
}

// Copies as Instantiate does, but the copy's root starts inactive so nothing
// wakes yet; it can be prepared (injected) and then woken with SetActive(true).
GameObject* InstantiateInactive(GameObject* original, Transform* parent = nullptr);

// Named builders of template objects. A template is built once, on first use,
// outside every scene; its components do not receive lifecycle callbacks.
class Templates {
public:
    static void Register(const std::string& name, std::function<void(GameObject* root)> build);
    static bool Has(const std::string& name);
    // The template's root object, built on first use; nullptr for an unknown name.
    static GameObject* Get(const std::string& name);
    // The component T on the root of the template registered under this path.
    template <class T> static T* Load(const std::string& path) {
        GameObject* root = Has(path) ? Get(path) : nullptr;
        return root ? root->GetComponent<T>() : nullptr;
    }
    // Builds and returns the named template, then instantiates it.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
};

} // namespace Engine
