#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "core/ui/AnimationTween.h"

namespace {

using TessorinSDK::AnimationTween;
using Ease = AnimationTween::EaseType;

class AnimationTweenTest : public ::testing::Test {
protected:
    AnimationTweenTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        // The first value of a tween uses the frame time of the frame it starts in.
        app->Step(kFrame);
        tween = Engine::GameObject::Create("Tweens")->AddComponent<AnimationTween>();
    }
    ~AnimationTweenTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            app->Step(dt);
    }

    static constexpr float kFrame = 0.25f; // exact in binary, so sums of frames hit the duration
    std::unique_ptr<Engine::Application> app;
    AnimationTween* tween = nullptr;
};

TEST(AnimationTweenEase, TableOfCurves) {
    struct Case {
        Ease ease;
        float t;
        float e;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::Linear, 1.2f, 1.2f},
        {Ease::EaseIn, 0.5f, 0.25f},        {Ease::EaseIn, 0.1f, 0.01f},
        {Ease::EaseOut, 0.5f, 0.75f},       {Ease::EaseOut, 1.1f, 0.99f},
        {Ease::EaseInOut, 0.25f, 0.125f},   {Ease::EaseInOut, 0.5f, 0.5f},
        {Ease::EaseInOut, 0.75f, 0.875f},   {Ease::Bounce, 0.0f, 0.0f},
        {Ease::Bounce, 0.2f, 0.06f},        {Ease::Bounce, 0.5f, 0.234375f},
        {Ease::Bounce, 0.9f, 0.924375f},    {Ease::Bounce, 1.0f, 1.0f},
        {Ease::Elastic, 0.0f, 0.0f},        {Ease::Elastic, 0.1f, 1.25f},
        {Ease::Elastic, 0.25f, 0.9116117f}, {Ease::Elastic, 0.5f, 1.015625f},
        {Ease::Elastic, 1.0f, 1.0f},        {static_cast<Ease>(42), 0.3f, 0.3f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(AnimationTween::ApplyEasing(c.t, c.ease), c.e, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at t=" << c.t;
    }
    EXPECT_NEAR(AnimationTween::BounceOut(0.5f), 0.765625f, 1e-6f);
    EXPECT_NEAR(AnimationTween::BounceOut(0.95f), 0.98453125f, 1e-5f);
    EXPECT_EQ(AnimationTween::ElasticOut(0.0f), 0.0f);
    EXPECT_EQ(AnimationTween::ElasticOut(1.0f), 1.0f);
    EXPECT_NEAR(AnimationTween::ElasticOut(0.1f), 1.25f, 1e-5f);
}

TEST_F(AnimationTweenTest, FirstValueInTheCallThenOnePerFrameAndTheExactEnd) {
    std::vector<float> values;
    int completed = 0;
    tween->AnimateFloat(
        "k", 0, 10, 1.0f, [&](float v) { values.push_back(v); }, [&] { ++completed; });
    EXPECT_EQ(values, (std::vector<float>{2.5f}));
    EXPECT_TRUE(tween->IsTweening("k"));
    Frames(3);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5, 7.5f, 10}));
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5, 7.5f, 10, 10}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween->IsTweening("k"));
    Frames(2);
    EXPECT_EQ(values.size(), 5u);
}

TEST_F(AnimationTweenTest, NoDurationDeliversEndAndCompletionInsideTheCall) {
    for (float duration : {0.0f, -1.0f}) {
        std::vector<float> values;
        int completed = 0;
        tween->AnimateFloat(
            "k", 3, 7, duration, [&](float v) { values.push_back(v); }, [&] { ++completed; });
        EXPECT_EQ(values, (std::vector<float>{7})) << duration;
        EXPECT_EQ(completed, 1) << duration;
        EXPECT_FALSE(tween->IsTweening("k"));
    }
}

TEST_F(AnimationTweenTest, ANewTweenUnderARunningKeyStopsTheOldOneSilently) {
    std::vector<std::string> events;
    tween->AnimateFloat(
        "k", 0, 1, 1.0f, [&](float) { events.push_back("old"); }, [&] { events.push_back("old done"); });
    tween->AnimateFloat(
        "k", 0, 1, 0.5f, [&](float) { events.push_back("new"); }, [&] { events.push_back("new done"); });
    Frames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"old", "new", "new", "new", "new done"}));
}

