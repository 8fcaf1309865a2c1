#pragma once

// The kit booster's stage: the real SDK root and client against a sandbox serving the booster's
// configuration, an ad service whose manager is scripted, audio ads with a bare handler, the
// studio app's remote values from a table, and the kit host switched on by "coin_booster_enabled".

#include <memory>
#include <string>

#include "Engine/PlayerPrefs.h"
#include "KitAppTesting.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "core/root/TessorinMeta.h"
#include "kit/app/FelsorApp.h"
#include "kit/booster/CoinBoosterHandler.h"
#include "kit/booster/TessoMeta.h"
#include "kit/remoteconfig/RemoteGameConfig.h"
#include "platform/EventsTesting.h"

namespace BoosterTesting {

class ScriptedAds : public TessorinSDK::AdNetworksManager {
public:
    bool rewardedLoaded = true;
    bool showingInterstitial = false;
    bool RewardedVideoLoaded() override { return rewardedLoaded; }
    bool IsShowingInterstitial() const override { return showingInterstitial; }
};

class ScriptedAdService : public TessorinSDK::AdService {
public:
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    void Initialize() override {
        ads->initialisationStatus = TessorinSDK::Ads::InitialisationStatus::INITIALISED;
        _adNetworksManager = ads;
        OnInitializationSuccess();
    }
};

// Plays what the audio-ad SDK plays; starts nothing of its own.
class BareAudioHandler : public TessorinSDK::AudioAdsHandler {
public:
    void Initialize() override { OnInitializationSuccess(); }
};

class BoosterTest : public EventsTesting::EventsTest {
protected:
    BoosterTest() {
        Engine::Templates::Register("BareAudioHandler",
                                    [](Engine::GameObject* o) { o->AddComponent<BareAudioHandler>(); });
        adService = Engine::ScriptableObject::CreateInstance<ScriptedAdService>();
        // The root took its lists when it woke: these join its loader.
        root->_services.push_back(adService);
        root->Loader()->RegisterService(adService);
        audio = Engine::ScriptableObject::CreateInstance<TessorinSDK::AudioAds>();
        audio->handlerPrefab = Engine::TemplateRef<TessorinSDK::TNMetaComponent>("BareAudioHandler");
        root->_metaComponents.push_back(audio);
        root->Loader()->RegisterMetaComponents({audio});
        // Offline here: the core gate that would ping the internet passes at once.
        root->_coreService = Engine::ScriptableObject::CreateInstance<SdkTesting::ReadyCoreService>();
        root->shouldAutoInit = true;
        Engine::PlayerPrefs::DeleteAll();
        config = Engine::ScriptableObject::CreateInstance<FelsorSDK::RemoteConfig::RemoteGameConfig>();
    }
    ~BoosterTest() override { Engine::PlayerPrefs::DeleteAll(); }

    template <class T> void Set(const std::string& key, T value) {
        values.Set(key, TessorinSDK::RemoteValue(value));
    }

    // The SDK started and the platform's status in, as the app's start-up waits for them; then
    // the studio app with its remote values bound (it does not run its own start-up here), then
    // the host.
    void StartKit(const std::string& parameters = "30,600", bool kitOn = true) {
        Set("coin_booster_enabled", kitOn);
        server.Identity().SetMetaConfiguration(Sandbox::IdentityState::kCoinsBoosterPath,
                                               {"booster-1", parameters});
        analytics->Initialize(root);
        ASSERT_TRUE(StepUntil([] { return TessorinSDK::TessorinMeta::IsInitialized(); }));
        ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
        config->Init(values);
        KitAppTesting::SleepingAppWith(config);
        FelsorSDK::TessoMeta::TessoMeta::InitializeService();
        ASSERT_EQ(FelsorSDK::TessoMeta::TessoMeta::KitEnabled(), kitOn);
    }
    // The booster's configuration fetched, as the host's flow does once the status is in.
    void Configured() {
        FelsorSDK::TessoMeta::CoinBoosterHandler* handler = Handler();
        ASSERT_NE(handler, nullptr);
        if (!handler->IsReady()) handler->Setup();
        ASSERT_TRUE(StepUntil([&] { return handler->IsReady(); }));
    }
    static FelsorSDK::TessoMeta::CoinBoosterHandler* Handler() {
        auto* host = FelsorSDK::TessoMeta::TessoMeta::instance();
        return host ? host->GetCoinBoosterHandler() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(kFrame);
    }

    TessorinSDK::GameVariables values;
    std::shared_ptr<FelsorSDK::RemoteConfig::RemoteGameConfig> config;
    std::shared_ptr<ScriptedAdService> adService;
    std::shared_ptr<TessorinSDK::AudioAds> audio;
};

} // namespace BoosterTesting
