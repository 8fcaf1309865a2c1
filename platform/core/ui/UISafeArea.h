#pragma once

#include "Engine/Event.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIBehaviour.h"

namespace TessorinSDK {

class AdService;
class MetaService;
class TNService;

// Fits its rectangle to the device's safe area, raised above the ad banner and, unless told to
// ignore it, lowered below the platform's top coin bar; follows every change of those.
class UISafeArea : public Engine::UI::UIBehaviour {
public:
    Engine::Ref<Engine::UI::RectTransform> _rectTransform;
    Engine::Rect _prevSafeArea{};
    float _bannerHeight = 0.0f;
    float _prevBannerHeight = -1.0f;
    float _topUIHeight = 0.0f;
    float _prevTopUIHeight = -1.0f;
    bool _ignoreTopUI = true;
    bool _prevIgnoreTopUI = true;
    // Found through the SDK root once its services are up.
    Engine::Ref<AdService> _adService;
    Engine::Ref<MetaService> _metaService;
    Engine::Event<> OnSafeAreaChanged;

    void Refresh(bool isForce = false);
    void SetTopUIHeight(float height);
    void SetIgnoreTopUI(bool ignore);
    void OnBannerHeightChanged(float height);
    // Nothing subscribes it; kept for a caller that waits on the ad service itself.
    void OnInitialized(TNService* service, bool success);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;

private:
    void SetSafeArea(Engine::Rect rect);
    void RefreshForcedWhenPlaced();
    static Engine::Routine WaitForServices(Engine::Ref<UISafeArea> self);

    bool _started = false;
};

} // namespace TessorinSDK
