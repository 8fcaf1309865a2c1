/*
 * Mixes playing clips into one mono float stream for an SDL audio device. Play, Stop and SetPaused
 * edit the voice list under the device lock, which SDL also holds while it runs the callback, so
 * Mix needs no lock of its own. Open builds the object first, then the device, and starts playback
 * last.
 */
#include "SdlAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Engine/Debug.h"

namespace Engine::detail {

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: no audio device, the game is silent: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlAudioOutput::Callback;
    // The callback's user data is set once the object exists; the device starts paused.
    SDL_AudioSpec got{};
    std::shared_ptr<SdlAudioOutput> output(new SdlAudioOutput(0, 0));
    wanted.userdata = output.get();
    // Only the rate may differ from the request; SDL converts the rest, so Mix can count on mono
    // floats.
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Debug::LogWarning(std::string("Audio: no audio device, the game is silent: ") + SDL_GetError());
        // The output still has device 0, so its destructor does nothing and the init is balanced
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    output->_device = device;
    output->_rate = got.freq;
    // Unpaused only after the device and its real rate are stored.
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (_device) {
        // Closing ends the callbacks before the voices they read are destroyed.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::Play(int64_t source, std::shared_ptr<AudioClip> clip, float volume, float pitch,
                          bool loop, bool oneShot) {
    if (!clip || clip->Samples().empty() || clip->SampleRate() <= 0 || pitch == 0) return;
    Voice voice;
    voice.source = source;
    // A 22050 Hz clip on a 44100 Hz device at pitch 1 steps by 0.5. A negative pitch plays
    // forwards at the same speed.
    voice.step = static_cast<double>(clip->SampleRate()) / _rate * std::fabs(pitch);
    voice.clip = std::move(clip);
    voice.volume = volume;
    voice.loop = loop;
    voice.oneShot = oneShot;
    SDL_LockAudioDevice(_device);
    // Ended voices are dropped here, on the main thread, so a clip is never freed on the audio thread.
    std::erase_if(_voices, [](const Voice& v) { return v.Ended(); });
    // A source has one main voice, which a new main sound replaces; one-shots overlap freely.
    if (!oneShot) std::erase_if(_voices, [&](const Voice& v) { return v.source == source && !v.oneShot; });
    // Past the limit the oldest sound gives way.
    if (_voices.size() >= kMaxVoices) _voices.erase(_voices.begin());
    _voices.push_back(std::move(voice));
    SDL_UnlockAudioDevice(_device);
}

void SdlAudioOutput::Stop(int64_t source) {
    SDL_LockAudioDevice(_device);
    std::erase_if(_voices, [&](const Voice& v) { return v.source == source; });
    SDL_UnlockAudioDevice(_device);
}

void SdlAudioOutput::SetPaused(int64_t source, bool paused) {
    SDL_LockAudioDevice(_device);
    for (auto& v : _voices)
        if (v.source == source) v.paused = paused;
    SDL_UnlockAudioDevice(_device);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int length) {
    // The length is in bytes, and with one channel a float is a frame: 2048 bytes are 512 frames.
    static_cast<SdlAudioOutput*>(self)->Mix(reinterpret_cast<float*>(stream),
                                            length / static_cast<int>(sizeof(float)));
}

void SdlAudioOutput::Mix(float* out, int frames) {
    // Voices are added to the buffer, so it must start silent.
    std::memset(out, 0, static_cast<size_t>(frames) * sizeof(float));
    for (auto& v : _voices) {
        if (v.paused || v.Ended()) continue;
        const auto& samples = v.clip->Samples();
        const double end = static_cast<double>(samples.size());
        for (int i = 0; i < frames; ++i) {
            if (v.position >= end) {
                if (!v.loop) break;
                // The fraction survives the wrap: with 100 samples, 100.5 becomes 0.5. fmod also
                // copes with steps longer than the clip.
                v.position = std::fmod(v.position, end);
            }
            out[i] += samples[static_cast<size_t>(v.position)] * v.volume;
            v.position += v.step;
        }
    }
    // Clamped after the sum, so loud voices can still cancel each other.
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace Engine::detail
