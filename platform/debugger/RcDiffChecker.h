#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Serialization.h"

namespace TessorinSDK::Debugger {

// The check report of the remote-configuration screen: which services and meta components
// have no remote JSON value, or one that lacks fields of their default configuration.
// It reads the SDK root and the hosted service's values and changes nothing.
class RcDiffChecker {
public:
    // Every key of the hosted service and its value as text.
    using RemoteValues = std::map<std::string, std::string>;

    static const std::set<std::string> ServiceExcludedFields;
    static const std::set<std::string> ComponentExcludedFields;
    // The member filter of the excluded fields: persisted fields private to their class.
    static bool PrivateInstance(const Engine::FieldRegistry::Entry& field) { return field.isPrivate; }

    static std::string GetMissingEntriesReport();

    // Entry texts, only those with a finding, in the root's list order.
    static std::vector<std::string> CheckServices(const RemoteValues& remoteValues);
    static std::vector<std::string> CheckComponents(const RemoteValues& remoteValues);
    static std::vector<std::string> CheckStaticControllers(const RemoteValues& remoteValues);

    // One part's entry, or nothing when its remote value is complete (or it has no key).
    static std::optional<std::string> CheckEntry(const std::string& type, const std::string& name,
                                                 const std::string& key, const std::string& defaultJson,
                                                 const RemoteValues& remoteValues,
                                                 Engine::Serializable* source,
                                                 const std::set<std::string>* excluded);
    // Paths of the default's properties that the remote object lacks; nested objects are walked.
    static void FindMissingRecursive(const Engine::Json& defaultObject, const Engine::Json& remoteObject,
                                     const std::string& prefix, std::vector<std::string>& missing,
                                     const std::set<std::string>& excluded);
    // The given names plus the source's private persisted fields.
    static std::set<std::string> GetExcludedFields(Engine::Serializable* source,
                                                   const std::set<std::string>* excluded);

    static std::string FormatEntry(const std::string& type, const std::string& name, const std::string& key,
                                   const std::string& status, const std::optional<std::string>& defaultJson);
    static std::string FormatMissingFields(const std::string& type, const std::string& name,
                                           const std::string& key, const std::vector<std::string>& missing);
    // Nothing for an empty text or one that is not a JSON object.
    static std::optional<Engine::Json> ParseJson(const std::string& text);
};

} // namespace TessorinSDK::Debugger
