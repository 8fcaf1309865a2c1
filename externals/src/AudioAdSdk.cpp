/*
 * Plays the part of an audio ad SDK from a script, with no sound: it initialises, offers ads for
 * placements, shows one at a time and closes it. State changes at once, while events are raised
 * later through AdSdkCallbacks::Answer. After initialisation OfferAds marks placements available,
 * ShowAd uses one up, and FinishPlayingAd closes it and offers again. For icon placements a drawn
 * icon counts the time down; for other types the end has to come from a call to FinishPlayingAd or
 * RemoveAd.
 */
#include "Externals/AudioAdSdk.h"

#include <algorithm>
#include <stdexcept>

#include "Engine/Application.h"
#include "Engine/GameObject.h"
#include "Engine/Screen.h"
#include "Engine/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIBehaviour.h"

namespace Externals {

namespace {

// The playing icon ad on screen; it counts the ad's play time down.
class AudioAdIcon : public Engine::Behaviour {
public:
    float secondsLeft = 0.0f;
    // The countdown looks at this copy, not at the flag in AudioState, so SuspendAd and ResumeAd
    // set both.
    bool suspended = false;

protected:
    void Update() override;
};

struct Placement {
    AudioPlacementType type = AudioPlacementType::AudioIconAd;
    bool available = false;
};

struct AudioState {
    AudioAdSdk::Script script;
    AdSdkEvent<> initSucceeded;
    AdSdkEvent<int, const std::string&> initFailed;
    bool initialized = false;
    // True from an accepted Initialize until its answer runs, which keeps a second call from
    // queuing another answer.
    bool starting = false;
    std::map<std::string, Placement> placements;
    // Kept apart from the placements, so handlers can be attached before the placement is created.
    std::map<std::string, AudioPlacementCallbacks> callbacks;
    // The placement whose ad is on now; empty when nothing plays.
    std::optional<std::string> playing;
    bool suspended = false;
    AudioAdSdk::Recorded recorded;
    Engine::Ref<AudioAdIcon> icon;
};

AudioState& State() {
    static AudioState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = AudioState{}; }), true);
    (void)registered;
    return state;
}

void Record(const std::string& call) {
    State().recorded.calls.push_back(call);
}

