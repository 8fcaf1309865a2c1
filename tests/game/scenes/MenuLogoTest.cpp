// The menu's logo as the player meets it: it slides in when the menu shows, then its parts move.
#include <algorithm>

#include <gtest/gtest.h>

#include "SceneTesting.h"
#include "flow/menu/MainMenuSceneHelper.h"
#include "ui/logo/NewLogoAnimation.h"

namespace {

using namespace SceneTesting;

class MenuLogoTest : public SceneTest {
protected:
    static NewLogoAnimation* Logo() { return Engine::GameObject::FindObjectOfType<NewLogoAnimation>(true); }
};

TEST_F(MenuLogoTest, TheTitleSlidesInWhenTheMenuShowsAndThePartsMoveOnceItRests) {
    ASSERT_TRUE(BootToMenu());
    NewLogoAnimation* logo = Logo();
    ASSERT_NE(logo, nullptr);
    Engine::Transform* title = logo->_mainLogo.Get();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->GetGameObject()->GetComponent<Engine::UI::Text>(), nullptr);
    EXPECT_EQ(title->GetGameObject()->GetComponent<Engine::UI::Text>()->GetText(), "Bolts and Planks");
    ASSERT_EQ(logo->_rotatingParts.size(), 1u);
    Engine::Transform* bolt = logo->_rotatingParts[0]._target.Get();
    ASSERT_NE(bolt, nullptr);

    // Seen above its place while it slides in, then resting where the menu put it.
    EXPECT_TRUE(logo->AppearSequence().IsLive());
    const float high = title->GetPosition().y;
    Step(60);
    EXPECT_FALSE(logo->AppearSequence().IsLive());
    const Engine::Vector3 rest = title->GetPosition();
    EXPECT_LT(rest.y, high);
    const Engine::Quaternion boltStart = bolt->GetLocalRotation();
    Step(120); // past the bolt's 1.5 s wait, inside its turn
    EXPECT_NE(bolt->GetLocalRotation(), boltStart) << "the bolt turns";
    ASSERT_EQ(logo->_upDownMovingParts.size(), 1u);
    Engine::Transform* bobbing = logo->_upDownMovingParts[0]._target.Get();
    ASSERT_NE(bobbing, nullptr);
    float lowest = bobbing->GetLocalPosition().y, highest = lowest;
    for (int i = 0; i < 90; ++i) {
        Step(1);
        lowest = std::min(lowest, bobbing->GetLocalPosition().y);
        highest = std::max(highest, bobbing->GetLocalPosition().y);
    }
    EXPECT_GT(highest - lowest, 20.0f) << "a part bobs up and down";

    // Under a level the menu hides: nothing of the logo runs; back at the menu it slides in again.
    Infrastructure::MainMenuSceneHelper::HideRoots();
    EXPECT_EQ(Engine::Tweens::StopAllWithId(logo->TweenTag()), 0);
    Infrastructure::MainMenuSceneHelper::ShowRoots();
    EXPECT_TRUE(logo->AppearSequence().IsLive());
    EXPECT_GT(title->GetPosition().y, rest.y);
    Step(60);
    EXPECT_NEAR(title->GetPosition().y, rest.y, 0.01f);
    EXPECT_NEAR(title->GetPosition().x, rest.x, 0.01f);
}

} // namespace
