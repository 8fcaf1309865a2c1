/*
 * Generates the game's sound effects as float samples and fills a sound manager with them.
 * MakeManager goes through Types and calls Make, which has Synthesise mix tones and noise bursts
 * in a Synth before Done limits the peak. A Synth starts its noise from a fixed seed, so a clip
 * comes out the same each time. A new sound needs both a case in Synthesise and an entry in Types,
 * since Make refuses unlisted types.
 */
#include "play/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Engine/GameObject.h"
#include "puzzle/sound/SoundManager.h"

namespace Gameplay {

namespace {

using SoundLogic::AudioClipType;
constexpr float kTau = 6.2831853f;
constexpr float kRate = static_cast<float>(SoundBank::SampleRate);

// Deterministic noise: every run hears the same sounds.
class Noise {
public:
    float Next() {
        // Unsigned arithmetic wraps on overflow, which the generator relies on.
        _state = _state * 1664525u + 1013904223u;
        // The top 24 bits, which a float holds exactly, are scaled to [0, 1) and then to [-1, 1).
        // A state of 0x80000000 gives 0.5, then 0.
        return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    uint32_t _state = 22222u;
};

class Synth {
public:
    std::vector<float> samples;

    // Truncates to whole samples: 0.05 s is 1102.5 samples and gives 1102.
    size_t At(float seconds) const { return static_cast<size_t>(seconds * kRate); }
    void Reserve(float seconds) {
        if (samples.size() < At(seconds)) samples.resize(At(seconds), 0.0f);
    }

    // A tone gliding from one frequency to another, with a short attack and an exponential decay.
    void Tone(float start, float length, float fromHz, float toHz, float volume, float decay,
              bool triangle = false) {
        Reserve(start + length);
        float phase = 0;
        const size_t n = At(length), offset = At(start);
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float hz = fromHz + (toHz - fromHz) * (t / length);
            // The phase is summed step by step because the frequency changes on the way;
            // multiplying the current frequency by the elapsed time would bend the glide.
            phase += kTau * hz / kRate;
            // asin of sin runs in straight lines between -pi/2 and pi/2; the factor 2/pi brings
            // that triangle to -1..1.
            const float wave = triangle ? 2.0f / 3.14159265f * std::asin(std::sin(phase)) : std::sin(phase);
            samples[offset + i] += wave * volume * Envelope(t, length, decay);
        }
    }

    // A burst of noise, smoothed by a one-pole filter (0: dull, 1: bright).
    void Burst(float start, float length, float volume, float decay, float brightness) {
        Reserve(start + length);
        float smoothed = 0;
        const size_t n = At(length), offset = At(start);
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // Moves by a share of the gap to the new noise value. At 1 the noise passes unchanged;
            // at 0.08 fast changes average out and the level drops too.
            smoothed += (_noise.Next() - smoothed) * brightness;
            samples[offset + i] += smoothed * volume * Envelope(t, length, decay);
        }
    }

