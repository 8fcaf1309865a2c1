/*
 * Loads assets from JSON files under assets/ and fills objects from their fields. Load picks a
 * factory by the file's $type, creates the object, caches it by path, applies the fields and then
 * calls OnEnable; Populate fills an object the caller already has and touches no cache. A type
 * must therefore be registered before the first Load of an asset that names it. Failures are
 * logged with the asset's path and reported as null or false.
 */
#include "Engine/ScriptableObject.h"

#include <map>
#include <mutex>
#include <optional>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/JsonText.h"
#include "Engine/Resources.h"
#include "Engine/TypeName.h"

namespace Engine {

namespace {

// Built on first call, so a registration made during another file's static initialisation still
// finds the map ready.
std::map<std::string, Assets::Factory>& Factories() {
    static std::map<std::string, Assets::Factory> factories;
    return factories;
}

struct AssetCache {
    std::map<std::string, std::shared_ptr<ScriptableObject>> loaded;
};

void LogAssetError(const std::string& path, const std::string& what) {
    Debug::LogError("Asset 'assets/" + path + ".json': " + what);
}

} // namespace

void Assets::RegisterType(const std::string& typeName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    Factories()[typeName] = std::move(factory);
}

bool Assets::HasType(const std::string& typeName) {
    return Factories().count(typeName) > 0;
}

namespace {

std::optional<Json> ReadAssetFile(const std::string& path) {
    auto text = Resources::LoadText("assets/" + path + ".json");
    if (!text) {
        LogAssetError(path, "file not found");
        return std::nullopt;
    }
    std::string error;
    auto json = ParseJsonText<Json>(*text, error);
    if (!json) {
        LogAssetError(path, "not valid JSON: " + error);
        return std::nullopt;
    }
    if (!json->is_object()) {
        LogAssetError(path, "not a JSON object");
        return std::nullopt;
    }
    return json;
}

// Walks the file's keys, not the declared fields: a field the file leaves out keeps its value, and
// an undeclared key is skipped. On failure, fields applied before the bad one stay changed.
bool ApplyFields(const std::string& path, const Json& json, Serializable& target) {
    FieldRegistry fields;
    target.DeclareFields(fields);
    for (const auto& [key, value] : json.items()) {
        if (key == "$type") continue;
        const auto* entry = fields.Find(key);
        if (!entry) continue;
        try {
            if (entry->reference)
                entry->reference->Resolve(value, key);
            else
                entry->read(value);
        } catch (const std::exception& error) {
            LogAssetError(path, "field '" + key + "': " + error.what());
            return false;
        }
    }
    return true;
}

} // namespace

bool Assets::Populate(const std::string& path, Serializable& target) {
    auto json = ReadAssetFile(path);
    return json && ApplyFields(path, *json, target);
}

std::shared_ptr<ScriptableObject> Assets::Load(const std::string& path) {
    auto& cache = Application::Subsystem<AssetCache>().loaded;
    // A hit may be an asset whose fields are still being applied, when a reference leads back to
    // it during its own load.
    if (auto it = cache.find(path); it != cache.end()) return it->second;

    auto file = ReadAssetFile(path);
    if (!file) return nullptr;
    const Json& json = *file;
    if (!json.contains("$type") || !json["$type"].is_string()) {
        LogAssetError(path, "field '$type': missing or not a type name");
        return nullptr;
    }
    const std::string typeName = json["$type"].get<std::string>();
    auto factory = Factories().find(typeName);
    if (factory == Factories().end()) {
        LogAssetError(path, "field '$type': unknown asset type '" + typeName + "'");
        return nullptr;
    }
    auto asset = factory->second();
    std::string name = path;
    // The object is named after the last part of the path: "items/sword" gives "sword", and a path
    // without a slash is used whole.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    asset->SetName(name);
    // Cached before its references resolve, so assets that name each other share objects.
    cache[path] = asset;
    if (!ApplyFields(path, json, *asset)) {
        // Removed so that a later Load reads the file again instead of finding a half-filled
        // object.
        cache.erase(path);
        return nullptr;
    }
    // Runs after the fields are in place, once for each cached object, since a cache hit returns
    // earlier.
    asset->OnEnable();
    return asset;
}

void Assets::Unload() {
    // Only the cache's references go; an asset still held elsewhere lives on, and the next Load of
    // its path makes a new object. FindSubsystem is used so that unloading needs no existing
    // cache.
    if (auto* cache = Application::FindSubsystem<AssetCache>()) cache->loaded.clear();
}

void Assets::LogWrongType(const std::string& path, const char* typeName) {
    LogAssetError(path, "is not a " + SimplifyTypeName(Demangle(typeName)));
}

} // namespace Engine
