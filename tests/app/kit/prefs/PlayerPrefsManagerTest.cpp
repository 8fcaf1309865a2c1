#include "kit/prefs/PlayerPrefsManager.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "kit/core/MainThreadQueue.h"

namespace {

// Holds the writes until the test drains them, as the main thread's queue would.
class HeldQueue final : public FelsorSDK::IMainThreadQueue {
public:
    void Enqueue(std::function<void()> action) override { actions.push_back(std::move(action)); }
    void Drain() {
        while (!actions.empty()) {
            auto action = std::move(actions.front());
            actions.pop_front();
            if (action) action();
        }
    }
    std::deque<std::function<void()>> actions;
};

class PlayerPrefsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        queue = std::make_shared<HeldQueue>();
        FelsorSDK::MainThreadQueue::Set(queue);
    }
    void TearDown() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    std::unique_ptr<Engine::Application> app;
    std::shared_ptr<HeldQueue> queue;
};

TEST_F(PlayerPrefsManagerTest, AWriteIsSeenOnlyAfterTheQueueRanUnderThePrefixedKey) {
    PlayerPrefsManager::SetInt("a", 5);
    EXPECT_EQ(PlayerPrefsManager::GetInt("a", 0), 0);
    EXPECT_FALSE(PlayerPrefsManager::HasKey("a"));
    queue->Drain();
    EXPECT_EQ(PlayerPrefsManager::GetInt("a", 0), 5);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__a", 0), 5);
    EXPECT_TRUE(PlayerPrefsManager::HasKey("a"));

    PlayerPrefsManager::DeleteKey("a");
    PlayerPrefsManager::DeleteAll();
    EXPECT_TRUE(PlayerPrefsManager::HasKey("a"));
    queue->Drain();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("__a"));
}

TEST_F(PlayerPrefsManagerTest, WritesFromOtherThreadsRunInRequestOrder) {
    std::thread writer([] {
        PlayerPrefsManager::SetString("s", "first");
        PlayerPrefsManager::SetString("s", "second");
        PlayerPrefsManager::SetFloat("f", 1.5f);
    });
    writer.join();
    EXPECT_EQ(queue->actions.size(), 3u);
    queue->Drain();
    EXPECT_EQ(Engine::PlayerPrefs::GetString("__s"), "second");
    EXPECT_EQ(PlayerPrefsManager::GetFloat("f"), 1.5f);
}

TEST_F(PlayerPrefsManagerTest, WritesBeforeAQueueIsSetWaitAndKeepTheirOrder) {
    FelsorSDK::MainThreadQueue::Set(nullptr);
    PlayerPrefsManager::SetInt("n", 1);
    PlayerPrefsManager::SetInt("n", 2);
    EXPECT_EQ(FelsorSDK::MainThreadQueue::PendingCount(), 2u);
    FelsorSDK::MainThreadQueue::Set(queue);
    EXPECT_EQ(FelsorSDK::MainThreadQueue::PendingCount(), 0u);
    queue->Drain();
    EXPECT_EQ(PlayerPrefsManager::GetInt("n"), 2);
}

