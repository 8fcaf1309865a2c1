#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

namespace gameapi_test {

// Wire bytes written as numbers, as the design's examples give them.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// Space-separated hex, so a failed comparison shows the bytes.
inline std::string Hex(const std::string& bytes) {
    std::string text;
    char pair[4];
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X ", b);
        text += pair;
    }
    return text;
}

} // namespace gameapi_test
