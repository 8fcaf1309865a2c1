/*
 * Creates the scene's audio player when the singleton wakes and forwards one-shot sounds to it;
 * calls made before then are dropped silently.
 */
#include "puzzle/sound/SoundManager.h"

namespace SoundLogic {

void SoundManager::PlayOneShot(AudioClipType type) {
    auto* manager = Instance();
    if (manager && manager->_audioPlayer) manager->_audioPlayer->PlayOneShot(type);
}

void SoundManager::Awake() {
    Utils::Singleton<SoundManager>::Awake();
    if (!IsAlive()) return;
    _audioPlayer = std::make_unique<AudioPlayer>(_audioSource.Get(), _audioClips, this);
}

} // namespace SoundLogic
