#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Injection.h"
#include "Engine/Object.h"
#include "flow/state/RewardType.h"
#include "kit/core/EngineSerializedDictionary.h"
#include "puzzle/boosters/Boosters.h"
#include "puzzle/boosters/HammerData.h"
#include "puzzle/resources/BoosterPrice.h"

namespace Gameplay {

class Level;

// Which booster buttons may appear.
using BoosterEnablingMap = Utils::EngineSerializedDictionary<Infrastructure::RewardType, bool>;

// Creates a level's five boosters, shows their buttons and binds the buttons' taps.
class BoosterHandler : public Engine::Behaviour, public Engine::IInjectable {
public:
    // Template data.
    Engine::Ref<Level> _level;
    BoosterEnablingMap _boosterEnablingMap;
    bool _enableBoosters = true;

    BoosterHandler() = default;
    BoosterHandler(const BoosterHandler& other);

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(std::shared_ptr<HammerData> hammerData);
    // Matters only before the handler starts.
    void EnableBoosters(bool flag) { _enableBoosters = flag; }
    // Binds every booster to its button, once per kind however often it is called.
    void SubscribeBoosterButton();
    // The economy's current price table.
    const Gameplay::BoosterPriceMap& BoosterPriceMap() const;

    const std::vector<std::shared_ptr<BaseBooster>>& Boosters() const { return _boosters; }
    bool IsProcessing(Infrastructure::RewardType kind) const;

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowButtons();
    void OnLevelStarted();
    void Toggle(Infrastructure::RewardType kind);
    void HandleBoosterUsage(Infrastructure::RewardType kind);
    void HandleBoosterStopProcess(Infrastructure::RewardType kind);
    void RemoveBoundActions();
    BaseBooster* BoosterOf(Infrastructure::RewardType kind) const;

    std::vector<std::shared_ptr<BaseBooster>> _boosters;
    std::shared_ptr<HammerData> _hammerData;
    std::shared_ptr<TimeFreezer> _timeFreezer;
    std::shared_ptr<BoltRemover> _boltRemover;
    std::shared_ptr<PlankRemover> _plankRemover;
    std::shared_ptr<Restarter> _restarter;
    std::shared_ptr<Hammer> _hammer;
    std::map<Infrastructure::RewardType, bool> _currentBoosterProcessing;
    std::map<Infrastructure::RewardType, Engine::Event<>::Handler> _boosterActions;
    bool _levelSubscribed = false;
};

} // namespace Gameplay
