// A whole level played by taps: two moves free three planks, the level is won.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "BoardTesting.h"

namespace {

using namespace BoardTesting;
using Engine::Time;

class TwoMovesTest : public BoardTest {
protected:
    void SetUp() override {
        // Set before the load, so that requests made by the level's taps land in this recorder.
        Gameplay::PlatformServices::SetInterstitials(&ads);
        level = LoadLevel("example_two_moves");
        ASSERT_NE(level, nullptr);
        holder = level->GetPlankHolder();
        timer = level->GetLevelTimer();
        sockets = Sockets(level);
        ASSERT_EQ(sockets.size(), 4u);
        // Game time and the timer's reading are both noted at this moment: one measures the delay
        // to completion, the other shows that the timer runs on.
        holder->OnAllPlanksReleased += [this] {
            ++boardEmptied;
            emptiedAt = Time::GameTime();
            timeAtEmpty = timer->CurrentTime();
        };
        level->OnLevelCompleted += [this] {
            ++completed;
            completedAt = Time::GameTime();
        };
        // The bounds are stored by value under the plank's name, because a fallen plank is
        // destroyed and cannot be asked later.
        Gameplay::PlankHolder::OnPlankReleasedByDrop += [this](Gameplay::Plank* plank) {
            // Where it was when it left: its picture wholly out of the camera's view.
            dropped[plank->GetName()] = plank->_spriteRenderer->GetBounds();
        };
        Step(10);
        ASSERT_TRUE(holder->IsSubscribed());
        level->StartGameProcess();
    }

    Gameplay::Level* level = nullptr;
    Gameplay::PlankHolder* holder = nullptr;
    Gameplay::LevelTimer* timer = nullptr;
    std::vector<Gameplay::Socket*> sockets;
    int boardEmptied = 0;
    int completed = 0;
    // -1 stands for "not yet"; game time does not go below zero.
    float emptiedAt = -1;
    float completedAt = -1;
    float timeAtEmpty = -1;
    std::map<std::string, Engine::Bounds> dropped;
};

TEST_F(TwoMovesTest, TwoMovesDropEveryPlankAndWinOnceASecondLater) {
    // The first move: one tap raises bolt 0, the next puts it into socket 2. Only then is socket 0
    // unlocked.
    Tap(sockets[0]);
    Tap(sockets[2]);
    EXPECT_TRUE(sockets[2]->Bolted());
    EXPECT_FALSE(sockets[0]->IsLocked());
    // Half a second of falling, long enough for a wrongly released plank to show up as an emptied
    // board.
    Step(25);
    EXPECT_EQ(boardEmptied, 0) << "the horizontal plank still hangs on the second bolt";
    Tap(sockets[1]);
    Tap(sockets[3]);
    EXPECT_TRUE(sockets[3]->Bolted());

    // Stops at the frame of completion, or after 400 frames (8 s) if the win does not come.
    for (int i = 0; i < 400 && completed == 0; ++i)
        Step();
    ASSERT_EQ(completed, 1);
    EXPECT_EQ(boardEmptied, 1);
    EXPECT_TRUE(holder->Planks().empty());

    // The map is keyed by name, so three entries mean three differently named planks.
    ASSERT_EQ(dropped.size(), 3u);
    // The orthographic size is half the view's height, so with the camera at height 0 the lower
    // edge lies at minus this value. Testing the top of the bounds puts the whole picture below
    // it.
    const float halfHeight = camera->GetOrthographicSize();
    for (const auto& [name, bounds] : dropped)
        EXPECT_LT(bounds.Max().y, -halfHeight) << name << " left the view other than by falling below it";

    // Completion comes after one second of game time (within a frame: the invoke is checked once per frame).
    EXPECT_GE(completedAt - emptiedAt, 1.0f - 1e-4f);
    // With frames of 0.02 s, delays from 0.9999 to 1.0201 s pass; the 1e-4 takes up float error in
    // the two readings.
    EXPECT_LE(completedAt - emptiedAt, 1.0f + kFrame + 1e-4f);

    // The win does not stop the timer; it goes on counting and changes nothing.
    Step(100);
    EXPECT_LT(timer->CurrentTime(), timeAtEmpty);
    EXPECT_FALSE(timer->TimeIsOut());
    EXPECT_EQ(PlayedCount("Win"), 1);
    EXPECT_EQ(completed, 1);

    // Fallen planks were counted, so they were destroyed.
    EXPECT_TRUE(Planks(level).empty());
}

TEST_F(TwoMovesTest, EveryHandledTapAsksForTheMidgameInterstitial) {
    // While this is true a tap raises both counters; once it is false only midgame goes on rising.
    ads.allowEarly = true;
    Tap(sockets[0]);
    Tap(sockets[0]); // screws the raised bolt back in place
    EXPECT_EQ(ads.midgame, 2);
    EXPECT_EQ(ads.early, 2);
    ads.allowEarly = false;
    Tap(sockets[3]); // empty hand, empty socket: nothing moves, the ad is still asked for
    EXPECT_EQ(ads.midgame, 3);
    EXPECT_EQ(ads.early, 2);
    ASSERT_FALSE(ads.asked.empty());
    // The early placement was asked for on the last tap as well, although its counter stayed at 2:
    // a refused request is still recorded.
    EXPECT_EQ(ads.asked.back(), Gameplay::InterNames::EARLY);

    Gameplay::SocketHolder::BoosterProcessing = true;
    Tap(sockets[0]);
    EXPECT_EQ(ads.midgame, 3) << "a booster's target choice is not a move";
    // The tap raised no bolt either, so socket 0 did not take it as the start of a move.
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), nullptr);
}

