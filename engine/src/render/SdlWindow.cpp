/*
 * Ties an SDL window to the running application. A hook at the frame's start drains SDL's events
 * into Input and the application's focus, pause and quit, and a hook at the render stage draws the
 * frame and copies it to the window. The picture keeps the screen's proportions inside black bars,
 * so pointer positions pass through the letterbox, with y flipped because window y runs down and
 * screen y up. The destructor takes the hooks away before it destroys the window they use.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Input.h"
#include "Engine/Screen.h"
#include "Engine/Window.h"
#include "SdlAudioOutput.h"

namespace Engine {

Rect FitLetterbox(Vector2 frame, Vector2 window) {
    if (frame.x <= 0 || frame.y <= 0 || window.x <= 0 || window.y <= 0) return {};
    // The tighter axis decides. An 800 by 600 frame in a 1000 by 600 window gets min(1.25, 1) = 1
    // and sits at x = 100.
    const float scale = std::min(window.x / frame.x, window.y / frame.y);
    const float width = std::round(frame.x * scale), height = std::round(frame.y * scale);
    return {std::floor((window.x - width) * 0.5f), std::floor((window.y - height) * 0.5f), width, height};
}

struct Window::State {
    Application* app = nullptr;
    SDL_Window* window = nullptr;
    Bitmap frame;
    std::shared_ptr<detail::SdlAudioOutput> audio;
    int pumpHook = -1;
    int presentHook = -1;
    // Set only when minimising did the pausing, so that restoring the window does not lift a pause
    // made elsewhere.
    bool pausedByMinimise = false;
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    // Keeps a lasting surface failure from logging a warning every frame.
    bool warnedSurface = false;

    Vector2 WindowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    Rect Letterbox() const {
        return FitLetterbox({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                            WindowSize());
    }
    Vector2 ToScreen(Vector2 p) const {
        const Rect box = Letterbox();
        // An empty box would be a division by zero below.
        if (box.width <= 0 || box.height <= 0) return {};
        // With a box 800 by 600 at x = 100 and a screen of the same size, window point (500, 150)
        // becomes (400, 450). Points on the bars are not clamped and fall outside the screen's
        // range.
        const float x = (p.x - box.x) * static_cast<float>(Screen::Width()) / box.width;
        const float y = (p.y - box.y) * static_cast<float>(Screen::Height()) / box.height;
        return {x, static_cast<float>(Screen::Height()) - y};
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            // Inside a frame the quit waits for the frame's end; prefs are saved by it.
            app->Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(e.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their mouse copies would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const Vector2 at = ToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Input::InjectPointerDown(at.x, at.y);
            else
                Input::InjectPointerUp(at.x, at.y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = e.key.keysym.sym;
            // Only keycodes of printable ASCII pass, which also makes the cast to char lossless.
            // Arrows, function keys and control keys are dropped.
            if (key < 0x20 || key >= 0x7f) break;
            if (e.type == SDL_KEYDOWN)
                Input::InjectKeyDown(static_cast<char>(key));
            else
                Input::InjectKeyUp(static_cast<char>(key));
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 at = ToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            Input::InjectPointerMove(at.x, at.y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The first finger is the pointer; others only count as touches until they lift.
            if (e.type == SDL_FINGERDOWN && !fingerDown) {
                // The pointer belongs to this finger until it lifts. A second finger still held
                // then does not take over; the next one to come down does.
                fingerDown = true;
                finger = e.tfinger.fingerId;
            } else if (!fingerDown || e.tfinger.fingerId != finger) {
                if (e.type == SDL_FINGERDOWN)
                    Input::InjectTouchDown(static_cast<long long>(e.tfinger.fingerId));
                if (e.type == SDL_FINGERUP) Input::InjectTouchUp(static_cast<long long>(e.tfinger.fingerId));
                break;
            }
            const Vector2 size = WindowSize();
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units first.
            const Vector2 at = ToScreen({e.tfinger.x * size.x, e.tfinger.y * size.y});
            if (e.type == SDL_FINGERDOWN) {
                Input::InjectPointerDown(at.x, at.y);
            } else if (e.type == SDL_FINGERUP) {
                fingerDown = false;
                Input::InjectPointerUp(at.x, at.y);
            } else {
                Input::InjectPointerMove(at.x, at.y);
            }
            break;
        }
        default:
            break;
        }
    }

    void HandleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            app->SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            app->SetFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!app->IsPaused()) {
                pausedByMinimise = true;
                app->SetPaused(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (pausedByMinimise) {
                pausedByMinimise = false;
                app->SetPaused(false);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            app->Quit();
            break;
        default:
            break;
        }
    }

    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            Handle(e);
    }

    void Present() {
        // Fetched anew each time because a resize invalidates the old surface. It belongs to the
        // window and is not freed here.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) {
            if (!warnedSurface)
                Debug::LogWarning(std::string("Window: no surface to draw on: ") + SDL_GetError());
            warnedSurface = true;
            return;
        }
        // Drawn at the size it shows: sharp at any window size, and no scaling pass.
        const Rect box = Letterbox();
        // A window without area gives an empty box; the bitmap still needs at least one pixel.
        const int width = std::max(1, static_cast<int>(box.width)),
                  height = std::max(1, static_cast<int>(box.height));
        if (frame.Width() != width || frame.Height() != height) frame = Bitmap(width, height);
        Renderer::RenderFrame(frame);
        // Fills the whole surface, so the bars are black and keep nothing from an earlier size.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_Rect dst{static_cast<int>(box.x), static_cast<int>(box.y), width, height};
        // Wraps the frame's own memory without copying, four bytes a pixel with no padding between
        // rows. The frame must therefore stay in place until the surface is freed.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.Data(), width, height, 32, width * 4,
                                                                 SDL_PIXELFORMAT_RGBA32);
        if (source) {
            // Copies the pixels as they are; blending would let the frame's alpha darken them
            // against the black.
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(source, nullptr, surface, &dst);
            SDL_FreeSurface(source);
        }
        SDL_UpdateWindowSurface(window);
    }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    Application* app = Application::Current();
    if (!app) {
        Debug::LogError("Window.Open: no Application is running");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogError(std::string("Window.Open: no display: ") + SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; only take them when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        Debug::LogError("Window.Open: no display");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    int width = std::max(1, options.width), height = std::max(1, options.height);
    // Keep the whole window on a small display.
    SDL_Rect usable;
    // The height sets the scale and the width follows. With 800 usable, a window 800 by 1480 gets
    // 740 / 1480 = 0.5 and opens at 400 by 740.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100 && height > usable.h - 60) {
        const float scale = static_cast<float>(usable.h - 60) / static_cast<float>(height);
        width = std::max(1, static_cast<int>(width * scale));
        height = std::max(1, static_cast<int>(height * scale));
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        Debug::LogError(std::string("Window.Open: cannot open a window: ") + SDL_GetError());
        // From here back to the init, each failure gives the video subsystem back before
        // returning.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->app = app;
    state->window = window;
    if (options.audio) {
        // A missing audio device is no failure of the window: audio stays null and the game runs
        // silent.
        state->audio = detail::SdlAudioOutput::Open();
        if (state->audio) Audio::SetOutput(state->audio);
    }
    // Moving the unique_ptr into the Window does not move the State, so the hooks may hold its
    // plain address until the destructor removes them.
    State* raw = state.get();
    // Events first, so the frame's input sees them; the picture once the frame has run.
    Input::JoinFrame();
    state->pumpHook = app->AddHook(FrameHook::FrameStart, [raw] { raw->Pump(); });
    state->presentHook = app->AddHook(FrameHook::Render, [raw] { raw->Present(); });
    int shownW = 0, shownH = 0;
    SDL_GetWindowSize(window, &shownW, &shownH);
    Debug::Log("Window: opened " + std::to_string(shownW) + "x" + std::to_string(shownH) + " on " +
               SDL_GetCurrentVideoDriver());
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::Window(std::unique_ptr<State> state) : _state(std::move(state)) {}

bool Window::SetClipboardText(const std::string& text) {
    // Static use may come before a window exists; without video the call reports failure.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

Window::~Window() {
    // The stored application is touched only while it is still the current one, since it may have
    // ended before the window.
    if (Application::Current() == _state->app) {
        _state->app->RemoveHook(_state->pumpHook);
        _state->app->RemoveHook(_state->presentHook);
        // An output installed by someone else in the meantime is left alone.
        if (_state->audio && Audio::Output() == _state->audio.get()) Audio::SetOutput(nullptr);
    }
    _state->audio.reset();
    SDL_DestroyWindow(_state->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Rect Window::Letterbox() const {
    return _state->Letterbox();
}

Vector2 Window::WindowToScreen(Vector2 windowPoint) const {
    return _state->ToScreen(windowPoint);
}

Vector2 Window::ScreenToWindow(Vector2 screenPoint) const {
    // The inverse of ToScreen: with the box at x = 100 and 800 by 600 in size, screen point (400,
    // 450) goes back to (500, 150).
    const Rect box = _state->Letterbox();
    const float x = screenPoint.x * box.width / static_cast<float>(Screen::Width()) + box.x;
    const float y = (static_cast<float>(Screen::Height()) - screenPoint.y) * box.height /
                        static_cast<float>(Screen::Height()) +
                    box.y;
    return {x, y};
}

const Bitmap& Window::LastFrame() const {
    // Holds the picture of the last Present at the letterbox's size, which can differ from the
    // screen's; the next Present overwrites it.
    return _state->frame;
}

// The click is queued like a real one and takes effect at the next pump, passing through the same
// letterbox mapping.
void Window::PushClick(Vector2 windowPoint, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(_state->window);
    // Any id other than SDL_TOUCH_MOUSEID will do; Handle discards that one as a touch's copy.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(std::lround(windowPoint.x));
    e.button.y = static_cast<int>(std::lround(windowPoint.y));
    SDL_PushEvent(&e);
}

void Window::PumpEvents() {
    // Drains the queue at once, without waiting for the next frame's hook.
    _state->Pump();
}

} // namespace Engine
