/*
 * Tracks playback as arithmetic on game time: a source's position is worked out from the time
 * since it started, and each accepted start is appended to a record of plays. If an AudioOutput is
 * installed, audible starts, stops and pauses are passed on to it as well. Record combines source
 * volume, global volume and mute at the moment of the start. The global settings live in a
 * per-application subsystem, so without an Application the static calls do nothing or return
 * defaults.
 */
#include "Engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/Time.h"

namespace Engine {

namespace {

// Per-application, so every Application starts with no records and full volume.
struct AudioState {
    std::vector<AudioPlayRecord> played;
    bool muted = false;
    float volume = 1.0f;
    std::shared_ptr<AudioOutput> output;
};

AudioState* State() { return Application::Current() ? &Application::Subsystem<AudioState>() : nullptr; }

double Now() { return Time::GameTimeAsDouble(); }

// Seconds of game time that a clip lasts at this pitch; a zero pitch never ends.
double PlayLength(const AudioClip& clip, float pitch) {
    // The sign is dropped: a 3 second clip lasts 2 seconds at pitch 1.5 and at -1.5 alike.
    float rate = std::fabs(pitch);
    return rate > 0 ? clip.Length() / rate : std::numeric_limits<double>::infinity();
}

} // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds) : _length(std::max(0.0f, lengthSeconds)) {
    _name = std::move(name);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    // Worked out before the samples are moved away: 22050 samples at 44100 give 0.5 seconds. A
    // rate of zero or less gives a clip of zero length that keeps no samples.
    const float length =
        sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    auto clip = std::make_shared<AudioClip>(std::move(name), length);
    if (sampleRate > 0) {
        clip->_samples = std::move(samples);
        clip->_sampleRate = sampleRate;
    }
    return clip;
}

// Only the settings are copied. The playing and paused flags, the position and the one-shot end
// times are left at their defaults.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), _clip(other._clip), _volume(other._volume), _pitch(other._pitch), _loop(other._loop),
      _mute(other._mute) {}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // A new clip silences the old one, as on a real device.
    if (clip != _clip) _playing = false;
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) { _volume = Mathf::Clamp01(volume); }

void AudioSource::SetPitch(float pitch) {
    // Time already played must be counted at the old pitch. After 2 seconds at pitch 1 and 1 more
    // at pitch 2 the position is 4; without this step all 3 seconds would count double and give 6.
    Rebase();
    _pitch = pitch;
}

double AudioSource::Position() const {
    if (!_playing || _paused) return _position;
    // While playing, _position holds the value as of _since and the rest is derived here. The
    // result is neither wrapped for loops nor capped at the clip's length.
    return _position + (Now() - _since) * std::fabs(_pitch);
}

void AudioSource::Rebase() {
    // The position has to be read before _since moves, or the time elapsed between the two would
    // be lost.
    _position = Position();
    _since = Now();
}

bool AudioSource::CanPlay(const char* what) const {
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning(std::string("AudioSource::") + what + ": the source is inactive or disabled", this);
        return false;
    }
    return true;
}

static void Record(const std::shared_ptr<AudioClip>& clip, const AudioSource& source, float volume,
                   bool oneShot, bool loop) {
    auto* state = State();
    if (!state) return;
    // Source volume 0.5 under global volume 0.5 is recorded as 0.25. A muted play is still
    // recorded, with 0, but is not sent to the output.
    float heard = source.GetMute() || state->muted ? 0.0f : volume * state->volume;
    state->played.push_back({clip->GetName(), source.GetGameObject() ? source.GetGameObject()->GetName() : std::string(),
                             heard, oneShot, loop, Time::FrameCount()});
    if (state->output && heard > 0)
        state->output->Play(source.GetInstanceID(), clip, heard, source.GetPitch(), loop, oneShot);
}

static AudioOutput* OutputOf() {
    auto* state = State();
    return state ? state->output.get() : nullptr;
}

void AudioSource::Play() {
    if (!_clip) {
        Debug::LogWarning("AudioSource::Play: no clip", this);
        return;
    }
    if (!CanPlay("Play")) return;
    _playing = true;
    _paused = false;
    // Playing again starts from the beginning, even when the source was paused.
    _position = 0;
    _since = Now();
    Record(_clip, *this, _volume, false, _loop);
}

void AudioSource::Stop() {
    // This test reads the flags and end times cleared below, so it must come first. Expired
    // one-shots are pruned only by PlayOneShot, so the output may also be told to stop a source
    // that has already fallen silent.
    if (auto* output = OutputOf(); output && (_playing || !_oneShotEnds.empty()))
        output->Stop(GetInstanceID());
    _playing = false;
    _paused = false;
    _position = 0;
    _oneShotEnds.clear();
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    // Rebase must run before _paused is set, because Position ignores elapsed time once the source
    // is paused.
    Rebase();
    _paused = true;
    if (auto* output = OutputOf()) output->SetPaused(GetInstanceID(), true);
}

void AudioSource::UnPause() {
    if (!_playing || !_paused) return;
    _paused = false;
    // Restarting the count here leaves out the pause: paused at 2 seconds and resumed 5 seconds
    // later, the position is still 2.
    _since = Now();
    if (auto* output = OutputOf()) output->SetPaused(GetInstanceID(), false);
}

bool AudioSource::IsPlaying() const {
    if (!_playing || _paused || !_clip) return false;
    // _playing stays set after a clip runs out, so the end is found by comparing positions. At
    // zero pitch the position stands still and the clip does not end.
    return _loop || Position() < _clip->Length();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioSource::PlayOneShot: no clip", this);
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    const double now = Now();
    // Dropping finished entries here keeps the list from growing with every shot.
    std::erase_if(_oneShotEnds, [now](double end) { return end <= now; });
    // The end is fixed at the current pitch; a later SetPitch does not move it.
    _oneShotEnds.push_back(now + PlayLength(*clip, _pitch));
    // A negative scale counts as 0 and the product is capped at 1, so volume 0.8 with scale 2
    // plays at 1.
    Record(clip, *this, Mathf::Clamp01(_volume * std::max(0.0f, volumeScale)), true, false);
}

int AudioSource::OneShotsPlaying() const {
    const double now = Now();
    return static_cast<int>(std::count_if(_oneShotEnds.begin(), _oneShotEnds.end(), [now](double end) { return end > now; }));
}

void AudioSource::OnDisable() { Stop(); }

const std::vector<AudioPlayRecord>& Audio::Played() {
    // Gives the returned reference something to refer to when there is no Application.
    static const std::vector<AudioPlayRecord> kNone;
    auto* state = State();
    return state ? state->played : kNone;
}

void Audio::ClearPlayed() {
    if (auto* state = State()) state->played.clear();
}

void Audio::SetMuted(bool muted) {
    if (auto* state = State()) state->muted = muted;
}

bool Audio::IsMuted() {
    auto* state = State();
    return state && state->muted;
}

void Audio::SetVolume(float volume) {
    if (auto* state = State()) state->volume = Mathf::Clamp01(volume);
}

float Audio::Volume() {
    auto* state = State();
    return state ? state->volume : 1.0f;
}

void Audio::SetOutput(std::shared_ptr<AudioOutput> output) {
    // An empty pointer detaches the output, after which plays are only recorded.
    if (auto* state = State()) state->output = std::move(output);
}

AudioOutput* Audio::Output() {
    return OutputOf();
}

} // namespace Engine
