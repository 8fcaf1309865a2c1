// The toasts' icons fetched from the sandbox's icon addresses over the SDK's transport.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Engine/Renderer.h"
#include "Engine/UI/Image.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIGameEvent.h"
#include "meta/MetaPanels.h"
#include "meta/MetaServiceManager.h"
#include "meta/toasts/NotificationImageCache.h"
#include "meta/toasts/NotificationImageFetcher.h"
#include "meta/toasts/NotificationManager.h"
#include "meta/toasts/UINotificationController.h"
#include "platform/PlatformTesting.h"
#include "platform/meta/CoinPanelsTesting.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace {

using namespace TessorinSDK;
using Clock = std::chrono::steady_clock;
using CoinPanelsTesting::OpenProbe;

// Runs the fetcher against the sandbox server, which records the requests that reach it. The image
// cache is static and would outlive a test, so it is reset on both sides and no picture carries
// over.
class NotificationIconsTest : public PlatformTesting::SandboxTest {
protected:
    NotificationIconsTest() { NotificationImageCache::Reset(); }
    ~NotificationIconsTest() override { NotificationImageCache::Reset(); }

    std::string Icon(const std::string& name) const { return server.BaseUrl() + Sandbox::kIconPrefix + name; }

    // Frames paced at real time until `done` holds or `seconds` have passed, so the game's clock
    // and the network's agree.
    bool Await(const std::function<bool()>& done, double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        auto next = Clock::now();
        while (!done() && Clock::now() < until) {
            app->Step(kFrame);
            // Each deadline is counted from the previous one, not from now, so a slow frame is
            // made up by shorter sleeps and game time does not drift behind the clock.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
            std::this_thread::sleep_until(next);
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }

    // A refusal is done with a null icon; done still false means that no callback came within the
    // bound.
    struct Answer {
        bool done = false;
        Engine::UI::SpriteRef icon;
        double seconds = 0;
    };
    Answer Fetch(NotificationImageFetcher& fetcher, const std::string& url, double bound = 3.0) {
        // Shared with the callback, which may still fire after the wait has given up and this
        // function has returned. The caller gets a copy that a late answer cannot change.
        auto answer = std::make_shared<Answer>();
        const auto started = Clock::now();
        fetcher.Fetch(url, [answer, started](Engine::UI::SpriteRef icon) {
            answer->done = true;
            answer->icon = std::move(icon);
            answer->seconds = std::chrono::duration<double>(Clock::now() - started).count();
        });
        Await([&] { return answer->done; }, bound);
        return *answer;
    }
};

TEST_F(NotificationIconsTest, OnlyASmallPngFromTheWebBecomesAnIcon) {
    auto* fetcher = Engine::GameObject::Create("Icons")->AddComponent<NotificationImageFetcher>();
    // Short enough for the stalled address to give up well inside the 1.5 second limit checked
    // below.
    fetcher->_timeoutSeconds = 0.3f;

    const Answer coin = Fetch(*fetcher, Icon("coin.png"));
    ASSERT_TRUE(coin.done);
    ASSERT_NE(coin.icon, nullptr);
    EXPECT_EQ(coin.icon->size, (Engine::Vector2{Sandbox::kIconSide, Sandbox::kIconSide}));
    EXPECT_EQ(coin.icon->name, Icon("coin.png"));

    struct Case {
        std::string name;
        double atLeastSeconds;
        const char* what;
    };
    // The stalled case must last at least 0.25 seconds, slightly under the 0.3 second time-out to
    // leave slack between frame time and the clock. The others have no lower limit.
    const Case refused[] = {
        {"junk.png", 0, "bytes that are no picture"},
        {"oversize.png", 0, "a real PNG past 512 KB"},
        {"missing.png", 0, "no icon there"},
        {"stall.png", 0.25, "an address that never answers"},
    };
    for (const Case& c : refused) {
        const Answer answer = Fetch(*fetcher, Icon(c.name));
        EXPECT_TRUE(answer.done) << c.what;
        EXPECT_EQ(answer.icon, nullptr) << c.what;
        // The time-out, not the transport's half-minute stall bound, ends the wait.
        EXPECT_GE(answer.seconds, c.atLeastSeconds) << c.what;
        EXPECT_LT(answer.seconds, 1.5) << c.what;
    }
    // A single request shows that a timed-out fetch is not tried again.
    EXPECT_EQ(server.RequestsTo(std::string(Sandbox::kIconPrefix) + "stall.png").size(), 1u);
    // The oversize picture is a real one: only the size bound refuses it.
    {
        TessorinApi::HttpRequest request;
        request.url = Icon("oversize.png");
        auto exchange = TessorinApi::HttpTransport::Current().Send(std::move(request));
        ASSERT_TRUE(StepUntil([&] { return exchange.IsDone(); }, 200));
        EXPECT_GT(exchange.Body().size(), Sandbox::kIconOversizeBytes);
        // Decoding accepts this body, so the byte limit has to be applied in the fetch, before the
        // decoder is reached.
        EXPECT_NE(NotificationImageFetcher::DecodeIcon("x", exchange.Body()), nullptr);
    }

    // Other schemes are answered at once and never sent.
    const uint64_t sent = TessorinApi::HttpTransport::Current().SentCount();
    // Taken beside the transport's own count, so a request sent by some other route would show up
    // too; the ftp and gopher addresses point at this server's port for that reason.
    const size_t arrived = server.RequestCount();
    const std::string port = std::to_string(server.Port());
    for (const std::string& url :
         {std::string("file:///etc/hostname"), "ftp://127.0.0.1:" + port + "/icons/coin.png",
          "gopher://127.0.0.1:" + port + "/", std::string()}) {
        bool answered = false;
        // Starts out non-null, so a null afterwards proves that the callback wrote it.
        Engine::UI::SpriteRef icon = Engine::UI::Sprite::Create("stale", {1, 1});
        // No frame is stepped before the checks, so the callback has to run inside Fetch itself.
        // That also lets it capture these locals by reference.
        fetcher->Fetch(url, [&](Engine::UI::SpriteRef given) {
            answered = true;
            icon = std::move(given);
        });
        EXPECT_TRUE(answered) << url;
        EXPECT_EQ(icon, nullptr) << url;
    }
    EXPECT_EQ(TessorinApi::HttpTransport::Current().SentCount(), sent);
    // Gives anything queued a frame to go out before the server's count is compared.
    app->Step(kFrame);
    EXPECT_EQ(server.RequestCount(), arrived);
}

// What the cache keeps of a picture: its pixels, shrunk when large, so 32 icons stay small.
TEST(NotificationImageFetcherTest, IconsAreKeptAt256PixelsASideAndReadUpTo1024) {
    struct Case {
        int width, height;
        int keptWidth, keptHeight; // 0: refused
    };
    // The longer side is brought down to 256 and the other follows in proportion: 600x300 becomes
    // 256x128, and 300x1024 becomes 75x256, as 300 * 256 / 1024 = 75. Smaller pictures are not
    // enlarged, and a side of 1025 is already refused.
    const Case cases[] = {
        {48, 48, 48, 48},       {256, 100, 256, 100}, {600, 300, 256, 128}, {300, 1024, 75, 256},
        {1024, 1024, 256, 256}, {1025, 10, 0, 0},     {10, 2000, 0, 0},
    };
    for (const Case& c : cases) {
        // Blue with the left half painted red, so opposite corners tell scaling from cropping: the
        // first 256 columns of the 600 wide picture would be all red, while the scaled one must
        // end in blue.
        Engine::Bitmap picture(c.width, c.height, {0, 0, 255, 255});
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width / 2; ++x)
                picture.SetPixel(x, y, {255, 0, 0, 255});
        const auto icon = NotificationImageFetcher::DecodeIcon("https://i/x.png", picture.EncodePng());
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        if (c.keptWidth == 0) {
            EXPECT_EQ(icon, nullptr) << what;
            continue;
        }
        ASSERT_NE(icon, nullptr) << what;
        ASSERT_NE(icon->pixels, nullptr) << what;
        EXPECT_EQ(icon->pixels->Width(), c.keptWidth) << what;
        EXPECT_EQ(icon->pixels->Height(), c.keptHeight) << what;
        EXPECT_EQ(icon->size,
                  (Engine::Vector2{static_cast<float>(c.keptWidth), static_cast<float>(c.keptHeight)}));
        EXPECT_EQ(icon->pixels->GetPixel(0, 0), (Engine::Color32{255, 0, 0, 255})) << what;
        EXPECT_EQ(icon->pixels->GetPixel(c.keptWidth - 1, c.keptHeight - 1),
                  (Engine::Color32{0, 0, 255, 255}))
            << what;
    }
    EXPECT_EQ(NotificationImageFetcher::DecodeIcon("https://i/x.png", "GIF89a"), nullptr);
}

