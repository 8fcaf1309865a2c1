// The popup catalogue, the resource kinds' data and the bought time, as shipped.

#include <string>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "flow/data/AdditionalTime.h"
#include "flow/data/PrefabData.h"

namespace {

using Gameplay::ResourceType;
using Infrastructure::AdditionalTime;
using Infrastructure::PrefabData;

TEST(DataAssetsTest, TheCatalogueNamesEveryPopupTemplateAndOneDataAssetPerKind) {
    Engine::Application app;
    // The capture opens before the load, so the check at the end covers any error logged while the
    // asset is read.
    Engine::LogCapture logs;
    PrefabData::RegisterAssetType();
    auto data = Engine::Assets::Load<PrefabData>(PrefabData::AssetPath);
    ASSERT_TRUE(data);
    // The accessors' results are held by address, so the list is valid only while the loaded data
    // is. Pairing each accessor with its template's name catches two entries swapped in the
    // catalogue.
    const std::pair<const PrefabData::PopupTemplate*, const char*> templates[] = {
        {&data->RewardOfferPopup(), "RewardOfferPopup"},
        {&data->ShopPopup(), "ShopPopup"},
        {&data->CalendarPopup(), "CalendarPopup"},
        {&data->LanguagePanel(), "LanguagePanel"},
        {&data->TutorialBoosterPopup(), "TutorialBoosterPopup"},
        {&data->RestartPopup(), "RestartPopup"},
        {&data->BonusRestartPopup(), "BonusRestartPopup"},
        {&data->HealthPopup(), "HealthPopup"},
        {&data->BackToMenuPopup(), "BackToMenuPopup"},
        {&data->CoinOfferPopup(), "CoinOfferPopup"},
    };
    for (const auto& [ref, name] : templates)
        EXPECT_EQ(ref->Name(), name);

    ASSERT_EQ(data->ResourceData().size(), 5u);
    // The map key and the type stored in the asset are set separately and have to agree; otherwise
    // a lookup by kind would return another kind's price and icon. The icon is tested for presence
    // first because its name is read through it.
    for (const auto& [kind, resource] : data->ResourceData()) {
        ASSERT_TRUE(resource) << Gameplay::ToString(kind);
        EXPECT_EQ(resource->Type(), kind);
        ASSERT_TRUE(resource->ResourceIcon());
        EXPECT_FALSE(resource->ResourceIcon()->name.empty());
        EXPECT_FALSE(resource->ResourceMesh().empty());
    }
    EXPECT_EQ(data->ResourceData().at(ResourceType::Health)->Price(), 100);
    EXPECT_TRUE(logs.Messages(Engine::LogLevel::Error).empty());
}

TEST(DataAssetsTest, BoughtTimeIsThirtySecondsByDefaultAndAsShipped) {
    Engine::Application app;
    // This instance comes from the class alone, so it checks the default in code; the one loaded
    // below checks the shipped asset.
    EXPECT_EQ(Engine::ScriptableObject::CreateInstance<AdditionalTime>()->RewardAdditionalTime(), 30.0f);
    AdditionalTime::RegisterAssetType();
    auto shipped = Engine::Assets::Load<AdditionalTime>(AdditionalTime::AssetPath);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->RewardAdditionalTime(), 30.0f);
    // The exact JSON pins the name of the stored field, which a rename in code would otherwise
    // change unnoticed.
    EXPECT_EQ(Engine::JsonUtility::ToJson(*shipped), R"({"_rewardAdditionalTime":30.0})");
}

} // namespace
