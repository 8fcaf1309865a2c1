// The rate-us prompt as the player meets it: levels won from the level's own window, the
// SDK's real rate-us handler on a remote value.
#include <gtest/gtest.h>

#include "Externals/InAppReview.h"
#include "Externals/NativePopups.h"
#include "Externals/SystemUrl.h"
#include "SceneTesting.h"

namespace {

using namespace SceneTesting;
using Externals::InAppReview;

// Wins levels through the game's own flow and counts what the SDK's handler asks of the in-app
// review. The remote value decides the outcome and must be set before MakeSdk. The first level is
// reached by PlayToLevel, later ones by PlayNextLevel, and 70 steps after a win give the handler
// time to act.
class RateUsLevelsTest : public SceneTest {
protected:
    // Waits at most 60 steps for the level to be loaded and its window shown; a timeout gives
    // false instead of a tap on nothing.
    bool PlayNextLevel() {
        Continue();
        if (!StepUntil([] { return LoadedLevel() && SceneUI()->GameWindow()->IsShown(); }, 60)) return false;
        return TapToPlay();
    }
};

TEST_F(RateUsLevelsTest, EveryoneIsAskedOnceAtTheFirstWonLevelAndNeverAgain) {
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    rateUsRemote = R"({"enabled":true,"userPercentage":99,"showAfterSeconds":0,"showAfterEvents":0})";
    MakeSdk();
    InAppReview::SetDialogSeconds(-1); // the player answers the dialog
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());

    ASSERT_TRUE(WinLevel());
    EXPECT_EQ(InAppReview::Requests(), 0) << "a second after the win";
    Step(70);
    EXPECT_EQ(InAppReview::Requests(), 1);
    EXPECT_EQ(InAppReview::Launches(), 1);
    // The flag is already stored while the dialog is still open, so it does not depend on the
    // player's answer.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("rateReview_alreadyRated", 0), 1);
    ASSERT_EQ(Externals::NativePopups::Open().size(), 1u);
    EXPECT_TRUE(Externals::NativePopups::Press(Externals::NativePopups::Open()[0].id, 1)); // "Not now"

    for (int level = 2; level <= 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(PlayNextLevel());
        ASSERT_TRUE(WinLevel());
        Step(70);
        // The counter runs over the whole test: still 1 means that levels 2 and 3 added no
        // request.
        EXPECT_EQ(InAppReview::Requests(), 1);
    }
    EXPECT_TRUE(Externals::SystemUrl::Opened().empty()) << "the checks stop at the rated flag";
    EXPECT_TRUE(Externals::NativePopups::Open().empty());
}

TEST_F(RateUsLevelsTest, NobodyIsAskedAtTheShippedPercentage) {
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    // An empty object overrides no field, so the handler runs on its own defaults.
    rateUsRemote = "{}";
    MakeSdk();
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    ASSERT_TRUE(WinLevel());
    Step(70);
    ASSERT_TRUE(PlayNextLevel());
    ASSERT_TRUE(WinLevel());
    Step(70);
    EXPECT_EQ(InAppReview::Requests(), 0);
}

} // namespace
