// The tutorials in a level file: which sockets the pin tutorial may name; the booster tutorial's flag.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "puzzle/level/LevelBuilder.h"

namespace {

// Socket 0 holds a bolt, socket 1 is free and socket 2 has a padlock but no bolt, which gives the
// cases one socket of each kind. The tutorial value goes in as it is, so a malformed one reaches
// the parser.
nlohmann::json Level(const nlohmann::json& tutorial) {
    // In these braces a list becomes an object when each element is a pair that starts with a
    // string, and an array otherwise. That is why a position such as {0, 0} stays an array.
    return {{"time", 60},
            {"sockets",
             {{{"position", {0, 0}}, {"bolt", true}},
              {{"position", {1, 1}}},
              {{"position", {-1, 1}}, {"padlock", true}}}},
            {"planks", {{{"size", {0.5, 2}}, {"position", {0, 0}}, {"holes", {0}}}}},
            {"pinTutorial", tutorial}};
}

TEST(PinTutorialFileTest, TheTutorialNamesABoltedSocketAndAFreeOne) {
    std::string error;
    auto parsed = Gameplay::LevelBuilder::Parse(Level({{"bolt", 0}, {"socket", 1}}), "t", &error);
    ASSERT_TRUE(parsed) << error;
    // The tutorial is optional in the parsed level, so it is checked before it is read.
    ASSERT_TRUE(parsed->pinTutorial);
    EXPECT_EQ(parsed->pinTutorial->bolt, 0);
    EXPECT_EQ(parsed->pinTutorial->socket, 1);

    struct Case {
        nlohmann::json tutorial;
        const char* error;
    };
    // Each case breaks one thing and leaves the rest valid, so the message can come from that
    // fault alone. Index 3 is one past the last socket. The empty array is spelled out because
    // empty braces would not make one.
    const Case cases[] = {
        {{{"bolt", 1}, {"socket", 1}}, "pinTutorial.bolt: socket 1 has no bolt"},
        {{{"bolt", 0}, {"socket", 0}}, "pinTutorial.socket: socket 0 is not free"},
        {{{"bolt", 0}, {"socket", 2}}, "pinTutorial.socket: socket 2 is not free"},
        {{{"bolt", 0}, {"socket", 3}}, "pinTutorial.socket: socket 3 does not exist (3 sockets)"},
        {{{"bolt", 0}}, "pinTutorial.socket: missing"},
        {{{"bolt", "0"}, {"socket", 1}}, "pinTutorial.bolt: expected a socket index"},
        {{{"bolt", 0}, {"socket", 1}, {"hand", true}}, "pinTutorial.hand: unknown field"},
        {nlohmann::json::array(), "pinTutorial: expected an object"},
    };
    for (const Case& c : cases) {
        // Cleared so that the message of the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(Gameplay::LevelBuilder::Parse(Level(c.tutorial), "t", &error)) << c.tutorial.dump();
        // Searches for a part of the message, so text around it is allowed.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(PinTutorialFileTest, TheBoosterTutorialIsAFlagOffByDefault) {
    std::string error;
    nlohmann::json level = Level({{"bolt", 0}, {"socket", 1}});
    auto parsed = Gameplay::LevelBuilder::Parse(level, "t", &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_FALSE(parsed->boosterTutorial);
    level["boosterTutorial"] = true;
    parsed = Gameplay::LevelBuilder::Parse(level, "t", &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(parsed->boosterTutorial);
    // A string is refused and not read as true. The pin tutorial in the same level is still valid,
    // so the error must name this field.
    level["boosterTutorial"] = "yes";
    EXPECT_FALSE(Gameplay::LevelBuilder::Parse(level, "t", &error));
    EXPECT_NE(error.find("boosterTutorial"), std::string::npos) << error;
}

} // namespace
