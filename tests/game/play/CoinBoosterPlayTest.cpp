// The coin booster as the program has it: the SDK booted from the shipped data against a
// sandbox, the "PanelCoinBooster" opened by name, its watch button tapped, the mediation
// stand-in's scripted video rewarding, and the boost's start reaching the platform.

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Input.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/ScriptableObject.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Externals/MediationSdk.h"
#include "PlayTesting.h"
#include "ads/AdsCounters.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "meta/MetaService.h"
#include "meta/booster/CoinBooster.h"
#include "meta/booster/UIPanelCoinBooster.h"
#include "play/SdkLinks.h"

namespace {

using Externals::MediationSdk;
using TessorinSDK::TessorinMeta;

class CoinBoosterPlayTest : public PlayTesting::SdkPlayTest {
protected:
    CoinBoosterPlayTest() : SdkPlayTest("coin-booster") {}
    // Null until the meta service can be found, so the test can poll this while the SDK is still
    // starting.
    static TessorinSDK::CoinBooster* Booster() {
        auto* meta = TessorinMeta::GetServiceStatic<TessorinSDK::MetaService>();
        return meta ? meta->GetCoinBooster() : nullptr;
    }
    // A press and release at the centre of the object, as a player taps it.
    void Tap(Engine::GameObject* object) {
        const Engine::Rect r =
            Engine::UI::RectTransformUtility::ScreenRect(Engine::UI::RequireRectTransform(object));
        const float x = r.x + r.width / 2, y = r.y + r.height / 2;
        Engine::Input::InjectPointerDown(x, y);
        // The press gets a frame of its own before the release is injected, and the second step
        // lets the release be handled before the caller checks its effect.
        Step();
        Engine::Input::InjectPointerUp(x, y);
        Step();
    }
    // Both fragments must be in the same event, so a start carrying another session's id does not
    // count.
    bool SandboxHeardStart(const std::string& sessionId) {
        for (const auto& entry : sandbox.Events().GameEvents())
            if (entry.json.find("coinsBoosterSessionStart") != std::string::npos &&
                entry.json.find(sessionId) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(CoinBoosterPlayTest, TheScriptedVideoOfThePanelBuysABoostThePlatformHearsOf) {
    // Set before the SDK boots and well before the ad is shown, so the scripted video's countdown
    // is already short when the tap starts it.
    MediationSdk::CurrentScript().show.countdownSeconds = 0.3f;
    ASSERT_NE(Gameplay::BootSdk(), nullptr);
    // Delivery and booster can each be null at first. The order of the conditions keeps the loaded
    // check from going through a null delivery.
    ASSERT_TRUE(StepInRealTimeUntil([] {
        return Delivery() && Delivery()->RewardedVideoLoaded() && Booster();
    })) << "the ads and the meta service started";
    // Long enough since the last ad for the rewarded rule.
    TessorinSDK::Ads::AdsCounters::SetTimeAdsDisplayed(Engine::Clock::Current().UtcNow() -
                                                       std::chrono::seconds(10));
    // Tap only injects pointer input, and an event system has to turn it into a click. One is
    // created only if the boot left none.
    if (!Engine::GameObject::FindObjectOfType<Engine::UI::EventSystem>())
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();

    // The coin widget opens the panel by its name, without data.
    Engine::Assets::Load<TessorinSDK::UIGameEvent>("sdk/UIGameEvent")->OpenPanel("PanelCoinBooster");
    Step(2);
    auto* panel = Engine::GameObject::FindObjectOfType<TessorinSDK::UIPanelCoinBooster>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->_inactiveObject->ActiveInHierarchy()) << "the offer shows";
    // The tap goes through the button's place on screen instead of calling its handler, so the
    // button must really be reachable there.
    Tap(panel->_watchButton->GetGameObject());
    EXPECT_EQ(MediationSdk::CallCount("ShowRewardedAd"), 1);
    ASSERT_FALSE(MediationSdk::Calls().calls.empty());
    bool shownForBooster = false;
    // Each call is recorded as text. Searching backwards from position 0 is a prefix test, and the
    // closing bracket in the second fragment makes the placement the last argument.
    for (const auto& call : MediationSdk::Calls().calls)
        shownForBooster = shownForBooster || (call.rfind("ShowRewardedAd(", 0) == 0 &&
                                              call.find(",tessoMetaBooster)") != std::string::npos);
    EXPECT_TRUE(shownForBooster) << "under the booster's placement";

    // The card may be gone by the time the boost is active, so each poll samples it and the flag
    // keeps the first sighting.
    bool cardSeen = false;
    ASSERT_TRUE(StepInRealTimeUntil([&] {
        cardSeen = cardSeen || MediationSdk::ShownAd().has_value();
        return Booster()->IsBoostActive();
    })) << "the reward starts the boost";
    EXPECT_TRUE(cardSeen) << "the mediation stand-in put its card on screen";
    // Anything from 17 to 19 passes, as some of the boost may already have run by the time the
    // wait ends.
    EXPECT_NEAR(Booster()->RemainingBoostTime(), 18.0f, 1.0f);
    EXPECT_EQ(Booster()->CoinMultiplier(), 2.0f);
    const std::string id = Engine::PlayerPrefs::GetString("PlatformCoinBooster_SessionId");
    // An empty id is found in any string, so without this stop the next check would accept any
    // session's start.
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(StepInRealTimeUntil([&] { return SandboxHeardStart(id); }, 3000))
        << "the platform heard the start with the boost's id";
    // The panel is looked up afresh on each poll; the earlier pointer must not be followed once
    // the panel may have closed.
    EXPECT_TRUE(StepInRealTimeUntil(
        [] { return !Engine::GameObject::FindObjectOfType<TessorinSDK::UIPanelCoinBooster>(); }, 600))
        << "the panel closes itself once the boost runs";
}

} // namespace
