// The first-move tutorial on the first level: the hand and the outlines point at the bolt,
// then at the free socket, the tutorial is stored as done, and it is not shown again.
#include <gtest/gtest.h>

#include "../board/BoardTesting.h"
#include "Engine/PlayerPrefs.h"
#include "TutorialTesting.h"
#include "flow/state/Statistics.h"
#include "puzzle/items/OutlineSprite.h"
#include "puzzle/tutorials/PinTutorial.h"

namespace {

using namespace BoardTesting;
using Step = TutorialLogic::PinTutorial::Step;

// Runs the tutorial on a real level with a real hand. In the tests Step(n) runs frames, while
// Step::Done and its like name the tutorial's steps: a name before the double colon is looked up
// without functions.
class PinTutorialTest : public BoardTest {
protected:
    void SetUp() override {
        Gameplay::PlatformServices::SetInterstitials(&ads);
        // Made before any level is loaded, so the tutorial finds a hand from the moment it wakes.
        hand = TutorialTesting::MakeHand();
    }

    // Fills the level, tutorial and sockets anew, so it can be called again once the old level is
    // destroyed. A failed ASSERT here returns from this helper and not from the test that called
    // it.
    void Load() {
        level = LoadLevel("level_01");
        ASSERT_NE(level, nullptr);
        tutorial = level->GetGameObject()->GetComponentInChildren<TutorialLogic::PinTutorial>();
        ASSERT_NE(tutorial, nullptr);
        sockets = Sockets(level);
        // The tests count on this order: socket 0 holds the bolt and socket 1 is free.
        ASSERT_EQ(sockets.size(), 2u);
        Step(10);
        level->StartGameProcess();
        // Past the tutorial's half-second wait.
        Step(20);
    }
    float Alpha(const Engine::Ref<Gameplay::OutlineSprite>& outline) {
        return outline->_sprite->GetColor().a;
    }
    // The highest alpha an outline reaches over the next second.
    float Pulse(const Engine::Ref<Gameplay::OutlineSprite>& outline) {
        float most = 0;
        // A pulsing outline may be dark in any single frame, so the highest of 50 samples is kept.
        // A result of 0 means it was dark in all of them. The frames really run, so the tutorial
        // and the hand move on too.
        for (int i = 0; i < 50; ++i) {
            Step();
            most = std::max(most, Alpha(outline));
        }
        return most;
    }
    bool HandLooping() const { return hand->Sequence().IsLive(); }
    Engine::Vector3 HandAt() const { return hand->GetTransform()->GetPosition(); }
    Engine::Vector3 OnScreen(Engine::Component* c) const {
        Engine::Vector3 at = camera->WorldToScreenPoint(c->GetTransform()->GetPosition());
        // The hand's position is compared as a whole vector with z at 0, so the depth is dropped.
        at.z = 0;
        return at;
    }

