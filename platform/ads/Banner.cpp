/*
 * Turns the mediation SDK's banner events and the Show and Hide calls into one status for one
 * unit. Show records the wish in _showOnLoad and puts the banner up if it is loaded and allowed;
 * otherwise a later load event of the unit takes the wish up. Init has to run before Show, because
 * it sets the identifier and the subscriptions the other methods rely on. The handlers that act on
 * an event first compare its unit id with Identifier.
 */
#include "ads/Banner.h"

#include <algorithm>
#include <cctype>

#include "ads/AdsCounters.h"

namespace TessorinSDK::Ads {

namespace {

using Externals::MediationSdk;

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

} // namespace

Banner::~Banner() {
    // The SDK's event lists hold lambdas that capture this, so they must be removed before the
    // object goes.
    UnsubscribeEvents();
}

Banner& Banner::WithCustomCreateAction(
    std::function<void(const std::string&, Externals::MediationBannerConfiguration)> action) {
    actionCreateBanner = std::move(action);
    return *this;
}

Banner& Banner::WithBannerOverlay(std::function<void(bool)> action) {
    actionOverlay = std::move(action);
    return *this;
}

Banner& Banner::WitCustomCondition(std::function<bool()> condition) {
    IsAllowed = std::move(condition);
    return *this;
}

bool Banner::IsSameUnit(const std::string& a, const std::string& b) {
    // The size test comes first because this form of std::equal reads as many characters from b as
    // a has. The casts matter because std::tolower is undefined for negative char values. "AbC1"
    // and "abc1" match; "abc" and "abc1" do not.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void Banner::Init(const std::string& identifier, bool isShowOnInit, AdNetworksManager* manager) {
    Identifier = identifier;
    _manager = manager;
    if (IsBlank(identifier)) return;
    // Subscribed before the banner is created, so a load event raised during creation is not
    // missed.
    SubscribeEvents();
    Externals::MediationBannerConfiguration configuration;
    configuration.position = Externals::MediationBannerPosition::BottomCenter;
    if (actionCreateBanner) actionCreateBanner(Identifier, configuration);
    if (actionOverlay) actionOverlay(true);
    _showOnLoad = isShowOnInit;
    if (_showOnLoad) Show("");
}

void Banner::CreateBanner(const std::string& identifier,
                          Externals::MediationBannerConfiguration configuration) {
    MediationSdk::CreateBanner(identifier, configuration);
    MediationSdk::SetBannerWidth(identifier, 320.0f);
}

void Banner::Show(const std::string& placement) {
    _showOnLoad = true;
    if (Status == AdStatus::SHOWING) return;
    if (!IsBlank(placement)) MediationSdk::SetBannerPlacement(Identifier, placement);
    // A banner that is not loaded yet stops here with _showOnLoad still true, which lets the load
    // event show it. An empty IsAllowed counts as a refusal.
    if (Status != AdStatus::LOADED || !IsAllowed || !IsAllowed()) return;
    if (actionOverlay) actionOverlay(true);
    // Set before the counter, the SDK call and OnBannerShow, so a nested Show from one of them
    // returns early.
    Status = AdStatus::SHOWING;
    AdsCounters::CallOnShowingStart(AdUnitType::banner);
    MediationSdk::ShowBanner(Identifier);
    if (OnBannerShow) OnBannerShow(true);
}

void Banner::Hide() {
    _showOnLoad = false;
    MediationSdk::HideBanner(Identifier);
    // The loaded ad is kept, so a later Show needs no new load. The other states stay as they are.
    if (Status == AdStatus::SHOWING) Status = AdStatus::LOADED;
    if (actionOverlay) actionOverlay(false);
    if (OnBannerShow) OnBannerShow(false);
}

void Banner::OnPause(bool isPause) {
    if (isPause) return;
    // After a resume this repeats the last wish; a Hide cancels it, and an unsubscribed banner
    // stays untouched. If the status is still SHOWING, Show returns at once.
    if (isSubscribed && _showOnLoad && IsAllowed && IsAllowed()) Show("");
}

void Banner::Dispose() {
    UnsubscribeEvents();
    if (Status == AdStatus::SHOWING) MediationSdk::DestroyBanner(Identifier);
    Status = AdStatus::NOT_LOADED;
}

void Banner::OnBannerAdLoadedEvent(const std::string& adUnitId, const Externals::MediationAdInfoPtr&) {
    if (!IsSameUnit(adUnitId, Identifier)) return;
    // A further load while the banner is up turns SHOWING back into LOADED, so the Show below runs
    // in full again.
    Status = AdStatus::LOADED;
    if (OnAdLoaded) OnAdLoaded();
    // Hide also clears _showOnLoad: a banner that loads while disallowed needs a new Show call,
    // even if the condition later turns true.
    if (!IsAllowed || !IsAllowed())
        Hide();
    else if (_showOnLoad)
        Show("");
}

void Banner::OnBannerAdLoadFailedEvent(const std::string& adUnitId, const Externals::MediationErrorInfo&) {
    if (!IsSameUnit(adUnitId, Identifier)) return;
    Status = AdStatus::NOT_LOADED;
    if (OnAdLoadFailed) OnAdLoadFailed();
}

void Banner::OnBannerAdClickedEvent(const std::string& adUnitId,
                                    const Externals::MediationAdInfoPtr& adInfo) {
    if (!IsSameUnit(adUnitId, Identifier)) return;
    if (OnAdClicked) OnAdClicked(adUnitId, adInfo);
}

void Banner::OnBannerAdExpandedEvent(const std::string&, const Externals::MediationAdInfoPtr&) {}

void Banner::OnBannerAdCollapsedEvent(const std::string&, const Externals::MediationAdInfoPtr&) {}

void Banner::SubscribeEvents() {
    // A second subscription would overwrite the tokens and leave the first handlers impossible to
    // remove.
    if (isSubscribed) return;
    auto& events = MediationSdk::Banner();
    using Unit = const std::string&;
    using Info = const Externals::MediationAdInfoPtr&;
    _tokens[0] = events.OnAdLoadedEvent.Add([this](Unit u, Info i) { OnBannerAdLoadedEvent(u, i); });
    _tokens[1] = events.OnAdLoadFailedEvent.Add(
        [this](Unit u, const Externals::MediationErrorInfo& e) { OnBannerAdLoadFailedEvent(u, e); });
    _tokens[2] = events.OnAdClickedEvent.Add([this](Unit u, Info i) { OnBannerAdClickedEvent(u, i); });
    _tokens[3] = events.OnAdExpandedEvent.Add([this](Unit u, Info i) { OnBannerAdExpandedEvent(u, i); });
    _tokens[4] = events.OnAdCollapsedEvent.Add([this](Unit u, Info i) { OnBannerAdCollapsedEvent(u, i); });
    isSubscribed = true;
}

void Banner::UnsubscribeEvents() {
    if (!isSubscribed) return;
    auto& events = MediationSdk::Banner();
    // Each index must match the event it was filled from in SubscribeEvents.
    events.OnAdLoadedEvent.Remove(_tokens[0]);
    events.OnAdLoadFailedEvent.Remove(_tokens[1]);
    events.OnAdClickedEvent.Remove(_tokens[2]);
    events.OnAdExpandedEvent.Remove(_tokens[3]);
    events.OnAdCollapsedEvent.Remove(_tokens[4]);
    isSubscribed = false;
}

} // namespace TessorinSDK::Ads
