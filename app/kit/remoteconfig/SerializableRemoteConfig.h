#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/remoteconfig/RcOps.h"

namespace FelsorSDK::Runtime::Utils::RemoteConfig {

// A remote-configuration template in the hosted service's export format. Maps keep the
// order their keys were first written in; an absent text is std::nullopt.
template <class T> using RcMap = nlohmann::ordered_map<std::string, T>;
using RcText = std::optional<std::string>;

struct Condition {
    RcText Name;
    RcText Expression;
    RcText TagColor;
};

struct UpdateUser {
    RcText Email;
};

struct VersionInfo {
    RcText VersionNumber;
    RcText UpdateTime;
    RemoteConfig::UpdateUser UpdateUser;
    RcText UpdateOrigin;
    RcText UpdateType;
};

struct ValueWrapper {
    RcText Value = std::string();
};

struct Parameter {
    ValueWrapper DefaultValue;
    std::optional<RcMap<ValueWrapper>> ConditionalValues;
    RcText Description;
    RcValueType ValueType = RcValueType::STRING;
};

struct ParameterGroup {
    RcMap<Parameter> Parameters;
    RcText Description;
};

struct SerializableRemoteConfig {
    std::vector<Condition> Conditions;
    RcMap<Parameter> Parameters;
    VersionInfo Version;
    RcMap<ParameterGroup> ParameterGroups;
};

} // namespace FelsorSDK::Runtime::Utils::RemoteConfig
