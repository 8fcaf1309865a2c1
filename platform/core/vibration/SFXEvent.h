#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio.h"
#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

enum class SFXType : int32_t {
    None = 0,
    ButtonClick = 1,
    Notification = 2,
};

std::string ToString(SFXType type);

struct SFXConfigItem : Engine::Serializable {
    SFXType sfxType = SFXType::None;
    // Made in code: clips are not asset files.
    std::shared_ptr<Engine::AudioClip> audioClip;
    float volume = 1.0f;
    float pitch = 1.0f;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("sfxType", sfxType).Field("volume", volume).Field("pitch", pitch);
    }
};

// The SDK's sound table; each type at most once.
class SFXConfig : public Engine::ScriptableObject {
public:
    std::vector<SFXConfigItem> sfxConfigItems;

    // The item of the type, or null.
    const SFXConfigItem* GetSFXConfigItem(SFXType sfxType);
    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("sfxConfigItems", sfxConfigItems);
    }

private:
    // Built from the list on first use.
    std::map<SFXType, size_t> sfxConfigItemsDict;
};

class SFXHandler;

// The SDK's sound effects behind their remote switch.
class SFXEvent : public TNMetaComponentScriptableObject {
public:
    SFXEvent() { componentName = "SFXEvent"; }

    bool enabled = true;

    SFXHandler* GetHandler() const;
    void PlaySFX(SFXType sfxType);
    void PlaySFX(SFXType sfxType, float volume, float pitch);
    void SetSFXEnabled(bool enabled);

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Plays on a pool of audio sources on its own object, which grows to the most sounds heard at once.
class SFXHandler : public TNMetaComponentT<SFXEvent> {
public:
    std::shared_ptr<SFXConfig> _sfxConfig;

    void Initialize() override { OnInitializationSuccess(); }

    void PlaySFX(SFXType sfxType);
    void PlaySFX(SFXType sfxType, float volume, float pitch);
    // Off also stops what plays.
    void SetSFXEnabled(bool enabled);

    size_t PoolSize() const { return _audioSources.size(); }

private:
    void PlaySFXInternal(const std::shared_ptr<Engine::AudioClip>& audioClip, float volume, float pitch);

    std::vector<Engine::Ref<Engine::AudioSource>> _audioSources;
    bool _enabled = true;
};

// A skeleton component: reports success and does nothing else.
class Template : public TNMetaComponentScriptableObject {
public:
    Template() { componentName = "Template"; }

    bool enabled = true;
    // Carried in the configuration; nothing reads them.
    bool autoRefreshToken = true;
    int tokenRefreshIntervalMinutes = 160;
    bool generateIdOnInit = true;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

class TemplateHandler : public TNMetaComponentT<Template> {
public:
    void Initialize() override { OnInitializationSuccess(); }
};

} // namespace TessorinSDK
