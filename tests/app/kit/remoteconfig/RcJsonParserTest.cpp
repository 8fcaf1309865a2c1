#include "kit/remoteconfig/RcJsonParser.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace FelsorSDK::RemoteConfigOverride;

namespace {

struct FieldRow {
    std::string path, name;
    JsonFieldType type;
    std::string value;
    int depth;
};

std::vector<FieldRow> Rows(const std::optional<std::string>& json) {
    std::vector<FieldRow> rows;
    for (const auto& field : RcJsonParser::ParseJsonToFields(json))
        rows.push_back({field.Path(), field.Name(), field.Type(), field.OriginalValue(), field.Depth()});
    return rows;
}

void ExpectRows(const std::optional<std::string>& json, const std::vector<FieldRow>& expected) {
    const auto rows = Rows(json);
    ASSERT_EQ(rows.size(), expected.size()) << json.value_or("<absent>");
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].path, expected[i].path) << i;
        EXPECT_EQ(rows[i].name, expected[i].name) << i;
        EXPECT_EQ(rows[i].type, expected[i].type) << expected[i].path;
        EXPECT_EQ(rows[i].value, expected[i].value) << expected[i].path;
        EXPECT_EQ(rows[i].depth, expected[i].depth) << expected[i].path;
    }
}

TEST(RcJsonParserTest, FlattensLeafFieldsDepthFirstInDocumentOrder) {
    ExpectRows(R"({"z": {"b": 1, "c": {"x": 2.50}}, "d": true})",
               {
                   {"z.b", "b", JsonFieldType::INT, "1", 1},
                   {"z.c.x", "x", JsonFieldType::FLOAT, "2.5", 2},
                   {"d", "d", JsonFieldType::BOOL, "true", 0},
               });
    ExpectRows(R"({"list": [1, 2], "none": null, "s": "hi", "big": -9000000000, "f": 1e20})",
               {
                   {"list", "list", JsonFieldType::STRING, "[\n  1,\n  2\n]", 0},
                   {"none", "none", JsonFieldType::STRING, "", 0},
                   {"s", "s", JsonFieldType::STRING, "hi", 0},
                   {"big", "big", JsonFieldType::INT, "-9000000000", 0},
                   {"f", "f", JsonFieldType::FLOAT, "1E+20", 0},
               });
    for (const std::optional<std::string>& nothing :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("[1, 2]"),
          std::optional<std::string>("7"), std::optional<std::string>("not json"),
          std::optional<std::string>("{")})
        ExpectRows(nothing, {});
    // A walk that fails part-way answers with what it gathered.
    ExpectRows(R"({"a": 1, "huge": 18446744073709551615, "b": 2})", {{"a", "a", JsonFieldType::INT, "1", 0}});
}

RcJsonFieldOverride Active(std::string path, JsonFieldType type, std::string value) {
    return RcJsonFieldOverride(std::move(path), type, std::move(value), true);
}

TEST(RcJsonParserTest, ApplyWritesActiveOverridesInPlaceAndCompact) {
    const std::string original =
        "{ \"a\": { \"b\": 1, \"c\": \"x\" }, \"f\": 0.5, \"on\": false, \"list\": [1] }";
    const struct {
        const char* what;
        std::vector<RcJsonFieldOverride> overrides;
        std::string expected;
    } cases[] = {
        {"int over nested member keeps its place",
         {Active("a.b", JsonFieldType::INT, " 42 ")},
         R"({"a":{"b":42,"c":"x"},"f":0.5,"on":false,"list":[1]})"},
        {"unparsable int writes 0",
         {Active("a.b", JsonFieldType::INT, "abc")},
         R"({"a":{"b":0,"c":"x"},"f":0.5,"on":false,"list":[1]})"},
        {"float from an exponent is a floating-point number",
         {Active("f", JsonFieldType::FLOAT, "1e2")},
         R"({"a":{"b":1,"c":"x"},"f":100.0,"on":false,"list":[1]})"},
        {"bool is true only for true in any case",
         {Active("on", JsonFieldType::BOOL, "TRUE"), Active("a.c", JsonFieldType::BOOL, "yes")},
         R"({"a":{"b":1,"c":false},"f":0.5,"on":true,"list":[1]})"},
        {"string replaces any kind",
         {Active("f", JsonFieldType::STRING, "text")},
         R"({"a":{"b":1,"c":"x"},"f":"text","on":false,"list":[1]})"},
        {"missing member is skipped, others apply",
         {Active("a.missing", JsonFieldType::INT, "5"), Active("nope.b", JsonFieldType::INT, "5"),
          Active("a.b", JsonFieldType::INT, "7")},
         R"({"a":{"b":7,"c":"x"},"f":0.5,"on":false,"list":[1]})"},
        {"one step into an array changes nothing",
         {Active("list.x", JsonFieldType::INT, "5"), Active("a.b", JsonFieldType::INT, "3")},
         R"({"a":{"b":3,"c":"x"},"f":0.5,"on":false,"list":[1]})"},
        {"inactive overrides still re-write compact",
         {RcJsonFieldOverride("a.b", JsonFieldType::INT, "9", false)},
         R"({"a":{"b":1,"c":"x"},"f":0.5,"on":false,"list":[1]})"},
        {"two steps past an array fail the whole write-back",
         {Active("a.b", JsonFieldType::INT, "3"), Active("list.x.y", JsonFieldType::INT, "5")},
         original},
        {"no overrides return the text as given", {}, original},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RcJsonParser::ApplyFieldOverrides(original, c.overrides), c.expected) << c.what;

    EXPECT_EQ(RcJsonParser::ApplyFieldOverrides(std::string("{}"), {Active("a", JsonFieldType::INT, "1")}),
              "{}");
    EXPECT_EQ(RcJsonParser::ApplyFieldOverrides(std::string("[1]"), {Active("a", JsonFieldType::INT, "1")}),
              "[1]");
    EXPECT_EQ(RcJsonParser::ApplyFieldOverrides(std::string("{bad"), {Active("a", JsonFieldType::INT, "1")}),
              "{bad");
    EXPECT_FALSE(RcJsonParser::ApplyFieldOverrides(std::nullopt, {Active("a", JsonFieldType::INT, "1")}));
}

