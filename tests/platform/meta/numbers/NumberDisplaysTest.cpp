#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/Text.h"
#include "core/ui/AnimationTween.h"
#include "meta/numbers/GSUINumberHandler.h"
#include "meta/numbers/GSUINumberManager.h"
#include "meta/numbers/NumberBar.h"
#include "meta/numbers/NumberPulsating.h"
#include "meta/numbers/NumberTest.h"

namespace {

using namespace VereRider;

// Exact in binary, so the frames add up to the count-up's length without rounding.
constexpr float kFrame = 0.0625f;

class NumberDisplaysTest : public ::testing::Test {
protected:
    NumberDisplaysTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        app->Step(kFrame);
        manager = Engine::ScriptableObject::CreateInstance<GSUINumberManager>();
        for (const char* id : {"coin", "topUICoin"}) {
            Number number;
            number.id = id;
            manager->resources.push_back(number);
        }
        manager->Init();
    }
    ~NumberDisplaysTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // A handler on an inactive object, so its fields are set before it is enabled.
    GSUINumberHandler* MakeHandler(Engine::GameObject* object, const std::string& id) {
        auto* handler = object->AddComponent<GSUINumberHandler>();
        handler->_numberManager = manager;
        handler->_numberType = id;
        handler->_animationDurationSeconds = 0.25f;
        handler->OnChange.Add([this](const std::string& text) { texts.push_back(text); });
        return handler;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(kFrame);
    }

    std::unique_ptr<Engine::Application> app;
    std::shared_ptr<GSUINumberManager> manager;
    std::vector<std::string> texts;
};

TEST_F(NumberDisplaysTest, SetAndAddRaisePreviousAndNewAmountsAndTheManagerHearsEachOnce) {
    Number* coin = manager->GetNumber("coin");
    ASSERT_NE(coin, nullptr);
    std::vector<std::pair<BigInteger, BigInteger>> changes;
    coin->OnChange.Add([&](const BigInteger& a, const BigInteger& b) { changes.emplace_back(a, b); });
    int managerChanges = 0;
    manager->OnDataChanged.Add([&](GSUINumberManager* m) {
        EXPECT_EQ(m, manager.get());
        ++managerChanges;
    });
    manager->Init(); // a second Init subscribes nothing more

    coin->Set(500);
    coin->Add(1111);
    coin->Set(1611); // the same value still raises
    const std::vector<std::pair<BigInteger, BigInteger>> expected = {{0, 500}, {500, 1611}, {1611, 1611}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(managerChanges, 3);
}

TEST_F(NumberDisplaysTest, GetNumberComparesIdsExactly) {
    EXPECT_EQ(manager->GetNumber("coin"), &manager->resources[0]);
    EXPECT_EQ(manager->GetNumber("Coin"), nullptr);
    EXPECT_EQ(manager->GetNumber(""), nullptr);
}

TEST_F(NumberDisplaysTest, EnablingCountsUpFromZeroOverScaledFrames) {
    manager->GetNumber("coin")->Set(1000);
    auto* object = Engine::GameObject::Create("Counter");
    object->SetActive(false);
    MakeHandler(object, "coin");
    object->SetActive(true);
    EXPECT_EQ(texts, std::vector<std::string>{"0"}) << "the first step runs at once";
    Frames(5);
    // smoothstep of 0.25, 0.5, 0.75 of the time: 15%, 50%, 84%; then the target in full.
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "150", "500", "840", "1,000"}));
}

TEST_F(NumberDisplaysTest, ASecondChangeStartsFromThePreviousAmountAndStopsTheFirst) {
    auto* object = Engine::GameObject::Create("Counter");
    object->SetActive(false);
    MakeHandler(object, "coin");
    object->SetActive(true);
    Frames(1);
    texts.clear();
    Number* coin = manager->GetNumber("coin");
    coin->Set(1000);
    Frames(1);
    coin->Set(2000);
    Frames(6);
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "150", "1,000", "1,150", "1,500", "1,840", "2,000"}));
}

TEST_F(NumberDisplaysTest, SettingTheSameValueRestartsTheCountUp) {
    Number* coin = manager->GetNumber("coin");
    coin->Set(700);
    auto* object = Engine::GameObject::Create("Counter");
    object->SetActive(false);
    MakeHandler(object, "coin");
    object->SetActive(true);
    Frames(6);
    texts.clear();
    coin->Set(700);
    Frames(6);
    EXPECT_EQ(texts, (std::vector<std::string>{"700", "700", "700", "700", "700"}));
}

TEST_F(NumberDisplaysTest, CountUpHoldsWhileTheTimeScaleIsZero) {
    manager->GetNumber("coin")->Set(1000);
    Engine::Time::SetTimeScale(0);
    app->Step(kFrame);
    auto* object = Engine::GameObject::Create("Counter");
    object->SetActive(false);
    MakeHandler(object, "coin");
    object->SetActive(true);
    Frames(20);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "0");
    Engine::Time::SetTimeScale(1);
    Frames(6);
    EXPECT_EQ(texts.back(), "1,000");
}

