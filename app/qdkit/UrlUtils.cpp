/*
 * Cuts a URL query at '&' and '=' first and percent-decodes each half afterwards, so an escaped
 * %26 or %3D stays part of its key or value.
 */
#include "qdkit/UrlUtils.h"

#include <vector>

#include "Engine/Debug.h"
#include "kit/core/TextSplit.h"

namespace QDKit {

namespace {

// Gives -1 for anything but a hex digit, which the caller rules out before combining two digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string UrlUtils::UnescapeDataString(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            // %2F gives 2 * 16 + 15 = 47, a '/'. Decoded output is not scanned again, so %2541
            // becomes %41.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::map<std::string, std::string> UrlUtils::ParseQueryString(const std::string& query) {
    std::map<std::string, std::string> result;
    if (query.empty()) return result;
    const std::string rest = query.front() == '?' ? query.substr(1) : query;
    for (const auto& piece : Utils::SplitText(rest, '&')) {
        const auto parts = Utils::SplitText(piece, '=');
        // A raw '=' inside a value, as in a=b=c, makes three parts and drops the whole pair.
        if (parts.size() != 2) {
            Engine::Debug::LogError("[UrlUtils][ParseQueryString] Skipping malformed query pair: " +
                                    Engine::EscapeForLog(piece));
            continue;
        }
        result[UnescapeDataString(parts[0])] = UnescapeDataString(parts[1]);
    }
    return result;
}

} // namespace QDKit
