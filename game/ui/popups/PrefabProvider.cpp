/*
 * Hands out one instance per popup class: Awake files the templates by type, and GetPopup returns
 * the living copy or spawns and injects a new one. Both maps are static, and Construct empties
 * them, so it has to run before Awake fills them. Spawning goes through the current provider,
 * which supplies the parent and the container.
 */
#include "ui/popups/PrefabProvider.h"

#include "Engine/Application.h"
#include "puzzle/resources/ResourceType.h"
#include "ui/popups/CalendarPopup.h"
#include "ui/popups/CoinOfferPopup.h"
#include "ui/popups/HealthPopup.h"
#include "ui/popups/RestartPopup.h"
#include "ui/popups/RewardOfferPopup.h"
#include "ui/popups/ShopPopup.h"
#include "ui/popups/SimplePopups.h"

namespace UI::Popups {

namespace {
// Templates are plain pointers that are not owned here; instances are Refs, so a popup destroyed
// with its scene reads as null.
struct Registries {
    std::unordered_map<std::type_index, MyPopup*> prefabs;
    std::unordered_map<std::type_index, Engine::Ref<MyPopup>> instances;
};
Registries& State() {
    static Registries registries;
    // A static initialiser runs once, so the reset is registered a single time however often State
    // is called; the comma operator makes the value true.
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        registries.prefabs.clear();
                                        registries.instances.clear();
                                    }),
                                    true);
    (void)registered;
    return registries;
}
} // namespace

std::unordered_map<std::type_index, MyPopup*>& PrefabProvider::Prefabs() {
    return State().prefabs;
}

std::unordered_map<std::type_index, Engine::Ref<MyPopup>>& PrefabProvider::Instances() {
    return State().instances;
}

void PrefabProvider::Construct(Engine::DiContainer* resolver) {
    _objectResolver = resolver;
    Prefabs().clear();
    Instances().clear();
}

void PrefabProvider::Awake() {
    Utils::Singleton<PrefabProvider>::Awake();
    // A provider that is not the singleton instance registers nothing.
    if (Instance() != this) return;
    if (!_prefabData) return;
    // An entry already there is kept.
    Register<RewardOfferPopup>(_prefabData->RewardOfferPopup());
    Register<ShopPopup>(_prefabData->ShopPopup());
    Register<CalendarPopup>(_prefabData->CalendarPopup());
    Register<TutorialBoosterPopup>(_prefabData->TutorialBoosterPopup());
    Register<RestartPopup>(_prefabData->RestartPopup());
    Register<BonusRestartPopup>(_prefabData->BonusRestartPopup());
    Register<HealthPopup>(_prefabData->HealthPopup());
    Register<BackToMenuPopup>(_prefabData->BackToMenuPopup());
    Register<CoinOfferPopup>(_prefabData->CoinOfferPopup());
    Register<LanguagePanel>(_prefabData->LanguagePanel());
}

// Returns null, with an error logged, when the type has no template or no provider can spawn it. A
// popup that is still alive is returned even without a provider.
MyPopup* PrefabProvider::GetPopup(std::type_index type, const std::string& name) {
    auto prefab = Prefabs().find(type);
    if (prefab == Prefabs().end() || !prefab->second) {
        Engine::Debug::LogError("Prefab not found for type " + name);
        return nullptr;
    }
    auto& instances = Instances();
    if (auto it = instances.find(type); it != instances.end()) {
        if (MyPopup* popup = it->second.Get()) {
            // Last among its siblings, so the popup asked for latest comes after the others.
            popup->GetTransform()->SetAsLastSibling();
            return popup;
        }
        // Its scene went away: a new one is spawned.
        instances.erase(it);
    }
    PrefabProvider* provider = IsInitialized() ? Instance() : nullptr;
    if (!provider) {
        Engine::Debug::LogError("[PrefabProvider] no provider in the scene to spawn " + name);
        return nullptr;
    }
    // The copy wakes (and turns invisible) during the copy, then gets its dependencies.
    MyPopup* popup = Engine::Instantiate(prefab->second, provider->_popupsParent.Get());
    if (!popup) return nullptr;
    // Injection follows the copy, so the popup's Awake runs without its dependencies;
    // CoinOfferPopup, for one, first uses its pause manager in Show.
    if (provider->_objectResolver) provider->_objectResolver->Inject(popup->GetGameObject());
    instances[type] = popup;
    return popup;
}

MyPopup* PrefabProvider::GetPopup(MyPopup* myPopup) {
    if (!myPopup) return nullptr;
    // typeid gives the object's real class, so a CalendarPopup passed as a MyPopup finds the
    // calendar. The argument serves only as a key, and the popup returned may be another object.
    return GetPopup(typeid(*myPopup), Engine::SimpleTypeName(typeid(*myPopup)));
}

bool PrefabProvider::AnyPopupEnabledAndActive() {
    // A popup that is fading out no longer counts, since its flag drops when the fade starts, but
    // a calendar still sliding out does, as its base Hide comes later.
    for (auto& [type, popup] : Instances())
        if (popup && popup->IsEnabledAndActive()) return true;
    return false;
}

// The pointer belongs to the prefab data. No provider, no data, no entry and a null entry all end
// in the same error and null.
const Gameplay::ResourceData* PrefabProvider::GetResourceData(Gameplay::ResourceType type) {
    PrefabProvider* provider = IsInitialized() ? Instance() : nullptr;
    if (provider && provider->_prefabData) {
        auto& map = provider->_prefabData->ResourceData();
        if (auto it = map.find(type); it != map.end() && it->second) return it->second.get();
    }
    Engine::Debug::LogError("Check Resource Data " + Gameplay::ToString(type));
    return nullptr;
}

} // namespace UI::Popups
