#include <string>

#include <gtest/gtest.h>

#include "GameApiTestSupport.h"
#include "tessorin/gameapi/DecimalValueCodec.h"

namespace api = tessorin::gameapi;
using gameapi_test::Bytes;
using gameapi_test::Hex;

// Shortest forms both ways.
TEST(gameapi_Decimal, UnscaledIntegersTravelAsLittleEndianTwosComplement) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {Bytes({0x39, 0x30}), "12345"},
        {Bytes({0xC7, 0xCF}), "-12345"},
        {Bytes({0xFF}), "-1"},
        {Bytes({0x80}), "-128"},
        {Bytes({0x80, 0x00}), "128"},
        {Bytes({0x7F}), "127"},
        {Bytes({0x00}), "0"},
        {Bytes({0xFF, 0x00}), "255"},
        {Bytes({0x7F, 0xFF}), "-129"},
        {Bytes({0x00, 0xFF}), "-256"},
        {Bytes({0x00, 0xCA, 0x9A, 0x3B}), "1000000000"},
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0x80}), "-9223372036854775808"},
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0x01}), "18446744073709551616"},
        {Bytes({0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}),
         "-170141183460469231731687303715884105727"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(api::DecodeUnscaled(c.bytes), c.text);
        const auto encoded = api::EncodeUnscaled(c.text);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(Hex(*encoded), Hex(c.bytes));
    }
}

TEST(gameapi_Decimal, DecodingAcceptsAnyLengthOfSignExtension) {
    EXPECT_EQ(api::DecodeUnscaled(""), "0");
    EXPECT_EQ(api::DecodeUnscaled(Bytes({0x39, 0x30, 0x00, 0x00})), "12345");
    EXPECT_EQ(api::DecodeUnscaled(Bytes({0xFF, 0xFF, 0xFF})), "-1");
    EXPECT_EQ(api::EncodeUnscaled("-0"), Bytes({0x00}));
    EXPECT_EQ(api::EncodeUnscaled("000128"), Bytes({0x80, 0x00}));
    // A megabyte of padding is read in one pass.
    EXPECT_EQ(api::DecodeUnscaled(Bytes({0x39, 0x30}) + std::string(1 << 20, '\0')), "12345");
    EXPECT_EQ(api::DecodeUnscaled(Bytes({0xC7, 0xCF}) + std::string(1 << 20, '\xFF')), "-12345");
    EXPECT_EQ(api::EncodeUnscaled(std::string(1 << 20, '0') + "128"), Bytes({0x80, 0x00}));
}

// The conversion is quadratic in the integer's size, so an integer beyond any amount of money is
// refused rather than taking seconds per 100 KB.
TEST(gameapi_Decimal, IntegersBeyondTheBoundAreRefused) {
    const std::string longest = std::string(api::kMaxUnscaledBytes - 1, '\x5A') + "\x7F";
    const auto text = api::DecodeUnscaled(longest);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(api::EncodeUnscaled(*text), longest) << "round trip at the bound";
    EXPECT_FALSE(api::DecodeUnscaled(longest + "\x01").has_value());
    EXPECT_FALSE(api::DecodeUnscaled(std::string(100000, '\x5A')).has_value());
    // FF over a byte with its top bit set only repeats the sign; 7F over it is a byte of value.
    EXPECT_TRUE(api::DecodeUnscaled(std::string(api::kMaxUnscaledBytes, '\x80') + "\xFF\xFF").has_value());
    EXPECT_FALSE(api::DecodeUnscaled(std::string(api::kMaxUnscaledBytes, '\x80') + "\x7F").has_value());

    // Text: the largest amount that fits is taken, one more is not.
    std::string largest = *api::DecodeUnscaled(std::string(api::kMaxUnscaledBytes - 1, '\xFF') + "\x7F");
    EXPECT_EQ(api::EncodeUnscaled(largest)->size(), api::kMaxUnscaledBytes);
    largest.back() += 1; // 2^2047 - 1 ends in 7
    EXPECT_FALSE(api::EncodeUnscaled(largest).has_value());
    EXPECT_FALSE(api::EncodeUnscaled("-" + std::string(100000, '7')).has_value());
}

TEST(gameapi_Decimal, EncodingRefusesTextThatIsNotAnInteger) {
    for (const char* text : {"", "-", "+5", " 1", "1.5", "12a", "--1", "1e3"}) {
        EXPECT_FALSE(api::EncodeUnscaled(text).has_value()) << text;
    }
}
