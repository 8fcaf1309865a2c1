/*
 * Runs the coin booster from the remote switch to the end of a boost. If the switch is on, waking
 * creates the handler and the popup container, and a background coroutine waits in turn for the
 * SDK, the status, the handler's configuration and the ad manager, then registers the ad vetoes.
 * Update watches a running boost; at its expiry it clears the data, starts the flow again and
 * opens the toast after a delay. Popups are loaded on first use and kept. Coroutines and delayed
 * actions hold the object weakly, so they end quietly once it is gone.
 */
#include "kit/booster/TessoMeta.h"

#include <string>

#include "Engine/Application.h"
#include "Engine/GameObject.h"
#include "ads/AdService.h"
#include "api/APIService.h"
#include "core/root/TessorinMeta.h"
#include "kit/app/FelsorApp.h"
#include "kit/core/Coroutines.h"
#include "kit/remoteconfig/RemoteGameConfig.h"

namespace FelsorSDK::TessoMeta {

namespace {

TessoMeta::Links& StaticLinks() {
    static TessoMeta::Links links;
    // Runs on the first call, so the reset is registered once; a static reset then puts empty
    // links back.
    static const bool registered = (Engine::RegisterStaticReset([] { links = TessoMeta::Links(); }), true);
    (void)registered;
    return links;
}

} // namespace

void TessoMeta::SetLinks(Links links) {
    // Must come before the instance wakes: AwakeSingleton copies the links, and a later change
    // does not reach that copy.
    StaticLinks() = std::move(links);
}

bool TessoMeta::KitEnabled() {
    return instance() && instance()->IsEnabled();
}

std::weak_ptr<TessoMeta> TessoMeta::Weak() {
    // Needs the object to be owned by a shared_ptr already, so it cannot be used in the
    // constructor.
    return std::static_pointer_cast<TessoMeta>(shared_from_this());
}

void TessoMeta::AwakeSingleton() {
    _links = StaticLinks();
    // A remoteConfig link takes precedence even when it answers null; the booster is then off, as
    // it is without any configuration.
    RemoteConfig::RemoteGameConfig* config =
        _links.remoteConfig ? _links.remoteConfig() : App::FelsorApp::FindRemoteGameConfig();
    _isEnabled = config ? config->GetValue<bool>(kEnabledKey, false) : false;
    // From here on a switched-off booster has no handler, which is why other methods test
    // _isEnabled or the pointer first.
    if (!_isEnabled) return;

    _metaContainer = TessoMetaContainer::Load(true);
    coinBoosterHandler = std::make_unique<CoinBoosterHandler>(_links.handler);
    if (auto* root = TessorinSDK::TessorinMeta::Instance()) {
        adService = root->GetService<TessorinSDK::AdService>(false);
        apiService = root->GetService<TessorinSDK::APIService>(false);
    }
    // The vetoes read only the popups' static flags, so they outlive nothing they need.
    _intersVeto = TessorinSDK::AdNetworksManager::TypedAllowChecker(
        [](TessorinSDK::AdType type) { return !instance() || instance()->IsIntersGranted(type); });
    // Both checkers are kept as members because UnregisterVetoes has to hand the manager the same
    // ones again. Without an instance they allow the ad.
    _earlyIntersVeto = TessorinSDK::AdNetworksManager::AllowChecker(
        [] { return !instance() || instance()->IsEarlyIntersGranted(); });
    logger.Log("The kit coin booster is on");
}

void TessoMeta::Start() {
    if (!_isEnabled) return;
    // Loads the toast ahead of time, so that it exists when a boost ends.
    GetNotificationsPopup();
    StartBoosterFlow();
}

bool TessoMeta::BoostRunning() const {
    // Tells that boost data exists, not that it is still valid: between expiry and the next Update
    // it is true for an ended boost.
    return coinBoosterHandler && coinBoosterHandler->CoinBoosterDataValue().has_value();
}

void TessoMeta::Update() {
    // While paused for ads the expiry is not looked at, so a boost that runs out then is ended by
    // the first update after the pause.
    if (!_isEnabled || !BoostRunning() || coinBoosterHandler->IsPausedForAds) return;
    if (!coinBoosterHandler->CoinBoosterDataValue()->IsExpired(coinBoosterHandler->Now())) return;
    // The reset must come first: with the data still there StartBoosterFlow would return at once,
    // and the next update would find the same expiry again.
    coinBoosterHandler->ResetBoosterData();
    StartBoosterFlow();
    std::weak_ptr<TessoMeta> weak = Weak();
    Coroutines::ActionDelayed(
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            if (NotificationsPopup* toast = self->GetNotificationsPopup()) toast->Open();
            if (self->_links.onToastOpened) self->_links.onToastOpened();
        },
        kToastDelay);
}

