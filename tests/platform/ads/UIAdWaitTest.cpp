// The ad-wait indicator: its object shows, checked every half second of unscaled time, exactly
// while the ads it watches are ready, and stays hidden without an initialized ad service.

#include <memory>

#include <gtest/gtest.h>

#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "ads/UIAdWait.h"
#include "platform/core/SdkTesting.h"

namespace {

// Answers both readiness questions from plain flags, so a test changes availability between frames
// without loading an ad. The interstitial answer ignores which placement is asked about.
class ReadyManager : public TessorinSDK::AdNetworksManager {
public:
    bool rewarded = false;
    bool interstitial = false;
    bool RewardedVideoLoaded() override { return rewarded; }
    bool IsCanShowInterstitial(TessorinSDK::InterNames) override { return interstitial; }
};

class UIAdWaitTest : public SdkTesting::SdkTest {
protected:
    // The indicator is a separate object from the one carrying the component, so hiding it leaves
    // the component's own object active. Each call replaces shown, which therefore points at the
    // newest indicator only.
    TessorinSDK::UIAdWait* MakeWait(bool checkRewarded, bool checkInterstitial) {
        auto* object = Engine::GameObject::Create("AdWait");
        shown = Engine::GameObject::Create("Indicator");
        auto* wait = object->AddComponent<TessorinSDK::UIAdWait>();
        wait->_obj = shown;
        wait->shouldCheckRewarded = checkRewarded;
        wait->shouldCheckInterstitial = checkInterstitial;
        return wait;
    }
    Engine::GameObject* shown = nullptr;
};

TEST_F(UIAdWaitTest, TheObjectShowsExactlyWhileTheWatchedAdsAreReady) {
    auto ads = Engine::ScriptableObject::CreateInstance<TessorinSDK::AdService>();
    auto manager = std::make_shared<ReadyManager>();
    ads->_adNetworksManager = manager;
    MakeRoot({ads}, {});
    // FramesUntil gives -1 when the service never becomes ready, and the test stops here rather
    // than blame the indicator.
    ASSERT_GE(FramesUntil([&] { return ads->IsInitialized; }), 0);

    struct Case {
        bool checkRewarded, checkInterstitial, rewarded, interstitial, shows;
    };
    // With both kinds watched, both must be ready: the fifth row has only a rewarded ad and
    // expects hidden. Watching nothing also expects hidden, even with both ads ready.
    const Case cases[] = {
        {true, false, true, false, true},  {true, false, false, true, false},
        {false, true, false, true, true},  {false, true, true, false, false},
        {true, true, true, false, false},  {true, true, true, true, true},
        {false, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.checkRewarded << c.checkInterstitial << c.rewarded << c.interstitial);
        manager->rewarded = c.rewarded;
        manager->interstitial = c.interstitial;
        MakeWait(c.checkRewarded, c.checkInterstitial);
        // Switched on by hand, so that finding it off one frame later shows the component hid it.
        shown->SetActive(true);
        Frames(1);
        EXPECT_FALSE(shown->ActiveSelf()) << "hidden from the start";
        // 26 frames of 0.02 s are 0.52 s, just enough for one periodic check to see the flags.
        Frames(26); // past 0.5 s
        EXPECT_EQ(shown->ActiveSelf(), c.shows);
    }
}

TEST_F(UIAdWaitTest, WithoutAnInitializedAdServiceTheObjectStaysHidden) {
    MakeRoot({}, {});
    MakeWait(true, false);
    Frames(1);
    // Switched on after the component's first frame, so only a later check can hide it again; 30
    // frames are 0.6 s.
    shown->SetActive(true);
    Frames(30);
    EXPECT_FALSE(shown->ActiveSelf());
}

} // namespace
