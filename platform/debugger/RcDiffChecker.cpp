/*
 * Compares the default configuration of each service, each meta component and the push controller
 * with the active remote values and turns the differences into report text.
 * GetMissingEntriesReport takes one snapshot of the remote values and passes it to the three Check
 * methods, which gather each part's key and default JSON and leave the decision to CheckEntry.
 * Only the presence of fields is compared, not their values. Parse errors travel as exceptions
 * from ParseObject to CheckEntry, which makes an entry of them, so one malformed value does not
 * end the report.
 */
#include "debugger/RcDiffChecker.h"

#include <exception>
#include <stdexcept>

#include "Engine/JsonText.h"
#include "Externals/RemoteConfigClient.h"
#include "core/push/PushController.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"

namespace TessorinSDK::Debugger {

// Names left out of the comparison. They match a bare property name at every nesting depth, not a
// full path.
const std::set<std::string> RcDiffChecker::ServiceExcludedFields = {"serviceObject", "servicePrefab"};
const std::set<std::string> RcDiffChecker::ComponentExcludedFields = {
    "componentName", "componentVersion", "handler", "handlerPrefab", "_requiredServices"};

namespace {

// Status texts for FormatEntry; the colour tags are part of the report string.
const char* const kCompletelyMissing = "<color=red>COMPLETELY MISSING</color>";
const char* const kNotValidJson = "<color=yellow>EXISTS BUT NOT VALID JSON</color>";

// The separator goes between parts only: {"a", "b"} with ", " gives "a, b", and an empty list
// gives an empty text.
std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// A JSON object or the parser's complaint.
Engine::Json ParseObject(const std::string& text) {
    std::string error;
    auto json = Engine::ParseJsonText<Engine::Json>(text, error);
    // A syntax error and a value that is not an object both leave as runtime_error, so callers
    // need a single catch.
    if (!json) throw std::runtime_error(error);
    if (!json->is_object())
        throw std::runtime_error("Expected a JSON object, got " + std::string(json->type_name()));
    return std::move(*json);
}

} // namespace

std::string RcDiffChecker::GetMissingEntriesReport() {
    // The Check methods that read the root test it again because each can be called on its own.
    if (!TessorinMeta::Instance()) return "TessorinMeta instance is not available";
    const RemoteValues remoteValues = Externals::RemoteConfigClient::Default().AllActiveValues();
    std::vector<std::string> entries = CheckServices(remoteValues);
    // Keeps the report order: services, then components, then the push controller.
    for (auto& more : {CheckComponents(remoteValues), CheckStaticControllers(remoteValues)})
        entries.insert(entries.end(), more.begin(), more.end());
    if (entries.empty()) return "All services and components have Remote Config values configured.";
    return "Missing Remote Config entries (" + std::to_string(entries.size()) + "):\n\n" +
           Join(entries, "\n\n");
}

std::vector<std::string> RcDiffChecker::CheckServices(const RemoteValues& remoteValues) {
    std::vector<std::string> entries;
    TessorinMeta* root = TessorinMeta::Instance();
    if (!root) return entries;
    for (const auto& service : root->_services) {
        if (!service) continue;
        // The service is passed as the source too, so that its private persisted fields join the
        // excluded names.
        if (auto entry = CheckEntry("SERVICE", service->serviceName, service->GetRemoteConfigKey(),
                                    service->GetDefaultConfigJson(), remoteValues, service.get(),
                                    &ServiceExcludedFields))
            entries.push_back(std::move(*entry));
    }
    // The core service is handled apart from the list. With neither a source nor an exclusion set,
    // every field of its defaults is compared.
    if (CoreService* core = root->coreService()) {
        if (auto entry = CheckEntry("SERVICE", "Core", CoreServiceBase::GetCoreKey(),
                                    core->GetDefaultConfigJson(), remoteValues, nullptr, nullptr))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

std::vector<std::string> RcDiffChecker::CheckComponents(const RemoteValues& remoteValues) {
    std::vector<std::string> entries;
    TessorinMeta* root = TessorinMeta::Instance();
    if (!root) return entries;
    for (const auto& component : root->_metaComponents) {
        if (!component) continue;
        if (auto entry = CheckEntry("COMPONENT", component->componentName, component->GetRemoteConfigKey(),
                                    component->GetDefaultConfigJson(), remoteValues, component.get(),
                                    &ComponentExcludedFields))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

std::vector<std::string> RcDiffChecker::CheckStaticControllers(const RemoteValues& remoteValues) {
    std::vector<std::string> entries;
    // The push controller is static: its defaults are those of a fresh configuration.
    const PushControllerConfig fresh;
    // The defaults are spelled out field by field, so a further field of PushControllerConfig is
    // checked only once it is added here.
    const Engine::Json defaults = {{"isRequestPermissionOnStart", fresh.isRequestPermissionOnStart}};
    if (auto entry = CheckEntry("COMPONENT", "PushController", PushController::RemoteConfigKey,
                                defaults.dump(), remoteValues, nullptr, nullptr))
        entries.push_back(std::move(*entry));
    return entries;
}

// Settles one part in a fixed order, the first match deciding: no key, no remote value, no
// default, empty remote text, then missing fields. The two JSON texts are parsed only after the
// cheaper tests have passed.
std::optional<std::string> RcDiffChecker::CheckEntry(const std::string& type, const std::string& name,
                                                     const std::string& key, const std::string& defaultJson,
                                                     const RemoteValues& remoteValues,
                                                     Engine::Serializable* source,
                                                     const std::set<std::string>* excluded) {
    if (key.empty()) return std::nullopt;
    const auto remote = remoteValues.find(key);
    // Tested before the default, so a part with empty default JSON is still reported when its key
    // is absent.
    if (remote == remoteValues.end()) return FormatEntry(type, name, key, kCompletelyMissing, std::nullopt);
    // The remote value exists and there are no default fields to look for, hence no finding.
    if (defaultJson.empty()) return std::nullopt;
    try {
        const Engine::Json defaultObject = ParseObject(defaultJson);
        // This status covers empty text alone. Other text that is not a JSON object makes
        // ParseObject throw and is reported by the handler below with the parser's message.
        if (remote->second.empty()) return FormatEntry(type, name, key, kNotValidJson, defaultJson);
        const Engine::Json remoteObject = ParseObject(remote->second);
        std::vector<std::string> missing;
        FindMissingRecursive(defaultObject, remoteObject, "", missing, GetExcludedFields(source, excluded));
        if (missing.empty()) return std::nullopt;
        return FormatMissingFields(type, name, key, missing);
    } catch (const std::exception& error) {
        return FormatEntry(type, name, key,
                           std::string("<color=red>ERROR COMPARING</color>\n  Error: ") + error.what(),
                           std::nullopt);
    }
}

// Collects dotted paths. With the default {"a":1,"b":{"c":2,"d":3}} and the remote
// {"a":5,"b":{"c":0}}, "a" and "b.c" are present whatever their values, and "b.d" is the one path
// added.
void RcDiffChecker::FindMissingRecursive(const Engine::Json& defaultObject, const Engine::Json& remoteObject,
                                         const std::string& prefix, std::vector<std::string>& missing,
                                         const std::set<std::string>& excluded) {
    for (const auto& [name, value] : defaultObject.items()) {
        if (excluded.count(name)) continue;
        const std::string path = prefix.empty() ? name : prefix + "." + name;
        const auto remote = remoteObject.find(name);
        if (remote == remoteObject.end()) {
            // An object that is missing as a whole is listed once under its own path; its children
            // are not listed.
            missing.push_back(path);
        } else if (value.is_object() && remote->is_object()) {
            // Descends only when both sides are objects. For other pairs, arrays included, the
            // presence of the name is enough.
            FindMissingRecursive(value, *remote, path, missing, excluded);
        }
    }
}

std::set<std::string> RcDiffChecker::GetExcludedFields(Engine::Serializable* source,
                                                       const std::set<std::string>* excluded) {
    std::set<std::string> names;
    // Works on a copy, so the shared static sets stay as they are while private field names are
    // added for this source.
    if (excluded) names = *excluded;
    if (source) {
        // Bases declare first, so the registry holds the whole chain of classes.
        Engine::FieldRegistry fields;
        source->DeclareFields(fields);
        for (const auto& entry : fields.Entries()) {
            if (PrivateInstance(entry)) names.insert(entry.name);
        }
    }
    return names;
}

// The last line is added only when a default is passed, which CheckEntry does for an empty remote
// value, so that the reader sees what could be configured there.
std::string RcDiffChecker::FormatEntry(const std::string& type, const std::string& name,
                                       const std::string& key, const std::string& status,
                                       const std::optional<std::string>& defaultJson) {
    std::string text = type + ": " + name + "\n  Key: " + key + "\n  Status: " + status;
    if (defaultJson) text += "\n  Default JSON: " + *defaultJson;
    return text;
}

std::string RcDiffChecker::FormatMissingFields(const std::string& type, const std::string& name,
                                               const std::string& key,
                                               const std::vector<std::string>& missing) {
    // Each path goes on its own line with four blanks of indent; the separator carries the indent
    // for all but the first.
    return type + ": " + name + "\n  Key: " + key +
           "\n  Status: <color=yellow>MISSING FIELDS</color>\n  Missing fields:\n    " +
           Join(missing, "\n    ");
}

std::optional<Engine::Json> RcDiffChecker::ParseJson(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        // Uses the same rule as the report, with the parser's message dropped: an array or a bare
        // number gives nothing, just like malformed text.
        return ParseObject(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace TessorinSDK::Debugger
