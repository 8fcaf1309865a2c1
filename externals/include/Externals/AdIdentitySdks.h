#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Externals {

// What the ad SDKs are told of the player's advertising identity. No ad SDK runs here: the
// latest value each one was given is kept, so tests can see what reached which SDK.
class AdIdentitySdks {
public:
    struct Given {
        // The mediation SDK's extra parameters, by key.
        std::map<std::string, std::string> mediationExtras;
        // The first in-app bidding SDK's extended user ids, by source.
        std::map<std::string, std::string> biddingExtendedIds;
        // The second in-app bidding SDK's publisher-provided unified ids (replaced as a whole).
        std::optional<std::map<std::string, std::string>> biddingUnifiedIds;
        // The audio-ad SDK's extended user ids, by source.
        std::map<std::string, std::string> audioExtendedIds;
        // The first in-app bidding SDK's targeting data: the identity envelope.
        std::optional<std::string> biddingTargetingEnvelope;
        // Every hand-over in order, by the setter's name ("SetMediationExtraParameter" ...).
        std::vector<std::string> calls;
    };

    static void SetMediationExtraParameter(const std::string& key, const std::string& value);
    static void SetBiddingExtendedUserId(const std::string& source, const std::string& id);
    static void SetBiddingPublisherUnifiedIds(std::map<std::string, std::string> ids);
    static void SetAudioExtendedUserId(const std::string& source, const std::string& id);
    static void SetBiddingTargetingEnvelope(const std::string& envelope);

    static Given Current();
    static void Reset();
};

} // namespace Externals
