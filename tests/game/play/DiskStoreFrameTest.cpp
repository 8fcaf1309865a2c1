// A level played on a store kept on disk: the frames hand the store's saves to its writer and
// never write the disk themselves, counted by the store's own commits per thread.
#include <thread>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "PlayTesting.h"
#include "play/ClickScript.h"

namespace {

using namespace PlayTesting;

class DiskStoreFrameTest : public PlayTest {
protected:
    DiskStoreFrameTest() {
        app.reset();
        Engine::ApplicationOptions options;
        options.dataDir = DataDir() / "store";
        app = std::make_unique<Engine::Application>(options);
        app->Start();
        Engine::Screen::SetSize(540, 960);
        Gameplay::SpriteShapes::Install();
    }
};

TEST_F(DiskStoreFrameTest, AWonLevelsFramesCommitNothingOnTheFrameThread) {
    const size_t frameCommits = Engine::PlayerPrefs::Commits(std::this_thread::get_id());
    const size_t commits = Engine::PlayerPrefs::Commits();
    FlowPlay::Boot("example_two_moves");
    auto* script = Engine::GameObject::Create("Script")->AddComponent<Gameplay::ClickScript>();
    Engine::Object::DontDestroyOnLoad(script->GetGameObject());
    // After the boot's wait: the menu's play button, a tap to play, the two moves, the victory
    // window's continue.
    script->clicks = *Gameplay::ParseClickScript(
        "330 0 -1\n30 0 -2.8\n30 -1.5 1.5\n2 -1.5 3.3\n60 1.5 1.5\n2 1.5 3.3\n240 0 -2\n", nullptr);
    script->press = [](Engine::Vector2 screen, bool down) {
        if (down)
            Engine::Input::InjectPointerDown(screen.x, screen.y);
        else
            Engine::Input::InjectPointerUp(screen.x, screen.y);
    };
    for (int i = 0;
         i < 2000 && !(FlowPlay::CurrentLevel() && FlowPlay::Controller()->CurrentLevelNumber() == 2); ++i)
        Step();
    ASSERT_EQ(FlowPlay::Controller()->CurrentLevelNumber(), 2) << "the taps won the level";
    EXPECT_EQ(Engine::PlayerPrefs::Commits(std::this_thread::get_id()), frameCommits)
        << "a frame wrote the store itself";
    ASSERT_TRUE(Engine::PlayerPrefs::Flush());
    EXPECT_GT(Engine::PlayerPrefs::Commits(), commits) << "the win's progress reached the disk";
    EXPECT_EQ(Engine::PlayerPrefs::Commits(std::this_thread::get_id()), frameCommits);
}

} // namespace
