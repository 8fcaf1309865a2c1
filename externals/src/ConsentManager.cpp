/*
 * Answers consent requests from a script: one given to SetScript wins, else one is built from the
 * data file with the device profile laid over it. Initialize, ShowFirstLayer and PushConsentUpdate
 * deliver their results through the engine's main thread queue instead of calling back directly.
 * An answer, once delivered, is stored in the shared state, and a later Initialize reports it
 * rather than asking again. The state has no lock of its own.
 */
#include "Externals/ConsentManager.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/MainThread.h"
#include "Engine/Resources.h"
#include "Externals/DeviceProfile.h"
#include "Externals/NativePopups.h"

namespace Externals {

namespace {

constexpr const char* kDataFile = "devices/consent_manager.json";
constexpr const char* kProfileSection = "consent";

// One value holds everything, so assigning a fresh ConsentState clears the script, answers,
// counters and subscribers together. A field added here is reset with no further code.
struct ConsentState {
    ConsentOptions options;
    std::string rulesetId;
    bool initialized = false;
    // While empty, CurrentScript builds a script from the settings at each call.
    std::optional<ConsentManager::Script> scripted;
    std::vector<ConsentServiceConsent> stored; // the player's last answer
    // Kept apart from `stored` because an answer may list no services; an empty list alone could
    // not be told from no answer.
    bool hasStored = false;
    int attempts = 0;
    int firstLayers = 0;
    std::optional<BannerSettings> lastBanner;
    std::vector<std::function<void(const ConsentResponse&)>> subscribers;
    std::optional<ConsentManager::TrackingPromptTexts> trackingPrompt;
};

ConsentState& State() {
    static ConsentState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = ConsentState{}; }), true);
    (void)registered;
    return state;
}

// Leaves `target` as it was when the member is absent or cannot be converted, which lets defaults
// and the lower layer show through. The value is converted in full before the assignment, so a
// list of texts with one wrong item keeps its earlier contents whole.
template <class T> void Read(const nlohmann::json& object, const char* name, T& target) {
    auto it = object.find(name);
    if (it == object.end()) return;
    try {
        target = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Engine::Debug::LogWarning(std::string("ConsentManager: \"") + name +
                                  "\" has the wrong type; ignored");
    }
}

// A value that is not a list gives no services, and items that are not objects are skipped. An
// item with one bad field is still added, with the default for that field.
std::vector<ConsentServiceConsent> ReadServices(const nlohmann::json& list) {
    std::vector<ConsentServiceConsent> services;
    if (!list.is_array()) return services;
    for (const auto& item : list) {
        if (!item.is_object()) continue;
        ConsentServiceConsent consent;
        Read(item, "templateId", consent.templateId);
        Read(item, "status", consent.status);
        Read(item, "dataProcessor", consent.dataProcessor);
        Read(item, "essential", consent.isEssential);
        services.push_back(std::move(consent));
    }
    return services;
}

// Members present in `section` replace the script's.
void Overlay(ConsentManager::Script& script, std::string& firstLayer, std::string& country,
             std::string& region, const std::optional<nlohmann::json>& section, const std::string& where) {
    if (!section) return;
    if (!section->is_object()) {
        Engine::Debug::LogWarning("ConsentManager: " + where + " is not a JSON object; ignored");
        return;
    }
    const auto& s = *section;
    Read(s, "initErrors", script.initErrors);
    Read(s, "initNeverAnswers", script.initNeverAnswers);
    Read(s, "shouldCollectConsent", script.ready.shouldCollectConsent);
    Read(s, "country", country);
    Read(s, "region", region);
    Read(s, "firstLayer", firstLayer);
    // The list is replaced as a whole, not merged by templateId: a profile naming one service
    // leaves just that one, even if the data file named five.
    if (auto it = s.find("services"); it != s.end()) script.ready.consents = ReadServices(*it);
    if (auto it = s.find("usPrivacy"); it != s.end()) {
        // Reset comes before the type check, so a null in the upper layer removes what the lower
        // layer set.
        script.usPrivacy.reset();
        if (it->is_object()) {
            UsPrivacyData usp;
            Read(*it, "optedOut", usp.optedOut);
            Read(*it, "string", usp.uspString);
            script.usPrivacy = usp;
        }
    }
    if (auto it = s.find("tcf"); it != s.end()) {
        script.tcf.reset();
        if (it->is_object()) {
            TcfData tcf;
            Read(*it, "tcString", tcf.tcString);
            if (auto v = it->find("vendors"); v != it->end() && v->is_array()) {
                for (const auto& item : *v) {
                    if (!item.is_object()) continue;
                    TcfVendor vendor;
                    Read(item, "id", vendor.id);
                    Read(item, "name", vendor.name);
                    // Tested by hand rather than through Read, so null or another type leaves the
                    // vendor's default without a warning.
                    if (auto c = item.find("consent"); c != item.end() && c->is_boolean())
                        vendor.consent = c->get<bool>();
                    tcf.vendors.push_back(std::move(vendor));
                }
            }
            script.tcf = tcf;
        }
    }
}

