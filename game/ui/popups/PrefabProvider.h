#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Injection.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/TypeName.h"
#include "kit/core/Singleton.h"
#include "ui/popups/MyPopup.h"
#include "flow/data/PrefabData.h"

namespace UI::Popups {

using PrefabData = Infrastructure::PrefabData;

// Keeps one live instance per popup class, spawned from the catalogue on first use under the
// popups' parent, injected, and brought to the front on every later request.
class PrefabProvider : public Utils::Singleton<PrefabProvider>, public Engine::IInjectable {
public:
    // Scene data.
    std::shared_ptr<PrefabData> _prefabData;
    Engine::Ref<Engine::Transform> _popupsParent;

    void Construct(Engine::DiContainer* resolver);
    void InjectFrom(Engine::DiContainer& container) override { Construct(&container); }

    // The popup of class T; nullptr (with "Prefab not found for type T" logged) when the
    // catalogue has no template for it, or when no provider is in the scene.
    template <class T> static T* GetPopup() {
        return static_cast<T*>(GetPopup(typeid(T), Engine::SimpleTypeNameOf<T>()));
    }
    static MyPopup* GetPopup(MyPopup* myPopup);
    static bool AnyPopupEnabledAndActive();
    // nullptr, logged, when the catalogue has no entry for the kind.
    static const Gameplay::ResourceData* GetResourceData(Gameplay::ResourceType type);

    // The popup already spawned for class T, without spawning one.
    template <class T> static T* SpawnedPopup() {
        auto it = Instances().find(typeid(T));
        return it == Instances().end() ? nullptr : static_cast<T*>(it->second.Get());
    }

protected:
    void Awake() override;

private:
    static MyPopup* GetPopup(std::type_index type, const std::string& name);
    static std::unordered_map<std::type_index, MyPopup*>& Prefabs();
    static std::unordered_map<std::type_index, Engine::Ref<MyPopup>>& Instances();
    // Under class T, when the template's root holds a T.
    template <class T> static void Register(const PrefabData::PopupTemplate& ref) {
        Engine::GameObject* root = ref.Get();
        if (T* prefab = root ? root->GetComponent<T>() : nullptr) Prefabs().emplace(typeid(T), prefab);
    }

    Engine::DiContainer* _objectResolver = nullptr;
};

} // namespace UI::Popups
