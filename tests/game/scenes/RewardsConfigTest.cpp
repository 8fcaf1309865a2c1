// The reward amounts: remote keys, multiplier rounding, grants and their failures.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "RewardTesting.h"
#include "flow/rewards/ResourceAddition.h"
#include "flow/rewards/RewardHandler.h"
#include "flow/rewards/RewardTextGetter.h"
#include "flow/rewards/RewardViewConfig.h"
#include "flow/rewards/RewardsConfig.h"

namespace {

using Gameplay::ResourceType;
using Infrastructure::RewardType;
using Infrastructure::Statistics;
using RewardConfig::FelsorRewardAdditionalParameter;
using RewardConfig::FelsorRewardType;
using RewardConfig::RewardHandler;
using RewardConfig::RewardsConfig;
using Pack = RewardConfig::RewardsConfig::RewardPackType;

// Builds a small config in code, a hammer reward with three packs and a lives reward with one, and
// publishes it through RewardsConfigLink before the test body runs. Tests then change remote
// values or the config and read amounts back, from the config itself or through RewardHandler and
// RewardTextGetter, which are handed no config and so rely on the link. The last test leaves this
// config aside and checks the shipped assets.
class RewardsConfigTest : public RewardTesting::RewardTest {
protected:
    RewardsConfigTest() {
        MakeRewardSdk();
        config = Engine::ScriptableObject::CreateInstance<RewardsConfig>();
        RewardsConfig::Reward hammer;
        hammer.FelsorRewardType = FelsorRewardType::Hammer;
        // The prefix is the middle part of this reward's remote keys, as in
        // "rewards_hammer_ad_reward" and "rewards_hammer_iap_small_fixed_value".
        hammer.rewardPrefix = "hammer";
        hammer.AdRewardValue = 1;
        // The base that pack multipliers scale: 10 x 2.5 gives 25 for the medium pack and 10 x 0.5
        // gives 5 for the large one.
        hammer.IAPBaseValue = 10;
        // The unused number of each pack differs from the one in force, so reading the wrong field
        // shows: Small would give 10 instead of 3, Medium 0 instead of 25, Large 9 instead of 5.
        hammer.Configs = {MakePack(Pack::Small, false, 1.0f, 3), MakePack(Pack::Medium, true, 2.5f, 0),
                          MakePack(Pack::Large, true, 0.5f, 9)};
        RewardsConfig::Reward lives;
        lives.FelsorRewardType = FelsorRewardType::Lives;
        lives.rewardPrefix = "lives";
        lives.AdRewardValue = 2;
        lives.IAPBaseValue = 5;
        // Lives has no medium or large pack, which the tests need as the case of a known reward
        // with a missing pack.
        lives.Configs = {MakePack(Pack::Small, false, 1.0f, 4)};
        config->rewards = {hammer, lives};
        config->additionalParameters = {
            Parameter(FelsorRewardAdditionalParameter::PriceHint, "rewards_price_hint", false, 40),
            Parameter(FelsorRewardAdditionalParameter::IsAutoBuyOnPopup, "rewards_auto_buy", true, 1)};
        // Init has to succeed before the amounts are read; it returns false when two additional
        // parameters share a type. EXPECT is used because ASSERT returns from its function, which
        // a constructor does not allow.
        EXPECT_TRUE(config->Init());
        RewardConfig::RewardsConfigLink::Set(config);
    }

    // The factor counts while the multiplier flag is on and the fixed amount while it is off; a
    // remote "use_multiplier" value can flip that choice, so both are filled in.
    static RewardsConfig::RewardPackConfig MakePack(Pack type, bool useMultiplier, float factor, int fixed) {
        RewardsConfig::RewardPackConfig pack;
        pack.packType = type;
        pack.useMultiplierLogic = useMultiplier;
        pack.multiplierValue = factor;
        pack.fixedValue = fixed;
        return pack;
    }
    // The default is held as an int for bool parameters too: the auto-buy entry stores 1 and reads
    // back as true.
    static RewardsConfig::AdditionalParameterConfig
    Parameter(FelsorRewardAdditionalParameter type, const std::string& key, bool isBool, int value) {
        RewardsConfig::AdditionalParameterConfig parameter;
        parameter.parameterType = type;
        parameter.parameterKey = key;
        parameter.isBool = isBool;
        parameter.value = value;
        return parameter;
    }

