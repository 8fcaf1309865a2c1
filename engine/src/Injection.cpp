/*
 * Resolves dependencies by type from one project container and one child container per scene, and
 * injects them into the components of objects. A lookup starts in the container that was asked and
 * climbs through its parents. The containers live in an Application subsystem, and a scene's
 * container is dropped when that scene unloads.
 */
#include "Engine/Injection.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/TypeName.h"

namespace Engine {

namespace {
struct Containers {
    // Scene containers point to project as their parent. It is declared before them, so it is
    // destroyed after them.
    DiContainer project;
    std::unordered_map<int, std::unique_ptr<DiContainer>> scenes;
    bool subscribed = false;
};

Containers& State() {
    auto& state = Application::Subsystem<Containers>();
    // Subscribes once per Containers instance, so each unload erases the scene's entry through a
    // single handler.
    if (!state.subscribed) {
        state.subscribed = true;
        SceneManager::SceneUnloaded().Add(
            Delegate<void(Scene)>(&state, [&state](Scene scene) { state.scenes.erase(scene.Handle()); }));
    }
    return state;
}
} // namespace

DiContainer::Binding* DiContainer::FindBinding(std::type_index type) const {
    for (const DiContainer* c = this; c; c = c->_parent) {
        auto it = c->_bindings.find(type);
        if (it != c->_bindings.end()) return &it->second;
    }
    return nullptr;
}

std::shared_ptr<void> DiContainer::ResolveRaw(std::type_index type, const char* typeName) {
    for (DiContainer* c = this; c; c = c->_parent) {
        auto it = c->_bindings.find(type);
        if (it == c->_bindings.end()) continue;
        Binding& binding = it->second;
        // The factory gets the container that holds the binding, not the one that was asked, so a
        // project binding cannot pick up scene dependencies. A non-null result is kept and shared
        // by later calls.
        if (!binding.instance && binding.factory) binding.instance = binding.factory(*c);
        return binding.instance;
    }
    Debug::LogError("DiContainer: nothing is bound for " + SimplifyTypeName(Demangle(typeName)) + ".");
    return nullptr;
}

void DiContainer::Inject(GameObject* object) {
    if (IsMissing(object)) return;
    // Each component has its own try block, so one that throws a std::exception is logged and the
    // others are still injected.
    for (auto* injectable : object->GetComponentsInChildren<IInjectable>(true)) {
        try {
            injectable->InjectFrom(*this);
        } catch (const std::exception& e) {
            Debug::LogException(e, dynamic_cast<Object*>(injectable));
        }
    }
}

GameObject* DiContainer::InstantiateAndInject(GameObject* original, Transform* parent) {
    if (IsMissing(original)) return nullptr;
    // Injected before anything wakes, so Awake already sees its dependencies.
    bool active = original->ActiveSelf();
    GameObject* copy = InstantiateInactive(original, parent);
    if (!copy) return nullptr;
    Inject(copy);
    // Wakes the copy only if the original was active itself, and only if injection did not destroy
    // it.
    if (active && copy->IsAlive()) copy->SetActive(true);
    return copy;
}

DiContainer& DiContainer::Project() {
    return State().project;
}

DiContainer& DiContainer::ForScene(Scene scene) {
    auto& state = State();
    auto& slot = state.scenes[scene.Handle()];
    // operator[] leaves an empty slot for a new scene, filled here. The container sits behind a
    // unique_ptr, so the returned reference survives a rehash, but not the scene's unloading.
    if (!slot) slot = std::make_unique<DiContainer>(&state.project);
    return *slot;
}

DiContainer& DiContainer::Current() {
    Scene active = SceneManager::GetActiveScene();
    return active.IsValid() ? ForScene(active) : Project();
}

} // namespace Engine
