/*
 * Fills the project container on waking: scene data, the level list picked by a remote value, and
 * the economy manager, which is started as soon as it is bound. MainMenuInstaller later looks this
 * object up and takes its own bindings from the same container.
 */
#include "flow/installers/ProjectInstaller.h"

#include <string>

#include "Engine/GameObject.h"
#include "core/root/TessorinMeta.h"
#include "flow/economy/EconomyManager.h"
#include "flow/state/PauseManager.h"
#include "puzzle/resources/LevelDurationConfig.h"

namespace Infrastructure {

void ProjectInstaller::Awake() {
    Configure(Engine::DiContainer::Project());
    // The object has to survive scene loads, because MainMenuInstaller searches for it by type.
    Engine::Object::DontDestroyOnLoad(GetGameObject());
}

void ProjectInstaller::Configure(Engine::DiContainer& builder) {
    builder.BindInstance(std::make_shared<PauseManager>());
    if (_boosterPriceData) builder.BindInstance(_boosterPriceData);
    if (_rewardViewConfig) builder.BindInstance(_rewardViewConfig);
    // Asked of a root that is there: asking makes one otherwise.
    const std::string balance =
        Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>()
            ? TessorinSDK::TessorinMeta::GetRemoteValue<std::string>(LevelBalanceKey, "control")
            : std::string("control");
    // Any value but "variant_a" gives the standard list. Both lists are bound under the same type,
    // so code that resolves a PrefabsContainer need not know which one it got.
    builder.BindInstance(balance == LevelBalanceVariantA ? _prefabsContainer_LevelBalanceA
                                                         : _prefabsContainer);
    builder.BindLazy<Gameplay::LevelDurationConfig>(
        [](Engine::DiContainer&) { return std::make_shared<Gameplay::LevelDurationConfig>(); });
    // Without price data the default map is empty, and prices can then come only from the
    // configuration. StartAsync needs the shared ownership made here.
    auto economy = std::make_shared<EconomyManager>(_boosterPriceData ? _boosterPriceData->PriceMap()
                                                                      : Gameplay::BoosterPriceMap{});
    builder.BindInstance(economy);
    // The container starts what it holds once the scope is built.
    economy->StartAsync();
    if (_hammerData) builder.BindInstance(_hammerData);
}

} // namespace Infrastructure
