// The game's hooks into the reward bonus, through the SDK's game facade: a level's start, win and
// failure reschedule the bonus's notifications, and the interstitial chances of a move and of a
// level's end go to the bonus first, which takes them or leaves them to the interstitial.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SceneTesting.h"
#include "core/facade/SDKBridge.h"
#include "meta/RewardBonus.h"
#include "play/SdkLinks.h"
#include "puzzle/level/PlatformServices.h"

namespace {

using namespace SceneTesting;

// The bonus as the facade reaches it: it notes each call and takes a chance when told to,
// then refuses the offer (the popup dismissed).
class RecordingBonusHandler : public TessorinSDK::RewardBonusHandler {
public:
    static inline Record* calls = nullptr;
    static inline bool takes = false;
    void ScheduleInactivityNotifications() override { calls->push_back("bonus schedule"); }
    bool TryShowEndGameRewardOffer(std::function<void()>, std::function<void()> fail) override {
        calls->push_back(takes ? "bonus end taken" : "bonus end left");
        if (takes) fail();
        return takes;
    }
    bool TryShowMidGameBonusOffer(std::function<void()>, std::function<void()> fail) override {
        calls->push_back(takes ? "bonus mid taken" : "bonus mid left");
        if (takes) fail();
        return takes;
    }
};

// Mid-game and standard interstitials may show; early ones may not.
class AllowingAds : public RecordingAds {
public:
    bool IsCanShowInterstitial(TessorinSDK::InterNames inter) override {
        return inter == TessorinSDK::InterNames::MIDGAME || inter == TessorinSDK::InterNames::STANDARD;
    }
    void ShowInterstitialMidgame(std::function<void()> callback) override {
        record->push_back("interstitial mid");
        if (callback) callback();
    }
};

class BonusHooksTest : public SceneTest {
protected:
    ~BonusHooksTest() override {
        RecordingBonusHandler::calls = nullptr;
        RecordingBonusHandler::takes = false;
        Gameplay::PlatformServices::SetInterstitials(nullptr);
        Gameplay::PlatformServices::SetFraud(nullptr);
        Gameplay::PlatformServices::SetAudioAds(nullptr);
    }

    // Lines of the record that name the bonus or an interstitial, in order.
    Record Hooks() const {
        Record out;
        for (const auto& line : record)
            if (line.rfind("bonus", 0) == 0 || line.rfind("interstitial", 0) == 0 ||
                line.rfind("start", 0) == 0 || line.rfind("complete", 0) == 0 || line.rfind("failed", 0) == 0)
                out.push_back(line.rfind("interstitial standard", 0) == 0 ? "interstitial standard" : line);
        return out;
    }
};

TEST_F(BonusHooksTest, LevelEventsAndInterstitialChancesReachTheBonus) {
    RecordingBonusHandler::calls = &record;
    Engine::Templates::Register("RecordingBonusHandler",
                                [](Engine::GameObject* o) { o->AddComponent<RecordingBonusHandler>(); });
    auto bonus = Engine::ScriptableObject::CreateInstance<TessorinSDK::RewardBonus>();
    bonus->handlerPrefab = Engine::TemplateRef<TessorinSDK::TNMetaComponent>("RecordingBonusHandler");
    extraMetaComponents = {bonus};
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    MakeSdk();
    auto allowing = std::make_shared<AllowingAds>();
    allowing->record = &record;
    ads->_adNetworksManager = allowing;
    TessorinSDK::SDKBridge::Initialize();
    Gameplay::LinkPlatformServices();
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    EXPECT_EQ(Hooks(), (Record{"start 1", "bonus schedule"}));

    // A move's mid-game chance: left to the interstitial, then taken and refused.
    record.clear();
    Gameplay::PlatformServices::Interstitials()->ShowInterstitialMidgame(nullptr);
    RecordingBonusHandler::takes = true;
    Gameplay::PlatformServices::Interstitials()->ShowInterstitialMidgame(nullptr);
    EXPECT_EQ(Hooks(), (Record{"bonus mid left", "interstitial mid", "bonus mid taken", "interstitial mid"}));

    // The win reschedules; the level's end offers the bonus in the standard interstitial's place.
    RecordingBonusHandler::takes = false;
    record.clear();
    ASSERT_TRUE(WinLevel());
    Continue();
    ASSERT_TRUE(StepUntil([&] { return Hooks().size() >= 5; }, 120));
    EXPECT_EQ(Hooks(), (Record{"complete 1", "bonus schedule", "start 2", "bonus schedule", "bonus end left",
                               "interstitial standard"}));

    record.clear();
    RecordingBonusHandler::takes = true;
    ASSERT_TRUE(WinLevel());
    Continue();
    ASSERT_TRUE(StepUntil([&] { return Hooks().size() >= 6; }, 120));
    EXPECT_EQ(Hooks(), (Record{"complete 2", "bonus schedule", "start 3", "bonus schedule", "bonus end taken",
                               "interstitial standard"}))
        << "a refused bonus still shows the interstitial";

    // Leaving the level reports a failure, which reschedules too.
    record.clear();
    Popup<UI::Popups::BackToMenuPopup>()->BackToMenuButton()->ClickButton();
    ASSERT_TRUE(StepUntil([] { return !GameSceneLoaded(); }, 10));
    EXPECT_EQ(Hooks(), (Record{"failed 3", "bonus schedule"}));
}

} // namespace
