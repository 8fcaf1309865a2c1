#include "ads/AudioAds.h"

namespace TessorinSDK {

AudioAdsHandler* AudioAds::GetHandler() const {
    return dynamic_cast<AudioAdsHandler*>(handler.Get());
}

void AudioAds::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled).Field("isFeatureEnabled", isFeatureEnabled);
}

void AudioAds::OnLevelComplete(int levelIdx) {
    if (AudioAdsHandler* live = GetHandler()) live->OnLevelComplete(levelIdx);
}

void AudioAds::PauseAudioAd() {
    if (AudioAdsHandler* live = GetHandler()) live->PauseAudioAd();
}

void AudioAds::ResumeAudioAd() {
    if (AudioAdsHandler* live = GetHandler()) live->ResumeAudioAd();
}

void AudioAdsHandler::Initialize() {
    OnInitializationSuccess();
}

} // namespace TessorinSDK