    Gameplay::Tutorials::HandUI* hand = nullptr;
    // The level, the tutorial and the sockets belong to the scene. After the level is destroyed
    // these pointers are stale until the next Load.
    Gameplay::Level* level = nullptr;
    TutorialLogic::PinTutorial* tutorial = nullptr;
    std::vector<Gameplay::Socket*> sockets;
};

TEST_F(PinTutorialTest, TheHandPointsAtTheBoltThenAtTheSocketAndTheTutorialIsStoredDone) {
    Load();
    // Taken now, since the bolt leaves this socket before the test ends.
    Gameplay::Bolt* bolt = sockets[0]->GetBolt();
    ASSERT_NE(bolt, nullptr);
    ASSERT_EQ(tutorial->CurrentStep(), Step::PointingAtBolt) << "after its half-second wait";
    EXPECT_TRUE(HandLooping());
    EXPECT_EQ(HandAt(), OnScreen(bolt)) << "the hand taps at the bolt on screen";
    EXPECT_GT(Pulse(tutorial->_boltOutline), 0.9f) << "the bolt's outline pulses";
    EXPECT_EQ(Alpha(tutorial->_targetSocketOutline), 0);

    // A tap on the free socket with no bolt in hand moves nothing, and the step waits on.
    Tap(sockets[1]);
    Step(5);
    EXPECT_EQ(tutorial->CurrentStep(), Step::PointingAtBolt);

    Tap(sockets[0]);
    EXPECT_EQ(tutorial->CurrentStep(), Step::PointingAtSocket) << "the bolt started to unscrew";
    // Gives the hand time to go over to the second target before its place is read.
    Step(40);
    EXPECT_EQ(HandAt(), OnScreen(sockets[1])) << "the hand taps at the free socket";
    EXPECT_GT(Pulse(tutorial->_targetSocketOutline), 0.9f);
    EXPECT_EQ(Alpha(tutorial->_boltOutline), 0);
    // Lifting the bolt is half of the tutorial; the flag waits for the socket tap.
    EXPECT_FALSE(Infrastructure::Statistics::TutorialCompleted());

    Tap(sockets[1]);
    Step();
    EXPECT_EQ(tutorial->CurrentStep(), Step::Done);
    EXPECT_TRUE(Infrastructure::Statistics::TutorialCompleted());
    // Reads the stored key directly as well, so a renamed key fails here even if Statistics still
    // agrees with itself.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("TutorialCompleted"), 1);
    EXPECT_FALSE(HandLooping());
    // Twenty frames of 0.02 s make 0.4 s, longer than the hand's 0.3 s fade.
    Step(20);
    EXPECT_EQ(hand->_tutorialHandCanvas->alpha, 0) << "the hand has faded out";
    EXPECT_EQ(Alpha(tutorial->_targetSocketOutline), 0);
    EXPECT_TRUE(sockets[1]->Bolted()) << "the tap still moved the bolt";
    EXPECT_FALSE(sockets[0]->Bolted());

    // Not shown again: the level played once more starts idle, the outlines dark.
    Engine::Object::Destroy(level->GetGameObject());
    // Lets a frame pass after the destruction, so the old level is gone before the next one is
    // loaded.
    Step();
    Load();
    EXPECT_EQ(tutorial->CurrentStep(), Step::Idle);
    EXPECT_FALSE(HandLooping());
    EXPECT_EQ(Alpha(tutorial->_boltOutline), 0);
    EXPECT_EQ(Alpha(tutorial->_targetSocketOutline), 0);
    // Fifty dark frames rule out a pulse that was merely at its lowest when the alpha was read
    // above.
    EXPECT_EQ(Pulse(tutorial->_boltOutline), 0);
}

TEST_F(PinTutorialTest, ATapOnTheSocketTheBoltCameFromCompletesIt) {
    Load();
    Tap(sockets[0]);
    ASSERT_EQ(tutorial->CurrentStep(), Step::PointingAtSocket);
    Step(40);
    // The second step ends on a tap of this socket too, not just on the one the outline marks. The
    // bolt is then put back and the tutorial counts as done.
    Tap(sockets[0]);
    Step();
    EXPECT_EQ(tutorial->CurrentStep(), Step::Done);
    EXPECT_TRUE(Infrastructure::Statistics::TutorialCompleted());
    EXPECT_TRUE(sockets[0]->Bolted()) << "the bolt went back";
}

TEST_F(PinTutorialTest, ABoltAlreadyInHandEndsThePointingAtItWhenItStartsToScrewIn) {
    // Repeats the loading by hand, because Load would run past the wait in which the bolt has to
    // be lifted.
    level = LoadLevel("level_01");
    ASSERT_NE(level, nullptr);
    tutorial = level->GetGameObject()->GetComponentInChildren<TutorialLogic::PinTutorial>();
    sockets = Sockets(level);
    ASSERT_EQ(sockets.size(), 2u);
    Step(10);
    level->StartGameProcess();
    // Lifted during the tutorial's first wait: that unscrewing is before the step listens.
    Tap(sockets[0]);
    // The tutorial now begins to point at a bolt that is already out. Its unscrewing was missed,
    // so the step has to end on something the bolt does later.
    Step(20);
    ASSERT_EQ(tutorial->CurrentStep(), Step::PointingAtBolt);
    Tap(sockets[1]);
    EXPECT_EQ(tutorial->CurrentStep(), Step::PointingAtBolt) << "the bolt slides over first";
    // The slide's length is not assumed. The limit of 600 frames turns a step that never ends into
    // a failed check below instead of a hang.
    for (int i = 0; i < 600 && tutorial->CurrentStep() == Step::PointingAtBolt; ++i)
        Step();
    EXPECT_EQ(tutorial->CurrentStep(), Step::PointingAtSocket) << "screwing in is the bolt's process too";
    EXPECT_TRUE(sockets[1]->Bolted());
}

TEST_F(PinTutorialTest, AnUnfinishedRunLeavesTheFlagUnsetAndRunsAgain) {
    Load();
    Tap(sockets[0]);
    ASSERT_EQ(tutorial->CurrentStep(), Step::PointingAtSocket);
    Engine::Object::Destroy(level->GetGameObject());
    Step();
    // The click event is static and outlives the level, so a handler left on it would still be
    // called by the null tap that follows.
    EXPECT_FALSE(Infrastructure::Statistics::TutorialCompleted());
    // A socket tap after the level is gone finds no handler of the old tutorial.
    Gameplay::Socket::OnClickEvent.Invoke(nullptr);
    // With the flag unset, a fresh level points at the bolt again from the first step.
    Load();
    EXPECT_EQ(tutorial->CurrentStep(), Step::PointingAtBolt);
}

TEST_F(PinTutorialTest, AlreadyDoneItShowsNoHandAndNoOutlines) {
    // Set before the level is loaded, since the tutorial decides at its start whether to run.
    Infrastructure::Statistics::SetTutorialCompleted(true);
    // Starts a loop by hand. Without it the check that the hand is not looping would pass even if
    // nothing had stopped it.
    Gameplay::Tutorials::HandUI::TapAtTarget(Engine::Vector3{10, 10, 0}, 1);
    Load();
    EXPECT_EQ(tutorial->CurrentStep(), Step::Idle);
    Step(20);
    EXPECT_FALSE(HandLooping()) << "the tutorial stopped the hand when it woke";
    EXPECT_EQ(Alpha(tutorial->_boltOutline), 0);
    EXPECT_EQ(Alpha(tutorial->_targetSocketOutline), 0);
}

} // namespace
