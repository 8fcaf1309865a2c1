#pragma once

#include "Engine/Math.h"
#include "Engine/Transform.h"
#include "ui/ButtonTabs.h"
#include "ui/buttons/LeaderboardButton.h"

// The menu's tab bar and its leaderboard button.
namespace Infrastructure::SceneBuilders {

// The shop tab with its pulsing badge and the bonus days' tab ("CalendarButton"), across the menu.
UI::ButtonTabs* MakeMenuTabs(Engine::Transform* parent);
// The player's place with its rise or fall arrow.
UI::Buttons::LeaderboardButton* MakeLeaderboardButton(Engine::Transform* parent, Engine::Vector2 anchor);

} // namespace Infrastructure::SceneBuilders
