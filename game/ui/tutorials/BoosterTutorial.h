#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"

namespace Gameplay {
class BoltRemover;
class BoosterHandler;
class Level;
} // namespace Gameplay

namespace UI::Buttons {
class MyButton;
}
namespace UI::Popups {
class TutorialBoosterPopup;
}

namespace TutorialLogic {

// Teaches the bolt remover on the level that introduces it: the button, a darkened screen around
// it, a popup with one free use, and that use. The booster buttons stay out of play until then.
class BoosterTutorial : public Engine::Behaviour {
public:
    // Template data.
    Engine::Ref<Gameplay::Level> _level;
    float _startDelay = 5.0f;
    float _showHandDelay = 0.25f;
    float _boltRemoveDelay = 0.3f;
    Engine::Ref<Gameplay::BoosterHandler> _boosterHandler;

    // The game window's bolt-remover button, looked up on every use.
    static UI::Buttons::MyButton* RemoveBolt();

    void StartTutorial();
    void CompleteTutorial();

    enum class Step { Armed, ButtonShown, WaitingForButton, PopupShown, WaitingForFree, Removing, Finished };
    Step CurrentStep() const { return _step; }
    // The free use's own remover, once the routine has made it.
    Gameplay::BoltRemover* FreeRemover() const { return _boltRemover.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Flags {
        bool buttonTapped = false;
        bool freeTapped = false;
        Engine::Ref<UI::Popups::TutorialBoosterPopup> popup;
    };
    static Engine::Routine BoosterTutorialRoutine(BoosterTutorial* self, std::shared_ptr<Flags> flags);
    void RemoveButtonHandlers();

    Step _step = Step::Armed;
    std::shared_ptr<Flags> _flags;
    std::shared_ptr<Gameplay::BoltRemover> _boltRemover;
    bool _levelSubscribed = false;
    // What the routine put on screen and has not taken away yet.
    bool _blackoutShown = false;
    bool _popupShown = false;
};

} // namespace TutorialLogic
