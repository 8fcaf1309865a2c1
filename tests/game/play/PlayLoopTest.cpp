// The loop that plays levels one after another, and its scripted taps.
#include <gtest/gtest.h>

#include "PlayTesting.h"
#include "play/ClickScript.h"
#include "puzzle/level/LevelTimer.h"

namespace {

using namespace PlayTesting;
using Gameplay::PlayLoop;

// The plank spans y from -0.75 to 1.25, so the bolt at (0, 1) holds it near its top. The time of 1
// is short enough to run out within the steps the losing test allows.
constexpr const char* kTinyLevel = R"({
  "time": 1,
  "sockets": [ { "position": [0, 1], "bolt": true }, { "position": [0, 3] } ],
  "planks": [ { "size": [0.5, 2], "position": [0, 0.25], "holes": [0] } ]
})";

class PlayLoopTest : public PlayTest {};

TEST_F(PlayLoopTest, LevelsFollowInNumberOrderWhileTheirFilesExist) {
    for (const char* id : {"level_01", "level_02", "level_09", "level_10", "level_x1", "bonus"})
        WriteLevel(id, kTinyLevel);
    Restart(true);
    const std::pair<const char*, const char*> cases[] = {
        {"level_01", "level_02"}, {"level_02", ""}, // level_03 is not there
        {"level_09", "level_10"}, {"level_10", ""}, // two digits carry over
        {"level_x1", ""},         {"bonus", ""},    // not numbered
        {"level_", ""},           {"example_two_moves", ""},
    };
    // An empty result means that no level follows, whether the id has no number or the next file
    // is absent.
    for (auto [id, next] : cases)
        EXPECT_EQ(PlayLoop::NextLevel(id), next) << id;
    EXPECT_EQ(PlayLoop::FirstLevel(), "level_01");
    EXPECT_FALSE(logs.Contains(Engine::LogLevel::Error, "")) << "looking ahead logs nothing";

    std::filesystem::remove(DataDir() / "levels" / "level_01.json");
    // Only the absence of level_01 matters: level_02 still exists, yet the fallback is chosen and
    // not the lowest number left.
    EXPECT_EQ(PlayLoop::FirstLevel(), PlayLoop::FallbackLevel);
}

TEST_F(PlayLoopTest, ScriptedTapsWinTheLevelAndTheNextOneStarts) {
    auto* loop = PlayLoop::Create("example_two_moves");
    ASSERT_NE(loop, nullptr);
    std::vector<std::string> won, started;
    loop->OnLevelWon += [&](const std::string& id) { won.push_back(id); };
    loop->OnLevelStarted += [&](const std::string& id) { started.push_back(id); };

    auto* script = Engine::GameObject::Create("Script")->AddComponent<Gameplay::ClickScript>();
    // Each line is a wait followed by a world position. The four taps form two moves, each picking
    // a bolt at y 1.5 and then the socket above it at y 3.5.
    script->clicks = *Gameplay::ParseClickScript("30 -1.5 1.5\n2 -1.5 3.5\n60 1.5 1.5\n2 1.5 3.5\n", nullptr);
    std::vector<std::pair<Engine::Vector2, bool>> pressed;
    // The hook replaces the way taps are delivered, so it has to pass them on to the input as well
    // as record them. Without that the level would receive no taps and never be won.
    script->press = [&](Engine::Vector2 screen, bool down) {
        pressed.emplace_back(screen, down);
        if (down)
            Engine::Input::InjectPointerDown(screen.x, screen.y);
        else
            Engine::Input::InjectPointerUp(screen.x, screen.y);
    };
    // The limit turns a script that does not win into a failed assertion below instead of an
    // endless loop.
    for (int i = 0; i < 1200 && won.empty(); ++i)
        Step();
    ASSERT_EQ(won, std::vector<std::string>{"example_two_moves"});
    EXPECT_TRUE(script->Finished());
    // Four taps make eight records, a press and a release for each, so even indices are presses
    // and odd ones releases.
    ASSERT_EQ(pressed.size(), 8u);
    // The script holds world positions while the hook receives screen positions, so the expected
    // value goes through the loop's own camera.
    const Engine::Vector3 first = loop->GetCamera()->WorldToScreenPoint({-1.5f, 1.5f, 0});
    EXPECT_FLOAT_EQ(pressed[0].first.x, first.x);
    EXPECT_FLOAT_EQ(pressed[0].first.y, first.y);
    EXPECT_TRUE(pressed[0].second);
    EXPECT_FALSE(pressed[1].second);
    EXPECT_TRUE(logs.Contains("play: level example_two_moves won"));

    bool heardWin = false;
    for (const auto& record : Engine::Audio::Played())
        heardWin = heardWin || record.clip == "Win";
    EXPECT_TRUE(heardWin);

    ASSERT_TRUE(StepUntilStarted(loop));
    EXPECT_EQ(loop->CurrentLevelId(), PlayLoop::FirstLevel()) << "no numbered level follows the example";
    EXPECT_EQ(started.back(), PlayLoop::FirstLevel());
    EXPECT_EQ(loop->LevelsWon(), 1);
    Step(2);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<Gameplay::Level>().size(), 1u) << "the won board is gone";
}

