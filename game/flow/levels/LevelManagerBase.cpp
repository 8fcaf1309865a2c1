#include "flow/levels/LevelManagerBase.h"

#include "Engine/Application.h"

namespace Infrastructure {

namespace {
const bool g_resetRegistered = (LevelManagerBase::EnsureResetRegistered(), true);
} // namespace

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

} // namespace Infrastructure
