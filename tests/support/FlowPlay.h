#pragma once

// The program's flow as `game --headless` runs it, for the play suites and the frame benchmark:
// the build list from the boot scene, the menu's play button, the tap to play, the continue.

#include <functional>
#include <string>

#include "Engine/Engine.h"
#include "flow/controllers/MainController.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/menu/MainMenuLogic.h"
#include "puzzle/board/PlankHolder.h"
#include "scenes/GameScenes.h"
#include "support/BareSdk.h"
#include "ui/SceneUI.h"

namespace FlowPlay {

inline Infrastructure::MainController* Controller() {
    return Engine::GameObject::FindObjectOfType<Infrastructure::MainController>();
}

// The game scene's level once it is in place.
inline Gameplay::Level* CurrentLevel() {
    Infrastructure::MainController* controller = Controller();
    Gameplay::Level* level = controller ? controller->CurrentLevel() : nullptr;
    return level && level->GetGameObject()->ActiveInHierarchy() && controller->CurrentLevelNumber() > 0
               ? level
               : nullptr;
}

// The build list (on `onlyLevel` alone when given) and the boot scene, loaded at the end of the next frame.
// The boot waits for an SDK: a bare one unless the caller booted its own.
inline void Boot(const std::string& onlyLevel = {}) {
    BareSdk::MakeIfMissing();
    Infrastructure::GameScenes::Install();
    Infrastructure::GameScenes::onlyLevel = onlyLevel;
    Engine::SceneManager::LoadScene(Infrastructure::GameScenes::Loading);
}

inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i)
        step();
    return done();
}

// The board has settled its start-up (its planks are counted) and the loading cover is gone, as
// they are by the time a player taps.
inline bool Settled(Gameplay::Level* level) {
    Gameplay::PlankHolder* holder = level ? level->GetPlankHolder() : nullptr;
    auto* cover = Infrastructure::LoadingScreenController::Instance();
    return holder && holder->IsSubscribed() && (!cover || !cover->animRoot || !cover->animRoot->ActiveSelf());
}

// The overlay's tap: it fades out and the level starts.
inline Gameplay::Level* TapToPlay() {
    Gameplay::Level* level = CurrentLevel();
    UI::SceneUI* ui = UI::SceneUI::Instance();
    if (!level || !ui || !ui->GameWindow() || !ui->GameWindow()->GetActionToPlay()) return nullptr;
    ui->GameWindow()->GetActionToPlay()->OnComplete.Invoke();
    return level->LevelStarted() ? level : nullptr;
}

// Frames until the menu shows, its play button, frames until the level is in place, the tap to
// play: the started level, or null when a step did not come within `maxFrames` frames.
inline Gameplay::Level* PlayFromMenu(const std::function<void()>& step, int maxFrames = 600) {
    auto menu = [] { return Engine::GameObject::FindObjectOfType<Infrastructure::MainMenuLogic>(); };
    if (!StepUntil(
            step, [&] { return menu() != nullptr; }, maxFrames))
        return nullptr;
    menu()->_menuGUI->NextButton()->ClickButton();
    if (!StepUntil(
            step, [] { return CurrentLevel() != nullptr; }, maxFrames))
        return nullptr;
    return TapToPlay();
}

// After a win: frames until the victory window shows, its continue button, frames until the
// next level is in place, the tap to play.
inline Gameplay::Level* ContinueToNext(const std::function<void()>& step, int maxFrames = 600) {
    UI::SceneUI* ui = UI::SceneUI::Instance();
    if (!ui || !StepUntil(
                   step, [ui] { return ui->VictoryWindow()->IsShown(); }, maxFrames))
        return nullptr;
    const int won = Controller()->CurrentLevelNumber();
    ui->VictoryWindow()->ContinueButton()->ClickButton();
    if (!StepUntil(
            step, [won] { return CurrentLevel() && Controller()->CurrentLevelNumber() != won; }, maxFrames))
        return nullptr;
    return TapToPlay();
}

} // namespace FlowPlay
