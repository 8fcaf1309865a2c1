#pragma once

#include <string>

#include "Engine/Serialization.h"

namespace TessorinSDK {

// One ad's revenue as the app-open ads report it to the platform; the API client fills the
// identity members and `token` before posting it.
class AdMobRequestApiDto : public Engine::Serializable {
public:
    std::string userId;
    std::string idfa;
    std::string idfv;
    std::string eventId;
    std::string amount;
    std::string network;
    std::string packageName;
    std::string adUnitFormat;
    std::string adPlacement;
    std::string adUnitId;
    std::string adUnitName;
    std::string countryCode;
    std::string token;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("userId", userId)
            .Field("idfa", idfa)
            .Field("idfv", idfv)
            .Field("eventId", eventId)
            .Field("amount", amount)
            .Field("network", network)
            .Field("packageName", packageName)
            .Field("adUnitFormat", adUnitFormat)
            .Field("adPlacement", adPlacement)
            .Field("adUnitId", adUnitId)
            .Field("adUnitName", adUnitName)
            .Field("countryCode", countryCode)
            .Field("token", token);
    }
};

} // namespace TessorinSDK
