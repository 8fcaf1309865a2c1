/*
 * Converts between raw bytes, Base64 text, its percent-escaped form and UTF-8 strings. The methods
 * keep no state and can be chained, bytes to Base64 to escaped text and back in reverse order.
 * Malformed input does not throw from this code: bad Base64 gives an empty result and bad UTF-8
 * gives replacement characters.
 */
#include "qdkit/EncryptionExt.h"

#include "Engine/Base64.h"
#include "Engine/Debug.h"

namespace QDKit {

namespace {

// The search resumes after the inserted text, so a replacement is not scanned again. `from` must
// not be empty, since an empty pattern matches everywhere and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Length of the well-formed UTF-8 sequence at `i`, or 0.
size_t SequenceLength(const std::vector<uint8_t>& b, size_t i) {
    const uint8_t lead = b[i];
    if (lead < 0x80) return 1;
    size_t length = 0;
    // The second byte has narrower bounds after some leads: E0 and F0 exclude overlong forms, ED
    // excludes surrogates and F4 excludes code points above U+10FFFF.
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > b.size()) return 0;
    if (b[i + 1] < low || b[i + 1] > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if (b[i + k] < 0x80 || b[i + k] > 0xBF) return 0;
    return length;
}

} // namespace

std::string EncryptionExt::ToStringBase64(const std::vector<uint8_t>& b) {
    return Engine::Base64::Encode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

std::vector<uint8_t> EncryptionExt::ToBytesFromBase64String(const std::string& s) {
    auto decoded = Engine::Base64::Decode(s);
    // The log entry is what tells a failed decode from data that is truly empty.
    if (!decoded) {
        Engine::Debug::LogError("[EncryptionExt] Not a Base64 text");
        return {};
    }
    return std::vector<uint8_t>(decoded->begin(), decoded->end());
}

std::string EncryptionExt::ToUrlFriendly(const std::string& s) {
    return ReplaceAll(ReplaceAll(s, "+", REPLACE_PLUS), "/", REPLACE_SLASH);
}

// Matching is case-sensitive, so "%2f" and "%2b" stay as they are.
std::string EncryptionExt::FromUrlFriendly(const std::string& s) {
    return ReplaceAll(ReplaceAll(s, REPLACE_PLUS, "+"), REPLACE_SLASH, "/");
}

std::string EncryptionExt::FromBytesToString(const std::vector<uint8_t>& b) {
    std::string out;
    out.reserve(b.size());
    for (size_t i = 0; i < b.size();) {
        const size_t length = SequenceLength(b, i);
        if (length == 0) {
            // Each bad byte gives one replacement and the scan moves on by one: E2 82 41 becomes
            // two U+FFFD and then "A".
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const char*>(&b[i]), length);
        i += length;
    }
    return out;
}

std::vector<uint8_t> EncryptionExt::FromStringToBytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

} // namespace QDKit
