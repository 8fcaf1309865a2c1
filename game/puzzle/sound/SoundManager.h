#pragma once

#include <memory>

#include "Engine/Audio.h"
#include "Engine/Object.h"
#include "kit/core/Singleton.h"
#include "puzzle/sound/AudioClipType.h"
#include "puzzle/sound/AudioPlayer.h"

namespace SoundLogic {

// The scene's sound effects: one static call any code can make.
class SoundManager : public Utils::Singleton<SoundManager> {
public:
    // Scene data.
    Engine::Ref<Engine::AudioSource> _audioSource;
    AudioDataDictionary _audioClips;

    // Nothing when the scene has no sound manager.
    static void PlayOneShot(AudioClipType type);

    AudioPlayer* GetAudioPlayer() const { return _audioPlayer.get(); }

protected:
    void Awake() override;

private:
    std::unique_ptr<AudioPlayer> _audioPlayer;
};

} // namespace SoundLogic
