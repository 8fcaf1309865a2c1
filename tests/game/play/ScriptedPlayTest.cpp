// Levels played as the program plays them, by scripted taps, and the taps' script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PlayTesting.h"
#include "play/ClickScript.h"
#include "puzzle/level/LevelTimer.h"
#include "puzzle/resources/ResourceHandler.h"

namespace {

using namespace PlayTesting;

// A level to lose by waiting: its time of 1 runs out within the 120 frames the losing test allows,
// and that test makes no move. One socket holds the bolt and the other is free.
constexpr const char* kTinyLevel = R"({
  "time": 1,
  "sockets": [ { "position": [0, 1], "bolt": true }, { "position": [0, 3] } ],
  "planks": [ { "size": [0.5, 2], "position": [0, 0.25], "holes": [0] } ]
})";

class ScriptedPlayTest : public PlayTest {
protected:
    // Looked up on each call and not stored, because Restart replaces the Application and scene
    // loads may replace the instance.
    static UI::SceneUI* SceneUI() { return UI::SceneUI::Instance(); }
};

TEST_F(ScriptedPlayTest, ScriptedTapsPlayFromTheMenuThroughAWinIntoTheNextLevel) {
    FlowPlay::Boot("example_two_moves");
    // As the program does, the script counts from the first scene after the boot's wait.
    ASSERT_TRUE(FlowPlay::StepUntil([this] { Step(); },
                                    [] {
                                        return Engine::SceneManager::GetSceneByBuildIndex(
                                                   Infrastructure::GameScenes::Preloader)
                                            .IsLoaded();
                                    },
                                    600));
    auto* script = Engine::GameObject::Create("Script")->AddComponent<Gameplay::ClickScript>();
    // The script is created in the first scene and has to keep tapping through the menu and the
    // level, so it must outlive the scene loads between them.
    Engine::Object::DontDestroyOnLoad(script->GetGameObject());
    // The menu's play button, a tap to play, the two moves, the victory window's continue.
    script->clicks = *Gameplay::ParseClickScript(
        "30 0 -1\n30 0 -2.8\n30 -1.5 1.5\n2 -1.5 3.3\n60 1.5 1.5\n2 1.5 3.3\n240 0 -2\n", nullptr);
    std::vector<std::pair<Engine::Vector2, bool>> pressed;
    // Notes each press and release before injecting it, so the taps act on the game as real input
    // and can still be checked by order and position afterwards.
    script->press = [&](Engine::Vector2 screen, bool down) {
        pressed.emplace_back(screen, down);
        if (down)
            Engine::Input::InjectPointerDown(screen.x, screen.y);
        else
            Engine::Input::InjectPointerUp(screen.x, screen.y);
    };
    bool won = false;
    // The script's waits add up to 30+30+30+2+60+2+240 = 394 frames. The limit of 1500 leaves room
    // for loading and animation, and ends the loop if the second level never comes.
    for (int i = 0;
         i < 1500 && !(FlowPlay::CurrentLevel() && FlowPlay::Controller()->CurrentLevelNumber() == 2); ++i) {
        Step();
        // Remembered across frames because the continue tap closes the victory window before the
        // loop ends; asking once after the loop would miss it.
        won = won || (SceneUI() && SceneUI()->VictoryWindow()->IsShown());
    }
    ASSERT_TRUE(won) << "the taps won the level";
    ASSERT_NE(FlowPlay::CurrentLevel(), nullptr) << "the continue button loaded the next one";
    // Only one level is played here, so the next one has the same id. The level number reaching 2
    // in the loop above is what shows that the game moved on.
    EXPECT_EQ(FlowPlay::CurrentLevel()->LevelId(), "example_two_moves");
    EXPECT_FALSE(FlowPlay::CurrentLevel()->LevelStarted()) << "it waits for its tap to play";
    EXPECT_TRUE(script->Finished());
    // Seven script lines, each giving one press and one release.
    ASSERT_EQ(pressed.size(), 14u);
    // Script positions are world coordinates: the first line's 0 -1 has to reach the input as the
    // screen point the camera gives for it.
    const Engine::Vector3 first = Engine::Camera::Main()->WorldToScreenPoint({0, -1, 0});
    EXPECT_FLOAT_EQ(pressed[0].first.x, first.x);
    EXPECT_FLOAT_EQ(pressed[0].first.y, first.y);
    EXPECT_TRUE(pressed[0].second);
    EXPECT_FALSE(pressed[1].second);

    bool heardWin = false;
    for (const auto& record : Engine::Audio::Played())
        heardWin = heardWin || record.clip == "Win";
    EXPECT_TRUE(heardWin);
    Step(2);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<Gameplay::Level>().size(), 1u) << "the won board is gone";
}

