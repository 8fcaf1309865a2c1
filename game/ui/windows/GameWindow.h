/*
 * Joins the window base, which does the showing and fading, with the interface through which the
 * level and its timer drive the HUD. Scene references may be unset, so the pointer getters can
 * return null. Restart clicks are passed on through an event of the window's own, which lets the
 * level subscribe without knowing the button.
 */
#pragma once

#include <map>
#include <string>

#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/UI/Text.h"
#include "flow/levels/LevelGroupView.h"
#include "flow/state/RemoteRestartConfig.h"
#include "puzzle/level/ActionToPlay.h"
#include "puzzle/level/GameWindowLink.h"
#include "puzzle/level/TimerView.h"
#include "ui/buttons/BoosterButton.h"
#include "ui/buttons/MyButton.h"
#include "ui/windows/CanvasBasedWindow.h"

namespace UI::Windows {

// The HUD's booster buttons by reward type.
using BoosterButtonMap = std::map<Infrastructure::RewardType, Engine::Ref<Buttons::BoosterButton>>;

// The in-level HUD: caption, stage bar, timer, tap-to-play overlay and the in-level buttons.
class GameWindow : public CanvasBasedWindow, public Gameplay::IGameWindow {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Text> _currentLevelText;
    Engine::Ref<Infrastructure::LevelGroupView> _levelGroupView;
    Engine::Ref<Buttons::MyButton> _restartButton;
    Engine::Ref<Buttons::MyButton> _settingsButton;
    Engine::Ref<Buttons::MyButton> _menuButton;
    // Unlike the three buttons above, this one is not shown or hidden by Enable, only handed out
    // by its getter.
    Engine::Ref<Buttons::MyButton> _continueButton;
    // An entry may hold a reference that no longer resolves; BoosterButtons() filters those out,
    // GetBoosterButtonMap() does not.
    BoosterButtonMap _boosterButtonMap;
    Engine::Ref<ActionToPlay> _actionToPlay;
    // This and `_hideViewTime` go to the overlay's Init during Awake, so they must be set before
    // then.
    bool _blockedControl = false;
    float _hideViewTime = 0.5f;
    // Scene data that nothing reads.
    float _hideLevelTextInterval = 0.0f;
    Engine::Ref<Engine::Transform> _timerContainer;
    Engine::Ref<Engine::UI::Text> _timerText;
    Engine::Ref<TimerView> _timerView;

    Buttons::MyButton* RestartButton() const { return _restartButton.Get(); }
    Buttons::MyButton* SettingsButton() const { return _settingsButton.Get(); }
    Buttons::MyButton* MenuButton() const { return _menuButton.Get(); }
    Buttons::MyButton* ContinueButton() const { return _continueButton.Get(); }
    const BoosterButtonMap& GetBoosterButtonMap() const { return _boosterButtonMap; }
    ActionToPlay* GetActionToPlay() const { return _actionToPlay.Get(); }
    Engine::UI::Text* TimerText() const { return _timerText.Get(); }
    TimerView* GetTimerView() const { return _timerView.Get(); }
    // Tells what the restart mode allows, not whether the button is visible now; false until
    // Awake.
    bool ShowsRestartButton() const { return _showRestartButton; }
    bool ShowsMenuButton() const { return _showMenuButton; }

    // The defaults repeat those of the base because C++ takes them from the static type of the
    // call, not from the override that runs.
    void Enable(bool value, float delay = -1.0f, float duration = -1.0f) override;
    // Modes outside the known three are clamped to the nearest one, with a warning.
    static Infrastructure::RestartMode ClampedRestartMode(Infrastructure::RestartMode mode);
    void SetLevelGroup(int currentGroup, int groupCount);
    void HideLevelGroup();
    void SetLevelText(const std::string& text);

    // What the level and its timer call.
    void ShowTimer() override;
    void HideTimer() override;
    void SetTimerText(const std::string& text) override;
    void StartAlert() override;
    void StopAlert() override;
    void EnableFreeze(bool flag) override;
    Engine::Event<>& RestartButtonClicked() override { return _restartClicked; }
    std::map<Infrastructure::RewardType, Gameplay::IBoosterButton*> BoosterButtons() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRestartButton() { _restartClicked.Invoke(); }

    // Both flags are set in Awake from the restart mode and read by each Enable.
    bool _showRestartButton = false;
    bool _showMenuButton = false;
    Engine::Event<> _restartClicked;
};

} // namespace UI::Windows
