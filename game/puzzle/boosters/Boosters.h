#pragma once

#include <memory>

#include "Engine/Event.h"
#include "Engine/Object.h"
#include "puzzle/boosters/BaseBooster.h"
#include "puzzle/boosters/HammerData.h"

namespace Infrastructure {
class PauseManager;
}

namespace Gameplay {

class Plank;
class PlankHolder;
class Socket;

// Takes out the bolt of the next socket tapped that holds one.
class BoltRemover : public BaseBooster {
public:
    BoltRemover() : BaseBooster(Infrastructure::RewardType::RemoveBolt) {}
    ~BoltRemover() override;

    void StartBoosterProcess() override;
    void StopProcessBooster() override;
    // The effect: every bolt highlighted, the next bolted socket tapped loses its bolt.
    void TryRemoveBolt();
    bool Listening() const { return _listening; }

protected:
    const char* Name() const override { return "BoltRemover"; }

private:
    void OnSocketClicked(Socket* socket);
    void Listen(bool listen);
    bool _listening = false;
};

// Dissolves the next plank tapped.
class PlankRemover : public BaseBooster {
public:
    explicit PlankRemover(PlankHolder* plankHolder);
    ~PlankRemover() override;

    void StartBoosterProcess() override;
    void StopProcessBooster() override;

protected:
    const char* Name() const override { return "PlankRemover"; }

private:
    void Apply();
    void OnPlankClicked(Plank* plank);
    void Listen(bool listen);
    void Outline(bool enable);

    Engine::Ref<PlankHolder> _plankHolder;
    bool _listening = false;
};

// Knocks every plank away from the centre of the view.
class Hammer : public BaseBooster {
public:
    Hammer(PlankHolder* plankHolder, std::shared_ptr<HammerData> hammerData);

    void StartBoosterProcess() override;
    void StopProcessBooster() override;

protected:
    const char* Name() const override { return "Hammer"; }

private:
    void Apply();

    Engine::Ref<PlankHolder> _plankHolder;
    std::shared_ptr<HammerData> _hammerData;
};

// Stops the level timer until the next level wakes its timer.
class TimeFreezer : public BaseBooster {
public:
    explicit TimeFreezer(Infrastructure::PauseManager* pauseManager)
        : BaseBooster(Infrastructure::RewardType::FreezeTime), _pauseManager(pauseManager) {}

    void StartBoosterProcess() override;

protected:
    const char* Name() const override { return "TimeFreezer"; }

private:
    void Apply();
    // The level's, which outlives the level.
    Infrastructure::PauseManager* _pauseManager;
};

// Restarts the level through the level controllers.
class Restarter : public BaseBooster {
public:
    static inline Engine::Event<> OnRestartLevelByBooster;

    Restarter() : BaseBooster(Infrastructure::RewardType::RestartLevel) {}

    void StartBoosterProcess() override;

protected:
    const char* Name() const override { return "Restarter"; }

private:
    void Apply();
};

} // namespace Gameplay
