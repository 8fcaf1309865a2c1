#pragma once

#include <optional>
#include <string>

#include "Externals/ConsentManager.h"

namespace TessorinSDK::detail {

// The consent controller's process-wide values, reset with the engine's statics.
struct ConsentStatics {
    std::string tcfString;
    std::optional<Externals::TcfData> tcfData;
    Externals::TrackingAuthorizationStatus attStatus = Externals::TrackingAuthorizationStatus::NotDetermined;
    std::string pendingAttStatusForUserProperty;
    std::string attStatusLastSetValue;
};

ConsentStatics& GetConsentStatics();

} // namespace TessorinSDK::detail
