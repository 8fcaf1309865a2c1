#include "debugger/screens/DebugAudioAdsServiceScreen.h"

#include <memory>
#include <utility>

#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "core/root/TessorinMeta.h"
#include "debugger/screens/DebugScreenExtensions.h"

namespace TessorinSDK::Debugger {

namespace {

// Plays the icon placement; false when there is no handler to play it.
bool PlayIconAd() {
    AudioAdsHandler* handler = DebugAudioAdsServiceScreen::AudioAds();
    if (!handler) return false;
    handler->PlayIconAd();
    return true;
}

bool ShowRewardedVideo() {
    AdNetworksManager* manager = DebugAudioAdsServiceScreen::AdNetworks();
    if (!manager) return false;
    manager->ShowRewardedVideo([](bool) {}, "", false, false);
    return true;
}

bool ShowInterstitialStep(bool isForced) {
    if (!DebugAudioAdsServiceScreen::AdNetworks()) return false;
    DebugAudioAdsServiceScreen::ShowInterstitial(isForced);
    return true;
}

std::shared_ptr<const Engine::WaitForSecondsRealtime> Step() {
    return std::make_shared<const Engine::WaitForSecondsRealtime>(
        DebugAudioAdsServiceScreen::kTestStepSeconds);
}

} // namespace

AdNetworksManager* DebugAudioAdsServiceScreen::AdNetworks() {
    TessorinMeta* root = TessorinMeta::Instance();
    AdService* service = root ? root->GetService<AdService>(true) : nullptr;
    return service ? service->AdNetworksManager() : nullptr;
}

AudioAdsHandler* DebugAudioAdsServiceScreen::AudioAds() {
    TessorinMeta* root = TessorinMeta::Instance();
    TessorinSDK::AudioAds* config = root ? root->GetMetaComponent<TessorinSDK::AudioAds>() : nullptr;
    return config ? config->GetHandler() : nullptr;
}

void DebugAudioAdsServiceScreen::ShowInterstitial(bool isForced) {
    if (AdNetworksManager* manager = AdNetworks())
        manager->ShowInterstitialCustom(nullptr, "", -1, -1, -1.0f, -1, isForced);
}

void DebugAudioAdsServiceScreen::DrawScreen() {
    // Drawn only once the routine has drawn: until then every show starts the wait again.
    StopDrawing();
    if (_drawing.IsRunning()) StopCoroutine(_drawing);
    _drawing = StartCoroutine(DrawSoundServiceInfo(Engine::Ref<DebugAudioAdsServiceScreen>(this)));
}

Engine::Routine
DebugAudioAdsServiceScreen::DrawSoundServiceInfo(Engine::Ref<DebugAudioAdsServiceScreen> self) {
    const Engine::WaitUntil ready([] {
        TessorinMeta* root = TessorinMeta::Instance();
        return root && root->IsMetaComponentInitialized<AudioAdsHandler>();
    });
    co_yield ready;
    if (auto* screen = self.Get()) {
        screen->DrawWidgets();
        screen->_drawStopped = false;
        screen->_isDirty = false;
    }
}

void DebugAudioAdsServiceScreen::StartTest(Engine::Routine (*test)()) {
    EngineMainThreadDispatcher::EnsureInitialized();
    if (auto* host = EngineMainThreadDispatcher::Instance()) host->StartCoroutine(test());
}

void DebugAudioAdsServiceScreen::DrawWidgets() {
    using X = DebugScreenExtensions;
    OpenHideableArea("Test Cases");
    const std::pair<const char*, Engine::Routine (*)()> tests[] = {
        {"Test Inter Before Audio Ad", &TestInterstitialBeforeAudioAdAsync},
        {"Test Inter After Audio Ad (Should Fail)", &TestInterstitialAfterAudioAdAsync},
        {"Test Inter After Audio Ad Append on AudioAd End", &TestInterstitialAppendAfterAudioAdAsync},
        {"Test RV Before Audio Ad", &TestRVBeforeAudioAdAsync},
        {"Test RV After Audio Ad", &TestRVAfterAudioAdAsync}};
    for (const auto& [caption, test] : tests)
        X::SimpleButton(this, caption, [test = test] { StartTest(test); });
    CloseHideableArea();

    // The handler of the moment of drawing, except for the level completion, looked up at the click.
    Engine::Ref<AudioAdsHandler> handler(AudioAds());
    using Op = void (AudioAdsHandler::*)();
    auto act = [handler](Op op) {
        return [handler, op] {
            if (auto* live = handler.Get()) (live->*op)();
        };
    };
    OpenHideableArea("Test Buttons");
    X::SimpleButton(this, "Play Level Complete", [] {
        if (auto* live = AudioAds()) live->OnLevelComplete(1);
    });
    X::SimpleButton(this, "Play Icon Sound Ad", act(&AudioAdsHandler::PlayIconAd));
    X::SimpleButton(this, "Play Rewarded Sound Ad", act(&AudioAdsHandler::PlayRewardedIconAd));
    X::SimpleButton(this, "Play Banner Sound Ad", act(&AudioAdsHandler::PlayBannerAd));
    X::SimpleButton(this, "Play Rewarded Banner Sound Ad", act(&AudioAdsHandler::PlayRewardedBannerAd));
    X::AddSpacer(this, 20);
    X::SimpleButton(this, "Stop Sound Ad", act(&AudioAdsHandler::RemoveIconAd));
    X::SimpleButton(this, "Stop Rewarded Sound Ad", act(&AudioAdsHandler::RemoveRewardedIconAd));
    X::SimpleButton(this, "Stop Banner Sound Ad", act(&AudioAdsHandler::RemoveBannerAd));
    X::SimpleButton(this, "Stop Rewarded Banner Sound Ad", act(&AudioAdsHandler::RemoveRewardedBannerAd));
    CloseHideableArea();
}

Engine::Routine DebugAudioAdsServiceScreen::TestInterstitialBeforeAudioAdAsync() {
    if (!ShowInterstitialStep(true)) co_return;
    const auto wait = Step();
    co_yield wait;
    PlayIconAd();
}

Engine::Routine DebugAudioAdsServiceScreen::TestInterstitialAfterAudioAdAsync() {
    if (!PlayIconAd()) co_return;
    const auto wait = Step();
    co_yield wait;
    // Expected to be refused by the ad rules.
    ShowInterstitialStep(false);
}

Engine::Routine DebugAudioAdsServiceScreen::TestInterstitialAppendAfterAudioAdAsync() {
    if (!PlayIconAd()) co_return;
    const auto wait = Step();
    while (true) {
        AudioAdsHandler* handler = AudioAds();
        if (!handler) co_return;
        if (!handler->IsPlaying()) break;
        co_yield wait;
    }
    co_yield wait;
    ShowInterstitialStep(true);
}

Engine::Routine DebugAudioAdsServiceScreen::TestRVBeforeAudioAdAsync() {
    if (!ShowRewardedVideo()) co_return;
    const auto wait = Step();
    co_yield wait;
    PlayIconAd();
}

Engine::Routine DebugAudioAdsServiceScreen::TestRVAfterAudioAdAsync() {
    if (!PlayIconAd()) co_return;
    const auto wait = Step();
    co_yield wait;
    ShowRewardedVideo();
}

} // namespace TessorinSDK::Debugger
