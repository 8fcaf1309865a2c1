#pragma once

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"

namespace Infrastructure {

// One stage of the block's progress bar.
class LevelGroupElementView : public Engine::Behaviour {
public:
    // Scene data: shown once the stage is reached.
    Engine::Ref<Engine::GameObject> _activePart;

    void SetActivate(bool value);
};

// The stage bar of a level block in the game window.
class LevelGroupView : public Engine::Behaviour {
public:
    // Scene data: templates of the first, middle and last stage, and where they go.
    Engine::Ref<LevelGroupElementView> _levelGroupElementPrefabFirst;
    Engine::Ref<LevelGroupElementView> _levelGroupElementPrefabCenter;
    Engine::Ref<LevelGroupElementView> _levelGroupElementPrefabLast;
    Engine::Ref<Engine::Transform> _levelGroupElementParent;

    // Hidden for fewer than two stages; otherwise one element per stage, reached up to currentGroup.
    void Init(int currentGroup, int groupCount);
    void Show();
    void Hide();
};

} // namespace Infrastructure
