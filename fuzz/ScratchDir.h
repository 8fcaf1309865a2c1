#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

// A folder of its own under /tmp for a fuzz target's files, removed when the process ends.
// One per target: a second call replaces the folder the first one removes at exit.
inline std::filesystem::path MakeScratchDir(const char* name) {
    static std::filesystem::path made;
    std::string pattern = std::string("/tmp/") + name + ".XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    made = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    return made;
}
