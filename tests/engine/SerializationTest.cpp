/*
 * Checks how declared fields travel between objects and JSON, and how asset files become objects.
 * Types list their fields in DeclareFields, and JsonUtility uses that list to write, overlay and
 * copy them. The asset tests write files into a temporary folder, load them through Assets and
 * check the fields, the resolved references and the logged errors. Plain fields take part in both
 * halves, while references are resolved only when an asset is read.
 */
#include "Engine/Serialization.h"

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Behaviour.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Resources.h"
#include "Engine/ScriptableObject.h"

using namespace Engine;

namespace {

// Stored in JSON as its number, so Slow is written as 1 and 2 reads back as Fast.
enum class Mode { Off = 0, Slow = 1, Fast = 2 };

// Nested inside Settings to show that a member object is written and overlaid field by field.
struct Inner : Serializable {
    int count = 1;
    std::string label = "inner";
    void DeclareFields(FieldRegistry& f) override { f.Field("count", count).Field("label", label); }
};

// One member for each kind of value under test. Several defaults are neither zero nor empty, so a
// test can tell a field left alone from one that was reset.
struct Settings : Serializable {
    bool enabled = true;
    int32_t limit = 10;
    int64_t big = 0;
    float ratio = 0.5f;
    std::string name = "default";
    std::vector<std::string> tags;
    std::map<std::string, int> weights;
    Mode mode = Mode::Slow;
    std::optional<int> maybe;
    Inner inner;
    // The order of these calls is the order of the keys in the written JSON, which the first test
    // compares as an exact string.
    void DeclareFields(FieldRegistry& f) override {
        f.Field("enabled", enabled)
            .Field("limit", limit)
            .Field("big", big)
            .Field("ratio", ratio)
            .Field("name", name)
            .Field("tags", tags)
            .Field("weights", weights)
            .Field("mode", mode)
            .Field("maybe", maybe)
            .Field("inner", inner);
    }
};

TEST(JsonUtilityTest, WritesEveryFieldInDeclarationOrder) {
    Settings s;
    s.tags = {"a", "b"};
    // An empty optional is written as null and an empty map as {}; no field is left out for
    // holding its default.
    EXPECT_EQ(JsonUtility::ToJson(s),
              R"({"enabled":true,"limit":10,"big":0,"ratio":0.5,"name":"default","tags":["a","b"],)"
              R"("weights":{},"mode":1,"maybe":null,"inner":{"count":1,"label":"inner"}})");
}

TEST(JsonUtilityTest, OverlayReplacesNamedFieldsOnly) {
    Settings s;
    // The list is replaced, not appended to: after the overlay this entry is gone and only "x"
    // remains.
    s.tags = {"kept?"};
    // The unknown key, nested content included, is skipped without an error. 5000000000 is above
    // the 32-bit limit of 2147483647, so it shows that the 64-bit field is not narrowed on the
    // way.
    JsonUtility::FromJsonOverwrite(
        R"({"limit":3,"tags":["x"],"inner":{"label":"new"},"unknown":{"deep":[1,2]},"mode":2,"maybe":4,"big":5000000000})",
        s);
    EXPECT_EQ(s.limit, 3);
    EXPECT_EQ(s.tags, std::vector<std::string>{"x"});
    EXPECT_EQ(s.inner.label, "new");
    EXPECT_EQ(s.inner.count, 1) << "a nested object is overlaid in place";
    EXPECT_EQ(s.mode, Mode::Fast);
    EXPECT_EQ(s.maybe, 4);
    EXPECT_EQ(s.big, 5000000000LL);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.name, "default");
}

