#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Debug.h"
#include "Engine/Resources.h"

namespace Tindalwick::GameData {

// The build's switches, read from the settings record at start-up.
struct SettingsData {
    bool DevMode = false;
    bool Policies = false;
    bool RateUs = false;
    // Per-platform SDK switches of the editor tools; kept as written, not read at run time.
    nlohmann::json Android = nlohmann::json::object();
    nlohmann::json IOS = nlohmann::json::object();
    nlohmann::json WebGL = nlohmann::json::object();
};

void to_json(nlohmann::json& json, const SettingsData& data);
// Fields not named keep their defaults.
void from_json(const nlohmann::json& json, SettingsData& data);

} // namespace Tindalwick::GameData

namespace Tindalwick::Scripts::Settings {

class SettingsJson {
public:
    // The text resource's name (the file "Tindalwick.json" of the text folder).
    static constexpr const char* _assetName = "Tindalwick";

    static std::string ResourcePath() { return std::string("text/") + _assetName + ".json"; }
    // Where the editor tools write the record.
    static std::filesystem::path _path();

    // The record; a new T when the resource is missing or unreadable (the latter logged).
    template <class T> static T Load() {
        const auto text = Engine::Resources::LoadText(ResourcePath());
        if (!text) return T{};
        try {
            return nlohmann::json::parse(*text).get<T>();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[SettingsJson] ") + _assetName +
                                    ".json unreadable: " + e.what());
            return T{};
        }
    }

    // Editor tooling only.
    template <class T> static void Save(const T& obj) { Write(nlohmann::json(obj)); }

private:
    static void Write(const nlohmann::json& json);
};

} // namespace Tindalwick::Scripts::Settings
