#pragma once

#include <string>
#include <vector>

namespace Utils {

// The pieces of `text` between the separators, empty ones kept: "a..b" on '.' gives "a", "", "b".
inline std::vector<std::string> SplitText(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

} // namespace Utils