// Anchor fractions of a position: columns left to right, rows top to bottom.
Engine::Vector2 Anchor(AudioIconPosition position) {
    // Relies on the enum running row by row in threes: index 0 gives (0, 1), the top left, and
    // index 5 gives column 2, row 1, so (1, 0.5), the middle of the right edge.
    const int index = static_cast<int>(position);
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

void DestroyIcon() {
    auto& s = State();
    if (auto* icon = s.icon.Get()) {
        // Deactivated first, so the icon stops showing whenever the destruction itself takes
        // effect.
        icon->GetGameObject()->SetActive(false);
        Engine::Object::Destroy(icon->GetGameObject());
    }
    s.icon = nullptr;
}

void DrawIcon(const std::string& placementId) {
    DestroyIcon();
    auto& s = State();
    // A copy taken at show time: a later SetIconPosition or SetIconSize affects the next icon, not
    // this one. A placement that was never configured gets a default entry here.
    const auto view = s.recorded.icons[placementId];
    // The SDK measures in density-independent points.
    const float density = Engine::Screen::Dpi() > 0.0f ? Engine::Screen::Dpi() / 160.0f : 1.0f;
    auto* root = Engine::UI::CreateUIObject("AudioAdIcon");
    // Keeps the icon, and with it the countdown, alive through a scene change.
    Engine::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Engine::UI::Canvas>();
    canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 31000;
    // One canvas unit is one screen pixel, as the banner's own overlay.
    canvas->scaleFactor = 1.0f;
    auto* iconObject = Engine::UI::CreateUIObject("Icon", root->GetTransform());
    auto* rect = Engine::UI::RequireRectTransform(iconObject);
    const Engine::Vector2 anchor = Anchor(view.position);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    // With the pivot equal to the anchor, the icon's own corner or edge lies on the screen's, so
    // at zero offset it does not stick out.
    rect->SetPivot(anchor);
    // Offsets point inwards from the anchor's edges.
    const float x = static_cast<float>(view.offsetX) * density * (anchor.x > 0.5f ? -1.0f : 1.0f);
    // At 320 dpi the density is 2, so an offset of 10 on the top row (anchor 1) becomes -20,
    // downwards. Middle and bottom rows keep the positive sign.
    const float y = static_cast<float>(view.offsetY) * density * (anchor.y > 0.5f ? -1.0f : 1.0f);
    rect->SetAnchoredPosition({x, y});
    // A size of zero or less means unset and falls back to 80 points, which is 160 pixels at 320
    // dpi.
    const float size = static_cast<float>(view.size > 0 ? view.size : 80) * density;
    rect->SetSizeDelta({size, size});
    auto* image = iconObject->AddComponent<Engine::UI::Image>();
    image->SetColor({0.96f, 0.55f, 0.12f, 1});
    // Lets touches through to the game's UI underneath.
    image->raycastTarget = false;
    auto* inner = Engine::UI::CreateUIObject("Note", iconObject->GetTransform());
    Engine::UI::PlaceCentered(inner, {0, 0}, {size * 0.4f, size * 0.4f});
    auto* dot = inner->AddComponent<Engine::UI::Image>();
    dot->SetColor(Engine::Color::White());
    dot->raycastTarget = false;
    // Sits on the root because DestroyIcon destroys this component's own object, which must take
    // the canvas and both images with it.
    auto* icon = root->AddComponent<AudioAdIcon>();
    icon->secondsLeft = s.script.adSeconds;
    s.icon = icon;
}

void AudioAdIcon::Update() {
    if (suspended) return;
    secondsLeft -= Engine::Time::UnscaledDeltaTime();
    // Has to stay the last step: finishing the ad destroys the object this component belongs to.
    // Unscaled time keeps the countdown going when the game's time scale is zero.
    if (secondsLeft <= 0.0f) AudioAdSdk::FinishPlayingAd();
}

void MakeAvailable(const std::string& id, bool available) {
    auto& s = State();
    auto found = s.placements.find(id);
    // Unknown placements are ignored, and an unchanged value raises nothing, so OfferAds can be
    // called repeatedly without repeating the event.
    if (found == s.placements.end() || found->second.available == available) return;
    found->second.available = available;
    AdSdkCallbacks::Answer([id, available] {
        AudioAdSdk::Callbacks(id).OnAvailabilityChanged.Raise("OnAvailabilityChanged", available, id);
    });
}

void OfferAds() {
    auto& s = State();
    if (!s.initialized || !s.script.adsAvailable) return;
    // The playing placement is passed over until its ad ends. With nothing playing, the empty
    // optional differs from every id, so all are offered.
    for (auto& [id, placement] : s.placements)
        if (s.playing != id) MakeAvailable(id, true);
}

} // namespace

std::string ReasonName(AudioShowFailReason reason) {
    switch (reason) {
    case AudioShowFailReason::NotAvailable:
        return "NotAvailable";
    case AudioShowFailReason::AnotherAdPlaying:
        return "AnotherAdPlaying";
    case AudioShowFailReason::Unknown:
        break;
    }
    return "Unknown";
}

AdSdkEvent<>& AudioAdSdk::OnInitializationSucceeded() {
    return State().initSucceeded;
}

AdSdkEvent<int, const std::string&>& AudioAdSdk::OnInitializationFailed() {
    return State().initFailed;
}