TEST(JsonUtilityTest, NamesMatchExactlyUnlessAskedToFallBackToIgnoringCase) {
    struct Case {
        const char* json;
        FieldNameMatch match;
        int32_t limit;
        std::string name;
    };
    // With the fallback, an exact key wins wherever it stands: "limit":1 beats "LIMIT":3 in either
    // order. When no key is exact, the later one wins, so "Limit":4 replaces 3. Whole names are
    // compared, so "limits" and "nam" match nothing and the defaults 10 and "default" stay.
    const Case cases[] = {
        {R"({"LIMIT":3,"Name":"n"})", FieldNameMatch::Exact, 10, "default"},
        {R"({"LIMIT":3,"Name":"n"})", FieldNameMatch::ExactThenIgnoringCase, 3, "n"},
        {R"({"limit":1,"LIMIT":3})", FieldNameMatch::ExactThenIgnoringCase, 1, "default"},
        {R"({"LIMIT":3,"limit":1})", FieldNameMatch::ExactThenIgnoringCase, 1, "default"},
        {R"({"LIMIT":3,"Limit":4})", FieldNameMatch::ExactThenIgnoringCase, 4, "default"},
        {R"({"limits":3,"nam":"n"})", FieldNameMatch::ExactThenIgnoringCase, 10, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Settings s;
        JsonUtility::FromJsonOverwrite(c.json, s, c.match);
        EXPECT_EQ(s.limit, c.limit);
        EXPECT_EQ(s.name, c.name);
    }
    // A field whose own name differs from another's only in case is found by its exact name.
    struct TwoCases : Serializable {
        int lower = 0;
        int upper = 0;
        void DeclareFields(FieldRegistry& f) override { f.Field("url", lower).Field("URL", upper); }
    };
    TwoCases two;
    // Ignoring case, the key would fit both fields; the exact match must take it alone and leave
    // the other at 0.
    JsonUtility::FromJsonOverwrite(R"({"url":1})", two, FieldNameMatch::ExactThenIgnoringCase);
    EXPECT_EQ(two.lower, 1);
    EXPECT_EQ(two.upper, 0);
}

// An overlay that hits a bad value throws, but it is not rolled back: keys before the bad one stay
// written and keys after it are not applied.
TEST(JsonUtilityTest, TypeErrorKeepsWhatWasWrittenBefore) {
    struct Case {
        const char* json;
        const char* fieldInMessage;
    };
    // In the first case "enabled" is declared before "limit" yet limit still becomes 7, so keys
    // are applied in the order of the text. The numeric cases lie just outside their types:
    // 9223372036854775808 is one above the largest int64_t, and 1e39 and -3.5e38 exceed a float's
    // range of about 3.4e38. For a nested object the message names the inner field, 'count'.
    const Case cases[] = {
        {R"({"limit":7,"enabled":"yes","name":"after"})", "'enabled'"},
        {R"({"limit":7,"ratio":"half","name":"after"})", "'ratio'"},
        {R"({"limit":7,"big":1.5,"name":"after"})", "'big'"},
        {R"({"limit":7,"tags":"one","name":"after"})", "'tags'"},
        {R"({"limit":7,"inner":{"count":"x"},"name":"after"})", "'count'"},
        {R"({"limit":7,"mode":99999999999,"name":"after"})", "'mode'"},
        {R"({"limit":7,"big":9223372036854775808.0,"name":"after"})", "'big'"},
        {R"({"limit":7,"ratio":1e39,"name":"after"})", "'ratio'"},
        {R"({"limit":7,"ratio":-3.5e38,"name":"after"})", "'ratio'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Settings s;
        try {
            JsonUtility::FromJsonOverwrite(c.json, s);
            // Reached only if the bad value was accepted; the catch block alone would let such a
            // case pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const JsonOverlayError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fieldInMessage), std::string::npos) << error.what();
        }
        EXPECT_EQ(s.limit, 7) << "written before the error";
        EXPECT_EQ(s.name, "default") << "after the error nothing is written";
    }
}

TEST(JsonUtilityTest, RejectsTextThatIsNotAnObject) {
    Settings s;
    // Balanced brackets nested 100000 deep: a parser that recursed without a limit could run out
    // of stack here instead of throwing.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text : {std::string(), std::string("{"), std::string("[1]"), std::string("nul"),
                                    std::string("{\"limit\":1,}"), deep}) {
        // Cuts the trace to 20 characters so that the deep text does not flood the output.
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_THROW(JsonUtility::FromJsonOverwrite(text, s), JsonOverlayError);
        // The text {"limit":1,} names a real field before its stray comma, so a limit still at 10
        // shows that nothing is written until the whole text has parsed.
        EXPECT_EQ(s.limit, 10);
    }
}

