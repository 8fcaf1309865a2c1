/*
 * Checks the booster price table from two sides: the JSON parser on inline texts, and the price
 * asset loaded through a running engine. The parser tests need no application; the asset test
 * creates one, registers the asset type and only then loads.
 */
#include "puzzle/resources/BoosterPrice.h"

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using Gameplay::BoosterPrice;
using Gameplay::ParseBoosterPriceMap;
using Infrastructure::RewardType;

namespace {

// Rewarded price, the first constructor argument, stays 0 in each entry because the texts carry no
// member for it. Hammer's extra "other" member is ignored, even though it holds a string.
TEST(BoosterPriceTest, PricesReadByRewardTypeNameWithoutARewardedPrice) {
    std::string error;
    auto map = ParseBoosterPriceMap(R"({"AddHealth": {"amount": 2, "cost": 150}, "AddTime": {"cost": 40},
                                       "Hammer": {"amount": 1, "cost": 90, "other": "x"}})",
                                    &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->size(), 3u);
    EXPECT_EQ(map->at(RewardType::AddHealth), BoosterPrice(0, 2, 150));
    EXPECT_EQ(map->at(RewardType::AddTime), BoosterPrice(0, 0, 40)) << "a missing member reads 0";
    EXPECT_EQ(map->at(RewardType::Hammer), BoosterPrice(0, 1, 90));
    EXPECT_TRUE(ParseBoosterPriceMap("{}", nullptr)->empty());
}

// One bad entry rejects the whole text, with an error set. 4294967296 is 2^32, one more than 32
// bits can hold.
TEST(BoosterPriceTest, TextsThatAreNoPriceMapDoNotParse) {
    const char* texts[] = {
        "",
        "{",
        "[]",
        "7",
        R"({"Nothing": {"amount": 1}})",
        R"({"AddTime": 5})",
        R"({"AddTime": {"cost": "5"}})",
        R"({"AddTime": {"cost": 1.5}})",
        R"({"AddTime": {"amount": 4294967296}})",
    };
    for (const char* text : texts) {
        std::string error;
        EXPECT_FALSE(ParseBoosterPriceMap(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(BoosterPriceTest, TheDefaultAssetGivesEveryPricedKind) {
    Engine::Application app;
    Gameplay::BoosterPriceData::RegisterAssetType();
    auto data = Engine::Assets::Load<Gameplay::BoosterPriceData>(Gameplay::BoosterPriceData::AssetPath);
    ASSERT_TRUE(data);
    const auto map = data->PriceMap();
    for (RewardType type :
         {RewardType::AddHealth, RewardType::AddTime, RewardType::RestartLevel, RewardType::AdditionalSocket,
          RewardType::RemoveBolt, RewardType::RemovePlank, RewardType::FreezeTime, RewardType::Hammer}) {
        // Asserting first matters: at() throws on a missing key.
        ASSERT_TRUE(map.count(type)) << Infrastructure::ToString(type);
        EXPECT_GT(map.at(type).PackCapacity(), 0);
        EXPECT_GT(map.at(type).RewardPrice(), 0);
    }
}

} // namespace
