// The health popup's grants, its reward button and countdown, and the restart popup's choices
// by economy model, with the coin and video restarts the level scene binds to them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RewardTesting.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "flow/economy/EconomyManager.h"
#include "flow/menu/ScreenStatus.h"
#include "flow/state/GameConfigTable.h"
#include "puzzle/resources/BoosterPrice.h"
#include "puzzle/resources/HealthTimer.h"
#include "ui/popups/HealthPopup.h"
#include "ui/popups/PopupService.h"
#include "ui/popups/RestartPopup.h"

namespace {

using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
using UI::Popups::HealthPopup;
using UI::Popups::PopupService;
using UI::Popups::RestartPopup;

// These tests drive the health and restart popups through their real buttons, with a fake rewarded
// video that can grant or refuse. A click's effects are checked right after it, without a frame
// step, since the grant runs inside the click. Results are read from three places: the resource
// counts, the popup's own events, and the record of reported lines, which this helper searches for
// an exact match. Resources are set before a popup is shown or clicked, as its buttons follow
// them.
bool Has(const SceneTesting::Record& record, const std::string& line) {
    return std::find(record.begin(), record.end(), line) != record.end();
}

class HealthPopupsTest : public RewardTesting::RewardTest {
protected:
    // The reward SDK has to exist before the boot. The return type is void because ASSERT macros
    // need it.
    void ToMenu() {
        MakeRewardSdk();
        ASSERT_TRUE(BootToMenu());
    }
    // The menu's health popup, shown, with its events counted.
    HealthPopup* ShowHealthPopup() {
        // Call once per test: a second call on the same popup would subscribe again and count each
        // event twice. Returns null when no popup came up, so callers assert on it.
        PopupService::ShowPopup<HealthPopup>();
        HealthPopup* popup = Popup<HealthPopup>();
        if (!popup) return nullptr;
        popup->OnHide += [this] { ++hides; };
        popup->OnGetHealth += [this] { ++grants; };
        return popup;
    }
    // Adds the difference, so going from 5 to 3 adds -2. It takes the normal resource path, so an
    // open popup reacts to it as to a real change.
    static void SetHealth(int count) {
        ResourceHandler::AddResource(ResourceType::Health, count - Count(ResourceType::Health));
    }
    static void SetCoins(int count) {
        ResourceHandler::AddResource(ResourceType::Coin, count - Count(ResourceType::Coin));
    }
    static bool RewardInteractable(HealthPopup* popup) {
        return popup->AddHealthByReward()->Button()->GetInteractable();
    }
    // A missing label gives a text that no expectation matches, so the test fails readably instead
    // of dereferencing null.
    static std::string Countdown(HealthPopup* popup) {
        Engine::Transform* text = popup->GetTransform()->Find("NextLifeTimer");
        return text ? text->GetGameObject()->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
    }

    // The example level started, its restart button up, under the shipped (tickets) economy.
    void ToLevel() {
        Infrastructure::GameScenes::onlyLevel = "example_two_moves";
        ToMenu();
        // Answers restart_mode alone and leaves every other key unset. It is needed only while the
        // level loads and is taken away right after.
        Infrastructure::GameConfigTable::Lookup = [](const std::string& key) {
            return key == "restart_mode" ? std::optional<Infrastructure::GameConfigTable::Value>(1)
                                         : std::nullopt;
        };
        ASSERT_TRUE(PlayToLevel());
        Infrastructure::GameConfigTable::Lookup = nullptr;
        ASSERT_TRUE(TapToPlay());
        Step(2);
    }

    std::shared_ptr<Infrastructure::EconomyManager> economy;
    int hides = 0;
    int grants = 0;
};

TEST_F(HealthPopupsTest, AVideoGivesOneLifeAndFillingHealthUpHidesThePopupTwice) {
    ToMenu();
    SetHealth(4);
    // Setting health below full does not start the refill at once; the reward button is enabled
    // only while the refill counts down.
    ASSERT_TRUE(StepUntil([] { return Gameplay::HealthTimer::TimeForHealth() > 0; }, 120));
    HealthPopup* popup = ShowHealthPopup();
    ASSERT_NE(popup, nullptr);
    Step(2);
    EXPECT_TRUE(RewardInteractable(popup)) << "a life is being refilled";

    // A refused video changes nothing.
    rewarded->rewards = false;
    popup->AddHealthByReward()->ClickButton();
    EXPECT_EQ(Count(ResourceType::Health), 4);
    EXPECT_TRUE(popup->IsEnabledAndActive());
    EXPECT_EQ(hides, 0);

    // The same click now pays out: health goes from 4 to 5, which is also full, so two separate
    // paths hide the popup.
    rewarded->rewards = true;
    popup->AddHealthByReward()->ClickButton();
    EXPECT_EQ(Count(ResourceType::Health), 5);
    EXPECT_TRUE(Has(record, "add Health 1 AddHealthWithReward"));
    EXPECT_EQ(rewarded->placements.back(), "getAddHealth");
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(hides, 2) << "the full-health check, then the grant";
    EXPECT_FALSE(popup->IsEnabledAndActive());
}

TEST_F(HealthPopupsTest, CoinsBuyTheLivesPackOnlyWhenThereAreEnough) {
    ToMenu();
    const auto& price =
        Infrastructure::EconomyManager::BoosterPriceMap().at(Infrastructure::RewardType::AddHealth);
    // Keeps the balance of price - 10 below above zero.
    ASSERT_GT(price.CoinPrice(), 10);
    SetHealth(1);
    SetCoins(price.CoinPrice() - 10);
    HealthPopup* popup = ShowHealthPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_healthCoinPrice->GetText(), std::to_string(price.CoinPrice()));

