#pragma once

#include <functional>
#include <map>
#include <string>

#include "Engine/Event.h"
#include "flow/state/RewardType.h"
#include "puzzle/boosters/IBoosterButton.h"

namespace Gameplay {

// What the level and its timer use of the game UI's in-level window. The UI fills
// GameWindowLink at start-up; until then there is no window and the level runs without one.
class IGameWindow {
public:
    virtual ~IGameWindow() = default;
    virtual void ShowTimer() = 0;
    virtual void HideTimer() = 0;
    virtual void SetTimerText(const std::string& text) = 0;
    // The window's timer view.
    virtual void StartAlert() = 0;
    virtual void StopAlert() = 0;
    virtual void EnableFreeze(bool flag) = 0;
    // The click of the window's restart button.
    virtual Engine::Event<>& RestartButtonClicked() = 0;
    // The HUD's booster buttons by kind; none when the window has none.
    virtual std::map<Infrastructure::RewardType, IBoosterButton*> BoosterButtons() { return {}; }
};

// The popups whose closing resumes the level's timer: null when the UI has none.
class ILevelPopups {
public:
    virtual ~ILevelPopups() = default;
    virtual Engine::Event<>* RestartPopupClosed() = 0;
    virtual Engine::Event<>* BonusRestartPopupClosed() = 0;
    virtual Engine::Event<>* HealthPopupHidden() = 0;
};

class GameWindowLink {
public:
    GameWindowLink() = delete;
    // Looked up each time it is needed, as the scene UI may come and go.
    static IGameWindow* Window();
    static ILevelPopups* Popups();
    static void SetWindowLookup(std::function<IGameWindow*()> lookup);
    static void SetPopupsLookup(std::function<ILevelPopups*()> lookup);
};

} // namespace Gameplay
