/*
 * Writes the player's place on the label whenever the button is enabled and compares it with the
 * place saved the time before. OnEnable starts a coroutine that blanks the label, yields once and
 * then hands over to UpdatePlace. The saved place is the state carried between runs, so Awake
 * seeds it before the first comparison.
 */
#include "ui/buttons/LeaderboardButton.h"

#include <climits>
#include <memory>
#include <string>

#include "Engine/GameObject.h"

namespace UI::Buttons {

void LeaderboardButton::Show() {
    MyButton::Show(false);
}

void LeaderboardButton::Awake() {
    MyButton::Awake();
    // Never shown before: the first place shown counts as a rise.
    if (!_previousPlace.HasSaving()) {
        _previousPlace.SetValue(INT_MAX);
        _previousPlace.Save();
    }
}

void LeaderboardButton::OnEnable() {
    StartCoroutine(ShowPlace(Engine::Ref<LeaderboardButton>(this)));
}

Engine::Routine LeaderboardButton::ShowPlace(Engine::Ref<LeaderboardButton> self) {
    if (Engine::UI::Text* label = self->_playerPlace.Get()) label->SetText("");
    // The game loads no leaderboard of its own, so it is always loaded.
    auto loaded = std::make_shared<Engine::WaitUntil>([] { return true; });
    co_yield loaded;
    if (LeaderboardButton* button = self.Get()) button->UpdatePlace();
}

void LeaderboardButton::UpdatePlace() {
    const int place = 0;
    if (Engine::UI::Text* label = _playerPlace.Get()) label->SetText(std::to_string(place));
    // Lower numbers are better places, so saved minus new is positive for a rise: a saved 3
    // against 0 gives 3 and the green arrow. Equal places hide the arrow.
    const int change = _previousPlace.Value() - place;
    if (Engine::UI::Image* arrow = _arrowStatus.Get()) {
        arrow->GetGameObject()->SetActive(change != 0);
        if (change != 0) arrow->SetSprite(change > 0 ? _greenArrow : _redArrow);
    }
    // Stored after the comparison; stored earlier, it would make every change 0.
    _previousPlace.SetValue(place);
    _previousPlace.Save();
}

} // namespace UI::Buttons
