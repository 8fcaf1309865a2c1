#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "Engine/Scene.h"

namespace Engine {

class DiContainer;
class GameObject;
class Transform;

// A component that takes its dependencies from a container: its InjectFrom
// resolves what it needs and calls its own Construct(...) with them.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void InjectFrom(DiContainer& container) = 0;
};

// Bindings by type. The project container lives for the whole run; each scene
// may have its own, whose lookups fall back to the project's.
class DiContainer {
public:
    explicit DiContainer(DiContainer* parent = nullptr) : _parent(parent) {}

    // The same instance for every lookup of T.
    template <class T> void BindInstance(std::shared_ptr<T> instance) {
        _bindings[typeid(T)] = Binding{std::move(instance), nullptr};
    }
    // Made by the factory on first lookup, then kept for the life of the container.
    template <class T> void BindLazy(std::function<std::shared_ptr<T>(DiContainer&)> factory) {
        _bindings[typeid(T)] = Binding{nullptr, [f = std::move(factory)](DiContainer& c) {
                                           return std::static_pointer_cast<void>(f(c));
                                       }};
    }
    template <class T> void Unbind() { _bindings.erase(typeid(T)); }
    template <class T> bool HasBinding() const { return FindBinding(typeid(T)) != nullptr; }

    // The bound T; nullptr, with a logged error naming the type, when nothing binds it.
    template <class T> std::shared_ptr<T> Resolve() {
        return std::static_pointer_cast<T>(ResolveRaw(typeid(T), typeid(T).name()));
    }

    // Calls InjectFrom on every injectable component of the object and its
    // children, inactive ones included.
    void Inject(GameObject* object);
    // Instantiate and inject into the copy before it wakes.
    GameObject* InstantiateAndInject(GameObject* original, Transform* parent = nullptr);

    DiContainer* Parent() const { return _parent; }

    // The project-wide container (reset with each Application).
    static DiContainer& Project();
    // The container of a scene, made on first use with the project container as parent;
    // it goes away when the scene unloads.
    static DiContainer& ForScene(Scene scene);
    // The active scene's container, or the project's when there is no active scene.
    static DiContainer& Current();

private:
    struct Binding {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>(DiContainer&)> factory;
    };
    Binding* FindBinding(std::type_index type) const;
    std::shared_ptr<void> ResolveRaw(std::type_index type, const char* typeName);

    DiContainer* _parent;
    mutable std::unordered_map<std::type_index, Binding> _bindings;
};

} // namespace Engine
