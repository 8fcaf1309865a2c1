#pragma once

namespace TessorinSDK {

class AnalyticsBase;

// Consent and app-tracking state. Until consent lands there is no tracking status
// to hand on, so the flush does nothing.
class UserCentricsController {
public:
    static void FlushPendingAttStatusUserProperty(AnalyticsBase* analytics) {}
};

} // namespace TessorinSDK
