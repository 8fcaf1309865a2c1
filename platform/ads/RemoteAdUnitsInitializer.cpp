/*
 * Obtains the ad unit ids as JSON text, parses them and copies them into the ad settings.
 * Initialise asks the game API first; a missing API, a failed request or an unreadable reply leads
 * to the fallback file, fetched by a coroutine. Both sources end in TakeData, which stores the ids
 * in one slot shared by the whole process. ApplySettings reads that slot, so it changes the
 * settings only once some instance has taken data. The initialised flag tells that the search has
 * ended, not that ids were found.
 */
#include "ads/RemoteAdUnitsInitializer.h"

#include <memory>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/JsonText.h"
#include "Externals/AppInfo.h"
#include "Externals/DeviceProfile.h"
#include "api/TNAPI.h"
#include "api/requests/QueryRecord.h"
#include "api/transport/HttpTransport.h"
#include "core/net/LoopbackHost.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK::Ads {

namespace {

std::optional<RemoteAdUnitsInitializer::RemoteAdIdsData>& DataSlot() {
    static std::optional<RemoteAdUnitsInitializer::RemoteAdIdsData> data;
    // The comma expression makes the registration the initialiser of a static, so it runs once, on
    // the first call. The lambda needs no capture because data is static too.
    static const bool registered = (Engine::RegisterStaticReset([] { data.reset(); }), true);
    (void)registered;
    return data;
}

// Empty text counts as blank as well, since the search then finds no character at all.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

// The separator goes in front of each item but the first: "a" and "b" with "," give "a,b", and an
// empty list gives empty text.
std::string Join(const std::vector<std::string>& items, const char* separator) {
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined += separator;
        joined += items[i];
    }
    return joined;
}

} // namespace

