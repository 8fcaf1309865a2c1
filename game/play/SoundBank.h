#pragma once

#include <memory>
#include <vector>

#include "Engine/Audio.h"
#include "puzzle/sound/AudioClipType.h"

namespace SoundLogic {
class SoundManager;
}

namespace Gameplay {

// The game's sound effects, synthesised by the program: short tones, sweeps and clicks.
class SoundBank {
public:
    SoundBank() = delete;
    static constexpr int SampleRate = 22050;

    // Every clip type that has a sound.
    static const std::vector<SoundLogic::AudioClipType>& Types();
    // The clip of a type, named after it; null for None and for values outside the enumeration.
    static std::shared_ptr<Engine::AudioClip> Make(SoundLogic::AudioClipType type);
    // The scene's sound manager, with every clip, on an object of its own.
    static SoundLogic::SoundManager* MakeManager();
};

} // namespace Gameplay
