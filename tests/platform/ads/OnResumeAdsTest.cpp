// Ads on resume on a wall clock that moves with the frames: a resume tries the show action 0.3 s
// of game time later, unless the feature is off, a custom condition refuses or an ad was on
// screen less than 3.3 s before.

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/AdsCounters.h"
#include "ads/OnResumeAds.h"
#include "platform/ads/AdsTesting.h"

namespace {

using TessorinSDK::Ads::AdsCounters;
using TessorinSDK::Ads::OnResumeAds;

class OnResumeAdsTest : public AdsTesting::AdsTest {
protected:
    std::unique_ptr<OnResumeAds> Make(bool enabled) {
        return std::make_unique<OnResumeAds>(enabled, [this] { ++shows; });
    }
    int shows = 0;
};

TEST_F(OnResumeAdsTest, AResumeShowsOnceAfterItsDelayWhenEveryCheckPasses) {
    auto ads = Make(true);
    EXPECT_TRUE(logs.Contains("OnResumeAds: Initialized"));
    ads->OnPause(true, runner);
    Step(10);
    EXPECT_EQ(shows, 0) << "a pause does nothing";
    ads->OnPause(false, runner);
    Step(5); // 0.25 s
    EXPECT_EQ(shows, 0);
    Step(2);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(logs.Contains("OnResumeAds: Trigger try show ads"));
    // Two quick resumes run a check each.
    ads->OnPause(false, runner);
    ads->OnPause(false, runner);
    Step(8);
    EXPECT_EQ(shows, 3);
}

TEST_F(OnResumeAdsTest, RefusedResumesSayWhyAndShowNothing) {
    struct Case {
        const char* name;
        bool enabled;
        bool allowed;
        float secondsSinceAdAtResume; // < 0: no ad yet
        const char* line;             // nullptr: no line at all
    };
    const Case cases[] = {
        {"feature off", false, true, -1.0f, nullptr},
        {"custom condition", true, false, -1.0f,
         "OnResumeAds: Can't show: Not allowed by custom condition. "},
        {"3.2 s after an ad", true, true, 2.9f, "OnResumeAds: Can't show: Just after another ads. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shows = 0;
        auto ads = Make(c.enabled);
        if (!c.enabled) {
            EXPECT_TRUE(logs.Contains("OnResumeAds: OnResume ads is DISABLED"));
        }
        bool allowed = c.allowed;
        ads->AddAdsAllowChecker([&allowed] { return allowed; });
        if (c.secondsSinceAdAtResume >= 0.0f) {
            AdsCounters::SetAdsDisplayed();
            Step(static_cast<int>(c.secondsSinceAdAtResume / 0.05f + 0.5f));
        }
        logs.Clear();
        ads->OnPause(false, runner);
        Step(10);
        EXPECT_EQ(shows, 0);
        if (c.line)
            EXPECT_TRUE(logs.Contains(c.line));
        else
            EXPECT_FALSE(logs.Contains("OnResumeAds: "));
    }
    // 3.4 s after an ad passes.
    auto ads = Make(true);
    AdsCounters::SetAdsDisplayed();
    Step(62);
    ads->OnPause(false, runner);
    Step(7);
    EXPECT_EQ(shows, 1);
}

} // namespace
