/*
 * Turns the settings record into JSON and back, and writes it to the text resource. A non-object
 * or a flag that is not a boolean makes reading throw, which Load catches and answers with a
 * default record.
 */
#include "flow/config/SettingsJson.h"

#include <fstream>

namespace Tindalwick::GameData {

void to_json(nlohmann::json& json, const SettingsData& data) {
    json = nlohmann::json{{"DevMode", data.DevMode}, {"Policies", data.Policies}, {"RateUs", data.RateUs},
                          {"Android", data.Android}, {"IOS", data.IOS},           {"WebGL", data.WebGL}};
}

void from_json(const nlohmann::json& json, SettingsData& data) {
    // Reset first, so a reused object does not keep old values for names the record leaves out.
    data = SettingsData{};
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "the record is not an object", &json);
    auto flag = [&](const char* name, bool& field) {
        if (json.contains(name)) field = json.at(name).get<bool>();
    };
    flag("DevMode", data.DevMode);
    flag("Policies", data.Policies);
    flag("RateUs", data.RateUs);
    if (json.contains("Android")) data.Android = json.at("Android");
    if (json.contains("IOS")) data.IOS = json.at("IOS");
    if (json.contains("WebGL")) data.WebGL = json.at("WebGL");
}

} // namespace Tindalwick::GameData

namespace Tindalwick::Scripts::Settings {

std::filesystem::path SettingsJson::_path() {
    return Engine::Resources::Root() / ResourcePath();
}

void SettingsJson::Write(const nlohmann::json& json) {
    // Binary mode keeps the line ends as written on Windows; a failed open shows up in the stream
    // check below.
    std::ofstream out(_path(), std::ios::binary | std::ios::trunc);
    out << json.dump(4) << '\n';
    if (!out) {
        Engine::Debug::LogError(std::string("[SettingsJson] could not write ") + _assetName + ".json");
        return;
    }
    Engine::Debug::Log("Tindalwick.json updated");
}

} // namespace Tindalwick::Scripts::Settings
