/*
 * Connects a level's boosters to the buttons of the game window. Start hides the buttons, creates
 * the boosters, listens to their events and then shows the buttons that are enabled and priced.
 * When the level starts, a delayed call binds the taps, and each tap goes through Toggle, which
 * starts the booster or cancels it if it is already running. The booster's stop event clears the
 * running mark that Toggle set, so the next tap starts it again. Buttons are looked up from the
 * window each time, since there may be no window.
 */
#include "puzzle/boosters/BoosterHandler.h"

#include <string>

#include "Engine/Debug.h"
#include "Engine/ScriptableObject.h"
#include "kit/core/Coroutines.h"
#include "puzzle/boosters/BoosterServices.h"
#include "puzzle/level/GameWindowLink.h"
#include "puzzle/level/Level.h"

namespace Gameplay {

namespace {
using Infrastructure::RewardType;
using KindHandler = Engine::Delegate<void(RewardType)>;

std::map<RewardType, IBoosterButton*> Buttons() {
    IGameWindow* window = GameWindowLink::Window();
    return window ? window->BoosterButtons() : std::map<RewardType, IBoosterButton*>{};
}

IBoosterButton* ButtonOf(RewardType kind) {
    const auto buttons = Buttons();
    auto it = buttons.find(kind);
    return it == buttons.end() ? nullptr : it->second;
}
} // namespace

// Copies the template data and the hammer settings only. Boosters, tap bindings and running marks
// belong to one instance; the copy makes its own in Start.
BoosterHandler::BoosterHandler(const BoosterHandler& other)
    : Engine::Behaviour(other), _level(other._level), _boosterEnablingMap(other._boosterEnablingMap),
      _enableBoosters(other._enableBoosters), _hammerData(other._hammerData) {}

void BoosterHandler::InjectFrom(Engine::DiContainer& container) {
    // Levels opened without the project scope play with the default hammer.
    Construct(container.HasBinding<HammerData>() ? container.Resolve<HammerData>()
                                                 : Engine::ScriptableObject::CreateInstance<HammerData>());
}

// Has to run before Start, which hands the settings to the Hammer it creates.
void BoosterHandler::Construct(std::shared_ptr<HammerData> hammerData) {
    _hammerData = std::move(hammerData);
}

const BoosterPriceMap& BoosterHandler::BoosterPriceMap() const {
    return BoosterServices::CurrentPrices();
}

bool BoosterHandler::IsProcessing(RewardType kind) const {
    // A lookup with find, so asking about a kind that was never started answers false without
    // adding an entry.
    auto it = _currentBoosterProcessing.find(kind);
    return it != _currentBoosterProcessing.end() && it->second;
}

void BoosterHandler::Start() {
    for (const auto& [kind, button] : Buttons())
        if (button) button->Hide(true);

    Level* level = _level.Get();
    // Without a level the pause manager and plank holder are passed as null, and the boosters
    // check for that when they are applied.
    _timeFreezer = std::make_shared<TimeFreezer>(level ? level->GetPauseManager() : nullptr);
    _boltRemover = std::make_shared<BoltRemover>();
    _plankRemover = std::make_shared<PlankRemover>(level ? level->GetPlankHolder() : nullptr);
    _restarter = std::make_shared<Restarter>();
    _hammer = std::make_shared<Hammer>(level ? level->GetPlankHolder() : nullptr, _hammerData);
    _boosters = {_timeFreezer, _boltRemover, _plankRemover, _restarter, _hammer};

    for (const auto& booster : _boosters) {
        booster->OnBoosterUsedEvent += KindHandler(this, &BoosterHandler::HandleBoosterUsage);
        booster->OnStopBoosterProcessEvent += KindHandler(this, &BoosterHandler::HandleBoosterStopProcess);
    }

    if (_enableBoosters) {
        ShowButtons();
        if (level) {
            level->OnLevelStarted += Engine::Delegate<void()>(this, &BoosterHandler::OnLevelStarted);
            _levelSubscribed = true;
        }
    }
}

void BoosterHandler::ShowButtons() {
    const Gameplay::BoosterPriceMap& prices = BoosterServices::CurrentPrices();
    for (const auto& [kind, enabled] : _boosterEnablingMap) {
        if (!enabled) continue;
        auto price = prices.find(kind);
        // An enabled kind still stays hidden if the price table lacks it or its pack holds 0
        // boosters.
        if (price == prices.end() || price->second.PackCapacity() <= 0) continue;
        if (IBoosterButton* button = ButtonOf(kind)) {
            button->Show(false);
            button->RefreshBoosterCount(kind);
        }
    }
}

void BoosterHandler::OnLevelStarted() {
    // The handler may be destroyed during the 0.5 delay, so the action holds a Ref and does
    // nothing if the object is gone.
    Coroutines::ActionDelayed(
        [self = Engine::Ref<BoosterHandler>(this)] {
            if (BoosterHandler* handler = self.Get()) handler->SubscribeBoosterButton();
        },
        0.5f);
}

void BoosterHandler::SubscribeBoosterButton() {
    for (const auto& booster : _boosters) {
        const RewardType kind = booster->BoosterType;
        IBoosterButton* button = ButtonOf(kind);
        // The earlier binding goes first. Without this, a second call would leave two handlers on
        // the button, and one tap would start the booster and cancel it straight away.
        if (auto bound = _boosterActions.find(kind); bound != _boosterActions.end()) {
            if (button) button->Clicked() -= bound->second;
            _boosterActions.erase(bound);
        }
        if (!button) continue;
        Engine::Event<>::Handler action([self = Engine::Ref<BoosterHandler>(this), kind] {
            if (BoosterHandler* handler = self.Get()) handler->Toggle(kind);
        });
        button->Clicked() += action;
        // The handler is kept because the same one is needed to unbind it later.
        _boosterActions.emplace(kind, action);
    }
}

void BoosterHandler::Toggle(RewardType kind) {
    BaseBooster* booster = BoosterOf(kind);
    if (!booster) return;
    if (IsProcessing(kind)) {
        booster->StopProcessBooster();
        return;
    }
    // Marked before the start because a stored booster can finish inside StartBoosterProcess. Its
    // stop event then sets the mark to false; marking afterwards would leave it true, and the next
    // tap would cancel instead of start.
    _currentBoosterProcessing[kind] = true;
    booster->StartBoosterProcess();
}

BaseBooster* BoosterHandler::BoosterOf(RewardType kind) const {
    for (const auto& booster : _boosters)
        if (booster->BoosterType == kind) return booster.get();
    return nullptr;
}

void BoosterHandler::HandleBoosterStopProcess(RewardType kind) {
    Engine::Debug::Log("[BoosterHandler] HandleBoosterStopProcess " + Infrastructure::ToString(kind));
    _currentBoosterProcessing[kind] = false;
}

void BoosterHandler::HandleBoosterUsage(RewardType kind) {
    if (IBoosterButton* button = ButtonOf(kind)) button->RefreshBoosterCount(kind);
}

void BoosterHandler::RemoveBoundActions() {
    // A button that has gone from the window is skipped, but its stored handler is still dropped.
    const auto buttons = Buttons();
    for (const auto& [kind, action] : _boosterActions)
        if (auto it = buttons.find(kind); it != buttons.end() && it->second) it->second->Clicked() -= action;
    _boosterActions.clear();
}

void BoosterHandler::OnDisable() {
    RemoveBoundActions();
}

void BoosterHandler::OnDestroy() {
    for (const auto& booster : _boosters)
        booster->OnBoosterUsedEvent -= KindHandler(this, &BoosterHandler::HandleBoosterUsage);
    // The flag is set only if Start subscribed, so a handler with boosters disabled has nothing to
    // undo. The level may already be gone, hence the check on the Ref.
    if (_levelSubscribed)
        if (Level* level = _level.Get())
            level->OnLevelStarted -= Engine::Delegate<void()>(this, &BoosterHandler::OnLevelStarted);
    _levelSubscribed = false;
}

} // namespace Gameplay
