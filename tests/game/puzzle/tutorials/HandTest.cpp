// The tutorial hand's loops: their lengths, where the hand shows, when it is visible, and a
// stop that fades it out.
#include <gtest/gtest.h>

#include <memory>

#include "TutorialTesting.h"

namespace {

using Gameplay::Tutorials::HandUI;

// Ten milliseconds is fine enough for the checks below that land 20 to 50 ms from a change in the
// loop.
constexpr float kFrame = 0.01f;

class HandTest : public ::testing::Test {
protected:
    HandTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    ~HandTest() override {
        // The application goes first, so whatever it logs while closing still stays off stderr.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    void Seconds(float seconds) {
        // Rounds to the nearest whole frame: 0.62 s gives 62 steps, even if the float division
        // comes out just under 62. Plain truncation could then lose a frame and move every later
        // check.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            app->Step(kFrame);
    }
    float HandAlpha() const { return hand->_tutorialHandCanvas->alpha; }
    float TapAlpha() const { return hand->_tutorialTapCanvas->alpha; }
    Engine::Vector3 HandAt() const { return hand->GetTransform()->GetPosition(); }
    void ExpectHandAt(Engine::Vector3 at) const {
        EXPECT_NEAR(HandAt().x, at.x, 0.01f);
        EXPECT_NEAR(HandAt().y, at.y, 0.01f);
    }

