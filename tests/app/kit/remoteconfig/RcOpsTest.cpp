/*
 * Pins the text rules of the remote-config helpers: how raw values are normalised, how numbers are
 * formatted and parsed without regard to locale, and how a template travels from JSON text to the
 * model and back. Tables of input and expected text cover most of it, and the tests share no
 * fixture, so they do not depend on order. Lenient and strict paths sit side by side: normalising
 * keeps a number it cannot read, while the parsers refuse it and the JSON reader reports an error.
 */
#include "kit/remoteconfig/RcOps.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kit/remoteconfig/InvariantNumbers.h"
#include "kit/remoteconfig/RcIO.h"

using namespace FelsorSDK::Runtime::Utils::RemoteConfig;

namespace {

// A NUMBER that does not parse comes back unchanged, blanks and all other text included, whereas
// BOOLEAN turns whatever it does not recognise into "false". STRING and JSON are never trimmed or
// reformatted. The final row casts 9, which is none of the four kinds above it, and its "1.50"
// stays "1.50" instead of being shortened as a NUMBER would be.
TEST(RcOpsTest, NormalizeGivesEachKindItsCanonicalText) {
    const struct {
        RcValueType type;
        // Absent and empty are separate inputs: nullopt gives "" for three of the kinds but
        // "false" for BOOLEAN.
        std::optional<std::string> raw;
        std::string expected;
    } cases[] = {
        {RcValueType::NUMBER, "1.50", "1.5"},
        {RcValueType::NUMBER, "1e3", "1000"},
        {RcValueType::NUMBER, " 7 ", "7"},
        {RcValueType::NUMBER, "-0.25", "-0.25"},
        {RcValueType::NUMBER, "+3", "3"},
        {RcValueType::NUMBER, "abc", "abc"},
        {RcValueType::NUMBER, "1,5", "1,5"},
        {RcValueType::NUMBER, "1,000", "1,000"},
        {RcValueType::NUMBER, "inf", "inf"},
        {RcValueType::NUMBER, "0x10", "0x10"},
        {RcValueType::NUMBER, std::nullopt, ""},
        {RcValueType::BOOLEAN, "Yes", "true"},
        {RcValueType::BOOLEAN, "ON", "true"},
        {RcValueType::BOOLEAN, "1", "true"},
        {RcValueType::BOOLEAN, "", "false"},
        {RcValueType::BOOLEAN, "2", "false"},
        {RcValueType::BOOLEAN, " true", "false"},
        {RcValueType::BOOLEAN, std::nullopt, "false"},
        {RcValueType::STRING, std::nullopt, ""},
        {RcValueType::STRING, " 1.50 ", " 1.50 "},
        {RcValueType::JSON, std::nullopt, ""},
        {RcValueType::JSON, "{ \"a\": 1 }", "{ \"a\": 1 }"},
        {static_cast<RcValueType>(9), "1.50", "1.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RcOps::Normalize(c.type, c.raw), c.expected)
            << static_cast<int>(c.type) << " '" << c.raw.value_or("<absent>") << "'";
}

// Words match in any case but nothing is trimmed, so "true " fails, and the digit form must be
// exactly "1", so "01" fails although it equals one.
TEST(RcOpsTest, ParseBoolIsExactAboutOneAndCaseFreeAboutWords) {
    EXPECT_TRUE(RcOps::ParseBool(std::string("TRUE")));
    EXPECT_TRUE(RcOps::ParseBool(std::string("oN")));
    EXPECT_FALSE(RcOps::ParseBool(std::string("01")));
    EXPECT_FALSE(RcOps::ParseBool(std::string("t")));
    EXPECT_FALSE(RcOps::ParseBool(std::string("true ")));
    EXPECT_FALSE(RcOps::ParseBool(std::nullopt));
    // The fallback replaces an absent value only; a held text wins over it.
    EXPECT_EQ(RcOps::Safe<std::string>(std::nullopt, "fallback"), "fallback");
    EXPECT_EQ(RcOps::Safe<std::string>(std::string("v"), "fallback"), "v");
}

// Plain digits are used from 0.0001 up to but not including 1e15. Outside that range the text has
// a signed exponent of at least two digits: 1e14 is written in full, 1e15 becomes "1E+15" and
// 0.00001 becomes "1E-05".
TEST(InvariantNumbersTest, ShortestGeneralFormSwitchesToExponentsAtTheRuntimesBounds) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {100, "100"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5e-7, "-2.5E-07"},
        {123.456, "123.456"},
        {1e100, "1E+100"},
        {0, "0"},
        {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatInvariantDouble(c.value), c.text) << c.value;
}

TEST(InvariantNumbersTest, ParsingTakesBlanksAndSignsButNoSeparatorsOrOverflow) {
    EXPECT_EQ(ParseInvariantDouble(" -1.5e2 "), -150.0);
    EXPECT_EQ(ParseInvariantDouble(".5"), 0.5);
    EXPECT_EQ(ParseInvariantDouble("5."), 5.0);
    // "1e999" is beyond the range of a double and is refused rather than read as infinity, in line
    // with the words "inf" and "nan". "1,5" is refused too, not read as 15 or 1.5.
    for (const char* bad : {"", " ", "1,5", "1e", "e5", "nan", "inf", "--1", "1e999", "1 2"})
        EXPECT_FALSE(ParseInvariantDouble(bad)) << bad;
    EXPECT_EQ(ParseInvariantInt64(" +42 "), 42);
    // The lowest value has no positive counterpart in 64 bits: the same digits without the minus
    // sign are refused on the next line. A parser that read the digits as a signed number first
    // and negated afterwards would break here.
    EXPECT_EQ(ParseInvariantInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(ParseInvariantInt64("9223372036854775808"));
    EXPECT_FALSE(ParseInvariantInt32("2147483648"));
    EXPECT_EQ(ParseInvariantInt32("-2147483648"), std::numeric_limits<int32_t>::min());
    // Integer text allows no fraction or exponent even if the value is whole, so "1e3" fails here
    // while the double parser takes exponents. A sign must be single and touch the digits.
    for (const char* bad : {"", "2.5", "1e3", "+-1", "- 1", "12a"})
        EXPECT_FALSE(ParseInvariantInt64(bad)) << bad;
}

TEST(RcIOTest, EmptyTextAndNullGiveTheDefaultModel) {
    for (const char* text : {"", "null", "  "}) {
        std::string error;
        auto config = RcIO::LoadFromJson(text, error);
        // Fatal on purpose, because the lines below dereference the config.
        ASSERT_TRUE(config) << text;
        EXPECT_TRUE(config->Conditions.empty());
        EXPECT_TRUE(config->Parameters.empty());
        EXPECT_TRUE(config->ParameterGroups.empty());
        EXPECT_FALSE(config->Version.UpdateUser.Email);
    }
}

// Empty containers and the nested updateUser object are still written, while unset optional
// members vanish. The member order, the two-space indent and the lack of a final newline are part
// of the expected text.
TEST(RcIOTest, DefaultModelWritesOnlyPresentMembers) {
    EXPECT_EQ(RcIO::ToJson({}), "{\n"
                                "  \"conditions\": [],\n"
                                "  \"parameters\": {},\n"
                                "  \"version\": {\n"
                                "    \"updateUser\": {}\n"
                                "  },\n"
                                "  \"parameterGroups\": {}\n"
                                "}");
}

TEST(RcIOTest, TemplateRoundTripsInItsOwnOrderWithTypeNames) {
    // "zeta" comes before "alpha" so that a sorting container would be noticed. The kinds are
    // given as an upper-case name, the number 3 and a lower-case name, and "version" holds a
    // member the model does not know.
    const std::string text = R"({
  "conditions": [{"name": "ios", "expression": "device.os == 'ios'", "tagColor": "BLUE"}],
  "parameters": {
    "zeta": {"defaultValue": {"value": "5"}, "valueType": "NUMBER", "conditionalValues": {"ios": {"value": "6"}}},
    "alpha": {"defaultValue": {"value": "{}"}, "valueType": 3, "description": null}
  },
  "version": {"versionNumber": "12", "updateUser": {"email": "a@b.c"}, "unknown": 1},
  "parameterGroups": {"g": {"parameters": {"flag": {"defaultValue": {"value": "true"}, "valueType": "boolean"}},
                            "description": "group"}}
})";
    std::string error;
    auto config = RcIO::LoadFromJson(text, error);
    ASSERT_TRUE(config) << error;
    ASSERT_EQ(config->Parameters.size(), 2u);
    EXPECT_EQ(config->Parameters.begin()->first, "zeta") << "the text's order is kept";
    EXPECT_EQ(config->Parameters["zeta"].ValueType, RcValueType::NUMBER);
    EXPECT_EQ(config->Parameters["alpha"].ValueType, RcValueType::JSON);
    EXPECT_FALSE(config->Parameters["alpha"].Description) << "null keeps the default";
    EXPECT_FALSE(config->Parameters["alpha"].ConditionalValues);
    EXPECT_EQ(config->ParameterGroups["g"].Parameters["flag"].ValueType, RcValueType::BOOLEAN);

    // Writing settles on names: the kind read from the number 3 comes out as "JSON".
    const std::string written = RcIO::ToJson(*config);
    EXPECT_NE(written.find("\"valueType\": \"NUMBER\""), std::string::npos);
    EXPECT_NE(written.find("\"valueType\": \"JSON\""), std::string::npos);
    EXPECT_LT(written.find("\"zeta\""), written.find("\"alpha\""));
    EXPECT_EQ(written.find("\"description\": null"), std::string::npos) << "absent members are left out";
    auto again = RcIO::LoadFromJson(written, error);
    ASSERT_TRUE(again);
    // The second writing is compared with the first, not with the input, since the input differs
    // in layout, kind spelling and the unknown member.
    EXPECT_EQ(RcIO::ToJson(*again), written);
}

// Covers a syntax error, a list where an object belongs, an object where a list belongs, and an
// unknown kind name.
TEST(RcIOTest, BrokenTextReportsTheReadersError) {
    for (const char* text : {"{", "{\"parameters\": []}", "{\"conditions\": {}}",
                             "{\"parameters\": {\"a\": {\"valueType\": \"COLOR\"}}}"}) {
        // Fresh for each text, so a message left from an earlier round cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(RcIO::LoadFromJson(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