TEST_F(PlayLoopTest, ALostLevelStartsAgainAfterItsSound) {
    WriteLevel("tiny", kTinyLevel);
    Restart(true);
    auto* loop = PlayLoop::Create("tiny");
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(StepUntilStarted(loop));
    // Both boards carry the id "tiny", so only the instance id can tell a restarted board from the
    // lost one. It is kept as a number because the first board is replaced later.
    const int64_t first = loop->CurrentLevel()->GetInstanceID();
    int lost = 0;
    loop->OnLevelLost += [&](const std::string&) { ++lost; };
    for (int i = 0; i < 120 && lost == 0; ++i)
        Step();
    ASSERT_EQ(lost, 1);
    EXPECT_EQ(loop->CurrentLevel()->GetInstanceID(), first) << "the lost board stays while its sound plays";
    // The cast drops a part frame and the 3 more than makes up for it: a delay of 30.5 frames
    // gives 33 steps.
    Step(static_cast<int>(loop->_restartDelay / kFrame) + 3);
    ASSERT_TRUE(StepUntilStarted(loop));
    EXPECT_NE(loop->CurrentLevel()->GetInstanceID(), first);
    EXPECT_EQ(loop->CurrentLevelId(), "tiny");
    EXPECT_FALSE(loop->CurrentLevel()->LevelLost());
    EXPECT_EQ(loop->LevelsWon(), 0);
}

TEST_F(PlayLoopTest, ALevelThatDoesNotLoadMakesNoLoop) {
    EXPECT_EQ(PlayLoop::Create("no_such_level"), nullptr);
    Step();
    // A failed Create must return null and also leave no loop object in the scene.
    EXPECT_TRUE(Engine::GameObject::FindObjectsOfType<PlayLoop>().empty());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no_such_level"));
}

TEST(ClickScriptParseTest, ReadsLinesAndNamesTheBadOne) {
    using Gameplay::ScriptedClick;
    // Blank lines, comments, leading spaces and a trailing comment are all skipped, and a wait of
    // 0 is valid. The error pointer may be null.
    auto clicks = Gameplay::ParseClickScript("# taps\n\n10 -1.5 2\n  0 3 -4.25  # the second\n", nullptr);
    ASSERT_TRUE(clicks);
    // The floats can be compared exactly because values such as -1.5 and -4.25 have exact binary
    // forms.
    EXPECT_EQ(*clicks, (std::vector<ScriptedClick>{{10, {-1.5f, 2}}, {0, {3, -4.25f}}}));

    // The cases are a missing number, a word in place of a number, a negative wait, a fractional
    // wait and a number too many. Lines count from 1, and one bad line rejects the whole script
    // even after a good one.
    const std::pair<const char*, const char*> bad[] = {
        {"10 1\n", "line 1"},    {"1 2 3\nx 1 2\n", "line 2"}, {"-1 0 0\n", "line 1"},
        {"1.5 0 0\n", "line 1"}, {"1 0 0 7\n", "line 1"},
    };
    for (auto [text, where] : bad) {
        std::string error;
        EXPECT_FALSE(Gameplay::ParseClickScript(text, &error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << text << ": " << error;
    }
}

} // namespace
