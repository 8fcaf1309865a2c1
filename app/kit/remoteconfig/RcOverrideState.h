#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Engine/Serialization.h"
#include "kit/remoteconfig/RcJsonField.h"
#include "kit/remoteconfig/RcOps.h"

namespace FelsorSDK::RemoteConfigOverride {

using FelsorSDK::Runtime::Utils::RemoteConfig::RcValueType;

// One key's override. `valueRaw` is the canonical text of its kind; for JSON the whole text
// with the active field overrides applied.
class RcOverrideEntry : public Engine::Serializable {
public:
    std::optional<std::string> key;
    RcValueType type = RcValueType::STRING;
    std::optional<std::string> valueRaw;
    // Per-field records of a JSON entry; absent for the other kinds.
    std::optional<std::vector<RcJsonFieldOverride>> jsonFieldOverrides;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("key", key)
            .Field("type", type)
            .Field("valueRaw", valueRaw)
            .Field("jsonFieldOverrides", jsonFieldOverrides);
    }

    bool HasJsonFieldOverrides() const { return jsonFieldOverrides && !jsonFieldOverrides->empty(); }
    std::vector<RcJsonFieldOverride> GetActiveJsonOverrides() const {
        std::vector<RcJsonFieldOverride> active;
        if (jsonFieldOverrides)
            for (const auto& field : *jsonFieldOverrides)
                if (field.isOverridden) active.push_back(field);
        return active;
    }
};

// Every local override, and the switch that makes them visible.
class RcOverrideState : public Engine::Serializable {
public:
    bool enabled = false;
    std::vector<RcOverrideEntry> entries;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("enabled", enabled).Field("entries", entries);
    }
};

} // namespace FelsorSDK::RemoteConfigOverride
