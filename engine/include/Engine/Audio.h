#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"

namespace Engine {

// A sound asset: a name, a length and, for a sound that can be heard, its samples.
// Nothing is heard headless.
class AudioClip : public Object {
public:
    AudioClip(std::string name, float lengthSeconds);
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    // A clip of mono samples in [-1, 1]; its length is theirs.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int sampleRate);
    float Length() const { return _length; }
    const std::vector<float>& Samples() const { return _samples; }
    int SampleRate() const { return _sampleRate; }

private:
    float _length;
    std::vector<float> _samples;
    int _sampleRate = 0;
};

// Where sounds are heard: set only with a window; headless runs only record.
// Sources are told apart by their instance id.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A clip (not a one-shot) replaces the source's clip that still sounds; one-shots overlap.
    virtual void Play(int64_t source, std::shared_ptr<AudioClip> clip, float volume, float pitch, bool loop,
                      bool oneShot) = 0;
    // Ends everything the source plays.
    virtual void Stop(int64_t source) = 0;
    virtual void SetPaused(int64_t source, bool paused) = 0;
};

// Plays clips on its object. Playback follows game time: a clip that does not
// loop stops once its length (divided by the pitch) has passed.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    // A copy takes the settings, not what is playing.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& GetClip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float GetVolume() const { return _volume; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float GetPitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool GetLoop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool GetMute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }

    // Plays the clip from its start (again, when it already plays).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    // Continues a paused clip where it was.
    void UnPause();
    // The clip plays (one-shots not counted).
    bool IsPlaying() const;
    // Plays a clip over whatever plays; one-shots overlap.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // One-shots still sounding.
    int OneShotsPlaying() const;

protected:
    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;
    double Position() const;
    void Rebase();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;

    bool _playing = false;
    bool _paused = false;
    double _position = 0;             // clip seconds at _since
    double _since = 0;                // game time
    std::vector<double> _oneShotEnds; // game time
};

// What was asked to play, for tests: one record per Play and per one-shot.
struct AudioPlayRecord {
    std::string clip;
    std::string source; // the source's object name
    float volume = 1;   // as heard: source volume × one-shot scale × global volume, 0 when muted
    bool oneShot = false;
    bool loop = false;
    int frame = 0;
};

// Global audio state of the current Application; a new Application starts empty.
class Audio {
public:
    static const std::vector<AudioPlayRecord>& Played();
    static void ClearPlayed();
    static void SetMuted(bool muted);
    static bool IsMuted();
    // Global volume, clamped to [0, 1].
    static void SetVolume(float volume);
    static float Volume();
    // The current Application's output, or none.
    static void SetOutput(std::shared_ptr<AudioOutput> output);
    static AudioOutput* Output();
};

} // namespace Engine
