#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "flow/levels/LevelManagerBase.h"

namespace Infrastructure {

// Records which level was loaded and which one was finished, for the menu's exit check.
class LevelExitCatcher : public Engine::Behaviour {
public:
    // Scene data: the manager it listens to, ahead of the scene controller.
    Engine::Ref<LevelManagerBase> _levelManager;

    // The level id of the manager's current level; empty without one.
    std::string CurrentLevelID() const;
    void LevelLoaded();
    void LevelEnded();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<LevelManagerBase> _subscribed;
};

// In the menu: charges one life, each time it is enabled, when the last loaded level was not
// the last finished one, then forgets both records.
class LevelExitChecker : public Engine::Behaviour {
public:
    static constexpr const char* Source = "LevelExitCheck";

    void Check();
    void ClearSaves();

protected:
    void OnEnable() override;

private:
    static Engine::Routine ClearingNextFrame(LevelExitChecker* self);
};

} // namespace Infrastructure
