// The ad settings record: its class defaults, the remote keys it answers to, and the ad
// service's overlay of remote values on the asset's defaults.

#include <string>
#include <vector>

#include "ads/AdService.h"
#include "platform/core/SdkTesting.h"

using namespace TessorinSDK;

namespace {

using AdSettingsTest = SdkTesting::SdkTest;

// The whole JSON text is compared, so a renamed, moved, added or dropped field fails here just as
// a changed default does. The three values that are not empty are enabled, interLoadTimeout (4.0)
// and interLoadRetries (3).
TEST_F(AdSettingsTest, ANewRecordHasOnlyTheThreeClassDefaultsUnderItsFieldNames) {
    const AdSettings settings;
    // Every remote key in declaration order; all but three fields empty, false or 0.
    EXPECT_EQ(
        Engine::JsonUtility::ToJson(settings),
        R"({"enabled":true,"googleAppId":"","bannerIdentifier":"","isShowBannerOnInit":false,)"
        R"("interIdentifier":"","multiInterIdentifiers":[],"interLoadTimeout":4.0,"interLoadRetries":3,)"
        R"("amazonAppId":"","amazonBannerSlotId":"","amazonInterstitialSlotId":"",)"
        R"("amazonRewardedVideoSlotId":"","amazonInterWidth":0,"amazonInterHeight":0,)"
        R"("amazonRewardedVideoWidth":0,"amazonRewardedVideoHeight":0,"amazonBannerWidth":0,)"
        R"("amazonBannerHeight":0,"interStandardAdbreakTime":0.0,"interStandardAdbreakStartCount":0,)"
        R"("interStandardDelay":0,"interStandardDelayFirst":0,"interEarlyAdbreakTime":0.0,)"
        R"("interEarlyAdbreakStartCount":0,"interEarlyDelay":0,"earlyInterEnabled":false,)"
        R"("interEarlyIsShowByTimer":false,"interMidgameAdbreakTime":0.0,"interMidgameAdbreakStartCount":0,)"
        R"("interMidgameDelay":0,"interMidgameDelayFirst":0,"rewardedIdentifier":"",)"
        R"("isShowInterOnResume":false,"isDynamicAdUnitsEnabled":false,"isVungleFpdEnabled":false,)"
        R"("shouldSendPostImpressionEvent":false,"postImpressionEventDelay":0.0,)"
        R"("isDynamicMidAdUnitEnabled":false,"adMobRevenueTokenSecret":""})");

    // The constructor fills the click count, the impression id and the free space at load. The two
    // later free-space readings start at 0.
    const AdService::AdImpressionStats stats(2, "u_c_1", 512);
    EXPECT_EQ(stats.ClickCount, 2);
    EXPECT_EQ(stats.ImpressionId, "u_c_1");
    EXPECT_EQ(stats.FreeSpaceLoadedMB, 512);
    EXPECT_EQ(stats.FreeSpaceHiddenMB, 0);
    EXPECT_EQ(stats.FreeSpacePostImpressionMB, 0);
}

TEST_F(AdSettingsTest, RemoteValuesOverlayTheAssetsDefaultsAndNothingElse) {
    auto ads = Engine::ScriptableObject::CreateInstance<AdService>();
    // These values differ from the class defaults, so the checks below can tell an asset default
    // that was kept (30) from a record built afresh (0).
    ads->_default_settings.interIdentifier = "asset-inter";
    ads->_default_settings.multiInterIdentifiers = {"asset-a", "asset-b"};
    ads->_default_settings.interStandardDelay = 30;

    // Settings() is dereferenced right after this, so even an empty value has to leave a live
    // settings object behind.
    ads->UpdateFromRemoteConfig("");
    EXPECT_EQ(Engine::JsonUtility::ToJson(*ads->Settings()),
              Engine::JsonUtility::ToJson(ads->_default_settings))
        << "an empty value leaves the defaults";

    ads->UpdateFromRemoteConfig(R"({"interStandardDelay":90,"unknownKey":1})");
    // Comparing the complete record proves two things at once: unknownKey is skipped without
    // spoiling the update, and the fields missing from the JSON keep their asset values.
    AdSettings expected = ads->_default_settings;
    expected.interStandardDelay = 90;
    EXPECT_EQ(Engine::JsonUtility::ToJson(*ads->Settings()), Engine::JsonUtility::ToJson(expected));

    // This payload leaves out interStandardDelay, so the 90 set by the previous update has to fall
    // back to 30. The three list entries take the place of the asset's two and are not appended to
    // them.
    ads->UpdateFromRemoteConfig(R"({"multiInterIdentifiers":["h","m","i"]})");
    EXPECT_EQ(ads->Settings()->multiInterIdentifiers, (std::vector<std::string>{"h", "m", "i"}))
        << "an array replaces the whole list";
    EXPECT_EQ(ads->Settings()->interStandardDelay, 30) << "each update starts again from the defaults";
}

} // namespace

namespace {

// The manager keeps the service's live settings object, not a copy; a copied service has its own.
TEST_F(AdSettingsTest, TheManagerSharesTheServicesLiveSettingsAndACopiedServiceHasItsOwn) {
    auto ads = Engine::ScriptableObject::CreateInstance<AdService>();
    // The update runs before Initialize, so the object handed to the manager already carries the
    // remote id.
    ads->UpdateFromRemoteConfig(R"({"interIdentifier":"remote-inter"})");
    auto* object = Engine::GameObject::Create("ads");
    auto* manager = object->AddComponent<AdNetworksManager>();
    manager->Initialize(ads->_settings, nullptr, nullptr, nullptr, nullptr);
    // Addresses are compared, not contents: a manager holding an equal copy would fail.
    EXPECT_EQ(&manager->Settings(), ads->Settings());
    EXPECT_EQ(manager->Settings().interIdentifier, "remote-inter");

    const AdService copy(*ads);
    EXPECT_NE(copy._settings, ads->_settings);
    // The copy is const, but that does not reach through the pointer to the settings, so this
    // write compiles. It would show up in the original service if the two still shared one object.
    copy._settings->interIdentifier = "copy";
    EXPECT_EQ(ads->Settings()->interIdentifier, "remote-inter");
    Engine::Object::Destroy(object);
}

} // namespace
