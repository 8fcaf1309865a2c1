#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QDKit {

// Base64, its address-safe form and UTF-8 conversions.
class EncryptionExt {
public:
    static constexpr const char* REPLACE_SLASH = "%2F";
    static constexpr const char* REPLACE_PLUS = "%2B";

    EncryptionExt() = delete;

    static std::string ToStringBase64(const std::vector<uint8_t>& b);
    // Text that is not Base64 is logged and gives no bytes.
    static std::vector<uint8_t> ToBytesFromBase64String(const std::string& s);
    // "+" becomes "%2B", then "/" becomes "%2F"; "=" stays.
    static std::string ToUrlFriendly(const std::string& s);
    static std::string FromUrlFriendly(const std::string& s);
    // Bytes that are not UTF-8 become U+FFFD.
    static std::string FromBytesToString(const std::vector<uint8_t>& b);
    static std::vector<uint8_t> FromStringToBytes(const std::string& s);
};

} // namespace QDKit