TEST_F(AnimationTweenTest, StopsAreSilentAndAnUnknownKeyIsIgnored) {
    int updates = 0, completions = 0;
    tween->AnimateFloat(
        "a", 0, 1, 1.0f, [&](float) { ++updates; }, [&] { ++completions; });
    tween->AnimateFloat(
        "b", 0, 1, 1.0f, [&](float) { ++updates; }, [&] { ++completions; });
    tween->AnimateFloat(
        "c", 0, 1, 1.0f, [&](float) { ++updates; }, [&] { ++completions; });
    tween->StopTween("nothing");
    tween->StopTween("a");
    EXPECT_FALSE(tween->IsTweening("a"));
    EXPECT_TRUE(tween->IsTweening("b"));
    Frames(1);
    EXPECT_EQ(updates, 3 + 2);
    tween->StopAllTweens();
    Frames(6);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween->IsTweening("b"));
}

TEST_F(AnimationTweenTest, ScaledTimeStandsStillAtTimeScaleZeroUnscaledRuns) {
    Engine::Time::SetTimeScale(0);
    Frames(1);
    float scaled = -1, unscaled = -1;
    bool scaledDone = false, unscaledDone = false;
    tween->AnimateFloat(
        "scaled", 0, 1, 0.5f, [&](float v) { scaled = v; }, [&] { scaledDone = true; });
    tween->AnimateFloat(
        "unscaled", 0, 1, 0.5f, [&](float v) { unscaled = v; }, [&] { unscaledDone = true; }, Ease::Linear,
        true);
    Frames(4);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_TRUE(unscaledDone);
}

TEST_F(AnimationTweenTest, ElasticNeverPassesTheEndAndBounceDipsNearTheStart) {
    std::vector<float> elastic, bounce;
    Frames(1, 0.02f);
    tween->AnimateFloat(
        "e", 0, 100, 1.0f, [&](float v) { elastic.push_back(v); }, nullptr, Ease::Elastic);
    tween->AnimateFloat(
        "b", 0, 1, 1.0f, [&](float v) { bounce.push_back(v); }, nullptr, Ease::Bounce);
    Frames(60, 0.02f);
    ASSERT_FALSE(elastic.empty());
    for (float v : elastic)
        EXPECT_LE(v, 100.0f);
    EXPECT_EQ(elastic.back(), 100.0f);
    // The first bounce: up from 0 and back down before the final climb.
    ASSERT_GT(bounce.size(), 20u);
    size_t peak = 0;
    while (peak + 1 < bounce.size() && bounce[peak + 1] >= bounce[peak])
        ++peak;
    EXPECT_LT(bounce[peak], 0.1f);
    EXPECT_LT(bounce[peak + 1], bounce[peak]);
    EXPECT_EQ(bounce.back(), 1.0f);
}

TEST_F(AnimationTweenTest, VectorsAndColoursInterpolatePerComponent) {
    Engine::Vector3 vector;
    Engine::Color colour;
    tween->AnimateVector3("v", {0, 10, -4}, {4, 20, 4}, 1.0f, [&](Engine::Vector3 v) { vector = v; });
    tween->AnimateColor("c", {0, 0, 0, 0}, {1, 0.5f, 0, 1}, 1.0f, [&](Engine::Color c) { colour = c; });
    Frames(1);
    EXPECT_FLOAT_EQ(vector.x, 2);
    EXPECT_FLOAT_EQ(vector.y, 15);
    EXPECT_FLOAT_EQ(vector.z, 0);
    EXPECT_EQ(colour, (Engine::Color{0.5f, 0.25f, 0, 0.5f}));
}

TEST_F(AnimationTweenTest, ARestartFromTheCompletionUnderTheSameKeyRuns) {
    int turns = 0;
    std::function<void()> turn = [&] {
        tween->AnimateFloat(
            "spin", 0, 360, 0.5f, [](float) {},
            [&] {
                ++turns;
                if (turns < 3) turn();
            });
    };
    turn();
    Frames(2);
    EXPECT_EQ(turns, 1);
    // The finished turn's key removal must not drop the turn started from its completion.
    EXPECT_TRUE(tween->IsTweening("spin"));
    tween->StopTween("spin");
    Frames(10);
    EXPECT_EQ(turns, 1);

    turns = 0;
    turn();
    Frames(10);
    EXPECT_EQ(turns, 3);
    EXPECT_FALSE(tween->IsTweening("spin"));
}

TEST_F(AnimationTweenTest, DeactivatingTheObjectStopsItsTweensWithoutCallbacks) {
    int updates = 0, completions = 0;
    tween->AnimateFloat(
        "k", 0, 1, 0.5f, [&](float) { ++updates; }, [&] { ++completions; });
    tween->GetGameObject()->SetActive(false);
    Frames(4);
    tween->GetGameObject()->SetActive(true);
    Frames(4);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 0);
    // The key is free again.
    tween->AnimateFloat(
        "k", 0, 1, 0.0f, [&](float) { ++updates; }, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
}

} // namespace