TEST(RcJsonParserTest, JsonChecksDifferInWhatTheyAccept) {
    const struct {
        std::optional<std::string> text;
        bool parserValid, parserObject, validatorValid, validatorObject;
    } cases[] = {
        {std::nullopt, false, false, false, false}, {"   ", false, false, false, false},
        {" {\"a\": 1} ", true, true, true, true},   {"[1, 2]", true, false, true, false},
        {"5", false, false, true, false},           {"\"s\"", false, false, true, false},
        {"{\"a\": }", false, false, false, false},  {"{} {}", false, false, false, false},
    };
    for (const auto& c : cases) {
        const std::string label = c.text.value_or("<absent>");
        EXPECT_EQ(RcJsonParser::IsValidJson(c.text), c.parserValid) << label;
        EXPECT_EQ(RcJsonParser::IsJsonObject(c.text), c.parserObject) << label;
        EXPECT_EQ(RcJsonValidator::IsValidJson(c.text), c.validatorValid) << label;
        EXPECT_EQ(RcJsonValidator::IsValidJsonObject(c.text), c.validatorObject) << label;
    }
}

TEST(RcJsonParserTest, FieldValuesValidateNormalizeAndReadTyped) {
    const struct {
        std::optional<std::string> value;
        JsonFieldType type;
        std::optional<std::string> error;
        std::string normalized;
    } cases[] = {
        {std::nullopt, JsonFieldType::STRING, "Value cannot be null", ""},
        {"TRUE", JsonFieldType::BOOL, std::nullopt, "true"},
        {"yes", JsonFieldType::BOOL, "Boolean value must be 'true' or 'false'", "false"},
        {" -12 ", JsonFieldType::INT, std::nullopt, "-12"},
        {"2147483648", JsonFieldType::INT, "Value must be a valid integer", "0"},
        {"1.50", JsonFieldType::FLOAT, std::nullopt, "1.5"},
        {"1,5", JsonFieldType::FLOAT, "Value must be a valid number", "0"},
        {"anything", JsonFieldType::STRING, std::nullopt, "anything"},
    };
    for (const auto& c : cases) {
        std::optional<std::string> error = "stale";
        EXPECT_EQ(RcJsonValidator::ValidateFieldValue(c.value, c.type, error), !c.error)
            << c.value.value_or("<absent>");
        EXPECT_EQ(error, c.error) << c.value.value_or("<absent>");
        EXPECT_EQ(RcJsonValidator::NormalizeFieldValue(c.value, c.type), c.normalized)
            << c.value.value_or("<absent>");
    }
    std::optional<std::string> error;
    EXPECT_FALSE(RcJsonValidator::ValidateFieldValue(std::string("1"), static_cast<JsonFieldType>(7), error));
    EXPECT_EQ(error, "Unknown field type: 7");

    EXPECT_EQ(RcJsonFieldOverride("p", JsonFieldType::FLOAT, "2.5", true).GetTypedValue(),
              RcFieldValue(2.5f));
    EXPECT_EQ(RcJsonFieldOverride("p", JsonFieldType::INT, "x", true).GetTypedValue(), RcFieldValue(0));
    EXPECT_EQ(RcJsonFieldOverride("p", JsonFieldType::BOOL, "True", true).GetTypedValue(),
              RcFieldValue(true));
    EXPECT_EQ(RcJsonFieldOverride("p", JsonFieldType::STRING, std::nullopt, true).GetTypedValue(),
              RcFieldValue(std::string()));

    std::vector<std::string> segments;
    EXPECT_FALSE(RcJsonValidator::TryParseFieldPath(std::string(" "), segments));
    EXPECT_TRUE(RcJsonValidator::TryParseFieldPath(std::string("a..b"), segments));
    EXPECT_EQ(segments, (std::vector<std::string>{"a", "", "b"}));
}

} // namespace
