/*
 * Keeps one shared set of service pointers, written by the setters and read by the getters; a
 * getter gives null until its setter has run.
 */
#include "puzzle/level/PlatformServices.h"

#include "Engine/Application.h"

namespace Gameplay {

namespace {
struct Services {
    IInterstitialAds* interstitials = nullptr;
    IFraudCheck* fraud = nullptr;
    IAudioAds* audioAds = nullptr;
};
Services& State() {
    static Services state;
    // Initialised on the first call only, so the reset that nulls the pointers is registered once;
    // the comma expression merely supplies the bool.
    static const bool registered = (Engine::RegisterStaticReset([] { state = Services{}; }), true);
    (void)registered;
    return state;
}
} // namespace

IInterstitialAds* PlatformServices::Interstitials() {
    return State().interstitials;
}
IFraudCheck* PlatformServices::Fraud() {
    return State().fraud;
}
IAudioAds* PlatformServices::AudioAds() {
    return State().audioAds;
}
void PlatformServices::SetInterstitials(IInterstitialAds* ads) {
    State().interstitials = ads;
}
void PlatformServices::SetFraud(IFraudCheck* fraud) {
    State().fraud = fraud;
}
void PlatformServices::SetAudioAds(IAudioAds* audioAds) {
    State().audioAds = audioAds;
}

} // namespace Gameplay
