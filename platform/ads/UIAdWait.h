#pragma once

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"

namespace TessorinSDK {

// Shows its object while the ads it watches are ready, checked twice a second of unscaled time.
class UIAdWait : public Engine::Behaviour {
public:
    static constexpr float kCheckInterval = 0.5f;

    Engine::Ref<Engine::GameObject> _obj;
    bool shouldCheckRewarded = true;
    bool shouldCheckInterstitial = false;
    float timer = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    void Check();
};

} // namespace TessorinSDK
