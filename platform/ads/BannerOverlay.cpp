/*
 * Builds a translucent black strip, as tall as the banner, on its own canvas when the object
 * awakes. SetState then switches that canvas on and off without rebuilding it.
 */
#include "ads/BannerOverlay.h"

#include "Engine/Screen.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Externals/MediationSdk.h"

namespace TessorinSDK::Ads {

namespace {

// Points to pixels: the display's density against the 160 dpi baseline.
float ScreenDensity() {
    return Engine::Screen::Dpi() / 160.0f;
}

} // namespace

void BannerOverlay::Awake() {
    Engine::Object::DontDestroyOnLoad(GetGameObject());
    Create();
}

float BannerOverlay::BannerHeightRaw() {
    // The SDK's height for a 320-point width, scaled to pixels. For example, 50 points on a 320
    // dpi display give 50 * (320 / 160) = 100 pixels.
    return Externals::MediationSdk::GetAdaptiveBannerHeight(320.0f) * ScreenDensity();
}

float BannerOverlay::BannerHeight() {
    return BannerHeightRaw();
}

void BannerOverlay::Create() {
    if (_panel) return;
    GetGameObject()->SetName("[_] BannerOverlay");
    auto* canvasObject = Engine::UI::CreateUIObject("BannerOverlayCanvas", GetTransform());
    auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    // Constant pixel size at 100 reference pixels per unit: one canvas unit is one pixel.
    canvas->scaleFactor = 1.0f;

    auto* imageObject = Engine::UI::CreateUIObject("ImageBannerOverlay", canvasObject->GetTransform());
    auto* image = imageObject->AddComponent<Engine::UI::Image>();
    image->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 0.7f));
    auto* rect = imageObject->GetComponent<Engine::UI::RectTransform>();
    // Both anchors lie on the bottom edge and span its width, so a size delta of 0 in x means full
    // width. With the pivot at the bottom, the height grows upwards.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, BannerHeightRaw()});
    rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    _panel = canvasObject;
}

void BannerOverlay::SetState(bool isShow) {
    // Does nothing before Create has run or once the panel is destroyed.
    if (auto* panel = _panel.Get()) panel->SetActive(isShow);
}

} // namespace TessorinSDK::Ads