    std::vector<float> Done() {
        // Peaks kept below full scale, so overlapping sounds clip less.
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        // Only loud results are scaled: a peak of 1.2 is multiplied by 0.75, while a peak of 0.5
        // keeps its level.
        if (peak > 0.9f)
            for (float& s : samples)
                s *= 0.9f / peak;
        // A member is not moved by a plain return. The Synth is spent after this call.
        return std::move(samples);
    }

private:
    // Rises over the first 4 ms and falls over the last 8 ms, so a sound neither starts nor stops
    // with a click. In a 0.05 s tone the release factor at 0.046 s is 0.5. A decay of 0 keeps the
    // middle level.
    static float Envelope(float t, float length, float decay) {
        const float attack = std::min(1.0f, t / 0.004f);
        const float release = std::min(1.0f, (length - t) / 0.008f);
        return attack * std::max(0.0f, release) * std::exp(-decay * t);
    }
    Noise _noise;
};

std::vector<float> Synthesise(AudioClipType type) {
    Synth s;
    switch (type) {
    case AudioClipType::ButtonClick:
        s.Tone(0, 0.05f, 1400, 1200, 0.5f, 60);
        s.Burst(0, 0.02f, 0.3f, 150, 0.8f);
        break;
    case AudioClipType::Win: {
        const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        // Notes start 0.11 s apart but last 0.13 s, so each runs into the next. The last one
        // sounds from 0.33 s to 0.73 s.
        for (int i = 0; i < 4; ++i)
            s.Tone(0.11f * i, i == 3 ? 0.4f : 0.13f, notes[i], notes[i], 0.45f, i == 3 ? 5 : 12, true);
        break;
    }
    case AudioClipType::Lose: {
        const float notes[] = {392.0f, 349.23f, 311.13f, 261.63f};
        for (int i = 0; i < 4; ++i)
            s.Tone(0.16f * i, i == 3 ? 0.45f : 0.17f, notes[i], notes[i] * 0.98f, 0.4f, i == 3 ? 4 : 8);
        break;
    }
    case AudioClipType::ShowPopup:
        s.Tone(0, 0.15f, 500, 900, 0.35f, 10);
        break;
    case AudioClipType::ScrewIn:
        // A ratchet turning down.
        for (int i = 0; i < 5; ++i) {
            // Each click lies 250 Hz lower: the first glides from 2400 to 2000 Hz, the fifth from
            // 1400 to 1000 Hz.
            s.Tone(0.05f * i, 0.03f, 2400 - 250 * i, 2000 - 250 * i, 0.3f, 90);
            s.Burst(0.05f * i, 0.02f, 0.25f, 160, 0.6f);
        }
        break;
    case AudioClipType::ScrewOut:
        // The reverse of ScrewIn: pitch rises within each click and from click to click.
        for (int i = 0; i < 5; ++i) {
            s.Tone(0.05f * i, 0.03f, 1400 + 250 * i, 1800 + 250 * i, 0.3f, 90);
            s.Burst(0.05f * i, 0.02f, 0.25f, 160, 0.6f);
        }
        break;
    case AudioClipType::PlankHit:
        s.Tone(0, 0.2f, 140, 90, 0.8f, 22);
        s.Burst(0, 0.06f, 0.35f, 60, 0.15f);
        break;
    case AudioClipType::BoltRemove:
        s.Tone(0, 0.16f, 900, 200, 0.5f, 14);
        break;
    case AudioClipType::PlankRemove: {
        // A whoosh: noise that swells and fades.
        Synth swell;
        // No decay here, as the sine below shapes the loudness: zero at the start, full at the
        // middle.
        swell.Burst(0, 0.32f, 0.6f, 0, 0.08f);
        s.samples = swell.samples;
        for (size_t i = 0; i < s.samples.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(s.samples.size());
            s.samples[i] *= std::sin(3.14159265f * t);
        }
        break;
    }
    case AudioClipType::Freeze:
        // Three tones at 0.22 add up to 0.66 at most, so Done leaves them unscaled.
        for (float hz : {1568.0f, 2093.0f, 2637.0f})
            s.Tone(0, 0.45f, hz, hz * 1.01f, 0.22f, 5);
        break;
    case AudioClipType::None:
        break;
    }
    return s.Done();
}

} // namespace

const std::vector<AudioClipType>& SoundBank::Types() {
    static const std::vector<AudioClipType> types = {
        AudioClipType::ButtonClick, AudioClipType::Win,        AudioClipType::Lose,
        AudioClipType::ShowPopup,   AudioClipType::ScrewIn,    AudioClipType::ScrewOut,
        AudioClipType::PlankHit,    AudioClipType::BoltRemove, AudioClipType::PlankRemove,
        AudioClipType::Freeze,
    };
    return types;
}

std::shared_ptr<Engine::AudioClip> SoundBank::Make(AudioClipType type) {
    // Types leaves None out, so this search turns None, like an unknown value, into null.
    if (std::find(Types().begin(), Types().end(), type) == Types().end()) return nullptr;
    return Engine::AudioClip::Create(SoundLogic::ToString(type), Synthesise(type), SampleRate);
}

SoundLogic::SoundManager* SoundBank::MakeManager() {
    auto* object = Engine::GameObject::Create("Sound");
    // The manager reads its table when it wakes: fill it first.
    object->SetActive(false);
    auto* source = object->AddComponent<Engine::AudioSource>();
    auto* manager = object->AddComponent<SoundLogic::SoundManager>();
    manager->_audioSource = source;
    for (auto type : Types()) {
        SoundLogic::AudioData data;
        data.AudioClip = Make(type);
        manager->_audioClips[type] = data;
    }
    object->SetActive(true);
    return manager;
}

} // namespace Gameplay
