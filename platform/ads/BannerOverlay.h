#pragma once

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"

namespace TessorinSDK::Ads {

// Darkens the strip along the bottom of the screen where the banner sits. Kept across scenes.
class BannerOverlay : public Engine::Behaviour {
public:
    static constexpr int kSortingOrder = 30125;

    // Builds the overlay under this object; again only after the overlay is gone.
    void Create();
    void SetState(bool isShow);
    // The banner's height in screen pixels.
    static float BannerHeight();
    static float BannerHeightRaw();

    Engine::GameObject* Panel() const { return _panel.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> _panel;
};

} // namespace TessorinSDK::Ads
