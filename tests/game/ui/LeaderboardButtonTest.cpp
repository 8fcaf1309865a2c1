// The leaderboard button's stored previous place, "IntDataValue PreviousPlace", on a bare button.
#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "UiTesting.h"
#include "ui/buttons/LeaderboardButton.h"

namespace {

class LeaderboardButtonTest : public UiTesting::UiTest {};

// Woken with nothing stored, it stores the largest int at once, so its first place reads as a
// rise; the place shown (0) is stored a frame later. A stored place is left alone on wake.
TEST_F(LeaderboardButtonTest, ItsWakeStoresTheLargestIntOnlyWhenNothingIsStored) {
    using Engine::PlayerPrefs;
    auto* first = MakeButton<UI::Buttons::LeaderboardButton>("Leaders");
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue PreviousPlace", -1), 2147483647);
    Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue PreviousPlace", -1), 0);
    Engine::Object::Destroy(first->GetGameObject());
    Step();

    PlayerPrefs::SetInt("IntDataValue PreviousPlace", 7);
    Engine::GameObject* object = Engine::UI::CreateUIObject("Leaders");
    object->SetActive(false);
    object->AddComponent<Engine::UI::Button>();
    object->AddComponent<UI::Buttons::LeaderboardButton>();
    object->SetActive(true);
    EXPECT_EQ(PlayerPrefs::GetInt("IntDataValue PreviousPlace", -1), 7);
}

} // namespace