std::optional<RemoteAdUnitsInitializer::RemoteAdIdsData>
RemoteAdUnitsInitializer::RemoteAdIdsData::FromJson(const std::string& text, std::string& error) {
    const auto json = Engine::ParseJsonText<nlohmann::json>(text, error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    RemoteAdIdsData data;
    // The pointers lead into data, so each id found is written straight into the object that is
    // returned.
    const std::pair<const char*, std::string*> fields[] = {
        {"banner_ad_unit_id", &data.banner_ad_unit_id},
        {"rewarded_ad_unit_id", &data.rewarded_ad_unit_id},
        {"interstitial_ad_unit_id", &data.interstitial_ad_unit_id},
        {"interstitial_high_ad_unit_id", &data.interstitial_high_ad_unit_id},
        {"interstitial_medium_ad_unit_id", &data.interstitial_medium_ad_unit_id},
    };
    for (const auto& [name, field] : fields) {
        const auto found = json->find(name);
        // A null counts as an absent key. A value of another type, such as the number 12, rejects
        // the whole text, so the caller never gets a half-filled set.
        if (found == json->end() || found->is_null()) continue;
        if (!found->is_string()) {
            error = std::string(name) + " is not a text";
            return std::nullopt;
        }
        *field = found->get<std::string>();
    }
    return data;
}

const std::optional<RemoteAdUnitsInitializer::RemoteAdIdsData>& RemoteAdUnitsInitializer::DataRemote() {
    return DataSlot();
}

void RemoteAdUnitsInitializer::Awake() {
    const auto storage = Externals::DeviceProfile::Section("publicStorage");
    if (!storage || !storage->is_object()) return;
    const auto host = storage->find("host");
    // A missing, non-text or blank host keeps the default, so FallbackUrl is not left without a
    // host by the profile.
    if (host != storage->end() && host->is_string() && !IsBlank(host->get<std::string>()))
        fallbackStorageHost = host->get<std::string>();
}

void RemoteAdUnitsInitializer::Log(const std::string& message) {
    // Lines quote the replies and the ids they carry: one line each, whatever they hold.
    Engine::Debug::Log("RemoteAdUnits: " + Engine::EscapeForLog(message));
}

std::string RemoteAdUnitsInitializer::FallbackUrl() const {
    const bool plain = plainOnLoopback && IsLoopbackHost(fallbackStorageHost);
    return std::string(plain ? "http://" : "https://") + fallbackStorageHost + kFallbackPathPrefix +
           TessorinApi::Requests::EscapeDataString(Externals::AppInfo::Identifier()) + ".json";
}

void RemoteAdUnitsInitializer::Initialise(TessorinApi::TNAPI* tnApi) {
    _tnApi = tnApi;
    if (!tnApi) {
        Log("Request data FAILED - request fallback...");
        RequestFallback();
        return;
    }
    // The reply may come after this component is gone.
    Engine::Ref<RemoteAdUnitsInitializer> self(this);
    // Both lambdas capture only the reference and test it before use. Log can be called without an
    // instance because it is static.
    tnApi->GetAdUnitIds(
        [self](std::string text) {
            if (!self) return;
            if (self->TakeData(text)) return;
            Log("Request data FAILED - request fallback...");
            self->RequestFallback();
        },
        [self](const std::string&) {
            if (!self) return;
            Log("Request data FAILED - request fallback...");
            self->RequestFallback();
        });
}

bool RemoteAdUnitsInitializer::TakeData(const std::string& text) {
    Log("Data retrieved OK: " + text);
    std::string error;
    auto data = RemoteAdIdsData::FromJson(text, error);
    if (!data) {
        Log("Data is not readable: " + error);
        return false;
    }
    // Reached only after a successful parse, so unreadable text leaves the earlier ids in place.
    // The set is replaced as a whole, not merged key by key.
    DataSlot() = std::move(*data);
    _isInitialised = true;
    return true;
}

void RemoteAdUnitsInitializer::RequestFallback() {
    Log("Request fallback data...");
    StartCoroutine(FallbackRoutine());
}

// An empty failure text stands for success up to the parse. Exceptions from building, sending or
// reading the request become failure text, so they too reach the common ending that sets the flag.
Engine::Routine RemoteAdUnitsInitializer::FallbackRoutine() {
    std::string failure;
    std::string body;
    try {
        TessorinApi::HttpRequest request;
        request.url = FallbackUrl();
        // Held by the routine: stopping it aborts and releases the request.
        auto exchange = std::make_shared<TessorinApi::HttpExchange>(
            TessorinApi::HttpTransport::Current().Send(std::move(request)));
        // The condition shares ownership of the exchange, so the object it polls exists for as
        // long as the condition does.
        auto done = std::make_shared<const Engine::WaitUntil>([exchange] { return exchange->IsDone(); });
        co_yield done;
        if (exchange->Failed())
            failure = exchange->Error();
        else
            body = exchange->Body();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // TakeData sets the initialised flag itself, so success can leave here.
    if (failure.empty() && TakeData(body)) co_return;
    // With no failure text at this point, a body was taken but TakeData rejected it.
    if (failure.empty()) failure = "the file is not readable";
    Log("Fallback data request failed: " + failure);
    Log("Fallback data retrieve FAILED - Initialize with default ads settings");
    // Set after a failure too, so code that waits for IsInitialised can go on. The shared slot is
    // not touched here.
    _isInitialised = true;
}

AdSettings& RemoteAdUnitsInitializer::ApplySettings(AdSettings& settings) {
    const auto& data = DataSlot();
    if (!data) return settings;
    // The order of the pushes is the order of the list: high, medium, then the general id. With
    // ids "h", "m" and "g" and the dynamic medium unit switched off, the result is "h", "g". Blank
    // ids take no place in it.
    std::vector<std::string> tiers;
    if (!IsBlank(data->interstitial_high_ad_unit_id)) tiers.push_back(data->interstitial_high_ad_unit_id);
    if (!IsBlank(data->interstitial_medium_ad_unit_id)) {
        if (settings.isDynamicMidAdUnitEnabled)
            tiers.push_back(data->interstitial_medium_ad_unit_id);
        else
            TessorinMeta::Log("Skip remoteInterMedium: " + data->interstitial_medium_ad_unit_id, "log");
    }
    if (!IsBlank(data->interstitial_ad_unit_id)) tiers.push_back(data->interstitial_ad_unit_id);
    Log("$Apply RemoteIds: banner:" + data->banner_ad_unit_id + " inter_hi:" +
        data->interstitial_high_ad_unit_id + ", inter_med:" + data->interstitial_medium_ad_unit_id +
        ", inter:" + data->interstitial_ad_unit_id + " rewarded:" + data->rewarded_ad_unit_id);
    settings.bannerIdentifier = data->banner_ad_unit_id;
    settings.rewardedIdentifier = data->rewarded_ad_unit_id;
    settings.interIdentifier = data->interstitial_ad_unit_id;
    settings.multiInterIdentifiers = std::move(tiers);
    // Reads the list from settings because tiers has been moved from.
    Log("Set adSettings: " + settings.bannerIdentifier + " " + Join(settings.multiInterIdentifiers, ",") +
        " " + settings.rewardedIdentifier);
    return settings;
}

} // namespace TessorinSDK::Ads
