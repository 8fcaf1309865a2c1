// Level files: the examples build into playable templates; broken files are refused, named and never crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "BoardTesting.h"
#include "puzzle/items/MyJoint.h"
#include "puzzle/items/PlankHole.h"

namespace {

using namespace BoardTesting;
using Gameplay::LevelBuilder;

// These tests load from the resources folder that BoardTest leaves in place, so they check the
// level files in it. LevelFileTest below points the application at a folder of its own instead.
class LevelBuilderTest : public BoardTest {};

TEST_F(LevelBuilderTest, EveryExampleLevelLoads) {
    for (const char* id :
         {"example_two_moves", "example_sockets", "example_loose_plank", "example_plank_hit"}) {
        SCOPED_TRACE(id);
        Engine::GameObject* root = LevelBuilder::Load(id);
        // ASSERT_NE leaves the test at the first null, so the dereference that follows is not
        // reached with a failed load.
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->IsTemplate());
        // The same pointer must come back on a second call. Every caller therefore shares one
        // template, and a change made to it would show up in later loads.
        EXPECT_EQ(LevelBuilder::Load(id), root) << "built once";
        // The template is also reachable by name: TemplateName(id) is the key it is registered
        // under, and the Level found there must carry the id of its file.
        EXPECT_EQ(Engine::Templates::Load<Gameplay::Level>(LevelBuilder::TemplateName(id))->LevelId(), id);
    }
    // One check after the loop covers all four loads, because the log is not cleared in between.
    EXPECT_TRUE(logs.Messages(Engine::LogLevel::Error).empty());
}

TEST_F(LevelBuilderTest, EveryShippedLevelFileIsTaken) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Engine::Resources::Root() / "levels")) {
        // Other files in the folder are skipped and not counted.
        if (entry.path().extension() != ".json") continue;
        const std::string id = entry.path().stem().string();
        SCOPED_TRACE(id);
        // Counted before the load, so a refused file fails on its own line and does not also lower
        // the total.
        ++files;
        EXPECT_NE(LevelBuilder::Load(id), nullptr);
    }
    // Without a lower bound the test would pass on an empty folder, because the loop would check
    // nothing.
    EXPECT_GE(files, 20);
    EXPECT_TRUE(logs.Messages(Engine::LogLevel::Error).empty());
}

TEST_F(LevelBuilderTest, HolesLieOverTheirSocketsAndBoltsStartWhereTheFileSays) {
    Gameplay::Level* level = LoadLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    auto sockets = Sockets(level);
    auto planks = Planks(level);
    // The counts are asserted first because the code below indexes sockets and the rows of
    // holesOver by them.
    ASSERT_EQ(sockets.size(), 4u);
    ASSERT_EQ(planks.size(), 3u);
    EXPECT_EQ(level->GetLevelTimer()->MaxTime(), 120);
    // One row per plank and one column per hole; the value is the index of the socket the hole
    // lies over, and -1 marks a hole the plank does not have. Plank 2, for example, has holes over
    // sockets 0 and 1, so socket 0 is shared with plank 0 and socket 1 with plank 1.
    const int holesOver[3][2] = {{0, -1}, {1, -1}, {0, 1}};
    for (size_t p = 0; p < planks.size(); ++p) {
        auto holes = planks[p]->GetAllHoles();
        for (size_t h = 0; h < holes.size(); ++h) {
            // A second hole on plank 0 or 1 meets the -1 and stops the test here, before that
            // value could be used as an index into sockets.
            ASSERT_GE(holesOver[p][h], 0);
            Engine::Vector3 hole = holes[h]->GetTransform()->GetPosition();
            Engine::Vector3 socket = sockets[holesOver[p][h]]->GetTransform()->GetPosition();
            // Only x and y are compared, within a small tolerance, since the hole's position is a
            // computed float. Depth is left out.
            EXPECT_NEAR(hole.x, socket.x, 1e-4f);
            EXPECT_NEAR(hole.y, socket.y, 1e-4f);
            EXPECT_EQ(holes[h]->GetPlank(), planks[p]);
        }
    }
    // Sockets 0 and 1 start with a bolt and socket 2 starts empty, which gives a bolt somewhere to
    // move.
    EXPECT_NE(sockets[0]->GetBolt(), nullptr);
    EXPECT_NE(sockets[1]->GetBolt(), nullptr);
    EXPECT_EQ(sockets[2]->GetBolt(), nullptr);
}

