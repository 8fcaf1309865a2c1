#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
}
} // namespace Engine

namespace TessorinSDK::Ads {

// Sets the look of a rewarded-ad button: interactable or not, faded, loading indicator.
class RewardedButtonSetter : public Engine::Behaviour {
public:
    static constexpr float TIMECHECK = 0.2f;

    // Set by the scene's author.
    bool isChangeAplha = false;
    Engine::Ref<Engine::GameObject> _loadingIndicator;

    void Set() {}
    void SetState(bool state);
    bool IsInited() const { return isInited; }
    float Timer() const { return timer; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override {}

private:
    Engine::Ref<Engine::UI::Button> _btn;
    bool isInited = false;
    float colorAlphaDefault = 1.0f;
    float timer = 0.0f;
};

} // namespace TessorinSDK::Ads
