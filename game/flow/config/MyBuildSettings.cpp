/*
 * Applies build flags, log level, frame rate and screen sleep when the scene's components start
 * up. MyBuildSettings loads its record in Awake and publishes it through static flags, which hold
 * their defaults until then. MyProjectQuality works later, in Start, from an optional data asset.
 */
#include "flow/config/MyBuildSettings.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Screen.h"
#include "Externals/DeviceInfo.h"
#include "flow/config/SettingsJson.h"

namespace Tindalwick::Scripts::Settings {

void MyBuildSettings::EnsureResetRegistered() {
    // The local static runs the registration once, however many instances wake.
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        DevMode = false;
                                        Policies = false;
                                        RateUs = false;
                                        LogFilter = Engine::LogLevel::Warning;
                                    }),
                                    true);
    (void)registered;
}

void MyBuildSettings::Awake() {
    EnsureResetRegistered();
    const auto data = SettingsJson::Load<GameData::SettingsData>();
    DevMode = data.DevMode;
    Policies = data.Policies;
    RateUs = data.RateUs;
    // Every build, developer or not, writes warnings and worse only from here on.
    Engine::Debug::SetFilterLevel(LogFilter);
}

void QualitySettingsData::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Field("_neverSleep", _neverSleep);
}

void QualitySettingsData::RegisterAssetType() {
    // The check makes repeated calls harmless, as the type is registered just the first time.
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<QualitySettingsData>(TypeName);
}

void MyProjectQuality::Start() {
    Engine::Application::SetTargetFrameRate(60);
    Engine::Debug::Log("SystemInfo.deviceModel = " + Externals::DeviceInfo::Current().deviceModel);
    // Without the asset or its flag the sleep timeout is left as it was; the frame rate above is
    // set either way.
    if (_qualitySettingsData && _qualitySettingsData->_neverSleep)
        Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
}

} // namespace Tindalwick::Scripts::Settings