TEST(JsonUtilityTest, RoundTripsItsOwnJson) {
    Settings a;
    a.limit = -4;
    // Non-ASCII letters and quotes have to survive escaping in both directions.
    a.name = "ü \"quoted\"";
    a.weights = {{"w", 2}};
    a.inner.count = 9;
    Settings b;
    JsonUtility::FromJsonOverwrite(JsonUtility::ToJson(a), b);
    // Settings has no equality operator, so equal JSON stands in for equal fields.
    EXPECT_EQ(JsonUtility::ToJson(a), JsonUtility::ToJson(b));
    Settings c;
    // The source's list is empty, so the copy must clear this entry instead of skipping an empty
    // value.
    c.tags = {"replaced"};
    JsonUtility::CopyFields(a, c);
    EXPECT_EQ(JsonUtility::ToJson(a), JsonUtility::ToJson(c)) << "every field, lists and nested objects too";
}

// Asset files.
struct Part : ScriptableObject {
    int size = 0;
    void DeclareFields(FieldRegistry& f) override { f.Field("size", size); }
};
struct Probe : Behaviour {};
// Has a plain field, a single asset, a list of assets and a template, so one file can exercise
// each kind of reference.
struct Holder : ScriptableObject {
    std::string title;
    std::shared_ptr<Part> main;
    std::vector<std::shared_ptr<Part>> parts;
    TemplateRef<Probe> probe;
    // Field values pass through JsonUtility, while those declared with Reference are neither
    // written to JSON nor changed by an overlay; only loading or populating from an asset file
    // fills them.
    void DeclareFields(FieldRegistry& f) override {
        f.Field("title", title)
            .Reference("main", AssetReference(main))
            .Reference("parts", AssetListReference(parts))
            .Reference("probe", TemplateReference(probe));
    }
};

// Gives each test its own temporary resource folder and a started application, and puts the
// process-wide resource root and stderr logging back afterwards.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before the application is created, because its options point the root at
        // the temporary folder.
        _previousRoot = Resources::Root();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/assets-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
        _dir = pattern;
        Debug::SetStderrEnabled(false);
        ApplicationOptions options;
        options.resourcesDir = _dir;
        _app = std::make_unique<Application>(options);
        _app->Start();
        // The string is what a file gives as "$type" to choose the class to create.
        Assets::RegisterType<Part>("Part");
        Assets::RegisterType<Holder>("Holder");
        Templates::Register("ProbeTemplate", [](GameObject* root) { root->AddComponent<Probe>(); });
    }
    void TearDown() override {
        // The application goes first, while its resource folder still exists.
        _app.reset();
        Resources::SetRoot(_previousRoot);
        Debug::SetStderrEnabled(true);
        std::error_code ec;
        // The overload with an error code does not throw, so a failed cleanup cannot abort the
        // teardown.
        std::filesystem::remove_all(_dir, ec);
    }
    // A path such as "parts/a" becomes assets/parts/a.json under the temporary folder, with the
    // missing folders created first. The stream is a temporary, so the file is flushed and closed
    // before the function returns and can be loaded at once.
    void Write(const std::string& path, const std::string& text) {
        auto full = _dir / "assets" / (path + ".json");
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }

    std::filesystem::path _previousRoot, _dir;
    std::unique_ptr<Application> _app;
};

