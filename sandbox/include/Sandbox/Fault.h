#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace Sandbox {

// Misbehaviour scripted for the next `count` requests to one path. Parts combine: a delay
// comes before whatever else the fault does.
struct Fault {
    int count = 1;
    // Answer with this status instead of calling the endpoint (0: call it).
    int status = 0;
    std::chrono::milliseconds delay{0};
    // Cut the reply's body and append junk, so it no longer reads as JSON.
    bool brokenBody = false;
    // Drop the connection without a reply (a TCP reset).
    bool reset = false;
    // Take the request and never answer it, holding the connection open (a push connect whose
    // handshake never finishes).
    bool stall = false;
    // Replace the reply's body (after the endpoint ran, or with `status`).
    std::optional<std::string> body;

    static Fault Status(int status, int count = 1) {
        Fault f;
        f.status = status;
        f.count = count;
        return f;
    }
    static Fault Delay(std::chrono::milliseconds delay, int count = 1) {
        Fault f;
        f.delay = delay;
        f.count = count;
        return f;
    }
    static Fault BrokenBody(int count = 1) {
        Fault f;
        f.brokenBody = true;
        f.count = count;
        return f;
    }
    static Fault Reset(int count = 1) {
        Fault f;
        f.reset = true;
        f.count = count;
        return f;
    }
    static Fault Stall(int count = 1) {
        Fault f;
        f.stall = true;
        f.count = count;
        return f;
    }
    static Fault Body(std::string body, int count = 1) {
        Fault f;
        f.body = std::move(body);
        f.count = count;
        return f;
    }
};

} // namespace Sandbox
