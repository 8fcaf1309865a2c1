/*
 * Keeps what the game hands to several ad SDKs about the user's identity, in one process-wide
 * record that Current returns as a copy. Each setter stores its value and then appends its own
 * name to a call list, so the order across the setters can be read back. Only the mediation
 * parameter travels further, to MediationSdk.
 */
#include "Externals/AdIdentitySdks.h"

#include "Engine/Application.h"
#include "Externals/MediationSdk.h"

namespace Externals {

namespace {

AdIdentitySdks::Given& State() {
    // The second static's initialiser runs once, on first use, and registers the reset; the comma
    // expression merely gives it a value to hold.
    static AdIdentitySdks::Given given;
    static const bool registered = (Engine::RegisterStaticReset([] { given = {}; }), true);
    (void)registered;
    return given;
}

} // namespace

void AdIdentitySdks::SetMediationExtraParameter(const std::string& key, const std::string& value) {
    State().mediationExtras[key] = value;
    State().calls.push_back("SetMediationExtraParameter");
    MediationSdk::SetExtraParameter(key, value);
}

void AdIdentitySdks::SetBiddingExtendedUserId(const std::string& source, const std::string& id) {
    State().biddingExtendedIds[source] = id;
    State().calls.push_back("SetBiddingExtendedUserId");
}

void AdIdentitySdks::SetBiddingPublisherUnifiedIds(std::map<std::string, std::string> ids) {
    State().biddingUnifiedIds = std::move(ids);
    State().calls.push_back("SetBiddingPublisherUnifiedIds");
}

void AdIdentitySdks::SetAudioExtendedUserId(const std::string& source, const std::string& id) {
    State().audioExtendedIds[source] = id;
    State().calls.push_back("SetAudioExtendedUserId");
}

void AdIdentitySdks::SetBiddingTargetingEnvelope(const std::string& envelope) {
    State().biddingTargetingEnvelope = envelope;
    State().calls.push_back("SetBiddingTargetingEnvelope");
}

AdIdentitySdks::Given AdIdentitySdks::Current() {
    return State();
}

void AdIdentitySdks::Reset() {
    // Clears this record only: parameters already passed on to MediationSdk are not withdrawn
    // here.
    State() = {};
}

} // namespace Externals
