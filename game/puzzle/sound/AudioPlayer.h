#pragma once

#include <map>
#include <memory>

#include "Engine/Audio.h"
#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "kit/core/EngineSerializedDictionary.h"
#include "puzzle/sound/AudioClipType.h"

namespace SoundLogic {

// One sound type's clip and play rules.
struct AudioData {
    std::shared_ptr<Engine::AudioClip> AudioClip;
    // Factor on the source's starting volume.
    float Volume = 1.0f;
    // Blocks replays of this type while its delay runs.
    bool SetPlayDelay = false;
    // Seconds of game time.
    float PlayDelay = 0.5f;
};

class AudioDataDictionary : public Utils::EngineSerializedDictionary<AudioClipType, AudioData> {};

// Plays the table's clips on one source; its delay routines run on the owner.
class AudioPlayer {
public:
    AudioPlayer(Engine::AudioSource* audioSource, AudioDataDictionary audioData,
                Engine::Behaviour* routineOwner);

    void PlayOneShot(AudioClipType type);
    void Play(AudioClipType type, bool loop);
    void Stop();
    // Frees the type after its entry's delay of game time.
    Engine::Routine StartCountDelay(AudioClipType type);

    // A replay of this type is blocked.
    bool IsBlocked(AudioClipType type) const;

private:
    static Engine::Routine CountDelay(AudioPlayer* self, AudioClipType type, float delay);

    Engine::Ref<Engine::AudioSource> _audioSource;
    AudioDataDictionary _audioData;
    float _defaultVolume = 1.0f;
    std::map<AudioClipType, bool> _delayMap;
    Engine::Ref<Engine::Behaviour> _routineOwner;
};

} // namespace SoundLogic