    // Shared with RewardsConfigLink, so a change made here is made to the same object the link was
    // given.
    std::shared_ptr<RewardsConfig> config;
};

// Each remote key, spelt exactly, overrides the one amount it names.
TEST_F(RewardsConfigTest, EachRemoteKeyOverridesItsAmount) {
    // One row of the table: `set` writes the remote overrides, then the hammer amount for `pack`
    // must equal `expected`.
    struct Case {
        const char* name;
        std::function<void(RewardTesting::TypedRemoteValues&)> set;
        Pack pack;
        int expected;
    };
    // The rounding rows use the large pack's 0.5. 5 x 0.5 is 2.5 and becomes 2, where rounding
    // halves up would give 3; 7 x 0.5 is 3.5 and becomes 4, where cutting off the fraction would
    // give 3.
    const Case cases[] = {
        {"defaults: one video", [](auto&) {}, Pack::AdReward, 1},
        {"defaults: fixed small pack", [](auto&) {}, Pack::Small, 3},
        {"defaults: 10 x 2.5", [](auto&) {}, Pack::Medium, 25},
        {"ad reward", [](auto& v) { v.ints["rewards_hammer_ad_reward"] = 3; }, Pack::AdReward, 3},
        {"fixed value", [](auto& v) { v.ints["rewards_hammer_iap_small_fixed_value"] = 7; }, Pack::Small, 7},
        {"base value has no pack id", [](auto& v) { v.ints["rewards_hammer_base_value"] = 4; }, Pack::Medium,
         10},
        {"multiplier", [](auto& v) { v.floats["rewards_hammer_iap_medium_multiplier"] = 3.0f; }, Pack::Medium,
         30},
        {"multiplier switched off remotely uses the fixed value",
         [](auto& v) { v.bools["rewards_hammer_iap_large_use_multiplier"] = false; }, Pack::Large, 9},
        {"multiplier switched on remotely",
         [](auto& v) { v.bools["rewards_hammer_iap_small_use_multiplier"] = true; }, Pack::Small, 10},
        {"another pack's key changes nothing",
         [](auto& v) { v.ints["rewards_hammer_iap_large_fixed_value"] = 99; }, Pack::Small, 3},
        {"halves to even: 5 x 0.5", [](auto& v) { v.ints["rewards_hammer_base_value"] = 5; }, Pack::Large, 2},
        {"halves to even: 7 x 0.5", [](auto& v) { v.ints["rewards_hammer_base_value"] = 7; }, Pack::Large, 4},
    };
    for (const Case& c : cases) {
        // The overrides outlive a loop pass, so they are cleared first. A base value of 4 left
        // over from its own row would turn the next multiplier row from 10 x 3 = 30 into 12.
        values->ints.clear();
        values->bools.clear();
        values->floats.clear();
        c.set(*values);
        // Comparing with an optional makes a missing amount a plain mismatch instead of a read of
        // an empty optional.
        EXPECT_EQ(config->GetRewardCount(FelsorRewardType::Hammer, c.pack), std::optional<int>(c.expected))
            << c.name;
    }
}

// The lookup has two stages with separate errors: TimeFreeze has no entry in this config at all,
// while Lives has one but lacks the large pack.
TEST_F(RewardsConfigTest, AMissingRewardOrPackIsAnErrorAndGrantsNothing) {
    EXPECT_EQ(config->GetRewardCount(FelsorRewardType::TimeFreeze, Pack::Small), std::nullopt);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Reward not found for TimeFreeze and Small"));
    EXPECT_EQ(config->GetRewardCount(FelsorRewardType::Lives, Pack::Large), std::nullopt);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Reward pack not found for Lives and Large"));

    const int lives = Count(ResourceType::Health);
    // AddHealth is paired with Lives, so this grant meets the missing large pack and must leave
    // the life count as it was.
    EXPECT_FALSE(RewardHandler::TryGiveReward(RewardType::AddHealth, Pack::Large));
    EXPECT_EQ(Count(ResourceType::Health), lives);
    // FreezeTime is paired with TimeFreeze, which has no entry here, so even the video amount
    // cannot be found.
    EXPECT_FALSE(RewardHandler::TryGiveReward(RewardType::FreezeTime, Pack::AdReward));
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::FreezeTime), 0);
}

// AddHealth pays into the Health resource, while Hammer raises a count kept by Statistics. Two
// grants in a row show that amounts add up instead of replacing each other: 2 lives, then 4 more,
// make 6.
TEST_F(RewardsConfigTest, GrantsGiveLivesOrRaiseTheStoredBoosterCount) {
    const int lives = Count(ResourceType::Health);
    EXPECT_TRUE(RewardHandler::TryGiveReward(RewardType::AddHealth, Pack::AdReward));
    EXPECT_EQ(Count(ResourceType::Health), lives + 2);
    EXPECT_TRUE(RewardHandler::TryGiveReward(RewardType::AddHealth, Pack::Small));
    EXPECT_EQ(Count(ResourceType::Health), lives + 6);
    // A start of zero lets the later check use the plain total.
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::Hammer), 0);
    EXPECT_TRUE(RewardHandler::TryGiveReward(RewardType::Hammer, Pack::AdReward));
    EXPECT_TRUE(RewardHandler::TryGiveReward(RewardType::Hammer, Pack::Medium));
    // One hammer from the video plus 10 x 2.5 = 25 from the medium pack.
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::Hammer), 26);
    EXPECT_EQ(Count(ResourceType::Health), lives + 6);
}

