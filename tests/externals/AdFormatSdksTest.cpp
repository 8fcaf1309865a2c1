// The stand-ins of the app-open, audio-ad, signals and identity-envelope SDKs: what each records,
// what the script makes of loads, shows and starts (fill, errors, delays, never), and answers made
// on a worker thread that still reach their listeners on the main thread.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/Button.h"
#include "Externals/AdSdkCallbacks.h"
#include "Externals/AudioAdSdk.h"
#include "Externals/IdentityEnvelopeSdk.h"
#include "Externals/MediationAdCard.h"
#include "Externals/NetworkAdsSdk.h"
#include "Externals/PublisherSignalsSdk.h"

namespace {

using Externals::AdSdkCallbacks;
using Externals::AudioAdSdk;
using Externals::NetworkAdsSdk;

// Answers of the SDKs arrive while the application steps, so each test needs a started one. The
// fixture resets AdSdkCallbacks only; a test that scripts one of the SDKs resets that SDK itself.
class AdFormatSdksTest : public ::testing::Test {
protected:
    AdFormatSdksTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    // A test that turns on worker delivery does not turn it off again, so this reset is what
    // stands between it and the next test. It runs while the application still exists.
    ~AdFormatSdksTest() override {
        AdSdkCallbacks::Reset();
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // Joining before each frame means that an answer given to a worker thread in one frame has
    // left that thread when the next frame runs, so results do not depend on thread timing. The
    // default frame is 0.1 s: Step(20) is 2 s of play.
    void Step(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            AdSdkCallbacks::JoinWorkers();
            app->Step(dt);
        }
    }
    std::unique_ptr<Engine::Application> app;
    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so it outlives the application at both ends.
    Engine::LogCapture logs;
};

TEST_F(AdFormatSdksTest, AppOpenLoadsAnswerAsScripted) {
    NetworkAdsSdk::LoadAnswer late;
    late.delayFrames = 3;
    late.responseId = "r-1";
    NetworkAdsSdk::LoadAnswer never;
    never.never = true;
    NetworkAdsSdk::LoadAnswer error;
    error.fills = false;
    // The answers are used up in order, one for each load. The fourth load finds none left and
    // gets the default, a fill with the id "local-response-1".
    NetworkAdsSdk::CurrentScript().appOpenLoads = {late, never, error};
    std::vector<std::string> seen;
    // Makes a load callback that writes its name, then the response id if an ad came and the
    // message if an error came. "error:No fill." thus also shows that no ad came with the error.
    // The name is captured by copy because the parameter is gone when the answer arrives.
    auto note = [&](const std::string& name) {
        return [&seen, name](Externals::NetworkAdPtr ad, std::optional<Externals::NetworkAdError> e) {
            seen.push_back(name + (ad ? ":" + ad->GetResponseInfo().ResponseId : "") +
                           (e ? ":" + e->message : ""));
        };
    };
    NetworkAdsSdk::LoadAppOpen("u", {}, note("late"));
    NetworkAdsSdk::LoadAppOpen("u", {}, note("never"));
    NetworkAdsSdk::LoadAppOpen("u", {}, note("error"));
    NetworkAdsSdk::LoadAppOpen("u", {}, note("fill"));
    Step();
    // Answers come by their delay and not by the order of the calls: the late load was asked first
    // and is still waiting here.
    EXPECT_EQ(seen, (std::vector<std::string>{"error:No fill.", "fill:local-response-1"}));
    // This makes four frames since the load, enough for a delay of three.
    Step(3);
    EXPECT_EQ(seen.back(), "late:r-1");
    Step(20);
    EXPECT_EQ(seen.size(), 3u) << "never answers";
    // A load is recorded when it is asked for, so the one without an answer counts too.
    EXPECT_EQ(NetworkAdsSdk::Loads(), std::vector<std::string>(4, "app_open:u"));
    NetworkAdsSdk::Reset();
}

TEST_F(AdFormatSdksTest, AShownAppOpenAdIsACardWhoseCloseButtonEndsItFromAWorkerThread) {
    Externals::NetworkAdPtr ad;
    NetworkAdsSdk::LoadAppOpen("u", {}, [&](Externals::NetworkAdPtr loaded, auto) { ad = loaded; });
    Step();
    ASSERT_TRUE(ad);
    // Switched on after the load has been answered, so it is the events of the show that start on
    // a worker.
    AdSdkCallbacks::SetDeliverOnWorkerThread(true);
    std::vector<std::string> seen;
    std::vector<bool> onMain;
    // Notes the thread of each event beside its name. The vectors have no lock, which holds only
    // as long as the listeners run on the main thread, as the test checks at the end.
    auto note = [&](const std::string& name) {
        seen.push_back(name);
        onMain.push_back(Engine::IsMainThread());
    };
    ad->OnAdFullScreenContentOpened.Add([&] { note("opened"); });
    ad->OnAdPaid.Add([&](const Externals::NetworkAdValue& v) { note("paid:" + std::to_string(v.Value)); });
    ad->OnAdFullScreenContentClosed.Add([&] { note("closed"); });
    // Without the close after the countdown the ad stays up through the 40 frames below, 4 s,
    // until its button is pressed.
    NetworkAdsSdk::CurrentScript().appOpenShow.closesAfterCountdown = false;
    ad->Show();
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "paid:1200"}));
    ASSERT_EQ(NetworkAdsSdk::ShownAppOpenAd(), ad);
    // The ad is still showing, so this show must add neither an opened nor a paid event: the list
    // stays at two.
    ad->Show();
    Step();
    EXPECT_EQ(seen.size(), 2u) << "a second show fails and raises no opened";
    Step(40);
    EXPECT_EQ(seen.size(), 2u) << "in a window the player closes it";
    auto* card = Engine::GameObject::FindObjectOfType<Externals::MediationAdCard>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->CloseButton(), nullptr);
    // Raises the click directly, with no pointer input, so the test does not depend on where the
    // card is laid out.
    card->CloseButton()->onClick.Invoke();
    Step();
    EXPECT_EQ(seen.back(), "closed");
    // One entry each for opened, paid and closed.
    EXPECT_EQ(onMain, std::vector<bool>(3, true));
    EXPECT_EQ(NetworkAdsSdk::ShownAppOpenAd(), nullptr);
    NetworkAdsSdk::Reset();
}

