#pragma once

#include <map>
#include <string>

namespace QDKit {

class UrlUtils {
public:
    UrlUtils() = delete;
    // "?a=1&b=x%20y" gives a -> 1, b -> "x y"; a piece that is not one key and one value is
    // skipped with an error line. Later duplicates win.
    static std::map<std::string, std::string> ParseQueryString(const std::string& query);
    // %XX escapes decoded; "+" stays "+", and a malformed escape stays as written.
    static std::string UnescapeDataString(const std::string& text);
};

} // namespace QDKit
