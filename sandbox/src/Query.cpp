/*
 * Splits a URL query into decoded name and value pairs, keeping their order and any repeated
 * names. ParseQuery cuts the raw text before decoding each part, so an encoded "&" or "=" stays
 * inside its value.
 */
#include "Sandbox/Query.h"

namespace Sandbox {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A malformed or cut-off escape stays as it is: "%4" and "%zz" pass through, while "%41"
        // becomes 4 * 16 + 1 = 65, "A". A "+" is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start <= query.size()) {
        const size_t end = query.find('&', start);
        const std::string_view piece = query.substr(start, end == std::string_view::npos ? end : end - start);
        if (!piece.empty()) {
            const size_t equals = piece.find('=');
            // A piece without "=" is a name with an empty value; "a=b=c" splits at the first "="
            // only.
            if (equals == std::string_view::npos)
                pairs.emplace_back(PercentDecode(piece), std::string());
            else
                pairs.emplace_back(PercentDecode(piece.substr(0, equals)),
                                   PercentDecode(piece.substr(equals + 1)));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pairs;
}

} // namespace Sandbox
