// The SDL window on SDL's dummy video driver: no display needed.
#include "Engine/Window.h"

#include <SDL.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

TEST(LetterboxTest, FitsTheFrameKeepingItsAspect) {
    struct Case {
        Vector2 frame, window;
        Rect expected;
    };
    // The smaller of the two window-to-frame ratios is the scale, and what is left over is split
    // between two equal bars. For the wide case the ratios are 0.93 and 0.5, so the frame is
    // 540x960 with (1000 - 540) / 2 = 230 at the left. With no area the whole rectangle is zero;
    // centring alone would have put y at 400.
    const Case cases[] = {
        {{1080, 1920}, {540, 960}, {0, 0, 540, 960}},    // exact
        {{1080, 1920}, {1000, 960}, {230, 0, 540, 960}}, // wide: bars left and right
        {{1080, 1920}, {540, 1200}, {0, 120, 540, 960}}, // tall: bars above and below
        {{100, 200}, {400, 800}, {0, 0, 400, 800}},      // scaled up
        {{100, 200}, {0, 800}, {0, 0, 0, 0}},            // a window with no area
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitLetterbox(c.frame, c.window), c.expected) << c.window.x << "x" << c.window.y;
    }
}

class WindowTest : public EngineTest {
protected:
    WindowTest() {
        // SDL picks its drivers when its subsystems start, so both variables must be set before
        // the window is opened. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // One folder per test and process: ctest runs these tests side by side.
        dataDir =
            std::filesystem::path(testing::TempDir()) /
            ("window_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(getpid()));
        // Process ids are reused, so a folder left by an earlier run could otherwise hand its
        // saved preferences to this one.
        std::filesystem::remove_all(dataDir);
        ApplicationOptions options;
        options.dataDir = dataDir;
        options.headless = false;
        Restart(options);
        Screen::SetSize(100, 200);
        app->Start();
        WindowOptions windowOptions;
        // The 100x200 screen fits 300x400 at scale min(3, 2) = 2. The frame is therefore 200x400
        // with a bar of 50 on both sides, the numbers the tests below rely on.
        windowOptions.width = 300;
        windowOptions.height = 400; // wider than the screen's aspect: bars left and right
        window = Window::Open(windowOptions);
    }
    ~WindowTest() override {
        // The window goes before the application, and the folder last, when neither is left to use
        // it. The error_code overload reports a failed removal instead of throwing, which in a
        // destructor would end the process.
        window.reset();
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    static void Push(Uint8 windowEvent) {
        // Zeroed first, so the fields not set here hold no stray values. SDL copies the event into
        // its queue, where it waits until the application's next step.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, ShowsTheRenderersFrameAtTheLetterboxSize) {
    ASSERT_NE(window, nullptr);
    Renderer::SetBackground({0, 1, 0, 1});
    app->Step(0.02f);
    EXPECT_EQ(window->Letterbox(), (Rect{50, 0, 200, 400}));
    const Bitmap& shown = window->LastFrame();
    // Fatal checks, because the pixel read further down needs a frame of this size.
    ASSERT_EQ(shown.Width(), 200);
    ASSERT_EQ(shown.Height(), 400);
    EXPECT_EQ(shown.GetPixel(100, 50), (Color32{0, 255, 0, 255}));
    EXPECT_TRUE(logs.Contains("Window: opened 300x400"));
}

TEST_F(WindowTest, ClicksAtWindowPointsBecomeThePointerAtScreenPoints) {
    ASSERT_NE(window, nullptr);
    // The frame's top-left quarter point, in window pixels, is screen (25, 150).
    const Vector2 windowPoint = window->ScreenToWindow({25, 150});
    // Screen y runs up and window y runs down. At scale 2 with a bar of 50, x is 50 + 25 x 2 = 100
    // and y is (200 - 150) x 2 = 100.
    EXPECT_FLOAT_EQ(windowPoint.x, 100);
    EXPECT_FLOAT_EQ(windowPoint.y, 100);
    EXPECT_EQ(window->WindowToScreen(windowPoint), (Vector2{25, 150}));

    window->PushClick(windowPoint, true);
    app->Step(0.02f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::MousePosition().x, 25, 0.5f);
    EXPECT_NEAR(Input::MousePosition().y, 150, 0.5f);
    // Press and release get a step of their own, since the down and up queries are asked about the
    // step just run.
    window->PushClick(windowPoint, false);
    app->Step(0.02f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // A touch's mouse copy is not a second press.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL gives this id to mouse events it makes up from touches, which is how the copy can be
    // told from a real mouse.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&copy);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // Finger positions are fractions of the window: half of 300x400 is (150, 200). Less the bar of
    // 50 and divided by 2, that is screen (50, 100).
    finger.tfinger.x = 0.5f; // the window's centre: the frame's centre
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);
    app->Step(0.02f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::MousePosition().x, 50, 0.5f);
    EXPECT_NEAR(Input::MousePosition().y, 100, 0.5f);
    // The same event is sent again with a new type, so the finger id matches the one that went
    // down.
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    app->Step(0.02f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(WindowTest, FocusMinimiseAndCloseReachTheApplication) {
    ASSERT_NE(window, nullptr);
    MakeProbe("p");
    app->Step(0.02f);
    // Drops what the probe logged while starting up.
    log.clear();
    // Both events wait for the same step and must be heard in the order they were pushed: focus
    // first, then pause.
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT_MINIMIZED);
    app->Step(0.02f);
    EXPECT_FALSE(app->HasFocus());
    EXPECT_TRUE(app->IsPaused());
    Push(SDL_WINDOWEVENT_RESTORED);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    app->Step(0.02f);
    EXPECT_FALSE(app->IsPaused());
    EXPECT_TRUE(app->HasFocus());
    const std::vector<std::string> heard = {"p.OnApplicationFocus(false)", "p.OnApplicationPause(true)",
                                            "p.OnApplicationPause(false)", "p.OnApplicationFocus(true)"};
    std::vector<std::string> calls;
    // The log holds other callbacks as well, so just the focus and pause entries are kept for the
    // comparison.
    for (const auto& entry : log)
        if (entry.find("Application") != std::string::npos) calls.push_back(entry);
    EXPECT_EQ(calls, heard);

    // Closing the window: an orderly quit after the frame, with the preferences saved.
    PlayerPrefs::SetInt("kept", 5);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    app->Step(0.02f);
    EXPECT_TRUE(app->HasQuit());
    EXPECT_NE(std::find(log.begin(), log.end(), "p.OnApplicationQuit"), log.end());
    window.reset();
    ApplicationOptions again;
    // The same folder as before, so the new application looks for its preferences where the old
    // one kept them.
    again.dataDir = dataDir;
    Restart(again);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 5);
}

TEST_F(WindowTest, AudioGoesToTheDeviceWhileTheWindowIsOpen) {
    ASSERT_NE(window, nullptr);
    ASSERT_NE(Audio::Output(), nullptr) << "the dummy audio driver opens";
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    // 2205 samples at 22050 per second make a clip of a tenth of a second.
    source->PlayOneShot(AudioClip::Create("Beep", std::vector<float>(2205, 0.25f), 22050));
    app->Step(0.02f);
    EXPECT_EQ(Audio::Played().size(), 1u);
    // Closing the window must also take the audio output away, so nothing keeps a pointer to a
    // device that is gone.
    window.reset();
    EXPECT_EQ(Audio::Output(), nullptr);
}

} // namespace
