#include "core/root/SdkBoot.h"

#include <cmath>
#include <vector>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/ScriptableObject.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "ads/AppOpenAds.h"
#include "ads/AudioAds.h"
#include "ads/LiveRamp.h"
#include "ads/PublisherSignals.h"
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
#include "core/ui/UIButtonManager.h"
#include "core/ui/UIGameEvent.h"
#include "core/vibration/SFXEvent.h"
#include "core/vibration/VibrationEvent.h"
#include "debugger/DebuggerAssets.h"
#include "debugger/DebuggerPanel.h"
#include "meta/FraudDetector.h"
#include "meta/MetaPanels.h"
#include "meta/GyroHeartbeat.h"
#include "meta/MetaService.h"
#include "meta/MetaServiceManager.h"
#include "meta/toasts/NotificationManager.h"
#include "meta/MetaServiceUtilities.h"
#include "meta/RewardBonus.h"
#include "meta/bonus/BonusPanels.h"
#include "meta/numbers/GSUINumberManager.h"

namespace TessorinSDK {

namespace {

template <class Handler> void RegisterHandler(const std::string& name) {
    Engine::Templates::Register(name, [](Engine::GameObject* root) { root->AddComponent<Handler>(); });
}

// A short tone: the table's clips are made here, not read from files.
std::shared_ptr<Engine::AudioClip> Blip(const std::string& name, float hz, float seconds) {
    constexpr int kRate = 22050;
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        samples[i] = 0.3f * std::sin(6.2831853f * hz * t) * (1.0f - t / seconds);
    }
    return Engine::AudioClip::Create(name, std::move(samples), kRate);
}

std::shared_ptr<SFXConfig> LoadSoundTable() {
    auto table = Engine::Assets::Load<SFXConfig>("sdk/SFXConfig");
    if (!table) return nullptr;
    for (auto& item : table->sfxConfigItems)
        if (!item.audioClip)
            item.audioClip = item.sfxType == SFXType::Notification ? Blip("sdk_notification", 1320.0f, 0.18f)
                                                                   : Blip("sdk_button_click", 880.0f, 0.06f);
    return table;
}

} // namespace