TEST_F(AssetsTest, LoadsFieldsAndResolvesReferences) {
    Write("parts/a", R"({"$type":"Part","size":3})");
    Write("parts/b", R"({"$type":"Part","size":4})");
    // Names parts/a twice and has a null in the list, to check that the file yields one shared
    // object and that null keeps its place as an empty entry.
    Write("holder", R"({"$type":"Holder","title":"t","main":"parts/a","parts":["parts/a",null,"parts/b"],)"
                    R"("probe":"ProbeTemplate"})");
    auto holder = Assets::Load<Holder>("holder");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetName(), "holder");
    EXPECT_EQ(holder->title, "t");
    ASSERT_EQ(holder->parts.size(), 3u);
    EXPECT_EQ(holder->parts[0], holder->main) << "one object per file";
    EXPECT_EQ(holder->parts[1], nullptr);
    EXPECT_EQ(holder->parts[2]->size, 4);
    EXPECT_NE(holder->probe.Get(), nullptr);
    EXPECT_EQ(Assets::Load<Holder>("holder"), holder);
    EXPECT_EQ(JsonUtility::ToJson(*holder), R"({"title":"t"})") << "references stay out of JSON";
    // "main" and "probe" are declared names, yet the overlay passes over them without an error and
    // applies only the title.
    JsonUtility::FromJsonOverwrite(R"({"main":null,"probe":"x","title":"u"})", *holder);
    EXPECT_EQ(holder->main, holder->parts[0]) << "an overlay leaves references alone";
    EXPECT_EQ(holder->probe.Name(), "ProbeTemplate");
    EXPECT_EQ(holder->title, "u");
}

TEST_F(AssetsTest, BadFilesAreRefusedNamingTheFileAndTheField) {
    std::string deep = R"({"$type":"Part","size":)";
    // The brackets are never closed; the expected message is about depth, so the limit is met
    // before the end of the text.
    for (int i = 0; i < 100000; ++i)
        deep += "[";
    struct Case {
        const char* path;
        const char* text; // nullptr: no file
        std::vector<std::string> inMessage;
    };
    const Case cases[] = {
        {"missing", nullptr, {"assets/missing.json", "not found"}},
        {"broken", "{\"$type\":", {"assets/broken.json", "not valid JSON"}},
        {"notype", R"({"size":1})", {"assets/notype.json", "'$type'"}},
        {"unknown", R"({"$type":"Nope"})", {"assets/unknown.json", "unknown asset type 'Nope'"}},
        {"wrong", R"({"$type":"Part","size":"big"})", {"assets/wrong.json", "field 'size'"}},
        {"dangling", R"({"$type":"Holder","main":"nowhere"})", {"assets/dangling.json", "field 'main'"}},
        {"deep", deep.c_str(), {"assets/deep.json", "nested deeper than 100 levels"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.text) Write(c.path, c.text);
        // A new capture for each case, so an error from an earlier case cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(Assets::Load(c.path), nullptr);
        auto errors = log.Messages(LogLevel::Error);
        // Stops here if nothing was logged, since back() on an empty list is undefined.
        ASSERT_FALSE(errors.empty());
        for (const auto& part : c.inMessage)
            EXPECT_NE(errors.back().find(part), std::string::npos) << errors.back();
    }
    // The same path failed in the table with "size":"big"; once the file is corrected it must load
    // without a restart.
    Write("wrong", R"({"$type":"Part","size":2})");
    EXPECT_NE(Assets::Load("wrong"), nullptr) << "a failed load is not cached";
}

TEST_F(AssetsTest, PopulatesAnExistingObject) {
    Write("parts/a", R"({"$type":"Part","size":3})");
    // Has no "$type", which Load insists on: Populate fills an object that already exists, so
    // there is no class to choose.
    Write("data", R"({"title":"scene","main":"parts/a"})");
    Holder target;
    EXPECT_TRUE(Assets::Populate("data", target));
    EXPECT_EQ(target.title, "scene");
    ASSERT_TRUE(target.main);
    EXPECT_EQ(target.main->size, 3);
    EXPECT_FALSE(Assets::Populate("absent", target));
}

} // namespace