TEST_F(AdFormatSdksTest, AudioAdsStartPlayAndEndAsScripted) {
    AudioAdSdk::Reset();
    int started = 0;
    // Listeners are added before Initialize so that the first start and the first availability are
    // not missed.
    AudioAdSdk::OnInitializationSucceeded().Add([&] { ++started; });
    AudioAdSdk::CreatePlacement(Externals::AudioPlacementType::AudioIconAd, "icon");
    std::vector<std::string> seen;
    auto& callbacks = AudioAdSdk::Callbacks("icon");
    callbacks.OnAvailabilityChanged.Add(
        [&](bool available, const std::string&) { seen.push_back(available ? "available" : "gone"); });
    callbacks.OnImpression.Add(
        [&](const Externals::AudioImpressionData& d) { seen.push_back("impression:" + d.placementId); });
    callbacks.OnClose.Add([&](Externals::AudioCloseReason) { seen.push_back("closed"); });
    callbacks.OnShowFailed.Add([&](const std::string&, Externals::AudioShowFailReason r, const std::string&) {
        seen.push_back("failed:" + Externals::ReasonName(r));
    });
    // A show before the start fails through the callback, with the reason NotAvailable, and is not
    // kept for later: no impression follows the start.
    AudioAdSdk::ShowAd("icon");
    Step();
    EXPECT_EQ(seen, std::vector<std::string>{"failed:NotAvailable"}) << "nothing before the start";
    // With an ad of 1 s, the 20 suspended frames (2 s) would be enough to end it twice over.
    AudioAdSdk::CurrentScript().adSeconds = 1.0f;
    AudioAdSdk::Initialize("key");
    Step(2);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(seen.back(), "available");
    AudioAdSdk::ShowAd("icon");
    Step();
    EXPECT_TRUE(AudioAdSdk::IsAnyAdPlaying());
    EXPECT_NE(Engine::GameObject::Find("AudioAdIcon"), nullptr) << "a playing icon ad is on screen";
    AudioAdSdk::SuspendAd("icon");
    Step(20);
    EXPECT_TRUE(AudioAdSdk::IsAnyAdPlaying()) << "a suspended ad does not run out";
    AudioAdSdk::ResumeAd("icon");
    // One frame was played before the suspension, so these 1.2 s carry the ad past its 1 s.
    Step(12);
    EXPECT_FALSE(AudioAdSdk::IsAnyAdPlaying());
    EXPECT_EQ(Engine::GameObject::Find("AudioAdIcon"), nullptr);
    // The second "available" follows the close: the placement can be shown again without a new
    // start.
    EXPECT_EQ(seen, (std::vector<std::string>{"failed:NotAvailable", "available", "impression:icon", "closed",
                                              "available"}));
    AudioAdSdk::Reset();
    // Set after the reset and before Initialize, so that the second start runs with this script.
    AudioAdSdk::CurrentScript().initFails = true;
    std::string failure;
    AudioAdSdk::OnInitializationFailed().Add([&](int, const std::string& e) { failure = e; });
    AudioAdSdk::Initialize("key");
    Step();
    EXPECT_EQ(failure, "The app key is not valid.");
    EXPECT_FALSE(AudioAdSdk::IsInitialized());
    AudioAdSdk::Reset();
}

