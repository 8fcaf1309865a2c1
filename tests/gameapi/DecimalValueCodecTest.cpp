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

TEST(gameapi_Decimal, DecodingAcceptsAnyLength) {
    EXPECT_EQ(api::DecodeUnscaled(""), "0");
    EXPECT_EQ(api::DecodeUnscaled(Bytes({0x39, 0x30, 0x00, 0x00})), "12345");
    EXPECT_EQ(api::DecodeUnscaled(Bytes({0xFF, 0xFF, 0xFF})), "-1");
    EXPECT_EQ(api::EncodeUnscaled("-0"), Bytes({0x00}));
    EXPECT_EQ(api::EncodeUnscaled("000128"), Bytes({0x80, 0x00}));
}

TEST(gameapi_Decimal, EncodingRefusesTextThatIsNotAnInteger) {
    for (const char* text : {"", "-", "+5", " 1", "1.5", "12a", "--1", "1e3"}) {
        EXPECT_FALSE(api::EncodeUnscaled(text).has_value()) << text;
    }
}