// Each test gets a resources folder of its own, so a file put there with Write is what
// LevelBuilder::Load finds under the same id. TearDown deletes the folder with everything in it.
class LevelFileTest : public BoardTest {
protected:
    void SetUp() override {
        // The name combines gtest's random seed with the address of this fixture object, so two
        // fixtures alive at once in one process get different folders.
        dir = std::filesystem::temp_directory_path() /
              ("levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
        // The folder is made before Restart, so the application comes up with a resources root
        // that already exists.
        std::filesystem::create_directories(dir / "levels");
        Engine::ApplicationOptions options;
        options.resourcesDir = dir;
        Restart(options);
    }
    // gtest runs this after a failed ASSERT as well, so a failing test does not leave its folder
    // behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // Load on the next line reads the whole text. Writing the same id again replaces the file.
    void Write(const std::string& id, const std::string& text) {
        std::ofstream(dir / "levels" / (id + ".json")) << text;
    }
    std::filesystem::path dir;
};

// Each row writes one broken file and expects an error that names both the file and the path of
// the field. Several values sit just past a limit: 1e39 fits a double but exceeds the largest
// float, about 3.4e38; -100.5 passes the bound of 100 and 50.5 the bound of 50.
TEST_F(LevelFileTest, RefusedWithTheFileAndTheField) {
    // This socket and the plank below are valid together: the plank covers the centre, where its
    // hole and socket 0 lie. A row can then replace one of them and leave the other as it is.
    const std::string socket = R"({"position": [0, 0]})";
    const std::string plank = R"({"size": [1, 1], "position": [0, 0], "holes": [0]})";
    // The first two arguments are the contents of the arrays, without brackets. The extra text
    // goes right after the time and must bring its own trailing comma: ' "alertTime": -1,' gives
    // {"time": 10, "alertTime": -1, "sockets": [...]}.
    auto level = [&](const std::string& sockets, const std::string& planks, const std::string& extra = "") {
        return R"({"time": 10,)" + extra + R"( "sockets": [)" + sockets + R"(], "planks": [)" + planks + "]}";
    };
    // The last row shows that the rotation counts when a hole is placed. A plank of 2 by 0.4
    // reaches x = 1 when it lies flat, so it would cover a socket at x = 0.9; turned by 90 degrees
    // it reaches only x = 0.2, and the hole is refused.
    const struct {
        // The id is the file name and also appears in the expected message, so it must differ from
        // row to row.
        const char* id;
        std::string text;
        // Searched for as a part of the message, so a row may give just its beginning, as
        // "sockets[0].rotate: expected" does.
        const char* says;
    } rows[] = {
        {"not_json", "{ \"time\": ", "not valid JSON"},
        {"too_deep", level(socket, plank, R"( "x": )" + std::string(100000, '[') + ","),
         "not valid JSON: nested deeper than 100 levels"},
        // Values a float cannot hold, and places and sizes no board has, would stop Box2D.
        {"time_infinite", level(socket, plank, R"( "alertTime": 1e39,)"),
         "alertTime: expected a finite number"},
        {"socket_infinite", level(R"({"position": [1e39, 0]})", plank),
         "sockets[0].position: expected a finite number"},
        {"socket_far", level(R"({"position": [0, -100.5]})", plank),
         "sockets[0].position: outside the world (at most 100 from the centre)"},
        {"socket_rotate_infinite", level(R"({"position": [0, 0], "rotate": -1e300})", plank),
         "sockets[0].rotate: expected a finite number"},
        {"plank_far", level(socket, R"({"size": [1, 1], "position": [1e6, 0], "holes": []})"),
         "planks[0].position: outside the world"},
        {"plank_infinite", level(socket, R"({"size": [1e39, 1], "position": [0, 0], "holes": []})"),
         "planks[0].size: expected a finite number"},
        {"plank_huge", level(socket, R"({"size": [1, 50.5], "position": [0, 0], "holes": []})"),
         "planks[0].size: width and height must be at most 50"},
        {"plank_turned_infinitely",
         level(socket, R"({"size": [1, 1], "position": [0, 0], "rotation": 1e39, "holes": []})"),
         "planks[0].rotation: expected a finite number"},
        // Board items: chains name planks, keys name padlocked sockets, circuits name sockets.
        {"chain_no_plank", level(socket, plank, R"( "chains": [{"planks": [4]}],)"),
         "chains[0].planks[0]: plank 4 does not exist (1 planks)"},
        {"chain_free_end_missing", level(socket, plank, R"( "chains": [{"planks": [0]}],)"),
         "chains[0].end: missing"},
        {"chain_two_planks_and_an_end",
         level(socket, plank + ", " + R"({"size": [1, 1], "position": [0, 3], "holes": []})",
               R"( "chains": [{"planks": [0, 1], "end": [0, 1]}],)"),
         "chains[0].end: a chain between two planks has no free end"},
        {"chain_plank_held_twice",
         level(socket, plank + ", " + R"({"size": [1, 1], "position": [0, 3], "holes": []})",
               R"( "chains": [{"planks": [0, 1]}, {"planks": [1], "end": [0, 4]}],)"),
         "chains[1].planks[0]: plank 1 is held by chain 0 already"},
        {"key_without_padlock", level(socket, plank, R"( "keys": [{"position": [1, 1], "socket": 0}],)"),
         "keys[0].socket: socket 0 has no padlock"},
        {"key_second_for_a_padlock",
         level(R"({"position": [0, 0], "padlock": true})", plank,
               R"( "keys": [{"position": [1, 1], "socket": 0}, {"position": [2, 1], "socket": 0}],)"),
         "keys[1].socket: socket 0 has a key already"},
        {"power_socket_missing_socket",
         level(socket, plank, R"( "powerSockets": [{"position": [0, 1], "sockets": [2]}],)"),
         "powerSockets[0].sockets[0]: socket 2 does not exist (1 sockets)"},
        {"magnet_radius",
         level(
             socket, plank,
             R"( "powerSockets": [{"position": [0, 1], "sockets": [0], "magnets": [{"position": [0, 0], "radius": 0}]}],)"),
         "powerSockets[0].magnets[0].radius: must be above 0"},
        {"magnet_typo",
         level(
             socket, plank,
             R"( "powerSockets": [{"position": [0, 1], "sockets": [0], "magnets": [{"position": [0, 0], "pull": 3}]}],)"),
         "powerSockets[0].magnets[0].pull: unknown field"},
        {"root_array", "[1, 2]", "(root): expected an object"},
        {"no_time", R"({"sockets": [)" + socket + R"(], "planks": [)" + plank + "]}", "time: missing"},
        {"time_text", R"({"time": "ten", "sockets": [], "planks": []})", "time: expected a number"},
        {"time_zero", R"({"time": 0, "sockets": [], "planks": []})", "time: must be above 0"},
        {"negative_alert", level(socket, plank, R"( "alertTime": -1,)"), "alertTime: must not be negative"},
        {"unknown_root_field", level(socket, plank, R"( "timer": 5,)"), "timer: unknown field"},
        {"no_sockets", level("", plank), "sockets: expected a non-empty array"},
        {"socket_not_object", level("3", plank), "sockets[0]: expected an object"},
        {"socket_position", level(R"({"position": [1]})", plank),
         "sockets[0].position: expected an array of two numbers"},
        {"socket_no_position", level(R"({"bolt": true})", plank), "sockets[0].position: missing"},
        {"socket_bolt_text", level(R"({"position": [0, 0], "bolt": "yes"})", plank),
         "sockets[0].bolt: expected true or false"},
        {"socket_typo", level(R"({"position": [0, 0], "padlocked": true})", plank),
         "sockets[0].padlocked: unknown field"},
        {"socket_rotate", level(R"({"position": [0, 0], "rotate": "fast"})", plank),
         "sockets[0].rotate: expected"},
        {"no_planks", R"({"time": 10, "sockets": [)" + socket + "]}", "planks: missing"},
        {"plank_size", level(socket, R"({"size": [-1, 1], "position": [0, 0], "holes": []})"),
         "planks[0].size: width and height must be above 0"},
        {"plank_shape",
         level(socket, R"({"shape": "star", "size": [1, 1], "position": [0, 0], "holes": []})"),
         "planks[0].shape: expected \"box\" or \"circle\""},
        {"plank_circle",
         level(socket, R"({"shape": "circle", "size": [1, 2], "position": [0, 0], "holes": []})"),
         "planks[0].size: a circle's width and height"},
        {"plank_rotation",
         level(socket, R"({"size": [1, 1], "position": [0, 0], "rotation": [], "holes": []})"),
         "planks[0].rotation: expected a number"},
        {"plank_no_holes", level(socket, R"({"size": [1, 1], "position": [0, 0]})"),
         "planks[0].holes: missing"},
        {"hole_missing_socket", level(socket, R"({"size": [1, 1], "position": [0, 0], "holes": [3]})"),
         "planks[0].holes[0]: socket 3 does not exist (1 sockets)"},
        {"hole_not_index", level(socket, R"({"size": [1, 1], "position": [0, 0], "holes": [0.5]})"),
         "planks[0].holes[0]: expected a socket index"},
        {"hole_twice", level(socket, R"({"size": [1, 1], "position": [0, 0], "holes": [0, 0]})"),
         "planks[0].holes[1]: socket 0 is named twice"},
        {"hole_off_plank", level(socket, R"({"size": [1, 1], "position": [3, 0], "holes": [0]})"),
         "planks[0].holes[0]: socket 0 does not lie on the plank"},
        {"hole_off_turned_plank",
         level(R"({"position": [0.9, 0]})",
               R"({"size": [2, 0.4], "position": [0, 0], "rotation": 90, "holes": [0]})"),
         "planks[0].holes[0]: socket 0 does not lie on the plank"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        Write(row.id, row.text);
        // Clearing the log keeps an error from an earlier row from passing for this one.
        logs.Clear();
        EXPECT_EQ(LevelBuilder::Load(row.id), nullptr);
        // For the row time_zero this gives "Level file 'levels/time_zero.json': ".
        const std::string expected = std::string("Level file 'levels/") + row.id + ".json': ";
        bool named = false;
        // The file and the field must stand in the same message; other errors beside it are
        // allowed.
        for (const auto& message : logs.Messages(Engine::LogLevel::Error))
            if (message.find(expected) != std::string::npos && message.find(row.says) != std::string::npos)
                named = true;
        EXPECT_TRUE(named) << "expected an error with \"" << expected << "\" and \"" << row.says << "\"";
        // A refused file must not leave a template under its name, or a later lookup by that name
        // would find a board that was never accepted.
        EXPECT_FALSE(Engine::Templates::Has(LevelBuilder::TemplateName(row.id)));
    }
}

TEST_F(LevelFileTest, CountsAreBoundedByASetting) {
    // Sockets all lie at the centre and planks have no holes, so the number of entries is the one
    // thing that can be refused. The comma goes before each entry except the first, which keeps
    // the JSON valid for any count.
    auto level = [](size_t sockets, size_t planks) {
        std::string text = R"({"time": 10, "sockets": [)";
        for (size_t i = 0; i < sockets; ++i)
            text += std::string(i ? "," : "") + R"({"position": [0, 0]})";
        text += R"(], "planks": [)";
        for (size_t i = 0; i < planks; ++i)
            text += std::string(i ? "," : "") + R"({"size": [1, 1], "position": [0, 0], "holes": []})";
        return text + "]}";
    };
    // The auto makes a copy, so the assignment to maxPlanks further down does not change these
    // values.
    const auto defaults = LevelBuilder::Limits();
    EXPECT_EQ(defaults.maxSockets, 500u);
    EXPECT_EQ(defaults.maxPlanks, 250u);
    // The bounds are inclusive: exactly 500 sockets and 250 planks load, while 501 sockets are
    // refused.
    const struct {
        const char* id;
        size_t sockets, planks;
        const char* says; // nullptr: it loads
    } rows[] = {
        {"at_the_limits", 500, 250, nullptr},
        {"sockets_over", 501, 1, "sockets: 501 entries, at most 500 allowed"},
        {"planks_over", 1, 1000, "planks: 1000 entries, at most 250 allowed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        Write(row.id, level(row.sockets, row.planks));
        logs.Clear();
        Engine::GameObject* root = LevelBuilder::Load(row.id);
        // Both sides must agree: a row without a message has to load, and a row with one has to
        // return null.
        EXPECT_EQ(root != nullptr, row.says == nullptr);
        if (row.says) {
            EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                                      std::string("Level file 'levels/") + row.id + ".json': " + row.says));
        }
    }
    // Limits() gives access to the live settings, so an assignment here applies to the next Load.
    // The same 1000 planks were refused a moment ago.
    LevelBuilder::Limits().maxPlanks = 1000;
    Write("raised", level(1, 1000));
    EXPECT_NE(LevelBuilder::Load("raised"), nullptr) << "the setting raises the bound";
    // The restart keeps the same folder, so the check after it is about the settings alone.
    Engine::ApplicationOptions options;
    options.resourcesDir = dir;
    Restart(options);
    EXPECT_EQ(LevelBuilder::Limits().maxPlanks, 250u) << "a new Application starts from the defaults";
}

// A board of `planks` planks with `holes` holes each over as many sockets, `magnets` magnets in
// circuits of at most 200, and `chains` chains of 196 links each, from its own plank to the centre.
std::string BigLevel(size_t planks, size_t holes, size_t magnets, size_t chains) {
    // The text is put together section by section, and the optional sections bring their own
    // leading comma, so the JSON stays valid whichever of them are left out.
    std::string text = R"({"time": 10, "sockets": [)";
    // At least one socket is written even when no holes are asked for, because an empty sockets
    // array is refused and the circuits below name socket 0.
    for (size_t i = 0; i < std::max<size_t>(holes, 1); ++i)
        text += std::string(i ? "," : "") + R"({"position": [0, 0]})";
    text += R"(], "planks": [)";
    // The chained planks follow the ordinary ones, so chain c finds its own plank at index planks
    // + c. They cannot be shared, since a plank held by two chains is refused.
    for (size_t p = 0; p < planks + chains; ++p) {
        // The chained planks hang 49 units out, without holes.
        text += std::string(p ? "," : "") + R"({"size": [1, 1], "position": [)" + (p < planks ? "0" : "-49") +
                R"(, 0], "holes": [)";
        // Hole h names socket h, so no plank names a socket twice. The sockets are all at the
        // centre and so are these planks, so each hole lies on its plank.
        for (size_t h = 0; p < planks && h < holes; ++h)
            text += std::string(h ? "," : "") + std::to_string(h);
        text += "]}";
    }
    text += "]";
    if (chains) {
        text += R"(, "chains": [)";
        // Each chain has one plank and a free end at the centre, 49 units from that plank. Two
        // planks and an end together would be refused.
        for (size_t c = 0; c < chains; ++c)
            text += std::string(c ? "," : "") + R"({"planks": [)" + std::to_string(planks + c) +
                    R"(], "end": [0, 0]})";
        text += "]";
    }
    if (magnets) {
        text += R"(, "powerSockets": [)";
        for (size_t m = 0; m < magnets; ++m) {
            // Every 200th magnet opens a new circuit and, except for the first, closes the one
            // before it. With 251 magnets there are two circuits, of 200 and 51, which shows that
            // the total is taken over all circuits.
            if (m % 200 == 0)
                text += std::string(m ? "]}," : "") + R"({"position": [0, 1], "sockets": [0], "magnets": [)";
            // The first magnet of a circuit gets no comma, because its array has just been opened.
            text += std::string(m % 200 ? "," : "") + R"({"position": [1, 1]})";
        }
        // Closes the last circuit and then the array; the loop closes a circuit only when another
        // one follows.
        text += "]}]";
    }
    return text + "}";
}

// The counts per list can all be within bounds while the board as a whole is too large, so these
// limits apply to sums over all planks, circuits and chains.
TEST_F(LevelFileTest, TotalsOverTheWholeBoardAreBoundedBySettings) {
    const auto defaults = LevelBuilder::Limits();
    EXPECT_EQ(defaults.maxHoles, 1000u);
    EXPECT_EQ(defaults.maxMagnets, 250u);
    EXPECT_EQ(defaults.maxChainLinks, 1000u);
    EXPECT_EQ(defaults.maxJoints, 1500u);
    // The rows below depend on this number, four links per unit of length: 6 chains make 1176
    // links, over the bound of 1000, and 5 make 980, within it. If the link spacing changes, the
    // rows need new numbers.
    ASSERT_EQ(LevelBuilder::ChainLinkCount(49), 196);
    // In joints_over each sum is within its own bound, with 200 * 5 = 1000 holes and 5 * 196 = 980
    // links, but together they need 1980 joints. The last row has 500 holes and 980 links, so 1480
    // joints, and must load.
    const struct {
        const char* id;
        std::string text;
        const char* says; // nullptr: it loads
    } rows[] = {
        // Within every count of its own, some 5 GB of holes.
        {"holes_of_the_report", BigLevel(250, 500, 0, 0),
         "planks: 125000 holes in all, at most 1000 allowed"},
        {"holes_over", BigLevel(143, 7, 0, 0), "planks: 1001 holes in all, at most 1000 allowed"},
        {"magnets_over", BigLevel(1, 1, 251, 0), "powerSockets: 251 magnets in all, at most 250 allowed"},
        {"links_over", BigLevel(1, 1, 0, 6), "chains: 1176 chain links in all, at most 1000 allowed"},
        {"joints_over", BigLevel(200, 5, 0, 5),
         "(root): 1980 joints (one per hole, one per chain link, one per chain's second plank) in all, "
         "at most 1500 allowed"},
        {"holes_at_the_total", BigLevel(200, 5, 0, 0), nullptr},
        {"everything_at_its_total", BigLevel(100, 5, 250, 5), nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // Read only: a board beyond the totals is never built here, even when the reader lets it by.
        std::string error;
        const bool read = LevelBuilder::ParseText(row.text, row.id, &error).has_value();
        EXPECT_EQ(read, row.says == nullptr) << error;
        if (row.says) {
            // Compared as a whole, unlike the partial match for broken fields, so the numbers and
            // the wording of the message are both fixed here.
            EXPECT_EQ(error, std::string("Level file 'levels/") + row.id + ".json': " + row.says);
        }
        if (read && !row.says) {
            Write(row.id, row.text);
            EXPECT_NE(LevelBuilder::Load(row.id), nullptr) << "built";
        }
    }
    // The board of 143 * 7 = 1001 holes that was refused above is read once the bound equals its
    // total. Its 1001 joints are still below their own limit.
    LevelBuilder::Limits().maxHoles = 1001;
    std::string error;
    EXPECT_TRUE(LevelBuilder::ParseText(BigLevel(143, 7, 0, 0), "raised", &error)) << error;
}

// Many JSON readers silently keep just one of two equal keys, so a level could differ from what
// its file seems to say. The check has to work at any depth and give the full path of the field.
TEST_F(LevelFileTest, AKeyNamedTwiceInOneObjectIsRefusedWithItsField) {
    const std::string socket = R"({"position": [0, 0]})";
    const std::string plank = R"({"size": [1, 1], "position": [0, 0], "holes": [0]})";
    // The nested_arrays row puts the repeated key below "x", which is no level field, and still
    // expects the repeat to be reported. The object before it has an "a" too, which is no repeat,
    // since keys are compared within one object.
    const struct {
        const char* id;
        std::string text;
        const char* field;
    } rows[] = {
        {"top", R"({"time": 10, "sockets": [)" + socket + R"(], "time": 20, "planks": [)" + plank + "]}",
         "time"},
        {"socket",
         R"({"time": 10, "sockets": [)" + socket +
             R"(, {"position": [0, 0], "bolt": true, "bolt": false}], "planks": [)" + plank + "]}",
         "sockets[1].bolt"},
        {"plank",
         R"({"time": 10, "sockets": [)" + socket + R"(], "planks": [)" + plank + "," +
             R"({"size": [1, 1], "holes": [], "position": [0, 0], "holes": [0]}]})",
         "planks[1].holes"},
        {"magnet",
         R"({"time": 10, "sockets": [)" + socket + R"(], "planks": [)" + plank +
             R"(], "powerSockets": [{"position": [0, 1], "sockets": [0], "magnets": [{"position": [0, 0]},
             {"position": [0, 0], "force": 1, "force": -1}]}]})",
         "powerSockets[0].magnets[1].force"},
        {"nested_arrays",
         R"({"time": 10, "x": [[{}], [{"a": 1}, {"a": 1, "a": 2}]], "sockets": [)" + socket +
             R"(], "planks": [)" + plank + "]}",
         "x[1][1].a"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        Write(row.id, row.text);
        logs.Clear();
        EXPECT_EQ(LevelBuilder::Load(row.id), nullptr);
        // On failure the first logged error is printed, or nothing if there was none, so the test
        // output shows what was reported instead.
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, std::string("Level file 'levels/") + row.id +
                                                               ".json': " + row.field + ": key named twice"))
            << (logs.Messages(Engine::LogLevel::Error).empty() ? ""
                                                               : logs.Messages(Engine::LogLevel::Error)[0]);
    }
}

