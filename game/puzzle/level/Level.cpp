/*
 * Runs one level from start to win or loss, with flags that guard against repeats. Awake wires the
 * timer and the plank holder to LoseLevel and CompleteLevel and ties the window and popup events
 * to the pause manager; StartGameProcess then opens play. A win comes in two halves: CompleteLevel
 * schedules InvokeOnLevelCompleted by name, and the event goes out after the delay. A loss can be
 * taken back by RestartLevel or RestartLevelByAdditionalTime. Construct has to run before Awake
 * for the duration table to count.
 */
#include "puzzle/level/Level.h"

#include "Engine/Debug.h"
#include "flow/state/DataValueSavable.h"
#include "flow/state/Statistics.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/level/GameWindowLink.h"
#include "puzzle/level/LevelTimer.h"
#include "puzzle/level/PlatformServices.h"
#include "puzzle/sound/SoundManager.h"

namespace Gameplay {

namespace {
using Handler = Engine::Delegate<void()>;
constexpr const char* kInvokeOnLevelCompleted = "InvokeOnLevelCompleted";
} // namespace

// Copies the template data alone: events, progress flags, group index and injected objects start
// fresh, so a copy has no subscribers and no history.
Level::Level(const Level& other)
    : Engine::Behaviour(other), _levelId(other._levelId), _timer(other._timer),
      _plankHolder(other._plankHolder), _socketHolder(other._socketHolder),
      _completeLevelDelay(other._completeLevelDelay) {}

void Level::InjectFrom(Engine::DiContainer& container) {
    Construct(container.Resolve<Infrastructure::PauseManager>(), container.Resolve<LevelDurationConfig>());
}

void Level::Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager,
                      std::shared_ptr<LevelDurationConfig> levelDurationConfig) {
    _pauseManager = std::move(pauseManager);
    _durationConfig = std::move(levelDurationConfig);
}

LevelTimer* Level::GetLevelTimer() const {
    return _timer.Get();
}
PlankHolder* Level::GetPlankHolder() const {
    return _plankHolder.Get();
}
SocketHolder* Level::GetSocketHolder() const {
    return _socketHolder.Get();
}

IGameWindow* Level::GameWindow() const {
    return GameWindowLink::Window();
}

void Level::Awake() {
    // Invoke finds the method by this name, so it has to be defined before CompleteLevel can
    // schedule it.
    DefineMethod(kInvokeOnLevelCompleted, [this] { InvokeOnLevelCompleted(); });
    if (auto* timer = _timer.Get()) timer->OnTimeIsOut += Handler(this, &Level::LoseLevel);
    if (auto* holder = _plankHolder.Get())
        holder->OnAllPlanksReleased += Handler(this, &Level::CompleteLevel);
    SubscribeUi(true);

    if (auto* timer = _timer.Get()) {
        // The timer's own value is the fallback; an entry for this id in the duration table wins
        // over it.
        float seconds = timer->_maxTime;
        if (_durationConfig) {
            auto it = _durationConfig->LevelDurationMap.find(_levelId);
            if (it != _durationConfig->LevelDurationMap.end()) seconds = it->second;
        }
        timer->SetMaxTime(seconds);
    }
}

void Level::Start() {
    OnLevelLoaded.Invoke();
}

void Level::OnDestroy() {
    // The window and popups outlive the level; handlers bound to it must not.
    SubscribeUi(false);
}

void Level::SubscribeUi(bool subscribe) {
    // Guarded by a handle, so a window that outlives the level calls nothing dead;
    // keyed by the level, so it can be taken off again.
    auto guarded = [this](void (Level::*method)()) {
        return Handler(this, [self = Engine::Ref<Level>(this), method] {
            if (Level* level = self.Get()) (level->*method)();
        });
    };
    auto apply = [&](Engine::Event<>* event, void (Level::*method)()) {
        if (!event) return;
        if (subscribe)
            *event += guarded(method);
        else
            *event -= guarded(method);
    };
    if (IGameWindow* window = GameWindowLink::Window())
        apply(&window->RestartButtonClicked(), &Level::PauseTimer);
    if (ILevelPopups* popups = GameWindowLink::Popups()) {
        apply(popups->RestartPopupClosed(), &Level::UnpauseTimer);
        apply(popups->BonusRestartPopupClosed(), &Level::UnpauseTimer);
        apply(popups->HealthPopupHidden(), &Level::UnpauseTimer);
    }
}