TEST_F(PlayerPrefsManagerTest, StoredFormsReadBack) {
    struct Case {
        const char* stored; // text under "__k"
        long long bigInteger;
    };
    // Either mark may be the decimal point; what does not parse reads as the default 7.
    const Case cases[] = {{"12,9", 12}, {"12.9", 12}, {"-3.5", -3}, {" 42 ", 42},
                          {"1E+20", 7}, {"x", 7},     {".5", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Engine::PlayerPrefs::SetString("__k", c.stored);
        EXPECT_EQ(PlayerPrefsManager::GetBigInteger("k", 7), PlayerPrefsManager::BigInteger(c.bigInteger));
    }
    Engine::PlayerPrefs::DeleteKey("__k");
    EXPECT_EQ(PlayerPrefsManager::GetBigInteger("k"), 0);
    EXPECT_EQ(PlayerPrefsManager::GetBigInteger("k", 9), 9);

    Engine::PlayerPrefs::SetInt("__b", 2);
    EXPECT_FALSE(PlayerPrefsManager::GetBool("b", true));
    Engine::PlayerPrefs::SetInt("__b", 1);
    EXPECT_TRUE(PlayerPrefsManager::GetBool("b", false));
    EXPECT_TRUE(PlayerPrefsManager::GetBool("absent", true));

    EXPECT_EQ(PlayerPrefsManager::GetDouble("absent", 2.5), 2.5);
    Engine::PlayerPrefs::SetString("__d", "not a number");
    EXPECT_EQ(PlayerPrefsManager::GetDouble("d", 4.0), 4.0);
}

TEST_F(PlayerPrefsManagerTest, TypedWritesUseTheirStoredTexts) {
    PlayerPrefsManager::SetBigInteger("big", 1e20);
    PlayerPrefsManager::SetBigInteger("part", 1234.75);
    PlayerPrefsManager::SetDouble("d", 1e20);
    PlayerPrefsManager::SetDouble("small", 0.1);
    PlayerPrefsManager::SetBool("t", true);
    PlayerPrefsManager::SetBool("f", false);
    queue->Drain();

    EXPECT_EQ(Engine::PlayerPrefs::GetString("__big"), "100000000000000000000");
    EXPECT_EQ(PlayerPrefsManager::GetBigInteger("big"),
              PlayerPrefsManager::BigInteger("100000000000000000000"));
    EXPECT_EQ(Engine::PlayerPrefs::GetString("__part"), "1234.75");
    EXPECT_EQ(PlayerPrefsManager::GetBigInteger("part"), 1234);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("__d"), "1E+20");
    EXPECT_EQ(PlayerPrefsManager::GetDouble("d"), 1e20);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("__small"), "0.1");
    EXPECT_EQ(PlayerPrefsManager::GetDouble("small"), 0.1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__t"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__f", 5), 0);

    const struct {
        double value;
        const char* text;
    } doubles[] = {{123456789012345.0, "123456789012345"},
                   {1e15, "1E+15"},
                   {0.0001, "0.0001"},
                   {0.00001, "1E-05"},
                   {-2.5, "-2.5"},
                   {0.0, "0"}};
    for (const auto& d : doubles)
        EXPECT_EQ(PlayerPrefsManager::DoubleText(d.value), d.text);
}

TEST_F(PlayerPrefsManagerTest, ADateIsStoredAsTicksUnderItsOwnKey) {
    using namespace std::chrono;
    const PlayerPrefsManager::DateTime date{seconds{1767225600}}; // 2026-01-01 00:00:00 UTC
    const PlayerPrefsManager::DateTime fallback{seconds{1000}};
    PlayerPrefsManager::SetDateTime("t", date);
    EXPECT_EQ(PlayerPrefsManager::GetDateTime("t", fallback), fallback);
    queue->Drain();
    EXPECT_EQ(Engine::PlayerPrefs::GetString("__t_dt"), "639028224000000000");
    EXPECT_EQ(PlayerPrefsManager::GetDateTime("t", fallback), date);
    EXPECT_FALSE(PlayerPrefsManager::HasKey("t"));

    Engine::PlayerPrefs::SetString("__u_dt", "99999999999999999999");
    EXPECT_EQ(PlayerPrefsManager::GetDateTime("u", fallback), fallback);
}

TEST_F(PlayerPrefsManagerTest, CachedFlagsReadTheirWriteAtOnce) {
    Engine::PlayerPrefs::SetInt("__flag", 1);
    EXPECT_TRUE(PlayerPrefsManagerCached::GetBool("flag", false));
    PlayerPrefsManagerCached::SetBool("flag", false);
    EXPECT_FALSE(PlayerPrefsManagerCached::GetBool("flag", true));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__flag"), 1);
    queue->Drain();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__flag", 5), 0);

    // The cache answers until the deletion runs, then the store again.
    PlayerPrefsManagerCached::DeleteKey("flag");
    EXPECT_FALSE(PlayerPrefsManagerCached::GetBool("flag", true));
    queue->Drain();
    EXPECT_TRUE(PlayerPrefsManagerCached::GetBool("flag", true));
}

} // namespace
