#pragma once

#include <functional>

namespace Engine {

// Work handed to the main thread from other threads, run at the start of the next frame.
class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs what was posted; the frame calls it, tests may too.
    static void Drain();
    static size_t Pending();
};

} // namespace Engine
