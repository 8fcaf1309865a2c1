#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "Engine/Audio.h"

namespace Engine::detail {

// Mixes the clips' samples on SDL's audio thread; the main thread adds and ends voices.
class SdlAudioOutput : public AudioOutput {
public:
    // Null, logged, when no audio device opens.
    static std::shared_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;

    void Play(int64_t source, std::shared_ptr<AudioClip> clip, float volume, float pitch, bool loop,
              bool oneShot) override;
    void Stop(int64_t source) override;
    void SetPaused(int64_t source, bool paused) override;

private:
    struct Voice {
        int64_t source = 0;
        std::shared_ptr<AudioClip> clip;
        double position = 0; // in clip samples
        double step = 1;     // clip samples per device sample
        float volume = 1;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        bool Ended() const { return !loop && position >= static_cast<double>(clip->Samples().size()); }
    };
    static constexpr size_t kMaxVoices = 32;

    SdlAudioOutput(SDL_AudioDeviceID device, int rate) : _device(device), _rate(rate) {}
    static void Callback(void* self, Uint8* stream, int length);
    void Mix(float* out, int frames);

    SDL_AudioDeviceID _device = 0;
    int _rate = 0;
    std::vector<Voice> _voices;
};

} // namespace Engine::detail
