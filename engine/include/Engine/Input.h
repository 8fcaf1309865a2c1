#pragma once

#include "Engine/Math.h"

namespace Engine {

// The primary pointer (first touch or left mouse button); button 0 is the only one.
// Pointer events are queued and take effect at FrameHook::BeforeUpdate of the next
// frame, so "down" and "up" hold for exactly that frame's Update and LateUpdate.
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin at the bottom left.
    static Vector3 MousePosition();
    // 1 while the pointer is down and in the frame it is released, else 0; plus every further
    // touch held on the screen.
    static int TouchCount();

    // Joins the running Application's frame now (otherwise done at the first injected
    // event), so BeforeUpdate hooks added after this call see the same frame's input.
    static void JoinFrame();

    // What the window's event loop and tests feed in.
    static void InjectPointerDown(float x, float y);
    static void InjectPointerUp(float x, float y);
    static void InjectPointerUp();
    static void InjectPointerMove(float x, float y);
    // Touches beyond the pointer, by the id the device gives each finger: they only count.
    static void InjectTouchDown(long long id);
    static void InjectTouchUp(long long id);

    // A keyboard key by its lower-case character, held down now (desktop play only: a phone
    // has no keys).
    static bool GetKey(char key);
    static void InjectKeyDown(char key);
    static void InjectKeyUp(char key);
};

} // namespace Engine