// These ids have no file to read, so Load must return null and still log an error with the id as
// it was given.
TEST_F(LevelFileTest, AMissingFileOrABadIdIsReported) {
    for (const char* id : {"nowhere", "../escape", ""}) {
        SCOPED_TRACE(id);
        logs.Clear();
        EXPECT_EQ(LevelBuilder::Load(id), nullptr);
        // The expected text stops at the closing quote, so any reason may follow it.
        EXPECT_TRUE(
            logs.Contains(Engine::LogLevel::Error, std::string("Level file 'levels/") + id + ".json'"));
    }
}

TEST_F(LevelFileTest, AFileThatIsFineBuildsAfterABrokenOne) {
    // The circle is one unit wide with its centre at x = 0.2, so it reaches from -0.3 to 0.7 and
    // covers the socket at 0. A hole need not be in the middle of its plank.
    Write("good", R"({"time": 10, "sockets": [{"position": [0, 0], "bolt": true, "rotate": 45}],
                      "planks": [{"shape": "circle", "size": [1, 1], "position": [0.2, 0], "holes": [0]}]})");
    // The broken file is loaded first, so anything it left behind in the builder would show in the
    // load that follows.
    Write("bad", "{");
    EXPECT_EQ(LevelBuilder::Load("bad"), nullptr);
    Engine::GameObject* root = LevelBuilder::Load("good");
    ASSERT_NE(root, nullptr);
    auto* socket = root->GetComponentInChildren<Gameplay::Socket>(true);
    ASSERT_NE(socket, nullptr);
    // The single number in "rotate" sets two fields: the flag that the socket turns and the speed.
    EXPECT_TRUE(socket->_rotate);
    EXPECT_FLOAT_EQ(socket->_rotateSpeed, 45);
}

} // namespace

namespace {

TEST_F(LevelFileTest, ARotatingSocketDrivesItsPlanksAtItsSpeed) {
    // The plank is centred on its socket, so its weight has no lever arm around the hinge and does
    // not disturb the speed that is measured.
    Write("wheel", R"({"time": 10, "sockets": [{"position": [0, 0], "bolt": true, "rotate": 45}],
                       "planks": [{"shape": "circle", "size": [1, 1], "position": [0, 0], "holes": [0]}]})");
    Gameplay::Level* level = LoadLevel("wheel");
    ASSERT_NE(level, nullptr);
    // The speed is read after 30 frames, which gives the motor time to bring the wheel up to it.
    Step(30);
    Gameplay::Plank* wheel = Planks(level)[0];
    // The hinge sits on the socket's fixed body, so the plank turns the other way round.
    EXPECT_NEAR(std::fabs(wheel->GetRigidbody2D()->GetAngularVelocity()), 45.0f, 0.5f);
    // Unlocking switches the joint off but keeps it: JointFor still finds it for this plank.
    Sockets(level)[0]->UnLock();
    EXPECT_FALSE(Sockets(level)[0]->JointFor(wheel)->Joint()->IsEnabled());
}

} // namespace