void AudioAdSdk::Initialize(const std::string& appKey) {
    auto& s = State();
    Record("Initialize(" + appKey + ")");
    s.recorded.appKey = appKey;
    // The call is recorded even when it is then ignored. After a failure both flags are false, so
    // the game may try again.
    if (s.initialized || s.starting || s.script.initNeverAnswers) return;
    s.starting = true;
    AdSdkCallbacks::Answer([] {
        auto& state = State();
        // Cleared before any event, so a failure handler can call Initialize again at once. The
        // script is read here, when the answer runs, not when Initialize was called.
        state.starting = false;
        if (state.script.initFails) {
            state.initFailed.Raise("OnInitializationFailed", state.script.initErrorCode,
                                   state.script.initError);
            return;
        }
        state.initialized = true;
        state.initSucceeded.Raise("OnInitializationSucceeded");
        // Comes after the success event has been raised; placements created before initialisation
        // get their ads here.
        OfferAds();
    });
}

bool AudioAdSdk::IsInitialized() {
    return State().initialized;
}

void AudioAdSdk::SetDoNotSell(bool doNotSell) {
    State().recorded.doNotSell = doNotSell;
}

void AudioAdSdk::SetLogLevel(AudioLogLevel level) {
    State().recorded.logLevel = level;
}

void AudioAdSdk::SetPublisherUserId(const std::string& userId) {
    State().recorded.publisherUserId = userId;
}

void AudioAdSdk::OnApplicationPause(bool paused) {
    State().recorded.pauses.push_back(paused);
}

void AudioAdSdk::CreatePlacement(AudioPlacementType type, const std::string& placementId) {
    // Thrown before anything is recorded or stored.
    if (type == AudioPlacementType::Other)
        throw std::out_of_range("placementType: Placement type is not supported");
    auto& s = State();
    Record("CreatePlacement(" + placementId + ")");
    // Creating an existing id again changes its type but keeps its availability.
    s.placements[placementId].type = type;
    s.recorded.placements[placementId] = type;
    OfferAds();
}

bool AudioAdSdk::PlacementExists(const std::string& placementId) {
    return State().placements.count(placementId) > 0;
}

AudioPlacementCallbacks& AudioAdSdk::Callbacks(const std::string& placementId) {
    // Creates an empty set on first use. The reference survives later additions to the map, but
    // not a Reset.
    return State().callbacks[placementId];
}

bool AudioAdSdk::IsAdAvailable(const std::string& placementId) {
    auto& s = State();
    auto found = s.placements.find(placementId);
    return found != s.placements.end() && found->second.available;
}

bool AudioAdSdk::IsAnyAdPlaying() {
    return State().playing.has_value();
}

void AudioAdSdk::ShowAd(const std::string& placementId) {
    auto& s = State();
    Record("ShowAd(" + placementId + ")");
    const bool available = IsAdAvailable(placementId);
    if (!available || s.playing) {
        // Missing availability is reported first: showing the playing placement again normally
        // gives NotAvailable, as its ad was used up, while another placement with an ad ready
        // gives AnotherAdPlaying.
        const auto reason =
            !available ? AudioShowFailReason::NotAvailable : AudioShowFailReason::AnotherAdPlaying;
        AdSdkCallbacks::Answer([placementId, reason] {
            Callbacks(placementId)
                .OnShowFailed.Raise("OnShowFailed", placementId, reason,
                                    reason == AudioShowFailReason::NotAvailable
                                        ? "No ad is available"
                                        : "Another audio ad is playing");
        });
        return;
    }
    s.playing = placementId;
    s.suspended = false;
    // Written directly rather than through MakeAvailable, so using up the ad raises no
    // OnAvailabilityChanged.
    s.placements[placementId].available = false;
    const auto type = s.placements[placementId].type;
    if (type == AudioPlacementType::AudioIconAd || type == AudioPlacementType::RewardedAudioIconAd)
        DrawIcon(placementId);
    AudioImpressionData data{placementId, type, s.script.payableAmount};
    // Both events go in one answer, which fixes their order: OnShow, then OnImpression.
    AdSdkCallbacks::Answer([placementId, data] {
        Callbacks(placementId).OnShow.Raise("OnShow");
        Callbacks(placementId).OnImpression.Raise("OnImpression", data);
    });
}

