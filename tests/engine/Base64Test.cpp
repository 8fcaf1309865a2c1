/*
 * Checks Base64 in both directions against fixed pairs covering each padding length, and checks
 * which malformed texts are refused.
 */
#include <gtest/gtest.h>

#include "Engine/Base64.h"

namespace {

using Engine::Base64;

TEST(Base64Test, KnownVectorsRoundTrip) {
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [bytes, text] : rows) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes) << text;
    }
}

TEST(Base64Test, DecodeSkipsWhiteSpaceAndRefusesWhatIsNotBase64) {
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy"), "foobar");
    // In order: missing padding, a character outside the alphabet, the URL variant's dash, and a
    // lone character, too short for a byte.
    for (const char* bad : {"Zm9", "Zm9v!", "Zm-v", "Z==="})
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

} // namespace
