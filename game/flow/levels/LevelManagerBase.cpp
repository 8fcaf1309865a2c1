/*
 * Carries a level's win or loss from the live level to the manager's own events. A win detaches
 * from the level, is sorted into block stage or whole level, moves the stored index on and is then
 * announced. Derived managers supply the loading and the index step.
 */
#include "flow/levels/LevelManagerBase.h"

#include "Engine/Application.h"
#include "flow/levels/LevelGroupLogic.h"
#include "flow/state/Statistics.h"

namespace Infrastructure {

namespace {
using Handler = Engine::Delegate<void()>;
// Runs the registration during static initialization, before any manager exists.
const bool g_resetRegistered = (LevelManagerBase::EnsureResetRegistered(), true);
} // namespace

// The function-local static makes repeated calls register the reset once. The reset drops both
// hooks, which could otherwise keep pointing at objects of an earlier run.
void LevelManagerBase::EnsureResetRegistered() {
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        FadeOutLoadingScreen = nullptr;
                                        SplashScreen = nullptr;
                                    }),
                                    true);
    (void)registered;
}

void LevelManagerBase::NotifyOnLevelStageCompleted() {
    OnLevelStageCompleted.Invoke();
}
void LevelManagerBase::NotifyOnLevelCompleted() {
    OnLevelCompleted.Invoke();
}
void LevelManagerBase::NotifyOnLevelNotPassed() {
    OnLevelNotPassed.Invoke();
}
void LevelManagerBase::NotifyOnLevelLoaded() {
    OnLevelLoaded.Invoke();
}
void LevelManagerBase::NotifyOnLevelLoadFailed(const std::string& why) {
    OnLevelLoadFailed.Invoke(why);
}

// With a capacity of 3, group indexes 0 and 1 are stages and 2 completes the level. In each path
// the index moves first, so a listener that loads the next level reads the new one.
void LevelManagerBase::CompleteLevelOrStage() {
    Gameplay::Level* level = CurrentLevel();
    const bool stage = LevelGroupLogic::IsLevelGroupActive() && level &&
                       level->GroupIndex() < Statistics::CurrentGroupCapacity() - 1;
    if (!stage) {
        IncreaseLevelNumber(true);
        NotifyOnLevelCompleted();
        return;
    }
    ILevelSplashScreen* splash = SplashScreen ? SplashScreen() : nullptr;
    if (!splash) {
        IncreaseLevelNumber(false);
        NotifyOnLevelStageCompleted();
        return;
    }
    // The step waits until the board is covered. The callback holds a Ref, not a bare this,
    // because the manager may be destroyed in the meantime.
    splash->Show([self = Engine::Ref<LevelManagerBase>(this), splash] {
        LevelManagerBase* manager = self.Get();
        if (!manager) return;
        manager->IncreaseLevelNumber(false);
        manager->NotifyOnLevelStageCompleted();
        splash->Hide();
    });
}

void LevelManagerBase::SubscribeLevel(bool subscribe) {
    Gameplay::Level* level = CurrentLevel();
    if (!level) return;
    // Adding and removing use delegates built from the same object and method, so a removal
    // matches what was added.
    const Handler completed(this, &LevelManagerBase::LevelCompleted);
    const Handler lost(this, &LevelManagerBase::LevelLost);
    if (subscribe) {
        level->OnLevelCompleted += completed;
        level->OnLevelLosing += lost;
    } else {
        level->OnLevelCompleted -= completed;
        level->OnLevelLosing -= lost;
    }
}

void LevelManagerBase::LevelLost() {
    NotifyOnLevelNotPassed();
}

void LevelManagerBase::LevelCompleted() {
    // Detached first, so a level that reports its win twice cannot move the index twice.
    SubscribeLevel(false);
    CompleteLevelOrStage();
}

} // namespace Infrastructure