void RegisterSdkTypes() {
    Engine::Assets::RegisterType<TessorinMetaSetting>("TessorinMetaSetting");
    Engine::Assets::RegisterType<CoreService>("CoreService");
    Engine::Assets::RegisterType<Analytics>("Analytics");
    Engine::Assets::RegisterType<RemoteConfig>("RemoteConfig");
    Engine::Assets::RegisterType<OverridableRemoteConfig>("OverridableRemoteConfig");
    Engine::Assets::RegisterType<UIGameEvent>("UIGameEvent");
    Engine::Assets::RegisterType<UIButtonManager>("UIButtonManager");
    Engine::Assets::RegisterType<VereRider::GSUINumberManager>("GSUINumberManager");
    Engine::Assets::RegisterType<CompanionLinkSettings>("CompanionLinkSettings");
    Engine::Assets::RegisterType<SFXConfig>("SFXConfig");
    Debugger::RegisterDebuggerAssetTypes();

    Engine::Assets::RegisterType<APIService>("APIService");
    Engine::Assets::RegisterType<UserService>("UserService");
    Engine::Assets::RegisterType<MetaService>("MetaService");
    Engine::Assets::RegisterType<AdService>("AdService");

    Engine::Assets::RegisterType<FraudDetector>("FraudDetector");
    Engine::Assets::RegisterType<GyroHeartbeat>("GyroHeartbeat");
    Engine::Assets::RegisterType<RewardBonus>("RewardBonus");
    Engine::Assets::RegisterType<ScoreStatSender>("ScoreStatSender");
    Engine::Assets::RegisterType<RateUs>("RateUs");
    Engine::Assets::RegisterType<StorePageSettings>("StorePageSettings");
    Engine::Assets::RegisterType<AudioAds>("AudioAds");
    Engine::Assets::RegisterType<FacebookInit>("FacebookInit");
    Engine::Assets::RegisterType<FirebaseInstallations>("FirebaseInstallations");
    Engine::Assets::RegisterType<FirebaseMessaging>("FirebaseMessaging");
    Engine::Assets::RegisterType<AppOpenAds>("AppOpenAds");
    Engine::Assets::RegisterType<Inmobi>("Inmobi");
    Engine::Assets::RegisterType<LiveRamp>("LiveRamp");
    Engine::Assets::RegisterType<VibrationEvent>("VibrationEvent");
    Engine::Assets::RegisterType<SFXEvent>("SFXEvent");
    Engine::Assets::RegisterType<Template>("Template");

    // Handler templates are per application: the engine forgets them with it.
    // The detector opens its check through the SDK's panel commands.
    Engine::Templates::Register("FraudDetectorHandler", [](Engine::GameObject* root) {
        root->AddComponent<FraudDetectorHandler>()->_uiEvents =
            Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent");
    });
    RegisterHandler<GyroHeartbeatHandler>("GyroHeartbeatHandler");
    // The bonus opens its popups through the panel commands and reaches the platform's offers.
    Engine::Templates::Register("RewardBonusHandler", [](Engine::GameObject* root) {
        auto* handler = root->AddComponent<RewardBonusHandler>();
        handler->_UIEvent = Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent");
        handler->_RewardBonus = Engine::Assets::Load<RewardBonus>("sdk/components/RewardBonus");
        handler->_adService = Engine::Assets::Load<AdService>("sdk/services/AdService");
        handler->_analytics = Engine::Assets::Load<Analytics>("sdk/Analytics");
        handler->_apiService = Engine::Assets::Load<APIService>("sdk/services/APIService");
    });
    RegisterHandler<ScoreStatSenderHandler>("ScoreStatSenderHandler");
    Engine::Templates::Register("RateUsHandler", [](Engine::GameObject* root) {
        root->AddComponent<RateUsHandler>()->_storePage =
            Engine::Assets::Load<StorePageSettings>("sdk/StorePage");
    });
    RegisterHandler<AudioAdsHandler>("AudioAdsHandler");
    // The social SDK starts once the user service is ready.
    Engine::Templates::Register("FacebookInitHandler", [](Engine::GameObject* root) {
        root->AddComponent<FacebookInitHandler>()->_userService =
            Engine::Assets::Load<UserService>("sdk/services/UserService");
    });
    RegisterHandler<FirebaseInstallationsHandler>("FirebaseInstallationsHandler");
    RegisterHandler<FirebaseMessagingHandler>("FirebaseMessagingHandler");
    Engine::Templates::Register("AudioAdsHandler", [](Engine::GameObject* root) {
        auto* handler = root->AddComponent<AudioAdsHandler>();
        handler->_userService = Engine::Assets::Load<UserService>("sdk/services/UserService");
        handler->_apiService = Engine::Assets::Load<APIService>("sdk/services/APIService");
        handler->_adService = Engine::Assets::Load<AdService>("sdk/services/AdService");
        handler->_analytics = Engine::Assets::Load<Analytics>("sdk/Analytics");
    });
    Engine::Templates::Register("LiveRampHandler", [](Engine::GameObject* root) {
        auto* handler = root->AddComponent<LiveRampHandler>();
        handler->_apiService = Engine::Assets::Load<APIService>("sdk/services/APIService");
        handler->_userService = Engine::Assets::Load<UserService>("sdk/services/UserService");
    });
    Engine::Templates::Register("InmobiHandler", [](Engine::GameObject* root) {
        root->AddComponent<InmobiHandler>()->_userService =
            Engine::Assets::Load<UserService>("sdk/services/UserService");
    });
    Engine::Templates::Register("AppOpenAdsHandler", [](Engine::GameObject* root) {
        auto* handler = root->AddComponent<AppOpenAdsHandler>();
        handler->_adService = Engine::Assets::Load<AdService>("sdk/services/AdService");
        handler->_apiService = Engine::Assets::Load<APIService>("sdk/services/APIService");
        handler->_fraudDetector = Engine::Assets::Load<FraudDetector>("sdk/components/FraudDetector");
        handler->_analytics = Engine::Assets::Load<Analytics>("sdk/Analytics");
    });
    RegisterHandler<VibrationHandler>("VibrationHandler");
    RegisterHandler<TemplateHandler>("TemplateHandler");
    Engine::Templates::Register("SFXHandler", [](Engine::GameObject* root) {
        root->AddComponent<SFXHandler>()->_sfxConfig = LoadSoundTable();
    });
    // The user service's object carries the identifier controller, which also runs its routines.
    RegisterHandler<UserIdController>("UserServiceObject");
    // The API service's object carries the game-API client.
    RegisterHandler<TessorinApi::TNAPI>("APIServiceObject");
    // The meta service's object carries the manager that opens the coin panels; the service's
    // routines run on it too.
    Engine::Templates::Register("MetaServiceObject", [](Engine::GameObject* root) {
        auto* manager = root->AddComponent<MetaServiceManager>();
        manager->_uiEvent = Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent");
        manager->_vibrationEvent = Engine::Assets::Load<VibrationEvent>("sdk/components/VibrationEvent");
        auto* toasts = root->AddComponent<NotificationManager>();
        toasts->_uiGameEvent = manager->_uiEvent;
        toasts->_sfxEvent = Engine::Assets::Load<SFXEvent>("sdk/components/SFXEvent");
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
        BuildPanelCanvas(Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent"), root->coreService(),
                         Engine::Assets::Load<UIButtonManager>("sdk/UIButtonManager"));
    AddMetaPanels(panels, Engine::Assets::Load<VereRider::GSUINumberManager>("sdk/GSUINumberManager"));
    AddBonusPanels(panels, {Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent"),
                            Engine::Assets::Load<AdService>("sdk/services/AdService"),
                            Engine::Assets::Load<RewardBonus>("sdk/components/RewardBonus"),
                            Engine::Assets::Load<Analytics>("sdk/Analytics"),
                            Engine::Assets::Load<UIButtonManager>("sdk/UIButtonManager")});
    // Present in every build; removes itself while the debugger is off.
    Debugger::AddDebuggerPanel(
        panels, Engine::Assets::Load<UIGameEvent>("sdk/UIGameEvent"),
        Engine::Assets::Load<Debugger::DebuggerScreenData>("sdk/debugger/DebuggerScreenData"),
        Engine::Assets::Load<Debugger::WidgetCollectionData>("sdk/debugger/WidgetCollectionData"));
    return root;
}

} // namespace TessorinSDK