// Accept all, or deny all but the essential services.
ConsentResponse Choice(std::vector<ConsentServiceConsent> services, bool acceptAll) {
    // With an essential service A and an optional B, denying gives A true and B false whatever
    // they held before; accepting gives true for both. The list is taken by value, so a caller
    // that passes a copy keeps its own statuses.
    for (auto& consent : services)
        consent.status = acceptAll || consent.isEssential;
    return {std::move(services)};
}

// The order of the two Overlay calls sets the precedence: the file is read first, then the profile
// replaces the members it names. The first layer, country and region stay in locals until both are
// read, because the script fields made from them depend on the final values.
ConsentManager::Script ScriptFromSettings() {
    ConsentManager::Script script;
    std::string firstLayer = "acceptAll";
    std::string country;
    std::string region;
    if (Engine::Resources::Resolve(kDataFile))
        Overlay(script, firstLayer, country, region, Engine::Resources::LoadJson(kDataFile), kDataFile);
    Overlay(script, firstLayer, country, region, DeviceProfile::Section(kProfileSection),
            "the device profile's \"consent\"");
    // Either one is enough to set a location; the other is then left empty.
    if (!country.empty() || !region.empty()) script.ready.location = ConsentLocation{country, region};
    if (firstLayer == "acceptAll" || firstLayer == "denyAll") {
        // Worked out after both overlays because it is built from the final service list. Made
        // earlier, it would miss services the profile brings.
        script.firstLayerAnswer = Choice(script.ready.consents, firstLayer == "acceptAll");
    } else if (firstLayer == "ask") {
        script.firstLayerAsks = true;
    } else if (firstLayer != "never") {
        // As with "never", no answer is set here and no dialog is requested, so the warning is the
        // visible difference between a misspelt word and a deliberate silence.
        Engine::Debug::LogWarning("ConsentManager: unknown \"firstLayer\" answer " + firstLayer +
                                  "; never dismissed");
    }
    return script;
}

// The player's answer is stored, as the SDK keeps it, and handed on the next frame.
void Answer(ConsentResponse answer, std::function<void(const ConsentResponse&)> onDismiss) {
    // The state is written inside the posted work, just before onDismiss runs, so a callback that
    // calls Initialize again already finds the answer stored. Subscribers are not told of it;
    // PushConsentUpdate is what calls them.
    Engine::MainThread::Post([onDismiss = std::move(onDismiss), answer = std::move(answer)] {
        auto& s = State();
        s.stored = answer.consents;
        s.hasStored = true;
        if (onDismiss) onDismiss(answer);
    });
}

// The first layer as a dialog; closing it without a choice denies all but the essential services.
void Ask(const std::vector<ConsentServiceConsent>& services,
         std::function<void(const ConsentResponse&)> onDismiss) {
    // The closures for accepting, denying and closing all need the callback, so they share one
    // through the pointer instead of one of them taking it over.
    auto callback = std::make_shared<std::function<void(const ConsentResponse&)>>(std::move(onDismiss));
    auto choose = [services, callback](bool acceptAll) {
        return [services, callback, acceptAll] { Answer(Choice(services, acceptAll), *callback); };
    };
    NativePopups::Show(
        {"Your privacy",
         "We and our partners use data from this device for ads and to measure how the game is "
         "played. You can change your choice at any time in the settings.",
         {{"Accept all", choose(true)}, {"Deny", choose(false)}},
         choose(false)});
}

} // namespace

ConsentOptions ConsentManager::GetOptions() {
    return State().options;
}

void ConsentManager::SetOptions(const ConsentOptions& options) {
    State().options = options;
}

void ConsentManager::SetRulesetId(const std::string& rulesetId) {
    State().rulesetId = rulesetId;
}

const std::string& ConsentManager::RulesetId() {
    return State().rulesetId;
}

bool ConsentManager::IsInitialized() {
    return State().initialized;
}

