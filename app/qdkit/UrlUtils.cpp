#include "qdkit/UrlUtils.h"

#include <vector>

#include "Engine/Debug.h"

namespace QDKit {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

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
    for (const auto& piece : Split(rest, '&')) {
        const auto parts = Split(piece, '=');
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
