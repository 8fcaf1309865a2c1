/*
 * Runs a scripted lesson as a coroutine: once the level starts, a hand points at the bolt remover
 * button, then at a popup's free button, and finally one bolt removal is begun. The click handlers
 * do not advance the steps themselves; they set booleans in a shared Flags object, which the
 * coroutine polls through WaitUntil. The step and the two shown flags tell OnDestroy what is left
 * on screen, so each has to change together with the thing it tracks.
 */
#include "ui/tutorials/BoosterTutorial.h"

#include "Engine/Debug.h"
#include "Engine/Event.h"
#include "Engine/Transform.h"
#include "flow/state/RewardType.h"
#include "flow/state/Statistics.h"
#include "kit/core/Helper.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/boosters/BoosterHandler.h"
#include "puzzle/boosters/Boosters.h"
#include "puzzle/level/Level.h"
#include "puzzle/tutorials/BlackoutDemonstrator.h"
#include "puzzle/tutorials/HandUI.h"
#include "ui/SceneUI.h"
#include "ui/buttons/BoosterButton.h"
#include "ui/popups/PopupService.h"
#include "ui/popups/SimplePopups.h"
#include "ui/windows/GameWindow.h"

namespace TutorialLogic {

namespace {
constexpr int kTapsPerLoop = 2;
using Gameplay::Tutorials::HandUI;
using UI::Popups::PopupService;
using UI::Popups::TutorialBoosterPopup;
// The tutorial's handlers are keyed by the tutorial, so one call takes them off again.
using Handler = Engine::Delegate<void()>;

Handler Keyed(const BoosterTutorial* self, std::function<void()> body) {
    return Handler(static_cast<const void*>(self), std::move(body));
}
// The key alone, to take a handler off.
Handler Keyed(const BoosterTutorial* self) {
    return Keyed(self, [] {});
}
} // namespace

// Gives null when there is no scene UI, no game window or no map entry for this reward, so callers
// test the result on each use.
UI::Buttons::MyButton* BoosterTutorial::RemoveBolt() {
    UI::SceneUI* sceneUI = UI::SceneUI::Instance();
    UI::Windows::GameWindow* window = sceneUI ? sceneUI->GameWindow() : nullptr;
    if (!window) return nullptr;
    const auto& buttons = window->GetBoosterButtonMap();
    auto it = buttons.find(Infrastructure::RewardType::RemoveBolt);
    return it == buttons.end() ? nullptr : it->second.Get();
}

void BoosterTutorial::Awake() {
    HandUI::Stop();
    if (Gameplay::BoosterHandler* handler = _boosterHandler.Get()) handler->EnableBoosters(false);
    if (Gameplay::Level* level = _level.Get()) {
        level->OnLevelStarted += Handler(this, &BoosterTutorial::StartTutorial);
        level->OnLevelCompleted += Handler(this, &BoosterTutorial::CompleteTutorial);
        // Set only when there was a level to subscribe to; OnDestroy tests it before taking the
        // handlers off.
        _levelSubscribed = true;
    }
}

void BoosterTutorial::OnDestroy() {
    if (_levelSubscribed)
        if (Gameplay::Level* level = _level.Get()) {
            level->OnLevelStarted -= Handler(this, &BoosterTutorial::StartTutorial);
            level->OnLevelCompleted -= Handler(this, &BoosterTutorial::CompleteTutorial);
        }
    _levelSubscribed = false;
    // The button and the popup outlive the level: nothing of this run may stay on them.
    RemoveButtonHandlers();
    if (_blackoutShown) BlackoutDemonstrator::HideBlackout(0);
    if (_popupShown) PopupService::HidePopup<TutorialBoosterPopup>();
    _blackoutShown = _popupShown = false;
    // In Armed this run has raised no hand yet, and by Finished the click on the free button has
    // already stopped it.
    if (_step != Step::Armed && _step != Step::Finished) HandUI::Stop();
}

void BoosterTutorial::RemoveButtonHandlers() {
    if (UI::Buttons::MyButton* button = RemoveBolt()) button->OnClick -= Keyed(this);
    // The flags stay null until StartTutorial, so a level destroyed before its start has no popup
    // to look through.
    if (_flags)
        if (TutorialBoosterPopup* popup = _flags->popup.Get())
            if (UI::Buttons::MyButton* free = popup->FreeButton()) free->OnClick -= Keyed(this);
}

void BoosterTutorial::StartTutorial() {
    // A later start, after bought time, does not run the tutorial again.
    if (Gameplay::Level* level = _level.Get())
        level->OnLevelStarted -= Handler(this, &BoosterTutorial::StartTutorial);
    // Owned jointly by this component, the routine and the click handlers. RemoveButtonHandlers
    // reaches the popup through the same object, so it must be stored before the routine starts.
    _flags = std::make_shared<Flags>();
    StartCoroutine(BoosterTutorialRoutine(this, _flags));
}

// Driven by the level's completion and not by the routine's end, so the tutorial counts as done
// even when the routine gave up early for want of a button.
void BoosterTutorial::CompleteTutorial() {
    Infrastructure::Statistics::SetBoosterTutorialCompleted(true);
}

// The shared pointer is taken by value, so the coroutine frame holds its own copy across the
// yields. The raw self pointer is used after them too, so the component must still exist whenever
// the routine resumes.
Engine::Routine BoosterTutorial::BoosterTutorialRoutine(BoosterTutorial* self, std::shared_ptr<Flags> flags) {
    UI::Buttons::MyButton* button = RemoveBolt();
    if (!button) {
        // The step is still Armed here, so OnDestroy leaves the hand alone.
        Engine::Debug::LogWarning("[BoosterTutorial] no bolt remover button to point at", self);
        co_return;
    }
    self->_step = Step::ButtonShown;
    button->Show(false);
    // Named, not temporaries: the compiler mishandles a temporary that lives across a yield.
    auto startDelay = Utils::Helper::GetWait(self->_startDelay);
    co_yield startDelay;

    // Looked up again because the window or its button may have gone during the wait.
    if (!(button = RemoveBolt())) co_return;
    BlackoutDemonstrator::ShowBlackout(button->Image(), 1, 0, nullptr);
    self->_blackoutShown = true;
    auto handDelay = Utils::Helper::GetWait(self->_showHandDelay);
    co_yield handDelay;

    // The hand stays on its own canvas, above every window and the blackout.
    if (!(button = RemoveBolt())) co_return;
    self->_step = Step::WaitingForButton;
    HandUI::TapAtTarget(button->GetTransform(), kTapsPerLoop);
    // Cleared before the handler is attached, so the reset cannot wipe out a tap.
    flags->buttonTapped = false;
    button->OnClick += Keyed(self, [self, flags] {
        if (UI::Buttons::MyButton* tapped = RemoveBolt()) tapped->OnClick -= Keyed(self);
        flags->buttonTapped = true;
        // Done in the handler so the blackout goes at the click itself, without waiting for the
        // routine to resume; clearing the flag keeps OnDestroy from hiding it again.
        BlackoutDemonstrator::HideBlackout(0);
        self->_blackoutShown = false;
    });
    auto buttonTapped = std::make_shared<Engine::WaitUntil>([flags] { return flags->buttonTapped; });
    co_yield buttonTapped;

    HandUI::Stop();
    self->_step = Step::PopupShown;
    flags->popup = UI::Popups::PrefabProvider::GetPopup<TutorialBoosterPopup>();
    PopupService::ShowPopup<TutorialBoosterPopup>();
    // Follows whether a popup was found, so OnDestroy asks to hide it only in that case.
    self->_popupShown = flags->popup != nullptr;
    // The same wait serves twice: the hand follows the popup by the delay with which it followed
    // the blackout, 0.25 by default.
    co_yield handDelay;

    TutorialBoosterPopup* popup = flags->popup.Get();
    UI::Buttons::MyButton* free = popup ? popup->FreeButton() : nullptr;
    if (!free) {
        Engine::Debug::LogWarning("[BoosterTutorial] the popup has no free button", self);
        co_return;
    }
    self->_step = Step::WaitingForFree;
    HandUI::TapAtTarget(free->GetTransform(), kTapsPerLoop);
    flags->freeTapped = false;
    free->OnClick += Keyed(self, [self, flags] {
        // Read through the reference and not the routine's local pointer, which may be stale by
        // the time of the click.
        if (TutorialBoosterPopup* shown = flags->popup.Get())
            if (UI::Buttons::MyButton* tapped = shown->FreeButton()) tapped->OnClick -= Keyed(self);
        flags->freeTapped = true;
        PopupService::HidePopup<TutorialBoosterPopup>();
        self->_popupShown = false;
        HandUI::Stop();
    });
    auto freeTapped = std::make_shared<Engine::WaitUntil>([flags] { return flags->freeTapped; });
    co_yield freeTapped;

    self->_step = Step::Removing;
    auto removeDelay = Utils::Helper::GetWait(self->_boltRemoveDelay);
    co_yield removeDelay;

    // The free use takes the next tap as the booster's alone, as a bought use does: without the
    // flag the move rule would also take that tap, moving a bolt and then removing it.
    self->_boltRemover = std::make_shared<Gameplay::BoltRemover>();
    Gameplay::SocketHolder::BoosterProcessing = true;
    // The member keeps the remover alive after the routine ends, since the bolt is picked by a
    // later tap.
    self->_boltRemover->TryRemoveBolt();
    if (Gameplay::BoosterHandler* handler = self->_boosterHandler.Get()) handler->SubscribeBoosterButton();
    self->_step = Step::Finished;
}

} // namespace TutorialLogic