TEST_F(ScriptedPlayTest, ALostLevelShowsTheLosingWindowWhoseRestartPlaysItAgainForALife) {
    // The level file is written before the restart, so it is already in the folder when the new
    // Application starts on it.
    WriteLevel("tiny", kTinyLevel);
    Restart(true);
    Gameplay::Level* level = OpenLevel("tiny");
    ASSERT_NE(level, nullptr);
    // The id is kept because the restart replaces this level: the old pointer may no longer be
    // read, and a new object could even have the same address.
    const int64_t first = level->GetInstanceID();
    const int lives = Gameplay::ResourceHandler::GetResourceCount(Gameplay::ResourceType::Health).first;
    // Nothing is tapped, so only the clock can end the level. 120 frames of 1/60 s are two
    // seconds, enough for the level's time of 1 and the window's appearance.
    for (int i = 0; i < 120 && !SceneUI()->LosingWindow()->IsShown(); ++i)
        Step();
    ASSERT_TRUE(SceneUI()->LosingWindow()->IsShown());
    EXPECT_TRUE(level->LevelLost());
    EXPECT_FALSE(SceneUI()->GameWindow()->IsShown());
    Step(30);
    ASSERT_EQ(FlowPlay::CurrentLevel(), level) << "the lost board stays under the window";

    // Despite its name, this button is the one that restarts: the checks below find a new instance
    // of the same level, not lost, and one life fewer.
    SceneUI()->LosingWindow()->ExitButton()->ClickButton();
    Step(2);
    ASSERT_NE(FlowPlay::CurrentLevel(), nullptr);
    EXPECT_NE(FlowPlay::CurrentLevel()->GetInstanceID(), first);
    EXPECT_EQ(FlowPlay::CurrentLevel()->LevelId(), "tiny");
    EXPECT_FALSE(FlowPlay::CurrentLevel()->LevelLost());
    EXPECT_FALSE(SceneUI()->LosingWindow()->IsShown());
    EXPECT_EQ(Gameplay::ResourceHandler::GetResourceCount(Gameplay::ResourceType::Health).first, lives - 1);
}

TEST(ClickScriptParseTest, ReadsLinesAndNamesTheBadOne) {
    using Gameplay::ScriptedClick;
    // Covers a comment line, an empty line, leading spaces and a comment after the numbers. A wait
    // of 0 is accepted.
    auto clicks = Gameplay::ParseClickScript("# taps\n\n10 -1.5 2\n  0 3 -4.25  # the second\n", nullptr);
    ASSERT_TRUE(clicks);
    EXPECT_EQ(*clicks, (std::vector<ScriptedClick>{{10, {-1.5f, 2}}, {0, {3, -4.25f}}}));

    // A line needs exactly three numbers, the first a whole number of frames that is not negative.
    // Lines are counted from 1, and a good first line does not hide a bad second one.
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

TEST(ClickScriptParseTest, AFileIsReadAndADirectoryOrAMissingFileRefused) {
    const auto dir = std::filesystem::temp_directory_path() / ("clicks-" + std::to_string(::getpid()));
    // The directory carries the same extension as the scripts, so its name alone cannot be what
    // gets it refused.
    std::filesystem::create_directories(dir / "scripts.clicks");
    std::ofstream(dir / "good.clicks") << "10 -1.5 2\n";
    std::ofstream(dir / "bad.clicks") << "10 -1.5 2\nten 1 2\n";
    const struct {
        const char* name;
        const char* says; // nullptr: it reads
    } rows[] = {
        {"good.clicks", nullptr},
        {"bad.clicks", "line 2: expected \"<wait-frames> <x> <y>\""},
        // Read as a stream, a directory is empty text: a script that taps nothing.
        {"scripts.clicks", "is a directory, not a click script"},
        {"missing.clicks", "cannot be read"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        auto clicks = Gameplay::LoadClickScript(dir / row.name, &error);
        // A row without a message must load and a row with one must not. The message is then
        // compared in full, so rewording an error in the loader means changing this table too.
        EXPECT_EQ(clicks.has_value(), row.says == nullptr);
        if (row.says) {
            EXPECT_EQ(error, row.says);
        } else if (clicks) {
            EXPECT_EQ(*clicks, (std::vector<Gameplay::ScriptedClick>{{10, {-1.5f, 2}}}));
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
