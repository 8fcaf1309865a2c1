/*
 * Tells a level left unfinished from one that was won by comparing two saved level ids. During
 * play the catcher follows a level manager's events and writes one id on load and the other on
 * completion. In the menu the checker compares them when enabled; on a mismatch it takes a life
 * and rewinds the stored index, and a frame later it erases both ids.
 */
#include "flow/levels/LevelExitCatcher.h"

#include "Engine/PlayerPrefs.h"
#include "flow/levels/LevelGroupLogic.h"
#include "flow/state/Constants.h"
#include "flow/state/Statistics.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Infrastructure {

namespace {
namespace Keys = Constants::LevelExitCatcherKeys;
using Handler = Engine::Delegate<void()>;
} // namespace

std::string LevelExitCatcher::CurrentLevelID() const {
    LevelManagerBase* manager = _levelManager.Get();
    Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr;
    return level ? level->LevelId() : std::string();
}

void LevelExitCatcher::Awake() {
    LevelManagerBase* manager = _levelManager.Get();
    if (!manager) return;
    manager->OnLevelLoaded += Handler(this, &LevelExitCatcher::LevelLoaded);
    manager->OnLevelCompleted += Handler(this, &LevelExitCatcher::LevelEnded);
    // Remembered so that OnDestroy detaches from this same manager even if _levelManager has been
    // reassigned since.
    _subscribed = manager;
}

void LevelExitCatcher::OnDestroy() {
    LevelManagerBase* manager = _subscribed.Get();
    if (!manager) return;
    manager->OnLevelLoaded -= Handler(this, &LevelExitCatcher::LevelLoaded);
    manager->OnLevelCompleted -= Handler(this, &LevelExitCatcher::LevelEnded);
}

// Saved at once: a program killed mid-level is charged at its next launch.
void LevelExitCatcher::LevelLoaded() {
    Engine::PlayerPrefs::SetString(Keys::LAST_STARTED_LEVEL, CurrentLevelID());
    Engine::PlayerPrefs::Save();
}

// Tied to the whole-level event; a finished block stage raises a different one and leaves this
// record alone.
void LevelExitCatcher::LevelEnded() {
    Engine::PlayerPrefs::SetString(Keys::LAST_ENDED_LEVEL, CurrentLevelID());
}

void LevelExitChecker::OnEnable() {
    Check();
    StartCoroutine(ClearingNextFrame(this));
}

void LevelExitChecker::Check() {
    const std::string started = Engine::PlayerPrefs::GetString(Keys::LAST_STARTED_LEVEL, "");
    const std::string ended = Engine::PlayerPrefs::GetString(Keys::LAST_ENDED_LEVEL, "");
    // Two missing records both read as empty, so a first launch or a cleared pair charges nothing.
    if (started == ended) return;
    Gameplay::ResourceHandler::TrySubtractResource(Gameplay::ResourceType::Health, 1, true, Source);
    // Back to the first level of the block the player left.
    const int index = Statistics::CurrentLevelIndex();
    // With blocks of 3 starting at level 1, index 4 is stage 1 of its block, so the stored index
    // goes back to 3.
    Statistics::SetCurrentLevelIndex(index - LevelGroupLogic::GetGroupIndex());
}

Engine::Routine LevelExitChecker::ClearingNextFrame(LevelExitChecker* self) {
    co_yield nullptr;
    self->ClearSaves();
}

void LevelExitChecker::ClearSaves() {
    Engine::PlayerPrefs::DeleteKey(Keys::LAST_STARTED_LEVEL);
    Engine::PlayerPrefs::DeleteKey(Keys::LAST_ENDED_LEVEL);
}

} // namespace Infrastructure
