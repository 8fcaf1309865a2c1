#pragma once

#include <string>
#include <vector>

namespace Externals {

// The ICMP echo facility. No raw sockets here: the answer is scripted. By default no
// echo ever comes back; the device profile's "internet" member {"pingAnswers": true}
// (or a test) makes every address answer after a short delay of unscaled time.
class Ping {
public:
    // Starts the echo now.
    explicit Ping(std::string address);

    const std::string& Address() const { return _address; }
    bool IsDone() const;
    // The echo time in ms once done, else -1.
    int Time() const;

    struct Script {
        bool answers = false;
        float delaySeconds = 0.05f;
        int timeMs = 20;
    };
    // Applies to every address without a script of its own.
    static void SetScript(const Script& script);
    static void SetScriptFor(const std::string& address, const Script& script);
    // Addresses pinged since the last reset, in order.
    static std::vector<std::string> Started();
    static void Reset();

private:
    std::string _address;
    Script _script;
    double _startedAt = 0;
};

} // namespace Externals
