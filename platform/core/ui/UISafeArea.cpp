/*
 * Turns the screen's safe area, the banner height and the top bar height into anchors for the
 * object's own rectangle. Start finds the rectangle and launches a routine that waits for the
 * services and takes their heights; later changes arrive through the banner event, the setters and
 * the engine's callbacks. They all go through Refresh, which calls SetSafeArea when a value
 * differs from the last applied one or when forced.
 */
#include "core/ui/UISafeArea.h"

#include <memory>

#include "Engine/GameObject.h"
#include "Engine/Screen.h"
#include "ads/AdService.h"
#include "core/root/TessorinMeta.h"
#include "meta/MetaService.h"

namespace TessorinSDK {

void UISafeArea::Start() {
    _started = true;
    _rectTransform = GetGameObject()->GetComponent<Engine::UI::RectTransform>();
    if (_rectTransform != nullptr) Refresh(true);
    StartCoroutine(WaitForServices(Engine::Ref<UISafeArea>(this)));
}

Engine::Routine UISafeArea::WaitForServices(Engine::Ref<UISafeArea> self) {
    auto servicesUp =
        std::make_shared<const Engine::WaitUntil>([] { return TessorinMeta::IsServicesInitialized(); });
    if (!TessorinMeta::IsServicesInitialized()) co_yield servicesUp;
    // Looked up again after each wait, because the component may have been destroyed meanwhile.
    UISafeArea* area = self.Get();
    if (!area) co_return;
    TessorinMeta* root = TessorinMeta::Instance();
    area->_adService = root ? root->GetService<AdService>(false) : nullptr;
    area->_metaService = root ? root->GetService<MetaService>(false) : nullptr;
    if (AdService* ads = area->_adService.Get()) {
        // Subscribed even when the ad service is not initialized yet; the height then comes with
        // the event or the next OnEnable.
        ads->OnBannerHeightChanged.Add({area, &UISafeArea::OnBannerHeightChanged});
        if (ads->IsInitialized) {
            area->_bannerHeight = ads->GetBannerHeight();
            area->Refresh(true);
        }
    }
    // The wait has no time limit: until the meta service exists and is initialized, the routine
    // stays here and the layout keeps the values it has.
    auto metaUp = std::make_shared<const Engine::WaitUntil>([] {
        TessorinMeta* live = TessorinMeta::Instance();
        MetaService* meta = live ? live->GetService<MetaService>(false) : nullptr;
        return meta && meta->IsInitialized;
    });
    co_yield metaUp;
    area = self.Get();
    if (!area) co_return;
    TessorinMeta* live = TessorinMeta::Instance();
    area->_metaService = live ? live->GetService<MetaService>(false) : nullptr;
    if (MetaService* meta = area->_metaService.Get()) {
        const MetaSettings* settings = meta->Settings();
        if (settings->IsTopUIEnabled)
            area->_topUIHeight = settings->topUIHeight;
        else
            area->_ignoreTopUI = true;
    }
    area->Refresh(true);
}

void UISafeArea::OnEnable() {
    Engine::UI::UIBehaviour::OnEnable();
    if (AdService* ads = _adService.Get(); ads && ads->IsInitialized) {
        const float height = ads->GetBannerHeight();
        if (height != _bannerHeight) _bannerHeight = height;
    }
    RefreshForcedWhenPlaced();
}

void UISafeArea::OnDestroy() {
    // Must name the same object and method as the subscription in WaitForServices. Disabling does
    // not unsubscribe, so height changes still arrive while the object is inactive.
    if (AdService* ads = _adService.Get())
        ads->OnBannerHeightChanged.Remove({this, &UISafeArea::OnBannerHeightChanged});
    Engine::UI::UIBehaviour::OnDestroy();
}

// Unforced on purpose: setting the anchors can change the dimensions and lead back here, and the
// values already recorded by SetSafeArea then end the cycle.
void UISafeArea::OnRectTransformDimensionsChange() {
    if (_rectTransform != nullptr && IsActiveAndEnabled()) Refresh(false);
}

// Skips the work until Start has found the rectangle; the height or flag just stored is picked up
// by Start's own forced refresh.
void UISafeArea::RefreshForcedWhenPlaced() {
    if (_rectTransform != nullptr) Refresh(true);
}

void UISafeArea::OnBannerHeightChanged(float height) {
    _bannerHeight = height;
    RefreshForcedWhenPlaced();
}

void UISafeArea::SetTopUIHeight(float height) {
    _topUIHeight = height;
    RefreshForcedWhenPlaced();
}

// The stored height is kept while ignored, so passing false later brings the same inset back.
void UISafeArea::SetIgnoreTopUI(bool ignore) {
    _ignoreTopUI = ignore;
    RefreshForcedWhenPlaced();
}

void UISafeArea::OnInitialized(TNService* service, bool success) {
    if (!success) return;
    if (AdService* ads = _adService.Get()) {
        _bannerHeight = ads->GetBannerHeight();
        Refresh();
        ads->OnInitializationComplete.Remove({this, &UISafeArea::OnInitialized});
    }
}

// A forced call reapplies the anchors and raises OnSafeAreaChanged even when nothing moved. The
// previous heights start at -1, so the first unforced call with heights of 0 also counts as a
// change.
void UISafeArea::Refresh(bool isForce) {
    const Engine::Rect area = Engine::Screen::SafeArea();
    const bool changed = area.x != _prevSafeArea.x || area.y != _prevSafeArea.y ||
                         area.width != _prevSafeArea.width || area.height != _prevSafeArea.height ||
                         _bannerHeight != _prevBannerHeight || _topUIHeight != _prevTopUIHeight ||
                         _ignoreTopUI != _prevIgnoreTopUI;
    if (changed || isForce) SetSafeArea(area);
}

void UISafeArea::SetSafeArea(Engine::Rect rect) {
    // Recorded before the anchors are set, so a nested Refresh sees no difference.
    _prevSafeArea = rect;
    _prevBannerHeight = _bannerHeight;
    _prevTopUIHeight = _topUIHeight;
    _prevIgnoreTopUI = _ignoreTopUI;
    const float top = _ignoreTopUI ? 0.0f : _topUIHeight;
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    if (Engine::UI::RectTransform* fitted = _rectTransform.Get()) {
        // Anchors are fractions of the screen, measured from the bottom. On a 1000 by 2000 screen
        // with a safe area from y 100 and 1800 high, a banner of 150 and a top inset of 100, the
        // rectangle spans 250 / 2000 = 0.125 to 1800 / 2000 = 0.9 vertically.
        fitted->SetAnchorMin({rect.x / width, (rect.y + _bannerHeight) / height});
        fitted->SetAnchorMax({(rect.x + rect.width) / width, (rect.y + rect.height - top) / height});
    }
    OnSafeAreaChanged.Invoke();
}

} // namespace TessorinSDK
