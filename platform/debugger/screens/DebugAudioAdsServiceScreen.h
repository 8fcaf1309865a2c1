#pragma once

#include <string>

#include "Engine/Routine.h"
#include "debugger/screens/AutoRegisterDebugScreen.h"

namespace TessorinSDK {
class AdNetworksManager;
class AudioAdsHandler;
} // namespace TessorinSDK

namespace TessorinSDK::Debugger {

// "Audio Ads Tester": plays and stops each audio-ad placement and runs timed sequences of audio
// and full-screen ads. It draws once the audio-ad handler is ready; it counts as drawn only
// then, so leaving it before keeps it waiting for its next show instead of empty for good.
class DebugAudioAdsServiceScreen : public AutoRegisterDebugScreen {
public:
    static constexpr float kTestStepSeconds = 0.4f;

    int SortOrder() const override { return 1; }
    std::string DefaultScreenName() const override { return "Audio Ads Tester"; }

    // Read afresh at each use.
    static AdNetworksManager* AdNetworks();
    static AudioAdsHandler* AudioAds();
    static void ShowInterstitial(bool isForced);

    // Not tied to the screen: they run on the main-thread dispatcher's object to their end and stop
    // at the first step whose service or handler is missing.
    static Engine::Routine TestInterstitialBeforeAudioAdAsync();
    static Engine::Routine TestInterstitialAfterAudioAdAsync();
    static Engine::Routine TestInterstitialAppendAfterAudioAdAsync();
    static Engine::Routine TestRVBeforeAudioAdAsync();
    static Engine::Routine TestRVAfterAudioAdAsync();

    bool IsWaitingForHandler() const { return _drawing.IsRunning(); }

protected:
    void DrawScreen() override;

private:
    static Engine::Routine DrawSoundServiceInfo(Engine::Ref<DebugAudioAdsServiceScreen> self);
    static void StartTest(Engine::Routine (*test)());
    void DrawWidgets();

    Engine::Coroutine _drawing;
};

} // namespace TessorinSDK::Debugger
