// The boot and preloader scenes: the camera, the start-up objects, the project scope and the loading cover.
#include "scenes/GameScenes.h"
#include "scenes/SceneBuilders.h"

#include "Engine/Camera.h"
#include "Engine/Resources.h"
#include "core/root/TessorinMeta.h"
#include "flow/config/MyBuildSettings.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "flow/controllers/KitGameEvents.h"
#include "flow/installers/ProjectInstaller.h"
#include "flow/loading/Loader.h"
#include "flow/loading/LoadingScreen.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/rewards/RewardsConfig.h"
#include "kit/app/FelsorAppBeta.h"
#include "kit/booster/TessoMeta.h"
#include "kit/booster/TessoMetaBoosterHolder.h"
#include "puzzle/resources/HealthTimer.h"
#include "scenes/UiBuilders.h"
#include "ui/utils/Notificator.h"

namespace Infrastructure {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
using namespace UiBuilders;
using namespace SceneBuilders;

constexpr const char* kPrefabsContainer = "game/PrefabsContainer";
constexpr const char* kPrefabsContainerVariantA = "game/PrefabsContainer_LevelBalanceA";
constexpr const char* kRemoteGameConfig = "kit/RemoteGameConfig";

// The lives refill, kept for the whole run from its first frame.
void MakeHealthTimer() {
    GameObject* object = GameObject::Create("HealthTimer");
    object->SetActive(false);
    object->AddComponent<Gameplay::HealthTimer>()->_healthConfig =
        Engine::ScriptableObject::CreateInstance<Gameplay::HealthConfig>();
    object->SetActive(true);
}

// The reward configuration as the start-up sees it.
class RewardsConfigInit final : public FelsorSDK::App::IRewardsConfig {
public:
    void Init() override {
        if (RewardConfig::RewardsConfig* config = RewardConfig::RewardsConfigLink::Get()) config->Init();
    }
};

// The kit booster's holder, kept for the whole run, on the app's remote values and the game's
// three kit events.
void MakeBoosterHolder() {
    GameObject* object = GameObject::Create("TessoMetaBoosterHolder");
    object->SetActive(false);
    auto* holder = object->AddComponent<FelsorSDK::TessoMeta::TessoMetaBoosterHolder>();
    auto* app = GameObject::FindObjectOfType<FelsorSDK::App::FelsorApp>(true);
    holder->gamec = app ? app->remoteGameConfig : nullptr;
    if (!holder->gamec && Engine::Resources::Resolve("assets/" + std::string(kRemoteGameConfig) + ".json"))
        holder->gamec = Engine::Assets::Load<FelsorSDK::RemoteConfig::RemoteGameConfig>(kRemoteGameConfig);
    holder->evGameStarted = KitGameEvents::GameStarted();
    holder->evLevelStarted = KitGameEvents::LevelStarted();
    holder->evMovePerformed = KitGameEvents::MovePerformed();
    object->SetActive(true);
}

void MakeCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    Engine::Object::DontDestroyOnLoad(object);
}

// The boot scene's start-up and its companion: one skin, `default`, which starts at the preloader.
void MakeAppObjects() {
    GameObject* appObject = GameObject::Create("FelsorApp");
    appObject->SetActive(false);
    auto* app = appObject->AddComponent<FelsorSDK::App::FelsorApp>();
    // A data folder of level files alone holds no assets: the binding then has no variables.
    app->remoteGameConfig =
        Engine::Resources::Resolve("assets/" + std::string(kRemoteGameConfig) + ".json")
            ? Engine::Assets::Load<FelsorSDK::RemoteConfig::RemoteGameConfig>(kRemoteGameConfig)
            : nullptr;
    if (!app->remoteGameConfig)
        app->remoteGameConfig =
            Engine::ScriptableObject::CreateInstance<FelsorSDK::RemoteConfig::RemoteGameConfig>();
    // The kit's coin booster starts once the remote values are bound.
    FelsorSDK::App::FelsorApp::SetCoinBoosterServiceStart([] {
        FelsorSDK::TessoMeta::SingletonMonoless<FelsorSDK::TessoMeta::TessoMeta>::InitializeService();
    });
    const std::string first = kPreloaderScene;
    app->skins = {{FelsorSDK::App::FelsorApp::DEFAULT_SKIN_NAME, first, ""}};
    app->defaultSceneName = first;
    // Looked up, not made: the SDK root comes before the boot scene.
    if (auto* root = GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true))
        app->tnRemoteConfig = root->_remoteConfigService;

    GameObject* betaObject = GameObject::Create("FelsorAppBeta");
    betaObject->SetActive(false);
    auto* beta = betaObject->AddComponent<FelsorSDK::App::FelsorAppBeta>();
    beta->felsorApp = app;
    LoadRewardsConfig();
    beta->rewardsConfig = std::make_shared<RewardsConfigInit>();
    appObject->SetActive(true);
    betaObject->SetActive(true);
}

