#pragma once

#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "flow/state/DataValueSavable.h"
#include "ui/buttons/MyButton.h"

namespace UI::Buttons {

// Shows the player's leaderboard place, with a green or red arrow for a rise or a fall since it
// was last shown.
class LeaderboardButton : public MyButton {
public:
    static constexpr const char* PreviousPlaceKey = "PreviousPlace";

    // Scene data.
    Engine::Ref<Engine::UI::Text> _playerPlace;
    Engine::Ref<Engine::UI::Image> _arrowStatus;
    Engine::UI::SpriteRef _greenArrow;
    Engine::UI::SpriteRef _redArrow;

    // The animated show; no code path calls it (the victory window only hides the button).
    void Show();
    void Show(bool immediate) { MyButton::Show(immediate); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static Engine::Routine ShowPlace(Engine::Ref<LeaderboardButton> self);
    void UpdatePlace();

    Infrastructure::IntDataValueSavable _previousPlace{PreviousPlaceKey};
};

} // namespace UI::Buttons
