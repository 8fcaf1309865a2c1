/*
 * Checks how the victory window's coin reward is shown, multiplied by a rewarded video and paid
 * out, and how level time limits are read from the configuration table. The fixture wires the real
 * reward and its view to fake window, text and button components. A test raises the window's event
 * to fill in the texts, clicks the button to request a video, then answers the stored callback to
 * pay or refuse. The economy values, the video hook and the resource counts are static state, so a
 * test sets the economy it needs before raising events.
 */
#include "puzzle/resources/CoinReward.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "engine/EngineTesting.h"
#include "flow/state/GameConfigTable.h"
#include "flow/state/Statistics.h"
#include "puzzle/resources/CoinRewardView.h"
#include "puzzle/resources/EconomyValues.h"
#include "puzzle/resources/LevelDurationConfig.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/resources/RewardVideo.h"

using namespace Gameplay;
using Infrastructure::RewardType;

namespace {

// Lets a test raise the window's enabled event by hand, with no real window behind it.
struct FakeWindow : Engine::Behaviour, IVictoryWindow {
    Engine::Event<bool> enabled;
    Engine::Event<bool>& OnEnabledEvent() override { return enabled; }
};

struct FakeText : Engine::Behaviour, ITextElement {
    std::string text;
    void SetText(const std::string& t) override { text = t; }
    std::string GetText() const override { return text; }
};

// Logs Show and Hide in call order and marks the immediate ones "(now)", so a test can tell an
// animated change from an instant one.
struct FakeButton : Engine::Behaviour, ICoinRewardButton {
    std::vector<std::string> calls;
    Engine::Event<> click;
    void Show(bool immediate) override { calls.push_back(immediate ? "Show(now)" : "Show"); }
    void Hide(bool immediate) override { calls.push_back(immediate ? "Hide(now)" : "Hide"); }
    Engine::Event<>& OnClickEvent() override { return click; }
    Engine::Vector3 WorldPosition() const override { return GetTransform()->GetPosition(); }
};

// Has no behaviour; it marks the objects made from the coin template so that FlyingCoins can count
// them.
struct FlyingCoin : Engine::Behaviour {};

// A victory window with the reward view and the multiply button; the rewarded
// video is a double that records its requests and answers as told.
class CoinRewardTest : public EngineTesting::EngineTest {
protected:
    FakeWindow* window = nullptr;
    FakeText* number = nullptr;
    FakeText* multiplier = nullptr;
    FakeButton* button = nullptr;
    Engine::Transform* icon = nullptr;
    CoinRewardView* view = nullptr;
    CoinReward* reward = nullptr;
    std::vector<RewardType> videoRequests;
    // The callback of the latest video request. It stays here until a test calls it with true for
    // a watched video or false for no reward.
    std::function<void(bool)> pendingVideo;

    void SetUp() override {
        app->Start();
        Engine::Templates::Register("Coin",
                                    [](Engine::GameObject* root) { root->AddComponent<FlyingCoin>(); });
        window = Engine::GameObject::Create("VictoryWindow")->AddComponent<FakeWindow>();
        number = Engine::GameObject::Create("Number")->AddComponent<FakeText>();
        multiplier = Engine::GameObject::Create("Multiplier")->AddComponent<FakeText>();
        button = Engine::GameObject::Create("Button")->AddComponent<FakeButton>();
        button->GetTransform()->SetPosition({0, -3, 0});
        icon = Engine::GameObject::Create("CoinsIcon")->GetTransform();
        // Placed away from the button at (0, -3), so the coins have a distance to fly.
        icon->SetPosition({4, 8, 0});

        auto* object = Engine::GameObject::Create("CoinReward");
        // Inactive until both components are wired, so they become active with their references
        // set. Activated earlier, they would start with null fields.
        object->SetActive(false);
        view = object->AddComponent<CoinRewardView>();
        view->_victoryWindow = window;
        view->_coinRewardNumber = number;
        view->_coinRewardMultiplier = multiplier;
        view->_coinRewardButton = button;
        view->_coinsIcon = icon;
        view->_coinPrefab = Engine::Templates::Get("Coin")->GetTransform();
        reward = object->AddComponent<CoinReward>();
        reward->_coinRewardView = view;
        object->SetActive(true);

        // Stores the request without answering it, which leaves a test free to act between the
        // click and the video's end, such as destroying the reward.
        RewardVideo::ShowRewardHook = [this](RewardType type, RewardVideo::Callback done) {
            videoRequests.push_back(type);
            pendingVideo = std::move(done);
        };
    }