// The build's switches (which also quiet the log) and the frame rate and screen sleep.
void MakeBuildSettings() {
    using namespace Tindalwick::Scripts::Settings;
    GameObject::Create("MyBuildSettings")->AddComponent<MyBuildSettings>();
    GameObject* quality = GameObject::Create("MyProjectQuality");
    quality->SetActive(false);
    auto* script = quality->AddComponent<MyProjectQuality>();
    if (Engine::Resources::Resolve("assets/" + std::string(QualitySettingsData::AssetPath) + ".json"))
        script->_qualitySettingsData =
            Engine::Assets::Load<QualitySettingsData>(QualitySettingsData::AssetPath);
    quality->SetActive(true);
    // Kept for the whole run.
    GameObject::Create("Notificator")->AddComponent<Utils::Notificator>();
}

} // namespace

namespace SceneBuilders {

// The reward amounts, held for the whole run; a data folder without them grants nothing. The
// start-up builds their lookup once the remote values are bound.
void LoadRewardsConfig() {
    using RewardConfig::RewardsConfig;
    if (!Engine::Resources::Resolve("assets/" + std::string(RewardsConfig::AssetPath) + ".json")) return;
    RewardConfig::RewardsConfigLink::Set(Engine::Assets::Load<RewardsConfig>(RewardsConfig::AssetPath));
}

} // namespace SceneBuilders

void GameScenes::BuildLoading(Engine::Scene) {
    MakeCamera();
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<EUI::EventSystem>();
    Engine::Object::DontDestroyOnLoad(events);
    MakeBuildSettings();
    MakeAppObjects();
}

void GameScenes::BuildPreloader(Engine::Scene) {
    MakeHealthTimer();
    MakeBoosterHolder();
    // The project scope and the game's configuration table, both kept for the whole run.
    GameObject* project = GameObject::Create("ProjectInstaller");
    project->SetActive(false);
    auto* installer = project->AddComponent<ProjectInstaller>();
    // One level file needs no level list: a data folder may hold none.
    const bool listed = GameScenes::onlyLevel.empty() ||
                        Engine::Resources::Resolve("assets/" + std::string(kPrefabsContainer) + ".json");
    installer->_prefabsContainer =
        listed ? Engine::Assets::Load<PrefabsContainer>(kPrefabsContainer) : nullptr;
    if (listed)
        installer->_boosterPriceData =
            Engine::Assets::Load<Gameplay::BoosterPriceData>(Gameplay::BoosterPriceData::AssetPath);
    installer->_prefabsContainer_LevelBalanceA =
        Engine::Resources::Resolve("assets/" + std::string(kPrefabsContainerVariantA) + ".json")
            ? Engine::Assets::Load<PrefabsContainer>(kPrefabsContainerVariantA)
            : installer->_prefabsContainer;
    if (!GameScenes::onlyLevel.empty() && !installer->_prefabsContainer) {
        installer->_prefabsContainer = Engine::ScriptableObject::CreateInstance<PrefabsContainer>();
        installer->_prefabsContainer_LevelBalanceA = installer->_prefabsContainer;
    }
    if (!GameScenes::onlyLevel.empty()) {
        for (const auto& container :
             {installer->_prefabsContainer, installer->_prefabsContainer_LevelBalanceA}) {
            container->_debugLevelReference = container->Reference(GameScenes::onlyLevel);
            container->SetIsDebug(true);
        }
    }
    if (Engine::Resources::Resolve("assets/" + std::string(Gameplay::HammerData::AssetPath) + ".json"))
        installer->_hammerData = Engine::Assets::Load<Gameplay::HammerData>(Gameplay::HammerData::AssetPath);
    if (Engine::Resources::Resolve("assets/" + std::string(Rewards::RewardViewConfig::AssetPath) + ".json"))
        installer->_rewardViewConfig =
            Engine::Assets::Load<Rewards::RewardViewConfig>(Rewards::RewardViewConfig::AssetPath);
    // Scenes built without the boot scene's start-up (tests) load and build it here.
    if (!RewardConfig::RewardsConfigLink::Get()) {
        LoadRewardsConfig();
        RewardsConfigInit().Init();
    }
    project->AddComponent<Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig>();
    project->SetActive(true);

    // The loading cover: kept across scenes, ready behind the menu.
    GameObject* cover = MakeWindowObject("LoadingScreen", LoadingScreenController::BehindOrder);
    GameObject* content = EUI::CreateUIObject("Content", cover->GetTransform());
    Stretch(content)->GetGameObject()->AddComponent<EUI::Image>()->SetColor({0.08f, 0.09f, 0.13f, 1});
    auto* label = MakeText(content->GetTransform(), "Label", "Loading", 72, {0.5f, 0.5f}, {800, 140});
    label->SetRichText(true);
    content->AddComponent<LoadingLogic::LoadingScreen>()->_textToAnimate = label;
    auto* controller = cover->AddComponent<LoadingScreenController>();
    controller->loadingCanvas = cover->GetComponent<EUI::Canvas>();
    controller->canvasGroup = cover->GetComponent<EUI::CanvasGroup>();
    controller->animRoot = content;
    cover->SetActive(true);

    GameObject::Create("Loader")->AddComponent<Loader>();
}

} // namespace Infrastructure
