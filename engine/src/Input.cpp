/*
 * Turns injected pointer, touch and key events into the state that game code polls. Pointer and
 * touch events wait in a queue until a BeforeUpdate hook runs Apply, so within a frame every
 * reader sees the same state. Keys bypass the queue and change at once.
 */
#include "Engine/Input.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "Engine/Application.h"

namespace Engine {

namespace {

struct PointerEvent {
    enum Kind { Down, Up, Move, TouchDown, TouchUp } kind;
    Vector2 position;
    bool hasPosition = true;
    long long touch = 0;
};

// down and up describe the latest Apply only, while held lasts from press to release.
struct State {
    std::vector<PointerEvent> queue;
    Vector2 position;
    bool held = false;
    bool down = false;
    bool up = false;
    std::bitset<128> keys;
    // Further touches held, besides the pointer.
    std::vector<long long> touches;
};

State& TheState() {
    static State state;
    static bool registered = (RegisterStaticReset([] { state = State{}; }), true);
    (void)registered;
    return state;
}

void Apply() {
    auto& s = TheState();
    // Cleared on each run, so a press or release is reported for one frame.
    s.down = s.up = false;
    // The queue is moved out before processing, and the clear gives the moved-from vector a known
    // empty state.
    auto events = std::move(s.queue);
    s.queue.clear();
    for (const auto& e : events) {
        if (e.kind == PointerEvent::TouchDown || e.kind == PointerEvent::TouchUp) {
            const auto at = std::find(s.touches.begin(), s.touches.end(), e.touch);
            if (e.kind == PointerEvent::TouchDown && at == s.touches.end()) s.touches.push_back(e.touch);
            if (e.kind == PointerEvent::TouchUp && at != s.touches.end()) s.touches.erase(at);
            continue;
        }
        if (e.hasPosition) s.position = e.position;
        // A Down while held and an Up while not held change nothing but the position. A press and
        // release in one batch sets both down and up and leaves held false, so a quick tap is not
        // lost.
        if (e.kind == PointerEvent::Down && !s.held) s.held = s.down = true;
        if (e.kind == PointerEvent::Up && s.held) {
            s.held = false;
            s.up = true;
        }
    }
}

// Joins the running Application's frame once, at the first injected event.
struct InputPump {
    // Needs a running Application, which both places that request this subsystem check first.
    InputPump() {
        Application::Current()->AddHook(FrameHook::BeforeUpdate, [] { Apply(); });
    }
};

// Without an Application the event still waits in the queue; it is applied once a later event or
// JoinFrame has installed the hook.
void Queue(PointerEvent e) {
    TheState().queue.push_back(e);
    if (Application::Current()) Application::Subsystem<InputPump>();
}

} // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && TheState().down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && TheState().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && TheState().up;
}
Vector3 Input::MousePosition() {
    return Vector3(TheState().position);
}
int Input::TouchCount() {
    // The pointer still counts as a touch in the frame of its release. Held with two further
    // touches gives 3.
    return (TheState().held || TheState().up ? 1 : 0) + static_cast<int>(TheState().touches.size());
}

void Input::JoinFrame() {
    if (Application::Current()) Application::Subsystem<InputPump>();
}

void Input::InjectPointerDown(float x, float y) {
    Queue({PointerEvent::Down, {x, y}});
}
void Input::InjectPointerUp(float x, float y) {
    Queue({PointerEvent::Up, {x, y}});
}
void Input::InjectPointerUp() {
    // Passing false for hasPosition leaves the pointer where it last was.
    Queue({PointerEvent::Up, {}, false});
}
void Input::InjectPointerMove(float x, float y) {
    Queue({PointerEvent::Move, {x, y}});
}
void Input::InjectTouchDown(long long id) {
    Queue({PointerEvent::TouchDown, {}, false, id});
}
void Input::InjectTouchUp(long long id) {
    Queue({PointerEvent::TouchUp, {}, false, id});
}

bool Input::GetKey(char key) {
    // The cast turns negative char values into 128 and above, which the range check rejects;
    // bitset::test would throw for them.
    const auto index = static_cast<unsigned char>(key);
    return index < 128 && TheState().keys.test(index);
}
void Input::InjectKeyDown(char key) {
    const auto index = static_cast<unsigned char>(key);
    if (index < 128) TheState().keys.set(index);
}
void Input::InjectKeyUp(char key) {
    const auto index = static_cast<unsigned char>(key);
    if (index < 128) TheState().keys.reset(index);
}

} // namespace Engine