// The meta service's manager sets the fetcher up, so a server's icon address shows on the toast,
// and one that stalls holds the toast only as long as the setting says.
TEST_F(NotificationIconsTest, TheMetaServiceManagerFetchesToastIconsWithinTheSetting) {
    auto events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
    auto* probeObject = Engine::GameObject::Create("Probe");
    // Kept inactive until its event is set, so the probe first becomes active with something to
    // listen to.
    probeObject->SetActive(false);
    auto* probe = probeObject->AddComponent<OpenProbe>();
    probe->eventItems = {events};
    probeObject->SetActive(true);
    AddMetaPanels(BuildPanelCanvas(events, nullptr), nullptr);

    auto service = Engine::ScriptableObject::CreateInstance<MetaService>();
    // Five seconds unless the remote settings say otherwise.
    EXPECT_FLOAT_EQ(service->Settings()->notificationIconTimeoutSeconds, 5.0f);
    // Applied ahead of Initialize, after which the fetcher is expected to hold the new value.
    service->UpdateFromRemoteConfig(
        R"({"IsNotificationsEnabled": true, "notificationIconTimeoutSeconds": 0.5})");
    auto* object = Engine::GameObject::Create("MetaService_Instance");
    auto* toasts = object->AddComponent<NotificationManager>();
    toasts->_uiGameEvent = events;
    auto* manager = object->AddComponent<MetaServiceManager>();
    // A plain pointer: the local `service` keeps ownership and has to outlive the manager's use of
    // it.
    manager->_metaService = service.get();
    manager->Initialize();
    // The test adds no fetcher itself, so finding one here shows that the manager did.
    auto* fetcher = object->GetComponent<NotificationImageFetcher>();
    ASSERT_NE(fetcher, nullptr);
    EXPECT_FLOAT_EQ(fetcher->_timeoutSeconds, 0.5f);

    // Raises the service's message event directly, so the toast path runs without a message from
    // the server.
    auto send = [&](const std::string& icon) {
        auto message = std::make_shared<MetaService::InGameMessage>();
        message->set_type(tessorin::gameapi::messaging::CASHOUT_READY);
        message->set_body_text("Ready");
        message->mutable_icon_image()->set_value(icon);
        service->OnMessagesReceived.Invoke(MetaService::MessageList{std::move(message)});
    };
    // Controllers without data are passed over; null means that no toast is showing.
    auto toast = [&]() -> UINotificationController* {
        for (auto* controller : Engine::GameObject::FindObjectsOfType<UINotificationController>())
            if (controller->Data()) return controller;
        return nullptr;
    };

    send(Icon("coin.png"));
    // The count is cumulative, so the second toast below waits for 2.
    ASSERT_TRUE(Await([&] { return probe->opened == 1; }, 3.0));
    ASSERT_NE(toast(), nullptr);
    const Engine::UI::SpriteRef shown = toast()->_iconImage->GetSprite();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, Icon("coin.png"));
    EXPECT_EQ(shown->size, (Engine::Vector2{Sandbox::kIconSide, Sandbox::kIconSide}));
    // The first toast is closed and a frame stepped so that it is out of the way before the next
    // message.
    toast()->CloseNotification();
    app->Step(kFrame);

    const auto started = Clock::now();
    send(Icon("stall.png"));
    ASSERT_TRUE(Await([&] { return probe->opened == 2; }, 3.0));
    const double waited = std::chrono::duration<double>(Clock::now() - started).count();
    // The bounds sit around the configured 0.5 seconds. The upper one is also below the default of
    // 5, so passing shows that the remote value is in force.
    EXPECT_GT(waited, 0.3);
    EXPECT_LT(waited, 2.0);
    ASSERT_NE(toast(), nullptr);
    // After the time-out the toast still opens, with the default icon in place of the missing one.
    EXPECT_EQ(toast()->_iconImage->GetSprite(), toast()->_defaultIcon);
    EXPECT_EQ(server.RequestsTo(std::string(Sandbox::kIconPrefix) + "stall.png").size(), 1u);
    // The application goes first, while `service` and `events` are still alive. The fixture would
    // release it only after these locals are gone, leaving the manager with a dangling pointer
    // during shutdown.
    app.reset();
}

} // namespace
