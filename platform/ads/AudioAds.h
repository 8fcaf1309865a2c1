#pragma once

#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class AudioAdsHandler;

// Configuration and entry point of audio ads.
class AudioAds : public TNMetaComponentScriptableObject {
public:
    AudioAds() { componentName = "AudioAds"; }

    bool enabled = true;
    // Switch of the audio-ad SDK's start.
    bool isFeatureEnabled = true;

    AudioAdsHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // A level ended (passed or failed); nothing without a handler.
    void OnLevelComplete(int levelIdx);
    // Suspends and resumes the playing audio ad; nothing without a handler.
    void PauseAudioAd();
    void ResumeAudioAd();
};

// Counts level ends towards the next audio ad.
class AudioAdsHandler : public TNMetaComponentT<AudioAds> {
public:
    void Initialize() override;
    // With no completions configured between audio ads, nothing is counted.
    virtual void OnLevelComplete(int levelIdx) {}
    // No audio ad ever plays yet.
    virtual void PauseAudioAd() {}
    virtual void ResumeAudioAd() {}
};

} // namespace TessorinSDK