    // Must run before the window's event, since the texts are worked out from these values. With
    // reward 10, multiplier 3 and capacity 1 the base is 10 and the extra is 10 * (3 - 1) = 20.
    void SetEconomy(int reward, int multiplierValue, int capacity = 1) {
        EconomyValues::LevelCompletionReward = reward;
        EconomyValues::LevelCompletionMultiplier = multiplierValue;
        Infrastructure::Statistics::SetCurrentGroupCapacity(capacity);
    }
    int Coins() { return ResourceHandler::GetResourceCount(ResourceType::Coin).first; }
    size_t FlyingCoins() { return Engine::GameObject::FindObjectsOfType<FlyingCoin>().size(); }
    // Steps in frames of 0.02 s. The small slack stops accumulated float error from adding a
    // frame, so Run(0.2f) is ten steps and not eleven.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f)
            app->Step(0.02f);
    }
};

TEST_F(CoinRewardTest, AWatchedVideoPaysTheExtraAndCountsTheNumberUp) {
    SetEconomy(10, 3);
    window->enabled.Invoke(true);
    EXPECT_EQ(number->text, "+10");
    EXPECT_EQ(multiplier->text, "+20\nCoins");
    EXPECT_EQ(button->calls, (std::vector<std::string>{"Show"}));
    EXPECT_TRUE(logs.Contains("[CoinRewardView] RefreshView"));

    std::vector<std::string> changes;
    ResourceHandler::OnResourceChanged.Add(
        [&](ResourceType, int amount, int count, std::string op, std::string src) {
            changes.push_back(std::to_string(amount) + " " + std::to_string(count) + " " + op + " " + src);
        });
    // The click only asks for the video; the coins are paid when the callback reports success.
    button->click.Invoke();
    ASSERT_EQ(videoRequests, (std::vector<RewardType>{RewardType::MultiplyCoins}));
    pendingVideo(true);

    // Only the extra 20 is added here, not the base 10, and in a single change. The last word is
    // the source label, matched letter for letter.
    EXPECT_EQ(changes, (std::vector<std::string>{"20 20 add AddCointsWithReward"}));
    // The default of -1 would show a missing key, which a default of 0 could not tell from an
    // empty balance.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IntDataValue Coin", -1), 20) << "stored at once";
    EXPECT_EQ(button->calls.back(), "Hide");
    EXPECT_EQ(FlyingCoins(), 5u);

    Run(0.2f);
    Run(0.8f);
    // The number climbs from +10 to +30, and at one second it must be strictly between the two. By
    // 1.7 seconds it has arrived.
    EXPECT_NE(number->text, "+30") << "still counting after one second";
    EXPECT_NE(number->text, "+10");
    Run(0.7f);
    EXPECT_EQ(number->text, "+30");
    EXPECT_EQ(FlyingCoins(), 0u) << "every coin is gone on arrival";
    EXPECT_FLOAT_EQ(icon->GetLocalScale().x, 1.0f) << "the icon's pulse ends at its own scale";
}

TEST_F(CoinRewardTest, GroupCapacityScalesTheReward) {
    SetEconomy(10, 2, 3);
    // The flag is false here and true in the other tests: the view fills in its texts either way.
    window->enabled.Invoke(false);
    EXPECT_EQ(number->text, "+30");
    // Capacity multiplies first: 10 * 3 = 30 is the base, and multiplier 2 adds 30 * (2 - 1) = 30
    // more.
    EXPECT_EQ(multiplier->text, "+30\nCoins");
    button->click.Invoke();
    pendingVideo(true);
    EXPECT_EQ(Coins(), 30);
}

