#include "kit/meta/TessoMetaTween.h"

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "kit/meta/PopupAnimator.h"

using Engine::GameObject;
using Engine::UI::CanvasGroup;
using FelsorSDK::TessoMeta::PopupAnimator;
using FelsorSDK::TessoMeta::TessoMetaTween;
using FelsorSDK::TessoMeta::TnExtensions;

namespace {

// Runs the routines it is given.
class Runner : public Engine::Behaviour {};

class TessoMetaTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        app.Start();
        runner = GameObject::Create("Runner")->AddComponent<Runner>();
        group = GameObject::Create("Panel")->AddComponent<CanvasGroup>();
    }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }

    Engine::Application app;
    Runner* runner = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(TessoMetaTweenTest, EaseOutBounceAndConversions) {
    const std::pair<float, float> bounce[] = {{0.0f, 0.0f},  {0.2f, 0.3025f},    {0.5f, 0.765625f},
                                              {0.8f, 0.94f}, {0.95f, 0.984531f}, {1.0f, 1.0f}};
    for (auto [x, y] : bounce)
        EXPECT_NEAR(TessoMetaTween::EaseOutBounce(x), y, 1e-5f) << x;

    const std::pair<float, int> milliseconds[] = {
        {1.2345f, 1234}, {0.0f, 0}, {2.9999f, 2999}, {-1.5f, -1500}};
    for (auto [seconds, ms] : milliseconds)
        EXPECT_EQ(TnExtensions::ToMilliseconds(seconds), ms) << seconds;
    EXPECT_FLOAT_EQ(TnExtensions::ToSeconds(1500), 1.5f);

    GameObject* object = GameObject::Create("Badge");
    EXPECT_EQ(TnExtensions::AssureEnable(object, false), object);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(TnExtensions::AssureEnable(object, true), object);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(TnExtensions::AssureEnable(nullptr, true), nullptr);
}

TEST_F(TessoMetaTweenTest, FadeRunsOnUnscaledTimeAndZeroDurationEndsAtOnce) {
    int done = 0;
    group->alpha = 0.3f;
    runner->StartCoroutine(TessoMetaTween::Fade(group, 1.0f, 0.0f, 0.0f, [&done] { ++done; }));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(done, 1);

    Engine::Time::SetTimeScale(0.0f);
    runner->StartCoroutine(TessoMetaTween::Fade(group, 0.0f, 1.0f, 0.5f, [&done] { ++done; }));
    app.Step(0.1f);
    app.Step(0.1f);
    EXPECT_NEAR(group->alpha, 0.4f, 1e-4f);
    for (int i = 0; i < 3; ++i)
        app.Step(0.1f);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-4f);
    EXPECT_EQ(done, 1); // the end is applied on the next frame
    app.Step(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(done, 2);
}

TEST_F(TessoMetaTweenTest, ScaleBouncesToTheEndOnAllAxes) {
    Engine::Transform* target = GameObject::Create("Button")->GetTransform();
    runner->StartCoroutine(TessoMetaTween::Scale(target, 0.0f, 2.0f, 1.0f));
    app.Step(0.2f);
    EXPECT_NEAR(target->GetLocalScale().x, 2.0f * 0.3025f, 1e-4f);
    EXPECT_NEAR(target->GetLocalScale().z, 2.0f * 0.3025f, 1e-4f);
    for (int i = 0; i < 6; ++i)
        app.Step(0.2f);
    EXPECT_FLOAT_EQ(target->GetLocalScale().y, 2.0f);
}

TEST_F(TessoMetaTweenTest, PopupAnimatorFadesAndRunsTheKeptCallbackOnce) {
    GameObject* panelObject = group->GetGameObject();
    auto* popup = panelObject->AddComponent<PopupAnimator>();
    popup->_panel = group;
    panelObject->SetActive(false);
    std::vector<std::string> calls;
    popup->Show([&calls] { calls.push_back("first"); });
    EXPECT_TRUE(panelObject->ActiveSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // Shown: a second Show changes nothing, and keeps the first callback.
    popup->Show([&calls] { calls.push_back("second"); });
    for (int i = 0; i < 3; ++i)
        app.Step(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    popup->Hide();
    // The fade's first step runs at once, on the present frame's time.
    EXPECT_NEAR(group->alpha, 0.6f, 1e-4f);
    app.Step(0.1f);
    EXPECT_NEAR(group->alpha, 0.2f, 1e-4f);
    EXPECT_TRUE(calls.empty());
    for (int i = 0; i < 3; ++i)
        app.Step(0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_FALSE(panelObject->ActiveSelf());

    // A forced hide runs no callback.
    popup->Show([&calls] { calls.push_back("third"); });
    app.Step(0.1f);
    popup->Hide(true);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(panelObject->ActiveSelf());
    for (int i = 0; i < 4; ++i)
        app.Step(0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

} // namespace