TEST_F(AdFormatSdksTest, TheSignalsSdkKeepsWhatItWasGivenMerged) {
    using Externals::PublisherSignalsSdk;
    PublisherSignalsSdk::Reset();
    EXPECT_FALSE(PublisherSignalsSdk::GetPublisherSignals().has_value());
    PublisherSignalsSdk::PutPublisherSignals({{"i_dep_int", int32_t{1}}, {"abp_5_int", 0.5}});
    // Only one of the two keys is put again. Its value changes from 1 to 2 in its old place, and
    // "abp_5_int" stays, so two entries remain.
    PublisherSignalsSdk::PutPublisherSignals({{"i_dep_int", int32_t{2}}});
    const auto stored = PublisherSignalsSdk::GetPublisherSignals();
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 2u);
    // std::get throws if the stored value has another type, so this also checks that the integer
    // was kept as int32_t.
    EXPECT_EQ(std::get<int32_t>((*stored)[0].second), 2);
    // Puts counts the calls, not the merged keys; both happen to be two here.
    EXPECT_EQ(PublisherSignalsSdk::Puts().size(), 2u);
    PublisherSignalsSdk::Reset();
}

TEST_F(AdFormatSdksTest, TheEnvelopeSdkAnswersAsScriptedAndNeverWhenTold) {
    using Externals::IdentityEnvelopeSdk;
    IdentityEnvelopeSdk::Reset();
    AdSdkCallbacks::SetDeliverOnWorkerThread(true);
    // With a delay of two frames, the single step below is too short and the three after it are
    // enough.
    IdentityEnvelopeSdk::CurrentScript().delayFrames = 2;
    auto manager = IdentityEnvelopeSdk::CreateManager();
    std::vector<std::string> seen;
    manager->Initialize(
        {"cfg"}, [&] { seen.push_back("started"); }, [&](const std::string& e) { seen.push_back(e); });
    Step();
    EXPECT_TRUE(seen.empty()) << "delayed";
    Step(3);
    ASSERT_EQ(seen, std::vector<std::string>{"started"});
    manager->RequestEnvelope(
        {"a", "b", "c"}, [&](const Externals::IdentityEnvelope& e) { seen.push_back(e.GetEnvelope()); },
        [&](const std::string& e) { seen.push_back(e); });
    Step(4);
    EXPECT_EQ(seen.back(), "sandbox-envelope-AxZ9");
    IdentityEnvelopeSdk::CurrentScript().envelopeNeverAnswers = true;
    manager->RequestEnvelope(
        {"a", "b", "c"}, [&](const Externals::IdentityEnvelope&) { seen.push_back("late"); },
        [&](const std::string&) { seen.push_back("late"); });
    Step(10);
    // "started" and the envelope are the two entries; neither callback of the last request ran.
    EXPECT_EQ(seen.size(), 2u);
    // The second of the three strings given to the request is the SHA-1 one.
    EXPECT_EQ(IdentityEnvelopeSdk::Calls().identifier->sha1, "b");
    IdentityEnvelopeSdk::Reset();
}

} // namespace
