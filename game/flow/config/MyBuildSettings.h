#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Debug.h"
#include "Engine/ScriptableObject.h"

namespace Tindalwick::Scripts::Settings {

// Copies the build's settings record into the flags below and quiets the log to warnings.
class MyBuildSettings : public Engine::Behaviour {
public:
    // False until an instance woke with a record that sets them.
    static inline bool DevMode = false;
    static inline bool Policies = false;
    static inline bool RateUs = false;
    // The log level kept once an instance woke; the program's --verbose keeps plain lines.
    static inline Engine::LogLevel LogFilter = Engine::LogLevel::Warning;

    static void EnsureResetRegistered();

protected:
    void Awake() override;
};

class QualitySettingsData : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "QualitySettingsData";
    static constexpr const char* AssetPath = "game/QualitySettingsData";

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();

    bool _neverSleep = false;
};

// Fixes the frame rate and the screen's sleep on the first frame.
class MyProjectQuality : public Engine::Behaviour {
public:
    // Scene data.
    std::shared_ptr<QualitySettingsData> _qualitySettingsData;

    void SetQualitySettings() {}

protected:
    void Start() override;
};

class MyQualitySettings : public Engine::Behaviour {
public:
    void ApplySettings() {}
};

} // namespace Tindalwick::Scripts::Settings