    std::unique_ptr<Engine::Application> app;
    // Not owned. It stays null until a test makes a hand, so the helpers that read through it may
    // be called only after that; the last test leaves it null on purpose.
    HandUI* hand = nullptr;
};

TEST_F(HandTest, OneLoopOfEachFormLastsItsStepsAndThePauses) {
    hand = TutorialTesting::MakeHand();
    struct Case {
        const char* form;
        std::function<void()> start;
        float seconds;
    };
    const Case cases[] = {
        // 0.3 fade in, 0.35 pause, 2 x 0.9 taps, 0.3 fade out, 0.1 and 0.1 pauses.
        {"tap at target, 2 taps",
         [] {
             HandUI::TapAtTarget(Engine::Vector3{100, 100, 0}, 2);
         },
         2.95f},
        // 0.3, 0.35, 0.9, 0.7 move, 0.1, 0.9, 0.3, 0.1 and a final 0.1 + 0.3.
        {"tap and move, 1 tap",
         [] {
             // This form takes optional positions; the fallback test below passes an empty one.
             HandUI::TapAndMoveBetweenTargets(std::optional(Engine::Vector3{100, 100, 0}),
                                              std::optional(Engine::Vector3{300, 500, 0}), 1);
         },
         4.05f},
        {"move and tap, 1 tap",
         [] {
             HandUI::MoveToTargetAndTap({100, 100, 0}, {300, 500, 0}, 1);
         },
         0.3f + 0.35f + 0.8f + 0.9f + 0.4f + 0.1f},
        {"move",
         [] {
             HandUI::MoveToTarget({100, 100, 0}, {300, 500, 0});
         },
         0.3f + 0.35f + 0.8f + 0.4f + 0.1f},
    };
    for (const Case& c : cases) {
        // Ends the previous case's loop, so the length read after the start belongs to this case
        // alone. No frame runs in between: the length is known as soon as the form is started.
        HandUI::Stop();
        c.start();
        EXPECT_NEAR(hand->Sequence().LoopLength(), c.seconds, 1e-4f) << c.form;
    }
}

TEST_F(HandTest, TheHandFadesInAtTheTargetTapsThereLoopsAndAStopFadesItOut) {
    hand = TutorialTesting::MakeHand();
    // With two taps the loop fades in until 0.3 s, waits until 0.65, taps until 2.45, fades out
    // until 2.75 and ends at 2.95. The checks below read it at 0.05, 0.45, 1.07, 2.90 and 3.30 s;
    // the last is 0.35 s into the second loop.
    HandUI::TapAtTarget(Engine::Vector3{400, 700, 0}, 2);
    EXPECT_EQ(HandAlpha(), 0) << "every form starts from a transparent hand";
    Seconds(0.05f);
    ExpectHandAt({400, 700, 0});
    EXPECT_LT(HandAlpha(), 0.5f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(HandAlpha(), 1) << "shown";
    // The first tap's press ends at 1.05 s: the picture has shrunk, the tap mark flashes.
    Seconds(0.62f);
    EXPECT_NEAR(hand->_tutorialHandImage->GetTransform()->GetLocalScale().x, 0.7f, 0.02f);
    EXPECT_GT(TapAlpha(), 0);
    // The loop hides the hand at its end and shows it again from the start.
    Seconds(1.83f);
    EXPECT_LT(HandAlpha(), 0.05f) << "hidden at the loop's end";
    Seconds(0.4f);
    EXPECT_GT(HandAlpha(), 0.5f) << "the second loop shows it again";
    EXPECT_TRUE(hand->Sequence().IsLive());

    HandUI::Stop();
    EXPECT_FALSE(hand->Sequence().IsLive());
    // The fade after a stop is done within 0.3 s, for the tap mark as well as the hand.
    Seconds(0.3f);
    EXPECT_EQ(HandAlpha(), 0);
    EXPECT_EQ(TapAlpha(), 0);
    Seconds(3);
    EXPECT_EQ(HandAlpha(), 0) << "nothing shows it again";
}

TEST_F(HandTest, ATransformIsTappedWhereItWasWhenHandedIn) {
    hand = TutorialTesting::MakeHand();
    Engine::GameObject* target = Engine::GameObject::Create("Target");
    target->GetTransform()->SetPosition({250, 900, 0});
    HandUI::TapAtTarget(target->GetTransform(), 1);
    // Moved before any frame has run, so the hand can be at the old place only if the position was
    // read during the call. The static reference still names the transform itself.
    target->GetTransform()->SetPosition({10, 10, 0});
    Seconds(1);
    ExpectHandAt({250, 900, 0});
    EXPECT_EQ(HandUI::_target.Get(), target->GetTransform());
}

TEST_F(HandTest, AMissingPositionFallsBackToTheLastTransformsHandedIn) {
    hand = TutorialTesting::MakeHand();
    Engine::GameObject* from = Engine::GameObject::Create("From");
    Engine::GameObject* to = Engine::GameObject::Create("To");
    from->GetTransform()->SetPosition({100, 200, 0});
    to->GetTransform()->SetPosition({500, 600, 0});
    HandUI::TapAndMoveBetweenTargets(from->GetTransform(), to->GetTransform(), 1);
    // Stopping the loop does not forget the two transforms; the next call still falls back to the
    // first of them.
    HandUI::Stop();
    // The missing start is taken from the first transform, while the given end wins over the
    // second one at 500, 600.
    HandUI::TapAndMoveBetweenTargets(std::nullopt, std::optional(Engine::Vector3{700, 800, 0}), 1);
    Seconds(0.05f);
    ExpectHandAt({100, 200, 0});
    // Fade in, pause, tap and move add up to 2.25 s; with the 0.05 s already run, the hand has
    // just arrived at the second point.
    Seconds(0.3f + 0.35f + 0.9f + 0.7f);
    ExpectHandAt({700, 800, 0});
}

TEST_F(HandTest, PauseFadesOutAndHoldsTheLoopAndRestartPlaysItFromTheStart) {
    hand = TutorialTesting::MakeHand();
    HandUI::TapAtTarget(Engine::Vector3{400, 700, 0}, 2);
    Seconds(1);
    HandUI::Pause();
    Seconds(0.3f);
    EXPECT_EQ(HandAlpha(), 0);
    EXPECT_FALSE(hand->Sequence().IsRunning());
    // The loop stands still once the fade is over, so the two readings can be compared exactly, a
    // hundred frames apart.
    const float at = hand->Sequence().ElapsedSeconds();
    Seconds(1);
    EXPECT_EQ(hand->Sequence().ElapsedSeconds(), at) << "paused";
    HandUI::Restart();
    // Half a second is past the 0.3 s fade in and still before the first tap at 0.65 s.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(HandAlpha(), 1) << "shown again from the loop's start";
}

TEST_F(HandTest, WithoutAHandInTheSceneEveryCallDoesNothing) {
    HandUI::Stop();
    HandUI::Pause();
    HandUI::Restart();
    HandUI::TapAtTarget(Engine::Vector3{1, 2, 0}, 2);
    EXPECT_EQ(HandUI::CurrentCanvas(), nullptr);
    // No tween was started either, so the calls leave nothing running behind them.
    EXPECT_EQ(Engine::Tweens::LiveCount(), 0);
}

} // namespace
