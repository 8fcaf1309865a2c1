#pragma once

#include <string>
#include <vector>

#include "Engine/Animator.h"
#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/GameObject.h"
#include "Engine/ParticleSystem.h"

// Components of the kit whose operations are wired to buttons, animations and events.

namespace FelsorSDK::Actions {

class LoadSceneByName : public Engine::Behaviour {
public:
    // Replaces the loaded scenes.
    void Do(const std::string& sceneName);
};

class ActionOpenURL : public Engine::Behaviour {
public:
    std::string url;
    void Do();
};

class ActionSetAnimatorBoolParam : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string variableName;
    void SetValue(bool value);
};

class ActionSetAnimatorTrigger : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    void SetTrigger(const std::string& name);
};

} // namespace FelsorSDK::Actions

namespace FelsorSDK::Extensions {

// Active-state switches of its own object.
class SceneObjectExtensions : public Engine::Behaviour {
public:
    void SetInactive(bool inActive);
    void SwitchActive();
};

} // namespace FelsorSDK::Extensions

namespace FelsorSDK::Experiments {

struct TestableEntry {
    std::string styleName;
    Engine::Ref<Engine::GameObject> target;
    const std::string& Style() const { return styleName; }
    Engine::GameObject* Target() const { return target.Get(); }
};

// Shows the entries of one style, or the first entry when none has it.
class TestableEntrySelector : public Engine::Behaviour {
public:
    std::vector<TestableEntry> entries;
    void Init(const std::string& style);
};

} // namespace FelsorSDK::Experiments

namespace FelsorSDK::Attributes {
// Marks a text field as multi-line for the editor; nothing at run time.
struct MultiLine {};
} // namespace FelsorSDK::Attributes

namespace FelsorSDK::Preloader {

// A progress that grows with game time on each physics step, up to 1 at maxExpectedLoadingTime.
class FakeLoadingBar : public Engine::Behaviour {
public:
    Engine::Event<float> onProgressUpdate;
    float maxExpectedLoadingTime = 10.0f;
    float elapsedTime = 0;

protected:
    void FixedUpdate() override;
};

} // namespace FelsorSDK::Preloader

namespace FelsorSDK::Analytics {

// Deactivates the animated object when the state it sits on is left.
class DeactivateOnExit : public Engine::StateMachineBehaviour {
public:
    void OnStateExit(Engine::Animator& animator) override;
};

} // namespace FelsorSDK::Analytics

namespace FelsorSDK::Utils {

class ActionPlayParticles : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ParticleSystem> vfx;
    // Clears the particles in flight and plays again from the start; nothing without a live system.
    void Do();
};

} // namespace FelsorSDK::Utils

namespace FelsorSDK::UI {

class ScreenView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string animatorActiveParameterName = "active";

    bool IsVisible() const { return _isVisible; }
    void Toggle(bool visible);

protected:
    virtual void OnShow() {}
    virtual void OnHide() {}

private:
    bool _isVisible = false;
};

} // namespace FelsorSDK::UI