// Only the six paired types are rewards; any other is refused, not turned into lives.
TEST_F(RewardsConfigTest, ATypeWithoutAPairGrantsNothingAndIsLogged) {
    // The pairs are checked in both directions, so the two conversions must stay inverses of each
    // other; a new pair has to be added to both.
    const std::pair<FelsorRewardType, RewardType> pairs[] = {
        {FelsorRewardType::Lives, RewardType::AddHealth},
        {FelsorRewardType::Hammer, RewardType::Hammer},
        {FelsorRewardType::Restarter, RewardType::RestartLevel},
        {FelsorRewardType::BoltRemover, RewardType::RemoveBolt},
        {FelsorRewardType::PlankRemover, RewardType::RemovePlank},
        {FelsorRewardType::TimeFreeze, RewardType::FreezeTime},
    };
    for (const auto& [felsor, game] : pairs) {
        EXPECT_EQ(RewardHandler::ConvertToFelsorRewardType(game), felsor) << Infrastructure::ToString(game);
        EXPECT_EQ(RewardHandler::ConvertToRewardType(felsor), game) << RewardConfig::ToString(felsor);
    }
    const int lives = Count(ResourceType::Health);
    for (RewardType unpaired :
         {RewardType::Unknown, RewardType::BonusLevel, RewardType::AddTime, RewardType::CoinReward}) {
        EXPECT_EQ(RewardHandler::ConvertToFelsorRewardType(unpaired), std::nullopt);
        // The video pack is asked for because Lives has an amount for it: a type that fell back to
        // lives would add 2 and be caught by the count after the loop.
        EXPECT_FALSE(RewardHandler::TryGiveReward(unpaired, Pack::AdReward));
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[RewardHandler] no reward for " +
                                                               Infrastructure::ToString(unpaired) +
                                                               "; nothing granted"));
    }
    EXPECT_EQ(Count(ResourceType::Health), lives);
}

TEST_F(RewardsConfigTest, AdditionalParametersReadTheirOwnKeys) {
    EXPECT_EQ(config->GetAdditionalParameterValue(FelsorRewardAdditionalParameter::PriceHint), 40);
    // The remote key is the parameter's own key as written, without a reward prefix or suffix; 55
    // then replaces the default of 40.
    values->ints["rewards_price_hint"] = 55;
    EXPECT_EQ(config->GetAdditionalParameterValue(FelsorRewardAdditionalParameter::PriceHint), 55);
    EXPECT_EQ(config->GetAdditionalParameterBoolValue(FelsorRewardAdditionalParameter::IsAutoBuyOnPopup),
              true);
    values->bools["rewards_auto_buy"] = false;
    EXPECT_EQ(config->GetAdditionalParameterBoolValue(FelsorRewardAdditionalParameter::IsAutoBuyOnPopup),
              false);

    // Asking for a bool from a parameter marked as a number gives no value and an error, not a
    // conversion of 55 to true.
    EXPECT_EQ(config->GetAdditionalParameterBoolValue(FelsorRewardAdditionalParameter::PriceHint),
              std::nullopt);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Additional parameter for PriceHint is not Bool"));
    EXPECT_EQ(config->GetAdditionalParameterValue(FelsorRewardAdditionalParameter::PriceSkip), std::nullopt);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Additional parameter not found for PriceSkip"));

    // A second entry of one type stops the lookup there.
    config->additionalParameters.insert(
        config->additionalParameters.begin() + 1,
        Parameter(FelsorRewardAdditionalParameter::PriceHint, "again", false, 1));
    // The list is now PriceHint, PriceHint again, IsAutoBuyOnPopup. Init reports the duplicate,
    // the first entry still answers with its remote 55 rather than the second one's 1, and the
    // entry behind the duplicate is not found.
    EXPECT_FALSE(config->Init());
    EXPECT_EQ(config->GetAdditionalParameterValue(FelsorRewardAdditionalParameter::PriceHint), 55);
    EXPECT_EQ(config->GetAdditionalParameterValue(FelsorRewardAdditionalParameter::IsAutoBuyOnPopup),
              std::nullopt);
}