TEST_F(CoinRewardTest, MultiplierOneStillRaisesTheAddEventsForZeroCoins) {
    SetEconomy(10, 1);
    // Starts at -1 so that an event carrying 0 coins differs from no event at all.
    int added = -1;
    ResourceHandler::OnValueAdded.Add([&](ResourceType t, int amount, Engine::Vector3, bool fly) {
        EXPECT_EQ(t, ResourceType::Coin);
        EXPECT_TRUE(fly);
        added = amount;
    });
    // Calls the handler directly, skipping the button and the video, as only the payout matters
    // here: 10 * (1 - 1) = 0.
    reward->OnRewarded(true);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(CoinRewardTest, NoRewardPaysNothingAndKeepsTheButton) {
    SetEconomy(10, 3);
    window->enabled.Invoke(true);
    button->click.Invoke();
    pendingVideo(false);
    EXPECT_EQ(Coins(), 0);
    // No Hide follows the refused video, so the player can try again.
    EXPECT_EQ(button->calls, (std::vector<std::string>{"Show"}));

    // Without a reward service no video is shown at all.
    RewardVideo::ShowRewardHook = nullptr;
    button->click.Invoke();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(FlyingCoins(), 0u);
}

TEST_F(CoinRewardTest, AnUnreadEconomyNeverTakesCoins) {
    ResourceHandler::AddResource(ResourceType::Coin, 50);
    // A multiplier of 0 would make the extra 10 * (0 - 1) = -10. It has to be held at zero, both
    // in the text and in the payout, or the 50 coins would shrink.
    SetEconomy(10, 0);
    window->enabled.Invoke(true);
    EXPECT_EQ(multiplier->text, "+0\nCoins");
    reward->OnRewarded(true);
    EXPECT_EQ(Coins(), 50);
}

TEST_F(CoinRewardTest, ADestroyedRewardNoLongerHearsTheButtonOrTheVideo) {
    SetEconomy(10, 3);
    // The video is requested while the reward still exists, so its callback is pending when the
    // object goes.
    button->click.Invoke();
    Engine::Object::Destroy(reward->GetGameObject());
    // Destruction takes effect as the frame runs, so one step is needed before the late answer is
    // given.
    app->Step(0.02f);
    pendingVideo(true);
    EXPECT_EQ(Coins(), 0);

    button->click.Invoke();
    window->enabled.Invoke(true);
    // The single request is the one made before the destruction; the later click adds none. The
    // number stays empty because the view shared the destroyed object and no longer hears the
    // window.
    EXPECT_EQ(videoRequests.size(), 1u);
    EXPECT_EQ(number->text, "");
}

TEST(LevelDurationConfigTest, ReadsTheTableOrKeepsNoLimits) {
    Engine::Application app;
    EXPECT_TRUE(LevelDurationConfig().LevelDurationMap.empty()) << "no table";

    std::string text = R"({"Level_1": 90, "Level_7": 45.5})";
    // Captures text by reference, so assigning it in the loop below changes what the next
    // configuration reads. Other keys are reported as absent.
    Infrastructure::GameConfigTable::Lookup = [&](const std::string& key) {
        return key == "level_duration" ? std::optional<Infrastructure::GameConfigTable::Value>(text)
                                       : std::nullopt;
    };
    const LevelDurationConfig config;
    EXPECT_FLOAT_EQ(config.LevelDurationMap.at("Level_1"), 90.0f);
    EXPECT_FLOAT_EQ(config.LevelDurationMap.at("Level_7"), 45.5f);
    EXPECT_FALSE(config.LevelDurationMap.contains("Level_2"));

    // A table that is present but unusable throws, unlike an absent one, which means no limits.
    // That covers a wrong top-level type, a value that is not a number, broken JSON and empty
    // text.
    for (const char* bad : {"[1, 2]", R"({"Level_1": "ninety"})", "not json", ""}) {
        text = bad;
        EXPECT_THROW(LevelDurationConfig(), std::invalid_argument) << bad;
    }
}

} // namespace