void ConsentManager::Initialize(std::function<void(const ConsentReadyStatus&)> onReady,
                                std::function<void(const std::string&)> onError) {
    auto& state = State();
    // The attempt is counted from zero: with two initErrors, the first two calls report errors 0
    // and 1 and the third goes on to the ready status. Calls that end in an error or in silence
    // are counted too.
    const int attempt = state.attempts++;
    Script script = CurrentScript();
    if (static_cast<size_t>(attempt) < script.initErrors.size()) {
        Engine::MainThread::Post([onError = std::move(onError), message = script.initErrors[attempt]] {
            if (onError) onError(message);
        });
        return;
    }
    // Neither callback is run or kept, and `initialized` stays as it was.
    if (script.initNeverAnswers) return;
    ConsentReadyStatus ready = script.ready;
    // A player who answered before keeps that answer and is not asked again.
    if (state.hasStored) {
        ready.consents = state.stored;
        ready.shouldCollectConsent = false;
    }
    Engine::MainThread::Post([onReady = std::move(onReady), ready = std::move(ready)] {
        // Set on delivery, so IsInitialized turns true just before onReady runs and not when
        // Initialize returns.
        State().initialized = true;
        if (onReady) onReady(ready);
    });
}

std::optional<UsPrivacyData> ConsentManager::GetUSPData() {
    return CurrentScript().usPrivacy;
}

void ConsentManager::GetTCFData(std::function<void(const std::optional<TcfData>&)> callback) {
    // The data is captured at the time of the call, so a SetScript made before delivery does not
    // change this answer. A script without TCF data delivers an empty optional.
    Engine::MainThread::Post([callback = std::move(callback), tcf = CurrentScript().tcf] {
        if (callback) callback(tcf);
    });
}

void ConsentManager::ShowFirstLayer(const BannerSettings& settings,
                                    std::function<void(const ConsentResponse&)> onDismiss) {
    auto& state = State();
    // Counted and kept before the script is consulted, so a first layer that is never dismissed
    // still shows in the count and in LastBannerSettings.
    ++state.firstLayers;
    state.lastBanner = settings;
    const Script script = CurrentScript();
    if (script.firstLayerAsks) {
        Ask(script.ready.consents, std::move(onDismiss));
        return;
    }
    if (!script.firstLayerAnswer) return;
    Answer(*script.firstLayerAnswer, std::move(onDismiss));
}

void ConsentManager::SubscribeConsentUpdates(std::function<void(const ConsentResponse&)> callback) {
    // Nothing is compared, so a callback added twice is called twice for each update.
    State().subscribers.push_back(std::move(callback));
}

void ConsentManager::GetTrackingAuthorizationStatus(std::function<void(TrackingAuthorizationStatus)>) {}

// The prompt is never shown on this platform; the texts are only kept.
void ConsentManager::SetTrackingPromptMessages(const std::string& englishDefault,
                                               const std::vector<TrackingPromptMessage>& localized) {
    State().trackingPrompt = TrackingPromptTexts{englishDefault, localized};
}

// Once set, the data file and the profile are no longer consulted until the state is reset. A
// stored answer, the counters and the subscribers stay as they are.
void ConsentManager::SetScript(Script script) {
    State().scripted = std::move(script);
}

// Returns a copy. Without a set script the settings are read again at each call, so a profile
// loaded later counts from the next call on.
ConsentManager::Script ConsentManager::CurrentScript() {
    if (const auto& scripted = State().scripted) return *scripted;
    return ScriptFromSettings();
}

void ConsentManager::PushConsentUpdate(std::vector<ConsentServiceConsent> consents) {
    Engine::MainThread::Post([response = ConsentResponse{std::move(consents)}] {
        auto& state = State();
        state.stored = response.consents;
        state.hasStored = true;
        // The loop walks a copy because a subscriber may subscribe another or call Reset, either
        // of which could invalidate the vector being walked. One added during an update first
        // hears the next one.
        const auto subscribers = state.subscribers;
        for (const auto& subscriber : subscribers)
            if (subscriber) subscriber(response);
    });
}

int ConsentManager::InitializeCount() {
    return State().attempts;
}

int ConsentManager::FirstLayerShownCount() {
    return State().firstLayers;
}

std::optional<BannerSettings> ConsentManager::LastBannerSettings() {
    return State().lastBanner;
}

int ConsentManager::SubscriberCount() {
    return static_cast<int>(State().subscribers.size());
}

void ConsentManager::Reset() {
    State() = ConsentState{};
}

std::optional<ConsentManager::TrackingPromptTexts> ConsentManager::LastTrackingPromptTexts() {
    return State().trackingPrompt;
}

} // namespace Externals
