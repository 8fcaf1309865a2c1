#pragma once

#include <string>
#include <vector>

namespace Externals {

// The device's clipboard: the desktop's while a window is open; every copy is also recorded,
// so the headless program's log and tests can see it. Every new Application starts empty.
class Clipboard {
public:
    static void SetText(const std::string& text);
    // The last copied text, "" before any.
    static std::string Text();
    static std::vector<std::string> Copies();
};

} // namespace Externals