TEST_F(NumberDisplaysTest, DisabledOrUnknownHandlersShowNothing) {
    auto* object = Engine::GameObject::Create("Counter");
    object->SetActive(false);
    auto* unknown = MakeHandler(object, "nope");
    object->SetActive(true);
    Frames(2);
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(unknown->IsInit);

    auto* other = Engine::GameObject::Create("Other");
    other->SetActive(false);
    MakeHandler(other, "coin");
    other->SetActive(true);
    Frames(6);
    other->SetActive(false);
    texts.clear();
    manager->GetNumber("coin")->Set(5);
    Frames(6);
    EXPECT_TRUE(texts.empty()) << "a disabled handler no longer listens";
}

TEST_F(NumberDisplaysTest, BarShowsTheCompactTextAtOnceThenEachStepInFull) {
    manager->GetNumber("topUICoin")->Set(1234567);
    auto* object = Engine::UI::CreateUIObject("Bar");
    object->SetActive(false);
    auto* handler = MakeHandler(object, "topUICoin");
    auto* label = object->AddComponent<Engine::UI::Text>();
    auto* bar = object->AddComponent<NumberBar>();
    bar->_numberHandler = handler;
    bar->_textAmount = label;
    bar->_preText = "$";
    bar->_postText = "!";
    object->SetActive(true);
    EXPECT_EQ(label->GetText(), "$1.23M!");
    Frames(1);
    EXPECT_EQ(label->GetText(), "$185,185!"); // 15% of the way
    Frames(4);
    EXPECT_EQ(label->GetText(), "$1,234,567!");

    object->SetActive(false);
    manager->GetNumber("topUICoin")->Set(9);
    EXPECT_EQ(label->GetText(), "$1,234,567!") << "a disabled bar no longer listens";
}

TEST_F(NumberDisplaysTest, PulseScalesUpAndBackAndStopsWhenDisabled) {
    auto* object = Engine::GameObject::Create("Pulse");
    auto* tween = object->AddComponent<TessorinSDK::AnimationTween>();
    object->SetActive(false);
    auto* pulse = object->AddComponent<NumberPulsating>();
    pulse->_numberManager = manager;
    pulse->_numberType = "coin";
    pulse->_animationTween = tween;
    pulse->_easeOutType = NumberPulsating::EaseType::Linear;
    pulse->_easeInType = NumberPulsating::EaseType::Linear;
    object->SetActive(true);
    EXPECT_EQ(pulse->_animationKey(), "coin_Pulse");

    manager->GetNumber("coin")->Add(1);
    EXPECT_TRUE(tween->IsTweening("coin_Pulse"));
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        app->Step(kFrame);
        highest = std::max(highest, object->GetTransform()->GetLocalScale().x);
    }
    EXPECT_FLOAT_EQ(highest, 1.15f);
    EXPECT_FLOAT_EQ(object->GetTransform()->GetLocalScale().x, 1.0f);
    EXPECT_FALSE(tween->IsTweening("coin_Pulse"));

    manager->GetNumber("coin")->Add(1);
    Frames(3);
    pulse->SetEnabled(false);
    EXPECT_FALSE(tween->IsTweening("coin_Pulse"));
    const float held = object->GetTransform()->GetLocalScale().x;
    manager->GetNumber("coin")->Add(1);
    Frames(3);
    EXPECT_FLOAT_EQ(object->GetTransform()->GetLocalScale().x, held);
}

TEST_F(NumberDisplaysTest, TestButtonsChangeTheCoinAndABadTextLeavesIt) {
    auto* object = Engine::UI::CreateUIObject("Test");
    object->SetActive(false);
    auto* label = object->AddComponent<Engine::UI::Text>();
    auto* input =
        Engine::UI::CreateUIObject("Input", object->GetTransform())->AddComponent<Engine::UI::InputField>();
    auto* test = object->AddComponent<NumberTest>();
    test->_numberManager = manager;
    test->_textAmount = label;
    test->_inputField = input;
    object->SetActive(true);

    test->OnAddButton();
    EXPECT_EQ(label->GetText(), "1111");
    test->OnDoubleButton();
    EXPECT_EQ(label->GetText(), "55551111");
    input->SetText("2.5K");
    test->OnSetButton();
    EXPECT_EQ(label->GetText(), "2500");
    input->SetText("2.5 K");
    test->OnSetButton();
    EXPECT_EQ(manager->GetNumber("coin")->amount, 2500);
    test->OnResetButton();
    EXPECT_EQ(label->GetText(), "0");
}

TEST_F(NumberDisplaysTest, TheShippedManagerDefinesEveryNumberTheDisplaysLookUp) {
    Engine::Assets::RegisterType<GSUINumberManager>("GSUINumberManager");
    auto shipped = Engine::Assets::Load<GSUINumberManager>("sdk/GSUINumberManager");
    ASSERT_NE(shipped, nullptr);
    for (const char* id : {"coin", "widgetCoinBalance", "widgetNewCoinBalance", "widgetCoin", "widgetNewCoin",
                           "topUICoin", "topUINewCoin"}) {
        Number* number = shipped->GetNumber(id);
        ASSERT_NE(number, nullptr) << id;
        EXPECT_EQ(number->amount, 0) << id;
    }
}

} // namespace
