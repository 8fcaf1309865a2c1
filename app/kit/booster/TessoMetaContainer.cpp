/*
 * Builds the popups' canvas from a registered template and switches it between overlay and
 * camera-space drawing. The stored flag holds the chosen mode, and OriginToSpawn applies it again
 * whenever a popup's parent is asked for.
 */
#include "kit/booster/TessoMetaContainer.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Engine/Camera.h"
#include "Engine/Screen.h"
#include "Engine/SortingLayer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UI.h"
#include "core/ui/UISafeArea.h"
#include "kit/booster/TessoMetaTemplates.h"

namespace FelsorSDK::TessoMeta {

namespace {

constexpr const char* kTemplatePath = "TessoMetaContainer/TessoMetaContainer";
// The popups are laid out for a screen this many canvas units wide.
constexpr float kReferenceWidth = 1080.0f;

bool IsUiName(const std::string& name) {
    // The length is tested first, so both indexes are in range; the casts matter because tolower
    // is undefined for negative char values.
    return name.size() == 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'u' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'i';
}

} // namespace

void TessoMetaContainer::SetUseWorldCamera(bool value) {
    SetRenderMode(value);
    _useWorldCamera = value;
}

Engine::UI::RectTransform* TessoMetaContainer::OriginToSpawn() {
    // Applied on each request, so camera mode picks up the current main camera. A mode set
    // directly through SetRenderMode lasts only until this call, as the flag doesn't follow it.
    SetRenderMode(_useWorldCamera);
    return _originToSpawn.Get();
}

void TessoMetaContainer::SetRenderMode(bool worldCamera) {
    if (worldCamera) {
        FillInWorldCamera();
        return;
    }
    if (Engine::UI::Canvas* drawn = canvas.Get())
        drawn->renderMode = Engine::UI::RenderMode::ScreenSpaceOverlay;
}

void TessoMetaContainer::FillInWorldCamera() {
    Engine::UI::Canvas* drawn = canvas.Get();
    if (!drawn) return;
    drawn->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    drawn->worldCamera = Engine::Camera::Main();
    drawn->sortingLayerID = GetUiLayerOrLast();
    drawn->sortingOrder = kWorldCameraSortingOrder;
}

int TessoMetaContainer::GetUiLayerOrLast() {
    const auto& layers = Engine::SortingLayer::Layers();
    for (const auto& layer : layers)
        if (IsUiName(layer.name)) return layer.id;
    // With no layers at all the id is 0.
    return layers.empty() ? 0 : layers.back().id;
}

void RegisterTessoMetaContainerTemplate() {
    Engine::Templates::Register(kTemplatePath, [](Engine::GameObject* root) {
        Engine::UI::RequireRectTransform(root);
        auto* drawn = root->AddComponent<Engine::UI::Canvas>();
        drawn->sortingOrder = TessoMetaContainer::kOverlaySortingOrder;
        // Keeps the layout's width on any screen: 1440 pixels give a scale of about 1.33, 540 give
        // 0.5.
        drawn->scaleFactor = static_cast<float>(Engine::Screen::Width()) / kReferenceWidth;
        auto* container = root->AddComponent<TessoMetaContainer>();
        container->canvas = drawn;
        // The popups keep clear of notches and the banner.
        auto* safe = Engine::UI::CreateUIObject("SafeArea", root->GetTransform());
        auto* rect = Engine::UI::StretchToParent(safe);
        safe->AddComponent<TessorinSDK::UISafeArea>();
        // Popups hang under the safe area, not the canvas root, so its insets apply to them.
        container->_originToSpawn = rect;
    });
}

} // namespace FelsorSDK::TessoMeta