    popup->AddHealthByCoins()->ClickButton();
    EXPECT_EQ(Count(ResourceType::Health), 1);
    EXPECT_EQ(Count(ResourceType::Coin), price.CoinPrice() - 10);
    EXPECT_TRUE(popup->IsEnabledAndActive()) << "too few coins: the popup stays";

    // 60 more than the price, so exactly 60 must remain after buying one pack.
    SetCoins(price.CoinPrice() + 60);
    popup->AddHealthByCoins()->ClickButton();
    EXPECT_EQ(Count(ResourceType::Coin), 60);
    EXPECT_EQ(Count(ResourceType::Health), 1 + price.PackCapacity());
    // The spelling is that of the reported line and has to match it letter for letter.
    EXPECT_TRUE(Has(record, "substract Coin " + std::to_string(price.CoinPrice()) + " AddHealthWithCoins"));
    EXPECT_TRUE(Has(record, "add Health " + std::to_string(price.PackCapacity()) + " AddHealthWithCoins"));
    EXPECT_EQ(grants, 1);
    EXPECT_FALSE(popup->IsEnabledAndActive());
}

// The reward button follows the refill's seconds to the next life; the countdown shows them.
TEST_F(HealthPopupsTest, TheRewardButtonAndTheCountdownFollowTheRefill) {
    ToMenu();
    SetHealth(5);
    Step(2);
    HealthPopup* popup = ShowHealthPopup();
    ASSERT_NE(popup, nullptr);
    Step(2);
    EXPECT_FALSE(RewardInteractable(popup)) << "health full, no refill running";
    EXPECT_EQ(Countdown(popup), "FULL");

    SetHealth(3);
    ASSERT_TRUE(StepUntil([] { return Gameplay::HealthTimer::TimeForHealth() > 0; }, 120));
    Step(2);
    EXPECT_TRUE(RewardInteractable(popup));
    const std::string shown = Countdown(popup);
    // The format is two digits, a colon and two digits: for "00:29" the first three characters are
    // "00:" and the rest parses to 29, within the 30 s period.
    ASSERT_EQ(shown.size(), 5u) << shown;
    EXPECT_EQ(shown.substr(0, 3), "00:");
    EXPECT_LE(std::stoi(shown.substr(3)), 30);

    // Hidden, the popup still closes once the refill fills health up.
    popup->Hide();
    Step(30);
    // Forgets the hide just made, so the count below comes from the health change alone.
    hides = 0;
    SetHealth(5);
    EXPECT_GE(hides, 1);
    EXPECT_FALSE(popup->IsEnabledAndActive());
}

// Under the tickets economy the popup offers a video restart besides the life.
TEST_F(HealthPopupsTest, TheRestartPopupOffersAVideoUnderTheTicketsEconomyAndAVideoRestartKeepsTheLives) {
    ToLevel();
    ASSERT_NE(Infrastructure::EconomyManager::EconomyModel(), Infrastructure::EconomyModel::OnlyCoins);
    // Below full but not empty, so a life wrongly taken would show as 2.
    SetHealth(3);
    int restarts = 0;
    SceneUI()->OnRestartInGameClicked += [&] { ++restarts; };
    // The restart builds a new level object; its id tells it from this one, where a bare address
    // could be reused.
    const int64_t first = LoadedLevel()->GetInstanceID();
    SceneUI()->GameWindow()->RestartButton()->ClickButton();
    EXPECT_EQ(ShownPopups(), std::vector<std::string>{"RestartPopup"});
    EXPECT_EQ(Infrastructure::ScreenStatus::CurrentScreen(), Infrastructure::ScreenType::Restart);
    // Gives the popup a few frames to set up which of its buttons are active.
    Step(5);
    RestartPopup* popup = Popup<RestartPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->RestartByCoin()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(popup->RestartByReward()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(popup->RestartByHealth()->GetGameObject()->ActiveSelf());

    // A refused video: nothing happens and the question stays.
    rewarded->rewards = false;
    popup->RestartByReward()->ClickButton();
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(popup->IsEnabledAndActive());

    rewarded->rewards = true;
    popup->RestartByReward()->ClickButton();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(popup->IsEnabledAndActive());
    EXPECT_EQ(Count(ResourceType::Health), 3) << "paid for, the restart costs no life";
    EXPECT_EQ(rewarded->placements.back(), "getUnknown");
    // Between the two levels there may be none loaded, hence the null check before the id is
    // compared.
    ASSERT_TRUE(StepUntil([&] { return LoadedLevel() && LoadedLevel()->GetInstanceID() != first; }, 120));
}

} // namespace