TEST_F(TwoMovesTest, TappingARaisedBoltsSocketScrewsItBackAndKeepsItLocked) {
    Gameplay::Bolt* bolt = sockets[0]->GetBolt();
    Tap(sockets[0]);
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), bolt);
    // If raising a bolt unlocked its socket, the planks would drop before the player had chosen a
    // target.
    EXPECT_TRUE(sockets[0]->IsLocked()) << "a raised bolt still holds its planks";
    Tap(sockets[0]);
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), nullptr);
    EXPECT_EQ(sockets[0]->GetBolt(), bolt);
    EXPECT_TRUE(sockets[0]->IsLocked());
    EXPECT_EQ(PlayedCount("ScrewOut"), 1);
    EXPECT_EQ(PlayedCount("ScrewIn"), 1);
}

TEST_F(TwoMovesTest, TappingAnotherBoltSwapsWithoutAScrewInSound) {
    Gameplay::Bolt* first = sockets[0]->GetBolt();
    Gameplay::Bolt* second = sockets[1]->GetBolt();
    Tap(sockets[0]);
    Tap(sockets[1]);
    // A tap on a bolted socket with a bolt in hand changes hands in one step: the first goes back
    // to its own socket and the second is raised.
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), second);
    EXPECT_EQ(sockets[0]->GetBolt(), first);
    EXPECT_TRUE(sockets[0]->IsLocked());
    EXPECT_TRUE(sockets[1]->IsLocked());
    EXPECT_EQ(PlayedCount("ScrewIn"), 0);
    // One sound for each bolt raised; the silent return of the first adds none.
    EXPECT_EQ(PlayedCount("ScrewOut"), 2);
}

TEST_F(TwoMovesTest, TapsAreIgnoredOnceTheLevelIsOver) {
    level->LoseLevel();
    Tap(sockets[0]);
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), nullptr);
    // Zero although even an idle tap asks for an ad during play, so the tap is dropped before that
    // request.
    EXPECT_EQ(ads.midgame, 0);
}

TEST_F(TwoMovesTest, AMovedBoltSlidesAtItsSpeedAndSettlesInItsNewSocket) {
    Gameplay::Bolt* bolt = sockets[0]->GetBolt();
    ASSERT_NE(bolt, nullptr);
    int screwedIn = 0;
    bolt->OnScrewInBolt += [&] { ++screwedIn; };
    Tap(sockets[0]);
    Tap(sockets[2]);
    // 2 units at 0.75 units per second.
    Step(static_cast<int>(std::ceil(2.0f / 0.75f / kFrame)) + 2);
    // The step above is 136 frames: 2 / 0.75 / 0.02 is 133.3, rounded up to 134, and two are
    // spare.
    Engine::Vector3 at = bolt->GetTransform()->GetPosition();
    Engine::Vector3 target = sockets[2]->GetTransform()->GetPosition();
    EXPECT_NEAR(at.x, target.x, 1e-3f);
    EXPECT_NEAR(at.y, target.y, 1e-3f);
    // Reaching the place is not the end of the move. The screw-in follows and gets 60 frames more,
    // after which it must have been reported exactly once.
    Step(60);
    EXPECT_EQ(screwedIn, 1);
    EXPECT_EQ(bolt->CurrentSocket.Get(), sockets[2]);
    // The hat must be back at its default order, or the settled bolt would go on being drawn at
    // another depth.
    EXPECT_EQ(bolt->_hat->GetSortingOrder(), bolt->HatDefaultSortOrder());
}

} // namespace