void Level::SetHolders(bool socketsStarted, bool readyForCount) {
    if (auto* sockets = _socketHolder.Get()) sockets->SetLevelStarted(socketsStarted);
    if (auto* planks = _plankHolder.Get()) planks->SetReadyForCount(readyForCount);
}

void Level::StartGameProcess() {
    _levelStarted = true;
    if (auto* timer = _timer.Get()) timer->StartTimer();
    SetHolders(true, true);
    // Raised again when bought time restarts play, so listeners may see it more than once per
    // level.
    OnLevelStarted.Invoke();
}

void Level::CompleteLevel() {
    // Set even when lost, so that RestartLevelByAdditionalTime finds the win waiting and calls
    // back here to schedule it.
    _levelCompleted = true;
    // Completed while lost: reported only once time is bought.
    if (_levelLost) return;
    // One report per level, however many callers ask.
    if (_completionScheduled) return;
    _completionScheduled = true;
    SetHolders(false, false);
    Invoke(kInvokeOnLevelCompleted, _completeLevelDelay);
}

void Level::InvokeOnLevelCompleted() {
    if (_completionReported) return;
    IFraudCheck* fraud = PlatformServices::Fraud();
    // Returns with _completionReported still false, so a later call can still report.
    if (fraud && fraud->IsFraudBlocked()) return;
    if (fraud)
        fraud->CheckFraud([](bool passed) {
            Engine::Debug::Log(std::string("[Level][InvokeOnLevelCompleted] Check fraud passed: ") +
                               (passed ? "True" : "False"));
        });
    if (IAudioAds* audioAds = PlatformServices::AudioAds(); audioAds && audioAds->IsActive())
        audioAds->OnLevelComplete(Infrastructure::Statistics::PlayerLevel());
    // Set before the event, so a handler that calls back in here cannot report twice.
    _completionReported = true;
    OnLevelCompleted.Invoke();
    SoundLogic::SoundManager::PlayOneShot(SoundLogic::AudioClipType::Win);
}

void Level::LoseLevel() {
    // A win counts from CompleteLevel on, so time running out during the completion delay changes
    // nothing.
    if (_levelCompleted) return;
    // One loss until a restart clears it.
    if (_levelLost) return;
    _levelLost = true;
    SetHolders(false, false);
    SoundLogic::SoundManager::PlayOneShot(SoundLogic::AudioClipType::Lose);
    OnLevelLosing.Invoke();
}

// Takes back the loss but leaves the timer alone; the plank holder is not ready for count again
// until StartGameProcess.
void Level::RestartLevel() {
    _levelLost = false;
    if (auto* planks = _plankHolder.Get()) planks->SetReadyForCount(false);
    if (auto* sockets = _socketHolder.Get()) sockets->SetLevelStarted(true);
}

void Level::RestartLevelByAdditionalTime() {
    _levelLost = false;
    // The win came while the level was lost: finish it now instead of starting the timer again.
    if (_levelCompleted) {
        CompleteLevel();
        return;
    }
    SetHolders(true, true);
    StartGameProcess();
}

void Level::PauseTimer() {
    // Pauses the shared manager, not this level's timer directly; without an injected manager
    // nothing happens.
    if (_pauseManager) _pauseManager->SetPaused(true);
}

void Level::UnpauseTimer() {
    if (_pauseManager) _pauseManager->SetPaused(false);
}

bool Level::GetFirstStartState() const {
    // One saved flag per level id: id 12 is kept under IsFirstStart_12, so a changed id starts a
    // new flag.
    Infrastructure::BoolDataValueSavable flag("IsFirstStart_" + _levelId);
    return flag.Value();
}

void Level::SetFirstStartState(bool flag) {
    Infrastructure::BoolDataValueSavable savable("IsFirstStart_" + _levelId);
    savable.SetValue(flag);
    savable.Save();
}

} // namespace Gameplay