TEST_F(RewardsConfigTest, TheTextGetterWritesTheAmountIntoItsTemplate) {
    auto* object = Engine::GameObject::Create("label");
    // Kept inactive while its fields are filled in, because the getter writes its text when the
    // object is activated.
    object->SetActive(false);
    auto* label = object->AddComponent<Engine::UI::Text>();
    auto* getter = object->AddComponent<RewardConfig::RewardTextGetter>();
    getter->rewardType = FelsorRewardType::Hammer;
    getter->packType = Pack::Medium;
    getter->rewardText = label;
    getter->rewardTextTemplate = "+{0} hammers ({0})";
    object->SetActive(true);
    // Both {0} marks are replaced, with the medium pack's 10 x 2.5 = 25.
    EXPECT_EQ(label->GetText(), "+25 hammers (25)");

    // With no config linked, switching the object off and on runs the getter again; it logs a
    // warning and leaves the earlier text standing.
    RewardConfig::RewardsConfigLink::Set(nullptr);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(label->GetText(), "+25 hammers (25)");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "RewardText or RewardsConfig is null"));
}

// The listed number is a level to reach, not an amount to add: 30 coins become 100, not 130, and
// 150 tickets stay above their target of 3.
TEST_F(RewardsConfigTest, ResourceAdditionTopsUpToTheCountAndLeavesHigherOrInfiniteAlone) {
    auto* addition = Engine::GameObject::Create("addition")->AddComponent<RewardConfig::ResourceAddition>();
    addition->_resourceAdds = {
        {100, ResourceType::Coin}, {3, ResourceType::Ticket}, {10, ResourceType::Health}};
    // AddResource takes a difference, so the wanted count less the present one sets an exact start
    // whatever the game begins with.
    Gameplay::ResourceHandler::AddResource(ResourceType::Coin, 30 - Count(ResourceType::Coin));
    Gameplay::ResourceHandler::AddResource(ResourceType::Ticket, 150 - Count(ResourceType::Ticket));
    Gameplay::ResourceHandler::SetInfinity(ResourceType::Health, true);
    // Read after infinity is switched on, so the comparison covers AddResources alone.
    const int lives = Count(ResourceType::Health);
    addition->AddResources();
    EXPECT_EQ(Count(ResourceType::Coin), 100);
    EXPECT_EQ(Count(ResourceType::Ticket), 150);
    EXPECT_EQ(Count(ResourceType::Health), lives);
}

// Every reward has its video and its three packs, and every offered type its texts.
TEST_F(RewardsConfigTest, TheShippedAssetsHoldEveryRewardPackAndOfferedType) {
    auto shipped = Engine::Assets::Load<RewardsConfig>(RewardsConfig::AssetPath);
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(shipped->Init());
    // Walks the enum by number from 0 to TimeFreeze, so a reward type placed after TimeFreeze is
    // not covered until this bound moves.
    for (int type = 0; type <= static_cast<int>(FelsorRewardType::TimeFreeze); ++type)
        for (Pack pack : {Pack::AdReward, Pack::Small, Pack::Medium, Pack::Large}) {
            const auto count = shipped->GetRewardCount(static_cast<FelsorRewardType>(type), pack);
            // ASSERT stops the test here, since the next line reads the value inside the optional.
            ASSERT_TRUE(count) << type << " " << RewardConfig::ToString(pack);
            EXPECT_GT(*count, 0);
        }
    // This tests that the optional holds a value, so a stored false passes; a missing or non-bool
    // parameter fails.
    EXPECT_TRUE(
        shipped->GetAdditionalParameterBoolValue(FelsorRewardAdditionalParameter::IsBoosterAdRewardsEnabled));

    auto views = Engine::Assets::Load<Infrastructure::Rewards::RewardViewConfig>(
        Infrastructure::Rewards::RewardViewConfig::AssetPath);
    ASSERT_TRUE(views);
    for (RewardType type : {RewardType::BonusLevel, RewardType::RestartBonusLevel, RewardType::RemoveBolt,
                            RewardType::AdditionalSocket, RewardType::RemovePlank, RewardType::FreezeTime,
                            RewardType::Hammer, RewardType::AddTime, RewardType::AddHealth}) {
        auto it = views->RewardViews().find(type);
        // Has to stop the test when the type is absent, because the lines below go through the
        // iterator.
        ASSERT_NE(it, views->RewardViews().end()) << Infrastructure::ToString(type);
        EXPECT_FALSE(it->second.Label().empty());
        ASSERT_TRUE(it->second.Icon());
    }
    // Failed lookups log errors, so an empty list also covers problems that the checks above do
    // not name.
    EXPECT_TRUE(logs.Messages(Engine::LogLevel::Error).empty());
}

} // namespace
