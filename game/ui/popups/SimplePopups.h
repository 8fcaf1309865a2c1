#pragma once

#include <memory>
#include <string>

#include "Engine/Injection.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"
#include "flow/state/PauseManager.h"
#include "ui/buttons/MyButton.h"
#include "ui/popups/MyPopup.h"

namespace UI::Popups {

// Asks before a level is left for the menu; the game pauses while it is up.
class BackToMenuPopup : public MyPopup, public Engine::IInjectable {
public:
    // Scene data.
    Engine::Ref<Buttons::MyButton> _backToMenuButton;
    bool _isSetLevelNumber = false;
    Engine::Ref<Engine::UI::Text> _levelNumber;

    Buttons::MyButton* BackToMenuButton() const { return _backToMenuButton.Get(); }

    void Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager);
    void InjectFrom(Engine::DiContainer& container) override;

    void Show() override;
    void Hide() override;
    void SetLevelText(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HideFromButton() { Hide(); }
    std::shared_ptr<Infrastructure::PauseManager> _pauseManager;
};

// Restarts a bonus level for a rewarded video.
class BonusRestartPopup : public MyPopup {
public:
    Engine::Ref<Buttons::MyButton> _restartRewardButton;
    Buttons::MyButton* RestartRewardButton() const { return _restartRewardButton.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HideFromButton() { Hide(); }
};

// The booster tutorial's popup: the tutorial points at its free button and hides it on its click.
class TutorialBoosterPopup : public MyPopup {
public:
    Engine::Ref<Buttons::MyButton> _freeButton;
    Buttons::MyButton* FreeButton() const { return _freeButton.Get(); }
};

// The list of languages.
class LanguagePanel : public MyPopup {};

} // namespace UI::Popups