void AudioAdSdk::SuspendAd(const std::string& placementId) {
    auto& s = State();
    Record("SuspendAd(" + placementId + ")");
    // Only the playing ad can be suspended; for any other id the call is recorded and has no
    // further effect.
    if (s.playing != placementId) return;
    s.suspended = true;
    if (auto* icon = s.icon.Get()) icon->suspended = true;
}

void AudioAdSdk::ResumeAd(const std::string& placementId) {
    auto& s = State();
    Record("ResumeAd(" + placementId + ")");
    if (s.playing != placementId) return;
    s.suspended = false;
    if (auto* icon = s.icon.Get()) icon->suspended = false;
}

// Closes early with AdRemoved. Unlike FinishPlayingAd it does not offer ads again, so the
// placement stays unavailable until a later OfferAds or SetAvailable.
void AudioAdSdk::RemoveAd(const std::string& placementId) {
    auto& s = State();
    Record("RemoveAd(" + placementId + ")");
    if (s.playing != placementId) return;
    s.playing.reset();
    s.suspended = false;
    DestroyIcon();
    AdSdkCallbacks::Answer(
        [placementId] { Callbacks(placementId).OnClose.Raise("OnClose", AudioCloseReason::AdRemoved); });
}

void AudioAdSdk::SetIconPosition(const std::string& placementId, AudioIconPosition position, int offsetX,
                                 int offsetY) {
    auto& view = State().recorded.icons[placementId];
    view.position = position;
    view.offsetX = offsetX;
    view.offsetY = offsetY;
}

void AudioAdSdk::SetIconSize(const std::string& placementId, int size) {
    State().recorded.icons[placementId].size = size;
}

void AudioAdSdk::LinkIconToRect(const std::string& placementId, Engine::UI::RectTransform*,
                                Engine::UI::Canvas*, AudioIconPosition position, bool) {
    auto& view = State().recorded.icons[placementId];
    view.linked = true;
    view.linkedPosition = position;
}

void AudioAdSdk::SetScript(Script script) {
    // Offers nothing by itself: newly allowed ads appear at the next OfferAds, and an icon already
    // drawn keeps the play time it started with.
    State().script = std::move(script);
}

AudioAdSdk::Script& AudioAdSdk::CurrentScript() {
    return State().script;
}

const AudioAdSdk::Recorded& AudioAdSdk::Calls() {
    return State().recorded;
}

int AudioAdSdk::CallCount(const std::string& name) {
    const auto& calls = State().recorded.calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        // The bracket is part of the match, so "ShowAd" counts "ShowAd(x)" but no longer name that
        // starts the same. Setters such as SetLogLevel are not in the call list and count as 0.
        return call.compare(0, name.size() + 1, name + "(") == 0;
    }));
}

std::optional<std::string> AudioAdSdk::PlayingAd() {
    return State().playing;
}

bool AudioAdSdk::IsSuspended() {
    return State().suspended;
}

void AudioAdSdk::FinishPlayingAd() {
    auto& s = State();
    if (!s.playing) return;
    // Copied because clearing `playing` on the next line destroys the text it holds.
    const std::string id = *s.playing;
    s.playing.reset();
    s.suspended = false;
    DestroyIcon();
    AdSdkCallbacks::Answer([id] {
        Callbacks(id).OnClose.Raise("OnClose", AudioCloseReason::AdCompleted);
        // Runs after OnClose is raised, and `playing` is already clear, so the placement that just
        // finished can be offered again too.
        OfferAds();
    });
}

void AudioAdSdk::SetAvailable(const std::string& placementId, bool available) {
    // Skips the checks in OfferAds, so an existing placement can be made available before
    // initialisation or while its own ad plays.
    MakeAvailable(placementId, available);
}

void AudioAdSdk::Reset() {
    // Comes first because replacing the state drops the reference through which the icon is found.
    DestroyIcon();
    State() = AudioState{};
}

} // namespace Externals
