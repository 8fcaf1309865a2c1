#pragma once

#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"

namespace FelsorSDK::Utils {

// What a pooled component offers its pool.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    // The item calls returnAction with itself to go back to the pool.
    virtual void AttachPool(std::function<void(IPoolable*)> returnAction) = 0;
    // Restores the item's initial state before it is reused.
    virtual void ResetToDefaults() = 0;
    // The object the pool activates, deactivates and re-parents.
    virtual Engine::GameObject* GetGameObject() const = 0;
};

// Reusable scene objects made from one template. Idle items are inactive children
// of the pool; the pool grows to the most items ever in use at once.
template <class T> class SceneObjectPool : public Engine::Behaviour {
    static_assert(std::is_base_of_v<Engine::Component, T> && std::is_base_of_v<IPoolable, T>,
                  "pooled items are components that implement IPoolable");

public:
    Engine::Ref<T> prefab;
    int poolSize = 0;

    SceneObjectPool() = default;
    // A copy makes its own items when it wakes.
    SceneObjectPool(const SceneObjectPool& other)
        : Engine::Behaviour(other), prefab(other.prefab), poolSize(other.poolSize) {}

    virtual T* Prefab() const { return prefab.Get(); }

    // A reused item is placed relative to parent; a new one at the world position and rotation.
    T* Create(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent) {
        T* item = PopIdle();
        if (!item) return Make(position, rotation, parent);
        Engine::Transform* transform = item->GetGameObject()->GetTransform();
        transform->SetParent(parent, true);
        transform->SetLocalPosition(position);
        transform->SetLocalRotation(rotation);
        item->ResetToDefaults();
        item->GetGameObject()->SetActive(true);
        return item;
    }

    // Throws std::bad_cast for an item of another kind.
    void ReturnToPool(IPoolable* item) {
        if (!item) {
            Engine::Debug::LogError("[SceneObjectPool] ReturnToPool: the item is missing.", this);
            return;
        }
        T* pooled = dynamic_cast<T*>(item);
        if (!pooled) throw std::bad_cast();
        pooled->GetGameObject()->GetTransform()->SetParent(GetTransform(), true);
        pooled->GetGameObject()->SetActive(false);
        pool.push_back(pooled);
    }

protected:
    // Idle items, last returned on top.
    std::vector<Engine::Ref<T>> pool;

    void Awake() override {
        for (int i = 0; i < poolSize; ++i) {
            T* item = Make(Engine::Vector3::Zero(), Engine::Quaternion::Identity(), GetTransform());
            if (!item) return;
            pool.push_back(item);
            item->GetGameObject()->SetActive(false);
        }
    }

private:
    T* Make(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent) {
        T* prefabItem = Prefab();
        if (!prefabItem) {
            Engine::Debug::LogError("[SceneObjectPool] The prefab is missing.", this);
            return nullptr;
        }
        T* item = Engine::Instantiate(prefabItem, position, rotation, parent);
        if (!item) return nullptr;
        // Through a handle, so an item outliving its pool cannot reach a dead one.
        Engine::Ref<SceneObjectPool> self(this);
        item->AttachPool([self](IPoolable* returned) {
            if (auto* owner = self.Get())
                owner->ReturnToPool(returned);
            else
                Engine::Debug::LogWarning("[SceneObjectPool] ReturnToPool: the pool is gone.");
        });
        return item;
    }

    // Items destroyed while idle are skipped.
    T* PopIdle() {
        while (!pool.empty()) {
            T* item = pool.back().Get();
            pool.pop_back();
            if (item) return item;
        }
        return nullptr;
    }
};

} // namespace FelsorSDK::Utils
