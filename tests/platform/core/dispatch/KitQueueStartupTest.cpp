/*
 * Checks that waking the SDK root creates the dispatcher through which the kit's preference writes
 * reach Engine::PlayerPrefs on a frame step, including a write made before the root existed.
 */
#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "core/dispatch/MainThreadDispatcher.h"
#include "engine/EngineTesting.h"
#include "kit/core/MainThreadQueue.h"
#include "kit/prefs/PlayerPrefsManager.h"
#include "support/BareSdk.h"

namespace {

class KitQueueStartupTest : public EngineTesting::EngineTest {
protected:
    KitQueueStartupTest() { app->Start(); }
};

// Nothing else makes the kit's dispatcher: the SDK root's wake must, or every queued write is lost.
TEST_F(KitQueueStartupTest, TheSdkRootServesTheKitsWritesThroughItsDispatcher) {
    PlayerPrefsManager::SetInt("early", 3);
    EXPECT_FALSE(FelsorSDK::MainThreadQueue::IsSet());
    BareSdk::MakeIfMissing();
    ASSERT_NE(TessorinSDK::MainThreadDispatcher::instance(), nullptr);
    EXPECT_TRUE(FelsorSDK::MainThreadQueue::IsSet());

    PlayerPrefsManager::SetInt("a", 5);
    // The write is only queued so far, so the read returns the default 0.
    EXPECT_EQ(PlayerPrefsManager::GetInt("a", 0), 0);
    app->Step(0.02f);
    // Stored keys carry a "__" prefix, so "a" is found as "__a".
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__a", 0), 5);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("__early", 0), 3);
}

} // namespace
