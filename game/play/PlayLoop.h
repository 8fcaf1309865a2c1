#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Camera.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "puzzle/level/Level.h"

namespace Gameplay {

// Plays levels one after another until the game flow takes over: the scene a level
// needs (camera, generated sounds, taps), then each level from its file, the next one
// once it is won, the same one again once it is lost.
class PlayLoop : public Engine::Behaviour {
public:
    static constexpr const char* FallbackLevel = "example_two_moves";

    Engine::Event<const std::string&> OnLevelStarted;
    Engine::Event<const std::string&> OnLevelWon;
    Engine::Event<const std::string&> OnLevelLost;

    // The scene, the container bindings a level takes, and the loop on `firstLevel`.
    // Null, logged, when that level does not load.
    static PlayLoop* Create(const std::string& firstLevel);
    // level_01 when it is authored, else the example board.
    static std::string FirstLevel();
    // The authored level after `id` (level_NN to level_NN+1); empty when there is none.
    static std::string NextLevel(const std::string& id);

    Level* CurrentLevel() const { return _level.Get(); }
    const std::string& CurrentLevelId() const { return _levelId; }
    Engine::Camera* GetCamera() const { return _camera.Get(); }
    int LevelsWon() const { return _won; }

    // Seconds a lost level waits before it starts again: its sound plays out.
    float _restartDelay = 1.5f;

protected:
    void OnDestroy() override;

private:
    bool StartLevel(const std::string& id);
    void Won();
    void Lost();
    static Engine::Routine Begin(PlayLoop* self, Engine::Ref<Level> level);
    static Engine::Routine Replace(PlayLoop* self, std::string id, float delay);

    Engine::Ref<Level> _level;
    Engine::Ref<Engine::Camera> _camera;
    std::string _levelId;
    int _won = 0;
};

} // namespace Gameplay
