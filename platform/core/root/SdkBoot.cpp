#include "core/root/SdkBoot.h"

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/ScriptableObject.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "ads/RemoteAdUnitsInitializer.h"
#include "api/APIService.h"
#include "api/ScoreStatSender.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "api/identifiers/UserIdController.h"
#include "core/analytics/Analytics.h"
#include "core/hosted/FacebookInit.h"
#include "core/hosted/FirebaseInstallations.h"
#include "core/hosted/FirebaseMessaging.h"
#include "core/rateus/RateUs.h"
#include "core/remoteconfig/RemoteConfig.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIGameEvent.h"
#include "core/vibration/VibrationEvent.h"
#include "meta/FraudDetector.h"
#include "meta/MetaPanels.h"
#include "meta/GyroHeartbeat.h"
#include "meta/MetaService.h"
#include "meta/MetaServiceManager.h"
#include "meta/MetaServiceUtilities.h"
#include "meta/RewardBonus.h"
#include "meta/numbers/GSUINumberManager.h"

namespace TessorinSDK {

namespace {

template <class Handler> void RegisterHandler(const std::string& name) {
    Engine::Templates::Register(name, [](Engine::GameObject* root) { root->AddComponent<Handler>(); });
}

} // namespace

void RegisterSdkTypes() {
    Engine::Assets::RegisterType<TessorinMetaSetting>("TessorinMetaSetting");
    Engine::Assets::RegisterType<CoreService>("CoreService");
    Engine::Assets::RegisterType<Analytics>("Analytics");
    Engine::Assets::RegisterType<RemoteConfig>("RemoteConfig");
    Engine::Assets::RegisterType<OverridableRemoteConfig>("OverridableRemoteConfig");
    Engine::Assets::RegisterType<UIGameEvent>("UIGameEvent");
    Engine::Assets::RegisterType<VereRider::GSUINumberManager>("GSUINumberManager");
    Engine::Assets::RegisterType<CompanionLinkSettings>("CompanionLinkSettings");
    Engine::Assets::RegisterType<VibrationEvent>("VibrationEvent");

    Engine::Assets::RegisterType<APIService>("APIService");
    Engine::Assets::RegisterType<UserService>("UserService");
    Engine::Assets::RegisterType<MetaService>("MetaService");
    Engine::Assets::RegisterType<AdService>("AdService");

    Engine::Assets::RegisterType<FraudDetector>("FraudDetector");
    Engine::Assets::RegisterType<GyroHeartbeat>("GyroHeartbeat");
    Engine::Assets::RegisterType<RewardBonus>("RewardBonus");
    Engine::Assets::RegisterType<ScoreStatSender>("ScoreStatSender");
    Engine::Assets::RegisterType<RateUs>("RateUs");
    Engine::Assets::RegisterType<AudioAds>("AudioAds");
    Engine::Assets::RegisterType<FacebookInit>("FacebookInit");
    Engine::Assets::RegisterType<FirebaseInstallations>("FirebaseInstallations");
    Engine::Assets::RegisterType<FirebaseMessaging>("FirebaseMessaging");

    // Handler templates are per application: the engine forgets them with it.
    // The detector opens its check through the SDK's panel commands.
    Engine::Templates::Register("FraudDetectorHandler", [](Engine::GameObject* root) {
        root->AddComponent<FraudDetectorHandler>()->_uiEvents =
            Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent");
    });
    RegisterHandler<GyroHeartbeatHandler>("GyroHeartbeatHandler");
    RegisterHandler<RewardBonusHandler>("RewardBonusHandler");
    RegisterHandler<ScoreStatSenderHandler>("ScoreStatSenderHandler");
    RegisterHandler<RateUsHandler>("RateUsHandler");
    RegisterHandler<AudioAdsHandler>("AudioAdsHandler");
    // The social SDK starts once the user service is ready.
    Engine::Templates::Register("FacebookInitHandler", [](Engine::GameObject* root) {
        root->AddComponent<FacebookInitHandler>()->_userService =
            Engine::Assets::Load<UserService>("sdk/services/UserService");
    });
    RegisterHandler<FirebaseInstallationsHandler>("FirebaseInstallationsHandler");
    RegisterHandler<FirebaseMessagingHandler>("FirebaseMessagingHandler");
    // The user service's object carries the identifier controller, which also runs its routines.
    RegisterHandler<UserIdController>("UserServiceObject");
    // The API service's object carries the game-API client.
    RegisterHandler<TessorinApi::TNAPI>("APIServiceObject");
    // The meta service's object carries the manager that opens the coin panels; the service's
    // routines run on it too.
    Engine::Templates::Register("MetaServiceObject", [](Engine::GameObject* root) {
        auto* manager = root->AddComponent<MetaServiceManager>();
        manager->_uiEvent = Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent");
        manager->_vibrationEvent = Engine::Assets::Load<VibrationEvent>("sdk/VibrationEvent");
    });
    // The ad service's object carries the unit-id loader and the ad manager.
    Engine::Templates::Register("AdServiceObject", [](Engine::GameObject* root) {
        root->AddComponent<Ads::RemoteAdUnitsInitializer>();
        root->AddComponent<AdNetworksManager>()->_uiEvent =
            Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent");
    });
}

TessorinMeta* CreateRoot(const std::string& dataPath) {
    auto* object = Engine::GameObject::Create("TessorinSDK");
    object->SetActive(false);
    auto* root = object->AddComponent<TessorinMeta>();
    if (!Engine::Assets::Populate(dataPath, *root)) {
        Engine::Debug::LogError("The SDK root's data did not load; the SDK does not start.");
        Engine::Object::Destroy(object);
        return nullptr;
    }
    Engine::Object::DontDestroyOnLoad(object);
    // The links the SDK may hand to the device; without the file only the defaults are allowed.
    if (auto links = Engine::Assets::Load<CompanionLinkSettings>("sdk/CompanionLinks"))
        MetaServiceUtilities::SetSettings(std::move(links));
    object->SetActive(true);
    // The SDK's panels hear the same command asset that the core service raises on.
    UIManager* panels =
        BuildPanelCanvas(Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent"), root->coreService());
    AddMetaPanels(panels, Engine::Assets::Load<VereRider::GSUINumberManager>("sdk/GSUINumberManager"));
    return root;
}

} // namespace TessorinSDK
