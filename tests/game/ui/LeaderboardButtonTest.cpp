// The leaderboard button's stored previous place, "IntDataValue PreviousPlace", on a bare button.
#include <algorithm>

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

// Its Show() is the animated one: a hidden button grows back past its size to rest, clickable.
TEST_F(LeaderboardButtonTest, ShowBringsAHiddenButtonBackAnimated) {
    auto* button = MakeButton<UI::Buttons::LeaderboardButton>("Leaders");
    button->Hide(true);
    ASSERT_FALSE(button->GetGameObject()->ActiveSelf());
    button->Show();
    EXPECT_TRUE(button->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(button->GetTransform()->GetLocalScale().x, 0) << "not shown at once";
    float highest = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        highest = std::max(highest, button->GetTransform()->GetLocalScale().x);
    }
    EXPECT_NEAR(highest, 1.25f, 0.02f);
    EXPECT_NEAR(button->GetTransform()->GetLocalScale().x, button->DefaultScale().x, 1e-4f);
}

} // namespace