void TessoMeta::OnDestroy() {
    UnregisterVetoes();
    // The handler is null if the booster was off.
    if (coinBoosterHandler) coinBoosterHandler->UnsubscribeFromMaxAdsEvents();
}

// --- the booster flow ---

void TessoMeta::StartBoosterFlow() {
    if (!_isEnabled || BoostRunning()) return;
    StartCoroutine(BoosterFlow(Weak()));
}

bool TessoMeta::IsSdkInitialized() const {
    return _links.sdkInitialized ? _links.sdkInitialized() : TessorinSDK::TessorinMeta::IsInitialized();
}

bool TessoMeta::IsStatusComplete() {
    if (_links.statusComplete) return _links.statusComplete();
    // Looked up again on each check until found, since the service may not have been there at
    // waking.
    if (!apiService)
        if (auto* root = TessorinSDK::TessorinMeta::Instance())
            apiService = root->GetService<TessorinSDK::APIService>(false);
    return apiService && apiService->IsStatusComplete();
}

TessorinSDK::AdNetworksManager* TessoMeta::FindAdNetworksManager() const {
    if (_links.adNetworksManager) return _links.adNetworksManager();
    return adService ? adService->AdNetworksManager() : nullptr;
}

// No time-outs: the flow runs in the background and nothing waits on it; until it ends the
// booster stays off and vetoes nothing.
Engine::Routine TessoMeta::BoosterFlow(std::weak_ptr<TessoMeta> weak) {
    auto step = std::make_shared<const Engine::WaitForSeconds>(kFlowCheckInterval);
    for (;;) {
        auto self = weak.lock();
        if (!self) co_return;
        if (self->IsSdkInitialized()) break;
        // Let go before the yield: a strong pointer kept in the suspended coroutine would hold the
        // object alive for as long as the wait lasts. Each loop does the same.
        self.reset();
        co_yield step;
    }
    for (;;) {
        auto self = weak.lock();
        if (!self) co_return;
        if (self->IsStatusComplete()) break;
        self.reset();
        co_yield step;
    }
    if (auto self = weak.lock())
        self->coinBoosterHandler->Setup();
    else
        co_return;
    for (;;) {
        auto self = weak.lock();
        if (!self) co_return;
        // True after a failed fetch as well, so the flow goes on to the vetoes either way.
        if (self->coinBoosterHandler->IsReady()) break;
        self.reset();
        co_yield step;
    }
    for (;;) {
        auto self = weak.lock();
        if (!self) co_return;
        if (TessorinSDK::AdNetworksManager* manager = self->FindAdNetworksManager()) {
            self->RegisterVetoes(manager);
            co_return;
        }
        self.reset();
        co_yield step;
    }
}

void TessoMeta::RegisterVetoes(TessorinSDK::AdNetworksManager* manager) {
    // The count belongs to one manager, so the old one is cleared out before a different one is
    // taken.
    if (_vetoedManager.Get() != manager) UnregisterVetoes();
    _vetoedManager = manager;
    // Each run adds both again; the lists keep duplicates, which answer alike.
    manager->AddAdsAllowChecker(_intersVeto);
    manager->EarlyAddAllowedCondition(_earlyIntersVeto);
    // Counts the runs so that removal can match them: the first flow and two ended boosts make 3,
    // and UnregisterVetoes then removes each checker three times.
    ++_vetoRegistrations;
}

void TessoMeta::UnregisterVetoes() {
    // If the manager is already gone there is nothing to remove, and just the count and the
    // reference are cleared.
    if (TessorinSDK::AdNetworksManager* manager = _vetoedManager.Get()) {
        for (int i = 0; i < _vetoRegistrations; ++i) {
            manager->RemoveAdsAllowChecker(_intersVeto);
            manager->EarlyRemoveAllowedCondition(_earlyIntersVeto);
        }
    }
    _vetoRegistrations = 0;
    _vetoedManager = nullptr;
}

// --- popups ---

