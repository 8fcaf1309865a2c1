/*
 * Answers ad calls from a script held in memory and notes the calls it receives, so a caller gets
 * the events of a mediation SDK without an ad network. A load takes the next scripted answer for
 * its unit, and a fill puts the ad in a map by unit. A show moves the ad from that map into the
 * single shown slot and puts up a card, and closing empties the slot again. Events are raised from
 * work handed to AdSdkCallbacks::Answer, not directly in the call. Everything lives in one static
 * state, which Reset puts back to its defaults.
 */
#include "Externals/MediationSdk.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/DeviceProfile.h"
#include "Externals/MediationAdCard.h"

namespace Externals {

namespace {

// These names end up in AdFormat and on the card, and EventsOf compares a shown ad's format with
// kRewarded to pick the event set.
constexpr const char* kInter = "INTER";
constexpr const char* kRewarded = "REWARDED";
constexpr const char* kBanner = "BANNER";

// Holds the event sets, the script, the record of calls and the ads in play. Assigning a fresh
// value to it drops all subscribers, loaded ads and counters in one step.
struct MediationState {
    MediationFullScreenEvents interstitial;
    MediationFullScreenEvents rewarded;
    MediationViewEvents banner;
    MediationViewEvents mrec;
    AdSdkEvent<> initialized;
    bool isInitialized = false;
    MediationSdk::Script script;
    MediationSdk::Recorded recorded;
    // Loaded full-screen ads by format and unit.
    std::map<std::string, MediationAdInfoPtr> loadedInter;
    std::map<std::string, MediationAdInfoPtr> loadedRewarded;
    // Filled banners by unit. An entry appears when the load answer runs and goes with
    // DestroyBanner; PayBanner and ClickBanner do nothing without one.
    std::map<std::string, MediationAdInfoPtr> bannerInfo;
    // At most one full-screen ad is up at a time, interstitial or rewarded. shownInfo and card
    // belong to the same ad and are set and cleared together with it.
    std::optional<MediationSdk::Shown> shown;
    MediationAdInfoPtr shownInfo;
    Engine::Ref<MediationAdCard> card;
    Engine::Ref<MediationAdCard> debuggerCard;
    // Counts the creative identifiers made up by MakeInfo, so they stay distinct until the state
    // is reset.
    int creatives = 0;
};

// The object is built on first use and later only assigned over, never moved to another address.
// That is why queued lambdas may hold references to its event sets and maps, even across a Reset.
MediationState& State() {
    static MediationState state;
    // The comma expression runs the registration once, as part of initializing the static, and
    // yields true just to have a value to store.
    static const bool registered = (Engine::RegisterStaticReset([] { state = MediationState{}; }), true);
    (void)registered;
    return state;
}

// Each entry has the form name(arguments). CallCount looks for the name followed by the opening
// bracket, so a new call must keep this form to be counted.
void Record(std::string call) {
    State().recorded.calls.push_back(std::move(call));
}

// Takes the unit's scripted answers in order and removes each one used. With two answers queued
// for a unit, the third load and those after it get defaultLoad. Banners and full-screen ads draw
// from the same queue when they share a unit name.
MediationSdk::LoadAnswer NextLoad(const std::string& unit) {
    auto& s = State();
    auto it = s.script.loads.find(unit);
    if (it != s.script.loads.end() && !it->second.empty()) {
        auto answer = it->second.front();
        it->second.pop_front();
        return answer;
    }
    return s.script.defaultLoad;
}

// Turns a scripted answer into the info that events carry. For network "Net" and unit "u1" the
// placement becomes "Net-u1", and the first answer without a creative identifier gets
// "creative-1".
MediationAdInfoPtr MakeInfo(const std::string& unit, const std::string& format,
                            const MediationSdk::LoadAnswer& answer) {
    auto info = std::make_shared<MediationAdInfo>();
    info->AdUnitIdentifier = unit;
    info->AdFormat = format;
    info->NetworkName = answer.networkName;
    info->NetworkPlacement = answer.networkName + "-" + unit;
    info->CreativeIdentifier = answer.creativeIdentifier.empty()
                                   ? "creative-" + std::to_string(++State().creatives)
                                   : answer.creativeIdentifier;
    info->Revenue = answer.revenue;
    info->RevenuePrecision = "exact";
    return info;
}

// Shared by both full-screen formats; the caller passes the event set and the map that belong
// together. The lambdas keep both by reference, so only members of the static state may be passed,
// not locals.
template <class Events>
void LoadFullScreen(const std::string& unit, const char* format, Events& events,
                    std::map<std::string, MediationAdInfoPtr>& loaded) {
    const auto answer = NextLoad(unit);
    switch (answer.kind) {
    // No event follows and the unit does not become ready, which leaves the caller waiting as if
    // the network had gone silent.
    case MediationSdk::LoadAnswer::Kind::Never:
        return;
    case MediationSdk::LoadAnswer::Kind::Fail:
        // The error is copied into the lambda because the local answer is gone once this function
        // returns.
        AdSdkCallbacks::Answer([&events, unit, error = answer.error] {
            events.OnAdLoadFailedEvent.Raise("OnAdLoadFailedEvent", unit, error);
        });
        return;
    case MediationSdk::LoadAnswer::Kind::Fill: {
        auto info = MakeInfo(unit, format, answer);
        AdSdkCallbacks::Answer([&events, &loaded, unit, info] {
            // Stored before the event is raised, so a handler of OnAdLoadedEvent already finds the
            // unit ready and can show it straight away. A second fill for the same unit replaces
            // the first.
            loaded[unit] = info;
            events.OnAdLoadedEvent.Raise("OnAdLoadedEvent", unit, info);
        });
        return;
    }
    }
}

// Either refuses the show with OnAdDisplayFailedEvent or moves the ad into the shown slot, creates
// its card and reports display and revenue. In both cases a loaded ad is used up, so the unit must
// be loaded again before the next show.
void ShowFullScreen(const std::string& unit, const char* format, const std::string& placement,
                    const std::string& customData, MediationFullScreenEvents& events,
                    std::map<std::string, MediationAdInfoPtr>& loaded) {
    auto& s = State();
    auto found = loaded.find(unit);
    const auto& answer = s.script.show;
    if (found == loaded.end() || s.shown || answer.displayFails) {
        // The info is copied out before the erase, since the iterator is invalid afterwards. It
        // stays null when nothing was loaded, and the event then carries a null info.
        MediationAdInfoPtr info = found == loaded.end() ? nullptr : found->second;
        if (found != loaded.end()) loaded.erase(found);
        // The scripted error is the fallback. A missing ad comes first with -24, then an ad
        // already on screen with -23, so displayError is seen only when neither applies.
        MediationErrorInfo error = answer.displayError;
        if (!info)
            error = {-24, "No ad is loaded for " + unit};
        else if (s.shown)
            error = {-23, "Another ad is showing"};
        AdSdkCallbacks::Answer([&events, unit, error, info] {
            events.OnAdDisplayFailedEvent.Raise("OnAdDisplayFailedEvent", unit, error, info);
        });
        return;
    }
    // The placement is known only now, so it goes on a copy. Whoever kept the info from
    // OnAdLoadedEvent does not see that object change.
    auto shownInfo = std::make_shared<MediationAdInfo>(*found->second);
    shownInfo->Placement = placement;
    loaded.erase(found);
    // A device profile's "mediation" member sets the card's countdown and whether it closes by itself.
    float countdown = answer.countdownSeconds;
    std::optional<bool> closesByItself = answer.closesAfterCountdown;
    if (auto profile = DeviceProfile::Section("mediation"); profile && profile->is_object()) {
        // A number in the profile replaces the scripted countdown, and a negative one is raised to
        // zero: -3 gives 0.
        if (auto it = profile->find("countdownSeconds"); it != profile->end() && it->is_number())
            countdown = std::max(0.0f, it->get<float>());
        // Here the order of precedence is the other way round from the countdown: the profile
        // counts only when the script left the choice open.
        if (auto it = profile->find("closesAfterCountdown");
            it != profile->end() && it->is_boolean() && !closesByItself)
            closesByItself = it->get<bool>();
    }
    MediationSdk::Shown shown;
    shown.unit = unit;
    shown.format = format;
    shown.placement = placement;
    shown.customData = customData;
    shown.secondsLeft = countdown;
    // The slot is filled at once and not in the queued answer, so a second show made before the
    // display event is already refused with -23.
    s.shown = shown;
    s.shownInfo = shownInfo;
    // neverCloses beats everything else. After it come the script's choice, then the profile's,
    // and with neither set the card closes by itself only in a headless run.
    const bool closes = !answer.neverCloses && closesByItself.value_or(Engine::Application::IsHeadless());
    s.card = MediationAdCard::Create(format, unit, placement, countdown, closes);
    // Both events sit in one piece of work, so revenue is always reported after the display.
    AdSdkCallbacks::Answer([&events, unit, info = MediationAdInfoPtr(shownInfo)] {
        events.OnAdDisplayedEvent.Raise("OnAdDisplayedEvent", unit, info);
        events.OnAdRevenuePaidEvent.Raise("OnAdRevenuePaidEvent", unit, info);
    });
}

// Any format other than kRewarded is taken as an interstitial.
MediationFullScreenEvents& EventsOf(const std::string& format) {
    return format == kRewarded ? State().rewarded : State().interstitial;
}

} // namespace

MediationFullScreenEvents& MediationSdk::Interstitial() {
    return State().interstitial;
}

MediationFullScreenEvents& MediationSdk::Rewarded() {
    return State().rewarded;
}

MediationViewEvents& MediationSdk::Banner() {
    return State().banner;
}

MediationViewEvents& MediationSdk::MRec() {
    return State().mrec;
}

AdSdkEvent<>& MediationSdk::OnSdkInitializedEvent() {
    return State().initialized;
}

// Notes the units and, unless the script says never to answer, queues the initialized event. Units
// "a" and "b" are recorded as InitializeSdk(a,b).
void MediationSdk::InitializeSdk(std::vector<std::string> adUnitIds) {
    auto& s = State();
    std::string joined;
    for (const auto& unit : adUnitIds)
        joined += (joined.empty() ? "" : ",") + unit;
    Record("InitializeSdk(" + joined + ")");
    // The list is moved away here, so the joined text has to be built before this line.
    s.recorded.initializedWith = std::move(adUnitIds);
    if (s.script.initNeverAnswers) return;
    AdSdkCallbacks::Answer([] {
        // Set before the event, so handlers that ask IsInitialized get true. Until this work runs
        // it stays false, even though InitializeSdk has returned.
        State().isInitialized = true;
        State().initialized.Raise("OnSdkInitializedEvent");
    });
}

bool MediationSdk::IsInitialized() {
    return State().isInitialized;
}

void MediationSdk::SetUserId(const std::string& userId) {
    Record("SetUserId(" + userId + ")");
    State().recorded.userId = userId;
}

void MediationSdk::SetDoNotSell(bool doNotSell) {
    Record(std::string("SetDoNotSell(") + (doNotSell ? "true" : "false") + ")");
    State().recorded.doNotSell = doNotSell;
}

void MediationSdk::SetHasUserConsent(bool hasConsent) {
    Record(std::string("SetHasUserConsent(") + (hasConsent ? "true" : "false") + ")");
    State().recorded.hasUserConsent = hasConsent;
}

void MediationSdk::SetVerboseLogging(bool enabled) {
    Record(std::string("SetVerboseLogging(") + (enabled ? "true" : "false") + ")");
    State().recorded.verboseLogging = enabled;
}

// The call is recorded even when a debugger card is already up, but no second card is made.
void MediationSdk::ShowMediationDebugger() {
    Record("ShowMediationDebugger()");
    auto& s = State();
    if (s.debuggerCard) return;
    // The SDK's own debugging view: which units it was started with; its close button ends it.
    std::string units;
    if (s.recorded.initializedWith)
        for (const auto& unit : *s.recorded.initializedWith)
            units += (units.empty() ? "" : ", ") + unit;
    // An empty list of units reads as "any" once the initialized answer has run, and as "none (not
    // initialized)" before that.
    if (units.empty()) units = s.isInitialized ? "any" : "none (not initialized)";
    s.debuggerCard = MediationAdCard::CreateCard(
        "Mediation Debugger", units, "", 0.0f, false,
        [] { MediationAdCard::DestroyCard(State().debuggerCard.Get()); }, nullptr, nullptr);
}

MediationAdCard* MediationSdk::DebuggerCard() {
    return State().debuggerCard.Get();
}

void MediationSdk::SetExtraParameter(const std::string& key, const std::string& value) {
    Record("SetExtraParameter(" + key + "," + value + ")");
    State().recorded.extraParameters[key] = value;
}

void MediationSdk::SetInterstitialExtraParameter(const std::string& unit, const std::string& key,
                                                 const std::string& value) {
    Record("SetInterstitialExtraParameter(" + unit + "," + key + "," + value + ")");
    State().recorded.interstitialExtraParameters[unit][key] = value;
}

// The value is a std::any with no general text form, so the record line carries only unit and key.
// The value itself is kept by unit and key, and setting the same key again replaces it.
void MediationSdk::SetInterstitialLocalExtraParameter(const std::string& unit, const std::string& key,
                                                      std::any value) {
    Record("SetInterstitialLocalExtraParameter(" + unit + "," + key + ")");
    State().recorded.interstitialLocalExtras[unit][key] = std::move(value);
}

void MediationSdk::LoadInterstitial(const std::string& unit) {
    Record("LoadInterstitial(" + unit + ")");
    auto& s = State();
    LoadFullScreen(unit, kInter, s.interstitial, s.loadedInter);
}

// True from the moment a fill has been delivered until the next attempt to show the unit, whether
// or not that attempt succeeds.
bool MediationSdk::IsInterstitialReady(const std::string& unit) {
    return State().loadedInter.count(unit) > 0;
}

// customData is left out of the recorded line; it can be read from ShownAd while the ad is up.
void MediationSdk::ShowInterstitial(const std::string& unit, const std::string& placement,
                                    const std::string& customData) {
    Record("ShowInterstitial(" + unit + "," + placement + ")");
    auto& s = State();
    ShowFullScreen(unit, kInter, placement, customData, s.interstitial, s.loadedInter);
}

void MediationSdk::SetRewardedAdLocalExtraParameter(const std::string& unit, const std::string& key,
                                                    std::any value) {
    Record("SetRewardedAdLocalExtraParameter(" + unit + "," + key + ")");
    State().recorded.rewardedLocalExtras[unit][key] = std::move(value);
}

void MediationSdk::LoadRewardedAd(const std::string& unit) {
    Record("LoadRewardedAd(" + unit + ")");
    auto& s = State();
    LoadFullScreen(unit, kRewarded, s.rewarded, s.loadedRewarded);
}

bool MediationSdk::IsRewardedAdReady(const std::string& unit) {
    return State().loadedRewarded.count(unit) > 0;
}

void MediationSdk::ShowRewardedAd(const std::string& unit, const std::string& placement,
                                  const std::string& customData) {
    Record("ShowRewardedAd(" + unit + "," + placement + ")");
    auto& s = State();
    ShowFullScreen(unit, kRewarded, placement, customData, s.rewarded, s.loadedRewarded);
}

void MediationSdk::SetBannerLocalExtraParameter(const std::string& unit, const std::string& key,
                                                std::any value) {
    Record("SetBannerLocalExtraParameter(" + unit + "," + key + ")");
    State().recorded.bannerLocalExtras[unit][key] = std::move(value);
}

// Starts the banner's record afresh and then loads it like a full-screen ad, with one scripted
// answer per call.
void MediationSdk::CreateBanner(const std::string& unit, MediationBannerConfiguration configuration) {
    Record("CreateBanner(" + unit + ")");
    auto& s = State();
    auto& view = s.recorded.banners[unit];
    // Wipes what an earlier banner of this unit left behind, including its destroyed mark. Colour,
    // width, placement or showing set before CreateBanner are lost too, so those calls belong
    // after it.
    view = {};
    view.configuration = configuration;
    const auto answer = NextLoad(unit);
    if (answer.kind == LoadAnswer::Kind::Never) return;
    if (answer.kind == LoadAnswer::Kind::Fail) {
        AdSdkCallbacks::Answer([unit, error = answer.error] {
            State().banner.OnAdLoadFailedEvent.Raise("OnAdLoadFailedEvent", unit, error);
        });
        return;
    }
    auto info = MakeInfo(unit, kBanner, answer);
    AdSdkCallbacks::Answer([unit, info] {
        // From here on PayBanner and ClickBanner have an ad to report on, and this includes calls
        // made by the handler below.
        State().bannerInfo[unit] = info;
        State().banner.OnAdLoadedEvent.Raise("OnAdLoadedEvent", unit, info);
    });
}

void MediationSdk::SetBannerBackgroundColor(const std::string& unit, Engine::Color color) {
    Record("SetBannerBackgroundColor(" + unit + ")");
    State().recorded.banners[unit].background = color;
}

// The recorded line cuts the width to a whole number, so 320.7 is written as 320, while the stored
// width keeps its fraction.
void MediationSdk::SetBannerWidth(const std::string& unit, float width) {
    Record("SetBannerWidth(" + unit + "," + std::to_string(static_cast<int>(width)) + ")");
    State().recorded.banners[unit].width = width;
}

void MediationSdk::SetBannerPlacement(const std::string& unit, const std::string& placement) {
    Record("SetBannerPlacement(" + unit + "," + placement + ")");
    State().recorded.banners[unit].placement = placement;
}

void MediationSdk::ShowBanner(const std::string& unit) {
    Record("ShowBanner(" + unit + ")");
    State().recorded.banners[unit].showing = true;
}

void MediationSdk::HideBanner(const std::string& unit) {
    Record("HideBanner(" + unit + ")");
    State().recorded.banners[unit].showing = false;
}

// The record stays, marked as destroyed, so it can still be looked up in Calls. Only the ad info
// is dropped, which silences later PayBanner and ClickBanner calls.
void MediationSdk::DestroyBanner(const std::string& unit) {
    Record("DestroyBanner(" + unit + ")");
    auto& view = State().recorded.banners[unit];
    view.showing = false;
    view.destroyed = true;
    State().bannerInfo.erase(unit);
}

// Width 640 gives 100. Width 200 would give 31.25 and is raised to the minimum of 50, and a width
// of zero or less gives 0.
float MediationSdk::GetAdaptiveBannerHeight(float width) {
    // Phone banners keep the 320x50 shape.
    return width <= 0.0f ? 0.0f : std::max(50.0f, width * 50.0f / 320.0f);
}

void MediationSdk::SetScript(Script script) {
    State().script = std::move(script);
}

// Gives the live script, so a change made through it affects the next load or show. A later
// SetScript or Reset overwrites the same object.
MediationSdk::Script& MediationSdk::CurrentScript() {
    return State().script;
}

// Returns a copy with the time left read from the card. If the card is gone, secondsLeft is the
// countdown the ad started with.
std::optional<MediationSdk::Shown> MediationSdk::ShownAd() {
    auto& s = State();
    if (!s.shown) return std::nullopt;
    auto shown = *s.shown;
    if (auto* card = s.card.Get()) shown.secondsLeft = card->SecondsLeft();
    return shown;
}

// Ends the shown ad and queues OnAdHiddenEvent; without a shown ad it does nothing, so a second
// close raises no second event.
void MediationSdk::CloseShownAd() {
    auto& s = State();
    if (!s.shown) return;
    // Unit, format and info are copied first because the resets below clear them. The slot is
    // empty before the event is queued, so a handler of OnAdHiddenEvent can show the next ad.
    const auto shown = *s.shown;
    auto info = s.shownInfo;
    s.shown.reset();
    s.shownInfo.reset();
    MediationAdCard::DestroyCard(s.card.Get());
    s.card = nullptr;
    auto& events = EventsOf(shown.format);
    AdSdkCallbacks::Answer(
        [&events, unit = shown.unit, info] { events.OnAdHiddenEvent.Raise("OnAdHiddenEvent", unit, info); });
}

// Leaves the ad on screen and changes no state, so each call while it is up reports one more
// click.
void MediationSdk::ClickShownAd() {
    auto& s = State();
    if (!s.shown) return;
    auto& events = EventsOf(s.shown->format);
    AdSdkCallbacks::Answer([&events, unit = s.shown->unit, info = s.shownInfo] {
        events.OnAdClickedEvent.Raise("OnAdClickedEvent", unit, info);
    });
}

// Grants at most one reward per shown ad, and only for the rewarded format. The mark is set right
// here and not in the queued work, so two calls in a row still raise one event.
void MediationSdk::GrantReward() {
    auto& s = State();
    if (!s.shown || s.shown->format != kRewarded || s.shown->rewarded) return;
    s.shown->rewarded = true;
    AdSdkCallbacks::Answer([unit = s.shown->unit, info = s.shownInfo] {
        State().rewarded.OnAdReceivedRewardEvent.Raise("OnAdReceivedRewardEvent", unit,
                                                       MediationReward{"coins", 1}, info);
    });
}

void MediationSdk::GrantRewardOnCountdown() {
    // Lets the script decide whether the end of the countdown earns the reward; GrantReward still
    // applies its own checks.
    if (State().script.show.rewardOnCountdown) GrantReward();
}

void MediationSdk::PayBanner(const std::string& unit, double revenue) {
    auto& s = State();
    auto found = s.bannerInfo.find(unit);
    if (found == s.bannerInfo.end()) return;
    // The revenue goes on a copy, so the stored info keeps the amount from the load and one
    // payment does not carry into the next.
    auto info = std::make_shared<MediationAdInfo>(*found->second);
    info->Revenue = revenue;
    AdSdkCallbacks::Answer([unit, info = MediationAdInfoPtr(info)] {
        State().banner.OnAdRevenuePaidEvent.Raise("OnAdRevenuePaidEvent", unit, info);
    });
}

void MediationSdk::ClickBanner(const std::string& unit) {
    auto& s = State();
    auto found = s.bannerInfo.find(unit);
    if (found == s.bannerInfo.end()) return;
    AdSdkCallbacks::Answer([unit, info = found->second] {
        State().banner.OnAdClickedEvent.Raise("OnAdClickedEvent", unit, info);
    });
}

const MediationSdk::Recorded& MediationSdk::Calls() {
    return State().recorded;
}

// The bracket is part of the comparison, so "Show" does not count "ShowBanner(u1)". The name has
// to be the whole call name.
int MediationSdk::CallCount(const std::string& name) {
    const auto& calls = State().recorded.calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.compare(0, name.size() + 1, name + "(") == 0;
    }));
}

void MediationSdk::Reset() {
    // The card is destroyed first, because the next line overwrites the reference needed to find
    // it.
    MediationAdCard::DestroyCard(State().card.Get());
    State() = MediationState{};
}

} // namespace Externals
