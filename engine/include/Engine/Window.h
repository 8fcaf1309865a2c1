#pragma once

#include <memory>
#include <string>

#include "Engine/Math.h"
#include "Engine/Renderer.h"

namespace Engine {

struct WindowOptions {
    std::string title = "Bolts and Planks";
    // The window's first size; the frame keeps the screen's aspect inside it.
    int width = 540;
    int height = 960;
    // Sounds through the audio device; without one the game stays silent (logged).
    bool audio = true;
};

// Where a frame of `frame` pixels shows in a window of `window` pixels: as large as
// fits, the aspect kept, centred (x, y the top-left corner, in window pixels).
Rect FitLetterbox(Vector2 frame, Vector2 window);

// A desktop window on the current Application: each frame it shows what the Renderer
// draws; the mouse and touch become the engine's pointer, focus and minimising the
// application's focus and pause, closing an orderly quit.
class Window {
public:
    // Null, logged, when no window can be opened (no display).
    static std::unique_ptr<Window> Open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The frame's place in the window now.
    Rect Letterbox() const;
    // Window pixels (from the top left) to screen points (from the bottom left), and back.
    Vector2 WindowToScreen(Vector2 windowPoint) const;
    Vector2 ScreenToWindow(Vector2 screenPoint) const;
    // The last frame shown, drawn at the letterbox's size.
    const Bitmap& LastFrame() const;
    // Queues a press or release of the left button at a window point, as the desktop
    // sends one (scripted play); it reaches the game with the next frame's events.
    void PushClick(Vector2 windowPoint, bool down);
    // Handles the queued desktop events now (each frame does this first).
    void PumpEvents();
    // Puts a text on the desktop's clipboard; false, doing nothing, while no window is open.
    static bool SetClipboardText(const std::string& text);

private:
    struct State;
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

} // namespace Engine
