/*
 * Carries the flags and score of a sanity-check answer; DeclareFields hands each to the engine's
 * registry under a string key, so a new member needs its own Field call.
 */
#pragma once

#include <cstdint>

#include "Engine/Serialization.h"

namespace TessorinSDK {

// The platform's sanity-check answer.
struct VpnResponse : Engine::Serializable {
    bool isValidUser = false;
    bool isFromAllowedCountry = false;
    bool isUsingVpn = false;
    int32_t fraudScore = 0;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("isValidUser", isValidUser)
            .Field("isFromAllowedCountry", isFromAllowedCountry)
            .Field("isUsingVpn", isUsingVpn)
            .Field("fraudScore", fraudScore);
    }
};

} // namespace TessorinSDK
