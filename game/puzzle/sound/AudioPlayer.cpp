/*
 * Plays clips from a table on one audio source. Both play methods do nothing for None or while
 * sound is disabled in the settings, and log a warning for a type without an entry. PlayOneShot
 * can also refuse replays of a type until a delay routine on the owner clears its mark.
 */
#include "puzzle/sound/AudioPlayer.h"

#include "Engine/Debug.h"
#include "flow/state/Settings.h"
#include "kit/core/Helper.h"

namespace SoundLogic {

namespace {
void WarnNoClip(AudioClipType type) {
    // The platform log's warning line.
    Engine::Debug::LogWarning("<color=yellow>[TessorinSDK]</color>: No clip for this audio type - " +
                              ToString(type));
}
} // namespace

// The source's volume is read once. Play overwrites it later, so scaling from the live value would
// compound: 0.8 with a factor of 0.5 would give 0.4, then 0.2.
AudioPlayer::AudioPlayer(Engine::AudioSource* audioSource, AudioDataDictionary audioData,
                         Engine::Behaviour* routineOwner)
    : _audioSource(audioSource), _audioData(std::move(audioData)),
      _defaultVolume(audioSource ? audioSource->GetVolume() : 1.0f), _routineOwner(routineOwner) {}

bool AudioPlayer::IsBlocked(AudioClipType type) const {
    // A type that was never marked has no entry and counts as free.
    auto it = _delayMap.find(type);
    return it != _delayMap.end() && it->second;
}

void AudioPlayer::PlayOneShot(AudioClipType type) {
    if (type == AudioClipType::None || !Infrastructure::Settings::SoundEnabled()) return;
    auto entry = _audioData.find(type);
    if (entry == _audioData.end()) {
        WarnNoClip(type);
        return;
    }
    const AudioData& data = entry->second;
    if (data.SetPlayDelay) {
        if (IsBlocked(type)) return;
        // Marked before playing, so a second call in the same frame is already refused.
        _delayMap[type] = true;
    }
    if (auto* source = _audioSource.Get()) source->PlayOneShot(data.AudioClip, data.Volume * _defaultVolume);
    if (auto* owner = _routineOwner.Get()) owner->StartCoroutine(StartCountDelay(type));
}

Engine::Routine AudioPlayer::StartCountDelay(AudioClipType type) {
    auto entry = _audioData.find(type);
    // The delay is looked up now and passed by value; a type without an entry gets 0.
    return CountDelay(this, type, entry == _audioData.end() ? 0.0f : entry->second.PlayDelay);
}

Engine::Routine AudioPlayer::CountDelay(AudioPlayer* self, AudioClipType type, float delay) {
    co_yield Utils::Helper::GetWait(delay);
    // The routine holds a plain pointer, so the player must outlive the delay routines running on
    // its owner.
    self->_delayMap[type] = false;
}

void AudioPlayer::Play(AudioClipType type, bool loop) {
    if (type == AudioClipType::None || !Infrastructure::Settings::SoundEnabled()) return;
    auto entry = _audioData.find(type);
    if (entry == _audioData.end()) {
        WarnNoClip(type);
        return;
    }
    auto* source = _audioSource.Get();
    if (!source) return;
    source->SetClip(entry->second.AudioClip);
    source->SetVolume(_defaultVolume * entry->second.Volume);
    source->SetLoop(loop);
    source->Play();
}

void AudioPlayer::Stop() {
    if (auto* source = _audioSource.Get()) source->Stop();
}

} // namespace SoundLogic
