/*
 * Exercises the JSON text parser's nesting limit, its error text and its choice of result type.
 * Two helpers build text of an exact depth, and accepted text is dumped again to show it survived
 * unchanged.
 */
#include "Engine/JsonText.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string Arrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}
// The innermost value is a plain 1 and adds no level: Objects(2) gives {"a":{"a":1}}.
std::string Objects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

TEST(JsonTextTest, NestingIsBoundedAtAHundredLevels) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // Arrays and objects share one count, so 100 objects inside one array make 101 levels and are
    // refused.
    const Case cases[] = {
        {Arrays(100), true},
        {Objects(100), true},
        {Arrays(101), false},
        {Objects(101), false},
        {"[" + Objects(100) + "]", false},
        // Deep enough to overflow the stack of any recursive walk.
        {Arrays(200000), false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto json = Engine::ParseJsonText(c.text, error);
        // The excerpt keeps a failure message readable when the text is 400000 characters long.
        EXPECT_EQ(json.has_value(), c.accepted) << c.text.substr(0, 40);
        if (c.accepted) {
            EXPECT_EQ(json->dump(), c.text);
        } else {
            EXPECT_EQ(error, "nested deeper than 100 levels");
        }
    }
}

TEST(JsonTextTest, BadTextGivesTheParsersReasonAndOrderedTextKeepsItsOrder) {
    std::string error;
    EXPECT_FALSE(Engine::ParseJsonText("{\"a\":", error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;

    // The default json type sorts its keys and would dump "a" first; ordered_json keeps them as
    // written.
    auto ordered = Engine::ParseJsonText<nlohmann::ordered_json>(R"({"z":1,"a":2})", error);
    ASSERT_TRUE(ordered);
    EXPECT_EQ(ordered->dump(), R"({"z":1,"a":2})");
}

} // namespace
