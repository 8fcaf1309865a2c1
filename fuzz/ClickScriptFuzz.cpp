// The click scripts the program plays (--script-clicks): what parses writes back as a script that
// parses to the same taps.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "play/ClickScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto clicks = Gameplay::ParseClickScript(text, &error);
    if (!clicks) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    std::string written;
    for (const auto& click : *clicks) {
        char line[96];
        std::snprintf(line, sizeof line, "%d %.9g %.9g\n", click.waitFrames, click.world.x, click.world.y);
        written += line;
    }
    auto again = Gameplay::ParseClickScript(written, &error);
    if (!again || *again != *clicks) __builtin_trap();
    return 0;
}
