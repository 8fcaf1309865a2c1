/*
 * Plays sound effects by type: the event forwards each request to its live handler, which looks
 * the type up in the sound table and plays the clip on an idle audio source from its pool. Two
 * switches gate playback, the event's configured one and the handler's runtime one, and both must
 * be on. The table's index from type to position is built on the first lookup, so the list has to
 * be filled before then.
 */
#include "core/vibration/SFXEvent.h"

#include "Engine/GameObject.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

std::string ToString(SFXType type) {
    switch (type) {
    case SFXType::None:
        return "None";
    case SFXType::ButtonClick:
        return "ButtonClick";
    case SFXType::Notification:
        return "Notification";
    }
    // A number outside the enum prints as its digits: 7 gives "7".
    return std::to_string(static_cast<int32_t>(type));
}

const SFXConfigItem* SFXConfig::GetSFXConfigItem(SFXType sfxType) {
    // Filled only while empty, so an item appended after that is not found. Of two items with the
    // same type, emplace keeps the first.
    if (sfxConfigItemsDict.empty())
        for (size_t i = 0; i < sfxConfigItems.size(); ++i)
            sfxConfigItemsDict.emplace(sfxConfigItems[i].sfxType, i);
    auto it = sfxConfigItemsDict.find(sfxType);
    // The bound check covers a list that shrank after the index was built.
    if (it == sfxConfigItemsDict.end() || it->second >= sfxConfigItems.size()) return nullptr;
    return &sfxConfigItems[it->second];
}

SFXHandler* SFXEvent::GetHandler() const {
    return dynamic_cast<SFXHandler*>(handler.Get());
}

void SFXEvent::PlaySFX(SFXType sfxType) {
    if (auto* live = GetHandler()) live->PlaySFX(sfxType);
}

void SFXEvent::PlaySFX(SFXType sfxType, float volume, float pitch) {
    if (auto* live = GetHandler()) live->PlaySFX(sfxType, volume, pitch);
}

// Changes the handler's own flag, not `enabled`; without a handler the request is dropped.
void SFXEvent::SetSFXEnabled(bool on) {
    if (auto* live = GetHandler()) live->SetSFXEnabled(on);
}

void SFXEvent::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled);
}

void SFXHandler::PlaySFX(SFXType sfxType) {
    // A missing table and a missing item end the same way: an error in the log and no sound.
    const SFXConfigItem* item = _sfxConfig ? _sfxConfig->GetSFXConfigItem(sfxType) : nullptr;
    if (!item) {
        TessorinMeta::Log("SFXConfigItem not found for sfxType: " + ToString(sfxType), "error");
        return;
    }
    PlaySFXInternal(item->audioClip, item->volume, item->pitch);
}

void SFXHandler::PlaySFX(SFXType sfxType, float volume, float pitch) {
    const SFXConfigItem* item = _sfxConfig ? _sfxConfig->GetSFXConfigItem(sfxType) : nullptr;
    if (!item) {
        TessorinMeta::Log("SFXConfigItem not found for sfxType: " + ToString(sfxType), "error");
        return;
    }
    // Only the clip comes from the item; the caller's volume and pitch replace the configured
    // ones.
    PlaySFXInternal(item->audioClip, volume, pitch);
}

void SFXHandler::PlaySFXInternal(const std::shared_ptr<Engine::AudioClip>& audioClip, float volume,
                                 float pitch) {
    SFXEvent* config = GetConfig();
    // A missing config counts as enabled. Checked before the pool is touched, so a muted handler
    // adds no sources.
    if (!_enabled || (config && !config->enabled)) return;
    Engine::AudioSource* free = nullptr;
    // With three sources of which only the first is playing, the second is taken; a fourth is
    // added only when none is idle.
    for (auto& source : _audioSources)
        if (Engine::AudioSource* s = source.Get(); s && !s->IsPlaying()) {
            free = s;
            break;
        }
    if (!free) {
        free = GetGameObject()->AddComponent<Engine::AudioSource>();
        _audioSources.emplace_back(free);
    }
    // A reused source still carries the settings of its last sound, so all of them are set before
    // Play.
    free->SetPitch(pitch);
    free->SetVolume(volume);
    free->SetLoop(false);
    free->SetClip(audioClip);
    free->Play();
}

void SFXHandler::SetSFXEnabled(bool on) {
    _enabled = on;
    if (on) return;
    // Sources are stopped but stay in the pool, ready for when sound is turned on again.
    for (auto& source : _audioSources)
        if (Engine::AudioSource* s = source.Get()) s->Stop();
}

void Template::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("autoRefreshToken", autoRefreshToken)
        .Field("tokenRefreshIntervalMinutes", tokenRefreshIntervalMinutes)
        .Field("generateIdOnInit", generateIdOnInit);
}

} // namespace TessorinSDK
