#pragma once

#include <string>
#include <vector>

namespace Externals {

// Handing a URL (a mail link, a web page) to the system. Nothing is launched here:
// the URLs are recorded, in order, so the program's log and tests can see them.
class SystemUrl {
public:
    static void Open(const std::string& url);
    static std::vector<std::string> Opened();
    static void Reset();
};

} // namespace Externals