void TessoMeta::ShowBoosterPopup() {
    if (!_isEnabled || !coinBoosterHandler) return;
    if (!coinBoosterHandler->IsReady()) {
        StartCoroutine(ShowWhenReady(Weak()));
        return;
    }
    // The expiry is tested as well because Update may not have cleared an ended boost yet; such a
    // boost gets the offer, not the confirmation.
    if (BoostRunning() && !coinBoosterHandler->CoinBoosterDataValue()->IsExpired(coinBoosterHandler->Now())) {
        ShowConfirmationPopup();
        return;
    }
    if (CoinBoosterPopup* popup = GetCoinBoosterPopup()) popup->Show();
    if (_links.onOfferShown) _links.onOfferShown();
}

// Bounded by the configuration: the handler always ends ready, with an answer or a failure. With
// zero times it never becomes ready with positive ones (only a boost's end fetches again), so the
// popup is dropped then instead of waiting for good.
Engine::Routine TessoMeta::ShowWhenReady(std::weak_ptr<TessoMeta> weak) {
    // Also true once the object is gone, so the wait ends and the coroutine can return.
    auto ready = std::make_shared<const Engine::WaitUntil>([weak] {
        auto self = weak.lock();
        return !self || self->coinBoosterHandler->IsReady();
    });
    co_yield ready;
    {
        // The block ends the strong reference before the next yield, so the delay does not keep
        // the object alive.
        auto self = weak.lock();
        if (!self) co_return;
        const CoinBoosterHandler& handler = *self->coinBoosterHandler;
        if (handler.BoosterDuration <= 0 || handler.BoosterPopUpTime <= 0) {
            self->logger.Log("The booster is off: its popup is not shown");
            co_return;
        }
    }
    auto delay = std::make_shared<const Engine::WaitForSeconds>(kLateShowDelay);
    co_yield delay;
    // Goes through the whole decision again, as a boost may have started or readiness changed
    // during the delay.
    if (auto self = weak.lock()) self->ShowBoosterPopup();
}

void TessoMeta::ShowConfirmationPopup() {
    TessoMeta* self = instance();
    if (!self || !self->_isEnabled) return;
    if (CoinBoosterConfirmationPopup* popup = self->GetCoinBoosterConfirmationPopup())
        popup->Show(nullptr, kConfirmationHideAfter);
    if (self->_links.onConfirmationShown) self->_links.onConfirmationShown();
}

template <class T> T* TessoMeta::LoadPopup(Engine::Ref<T>& popup) {
    if (!_isEnabled) return nullptr;
    // A popup still alive is reused; otherwise a new one is loaded and remembered.
    if (T* loaded = popup.Get()) return loaded;
    T* created = T::Load(true);
    popup = created;
    if (!created) return nullptr;
    TessoMetaContainer* container = _metaContainer.Get();
    if (!container) _metaContainer = container = TessoMetaContainer::Load(true);
    // Without a container or an origin the popup is still returned, just not moved under the
    // origin.
    if (Engine::UI::RectTransform* origin = container ? container->OriginToSpawn() : nullptr)
        created->GetTransform()->SetParent(origin, false);
    return created;
}

CoinBoosterPopup* TessoMeta::GetCoinBoosterPopup() {
    return LoadPopup(_coinBooster);
}

CoinBoosterConfirmationPopup* TessoMeta::GetCoinBoosterConfirmationPopup() {
    return LoadPopup(_coinBoosterConfirmation);
}

NotificationsPopup* TessoMeta::GetNotificationsPopup() {
    return LoadPopup(_notificationsPopup);
}

// --- vetoes ---

bool TessoMeta::IsIntersGranted(TessorinSDK::AdType type) const {
    // Rewarded ads and banners pass at any time, while interstitial and audio ads are held back as
    // long as the offer or the confirmation is active.
    switch (type) {
    case TessorinSDK::AdType::Rewarded:
    case TessorinSDK::AdType::Banner:
        return true;
    case TessorinSDK::AdType::Interstitial:
    case TessorinSDK::AdType::Audio:
        return IsEarlyIntersGranted();
    }
    // Reached by a value outside the four cases, which is allowed.
    return true;
}

bool TessoMeta::IsEarlyIntersGranted() const {
    return !CoinBoosterPopup::IsActive && !CoinBoosterConfirmationPopup::IsActive;
}

void TessoMeta::SetWorldCameraMode(bool value) {
    if (TessoMetaContainer* container = _metaContainer.Get()) container->SetUseWorldCamera(value);
}

} // namespace FelsorSDK::TessoMeta
