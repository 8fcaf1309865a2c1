#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "ads/AdSettings.h"

namespace TessorinApi {
class TNAPI;
}

namespace TessorinSDK::Ads {

// Fetches the ad unit ids the platform assigns to this app, from the game API or else from a
// public fallback file, and writes them into the ad settings before the mediation SDK starts.
// Once both sources have failed it still counts as initialised: the ads then start with the
// ids that configuration gave.
class RemoteAdUnitsInitializer : public Engine::Behaviour {
public:
    static constexpr const char* kFallbackPathPrefix = "/public-plarnest/conf/default_ad_unit_ids_";

    // The reply of "get/adUnitIds" and the fallback file's body: one JSON object with these keys.
    struct RemoteAdIdsData {
        std::string banner_ad_unit_id;
        std::string rewarded_ad_unit_id;
        std::string interstitial_ad_unit_id;
        std::string interstitial_high_ad_unit_id;
        std::string interstitial_medium_ad_unit_id;

        // Absent keys stay empty, other keys are ignored; nothing for a text that is not a JSON
        // object or whose ids are not texts, with the reason in `error`.
        static std::optional<RemoteAdIdsData> FromJson(const std::string& text, std::string& error);
    };

    // "host[:port]" of the public storage that serves the fallback file: by default the sandbox
    // on the game's usual port; a device profile's "publicStorage" member can name another.
    std::string fallbackStorageHost = "127.0.0.1:47800";
    // Plain http:// is taken for a loopback host only; every other host is asked over https://.
    bool plainOnLoopback = true;

    void Initialise(TessorinApi::TNAPI* tnApi);
    bool IsInitialised() const { return _isInitialised; }
    // Writes the received ids into `settings`; without data it leaves them as they are.
    AdSettings& ApplySettings(AdSettings& settings);

    // The fallback file's address for this app's package.
    std::string FallbackUrl() const;
    // The ids last received in this process, by any instance.
    static const std::optional<RemoteAdIdsData>& DataRemote();

protected:
    void Awake() override;

private:
    static void Log(const std::string& message);
    // A reply or file body; false when it could not be read.
    bool TakeData(const std::string& text);
    void RequestFallback();
    Engine::Routine FallbackRoutine();

    Engine::Ref<TessorinApi::TNAPI> _tnApi;
    bool _isInitialised = false;
};

} // namespace TessorinSDK::Ads
