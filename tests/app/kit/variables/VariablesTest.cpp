/*
 * Pins the rules of variable assets: a write is clamped or refused, compared with the value held,
 * stored, and announced only if it changed something. The tests cover where the value kinds
 * differ, above all in clamping, in what counts as a change and in how a missing value is treated.
 * They also fix the order in which receivers are called, the JSON shape of compound values and the
 * loading of an asset from its file. Most tests load a variable from JSON, attach receivers and
 * then write, since receivers attached later would miss the earlier writes.
 */
#include "kit/variables/Variables.h"

#include <any>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Resources.h"
#include "Engine/ScriptableObject.h"
#include "Engine/Serialization.h"
#include "kit/collections/Collection.h"
#include "kit/variables/KitAssetTypes.h"

using namespace FelsorSDK;
using namespace FelsorSDK::Variables;

namespace {

// A variable as the loader makes it: asset data first, then enabled.
template <class V> std::shared_ptr<V> Load(const std::string& data, const std::string& name = "Var") {
    // The variable has its name and data before OnEnable runs, because the reset to the default
    // reads those fields and a refusal logs the name.
    auto variable = std::make_shared<V>();
    variable->SetName(name);
    Engine::JsonUtility::FromJsonOverwrite(data, *variable);
    variable->OnEnable();
    return variable;
}

// Counts every kind of receiver: plain callbacks and typed handlers.
template <class V> struct Counter {
    // Both delegates keep the address of this Counter, so it must stay where it is and outlive the
    // last write to the variable.
    explicit Counter(V& variable) {
        variable.AddListener(Engine::Delegate<void()>(this, &Counter::OnPlain));
        variable.AddListener(typename V::Handler(this, &Counter::OnTyped));
    }
    void OnPlain() { ++plain; }
    void OnTyped(typename V::ValueType value) { typed.push_back(value); }
    int plain = 0;
    std::vector<typename V::ValueType> typed;
};

// Turning off stderr keeps expected warnings out of the test output; the log capture still records
// them for the checks.
class VariablesTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }
    Engine::LogCapture log;
};

TEST_F(VariablesTest, ClampedIntStoresTheBoundAndNotifiesOnlyOnChange) {
    auto v =
        Load<IntVariable>(R"({"_value":4,"_isClamped":true,"_minClampedValue":0,"_maxClampedValue":10})");
    Counter counter(*v);
    // SetValue returns what was stored, not what was asked for: 15 becomes 10. The repeat below
    // also clamps to 10, equals the value held and so leaves the counter at 1.
    EXPECT_EQ(v->SetValue(15), 10);
    EXPECT_EQ(v->Value(), 10);
    EXPECT_EQ(v->SetValue(15), 10);
    EXPECT_EQ(counter.plain, 1);
    EXPECT_EQ(counter.typed, std::vector<int32_t>{10});

    auto unclamped = Load<IntVariable>(R"({"_value":4,"_minClampedValue":0,"_maxClampedValue":10})");
    EXPECT_EQ(unclamped->SetValue(15), 15);
    EXPECT_EQ(unclamped->MaxClampValue(), 10) << "a clampable kind answers its bounds even unclamped";
}

TEST_F(VariablesTest, ReversedBoundsClampBelowToMinimumAndElseToMaximum) {
    // The lower bound is tested first. With a minimum of 10 and a maximum of 0, 9 is below 10 and
    // becomes 10, while 10 is not below 10 but above 0 and becomes 0.
    auto v = Load<IntVariable>(R"({"_isClamped":true,"_minClampedValue":10,"_maxClampedValue":0})");
    struct Case {
        int32_t in, out;
    };
    for (auto c : {Case{-5, 10}, Case{9, 10}, Case{10, 0}, Case{5000, 0}})
        EXPECT_EQ(v->SetValue(c.in), c.out) << c.in;
}

TEST_F(VariablesTest, FloatNaNAndInfinity) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    auto clamped = Load<FloatVariable>(R"({"_isClamped":true,"_minClampedValue":-1.5,"_maxClampedValue":2})");
    EXPECT_EQ(clamped->SetValue(nan), -1.5f) << "a NaN is below every number";
    EXPECT_EQ(clamped->SetValue(inf), 2.0f);
    EXPECT_EQ(clamped->SetValue(-inf), -1.5f);

    auto free = Load<FloatVariable>("{}");
    Counter counter(*free);
    // All four writes count: 0 to NaN, NaN to NaN, NaN to infinity, and infinity to infinity. The
    // float check looks at the difference between old and new, and in the second and fourth writes
    // that difference is NaN, which can't pass as "close enough".
    free->Value(nan);
    EXPECT_TRUE(std::isnan(free->Value()));
    free->Value(nan);
    free->Value(inf);
    free->Value(inf);
    EXPECT_EQ(counter.plain, 4) << "NaN never equals itself, nor an infinity minus itself";

    // A change smaller than the smallest float kept is none.
    free->Value(1.0f);
    counter.plain = 0;
    // The step from 1 to the next float is about 1.2e-7. That is tiny, yet far above the smallest
    // positive float, so it counts as a change.
    free->Value(std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(counter.plain, 1);

    auto d = Load<DoubleVariable>("{}");
    Counter doubles(*d);
    d->Value(std::nan(""));
    // Doubles are compared by another rule than floats: the first NaN replaces 0 and counts, the
    // second is taken as equal.
    d->Value(std::nan(""));
    EXPECT_EQ(doubles.plain, 1) << "a double NaN equals NaN";
}

TEST_F(VariablesTest, KindsThatCannotClampIgnoreTheFlag) {
    auto v = std::make_shared<Vector3Variable>();
    EXPECT_FALSE(v->Clampable());
    EXPECT_TRUE(Load<ByteVariable>("{}")->Clampable());
    EXPECT_FALSE(Load<BoolVariable>("{}")->Clampable());
    EXPECT_FALSE(Load<CharVariable>("{}")->Clampable());
    // A kind that can't clamp still answers when asked for its bounds, with its zero value.
    EXPECT_EQ(v->MinClampValue(), Engine::Vector3(0, 0, 0));
    auto b = Load<BoolVariable>(R"({"_isClamped":true,"_value":true})");
    EXPECT_TRUE(b->IsClamped());
    EXPECT_FALSE(b->SetValue(false)) << "not clamped to its zero bounds";
    auto q = std::make_shared<QuaternionVariable>();
    // An untouched rotation is all zeros, which is not the identity rotation; an asset that needs
    // the identity has to say so, with w at 1.
    EXPECT_EQ(q->Value(), Engine::Quaternion(0, 0, 0, 0));
}

TEST_F(VariablesTest, ReadOnlyRefusesWithTheWarningUnlessSilenced) {
    auto v = Load<BoolVariable>(R"({"_readOnly":true,"_value":false})", "SoundOn");
    Counter counter(*v);
    v->Value(true);
    EXPECT_FALSE(v->Value());
    // A refused write returns the value still held, so a caller can tell from the result that true
    // was not taken.
    EXPECT_EQ(v->SetValue(true), false);
    EXPECT_EQ(counter.plain, 0);
    // Both ways of writing, Value and SetValue, pass the same check, so the two attempts leave two
    // warnings.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning),
              (std::vector<std::string>{"Tried to set value on SoundOn, but value is readonly!",
                                        "Tried to set value on SoundOn, but value is readonly!"}));
    // Reading the last entry of an empty list would be undefined, hence the assertion first.
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().context, "SoundOn");

    log.Clear();
    // The flag silences only the log line; the write is refused all the same.
    auto silent = Load<BoolVariable>(R"({"_readOnly":true,"_raiseWarning":false})", "Quiet");
    silent->Value(true);
    EXPECT_FALSE(silent->Value());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(VariablesTest, EnablingResetsToTheDefaultThroughTheWrite) {
    auto v = std::make_shared<BoolVariable>();
    // Load isn't used here because it enables the variable before a counter could be attached, and
    // the notification of the reset would be missed.
    Engine::JsonUtility::FromJsonOverwrite(R"({"_useDefaultValue":true,"_defaultValue":true,"_value":false})",
                                           *v);
    Counter counter(*v);
    // The reset is an ordinary write: false becomes true, which notifies once.
    v->OnEnable();
    EXPECT_TRUE(v->Value());
    EXPECT_EQ(counter.plain, 1);
    v->OnEnable();
    EXPECT_EQ(counter.plain, 1) << "the default already held notifies nobody";

    // Without the flag the asset value stays; a read-only variable refuses the reset.
    EXPECT_EQ(Load<IntVariable>(R"({"_value":3,"_defaultValue":8})")->Value(), 3);
    auto readOnly = Load<IntVariable>(
        R"({"_value":3,"_defaultValue":8,"_useDefaultValue":true,"_readOnly":true})", "Locked");
    EXPECT_EQ(readOnly->Value(), 3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Locked"));

    // The reset clamps.
    EXPECT_EQ(Load<IntVariable>(
                  R"({"_defaultValue":50,"_useDefaultValue":true,"_isClamped":true,"_maxClampedValue":7})")
                  ->Value(),
              7);
}

TEST_F(VariablesTest, StringsTellMissingFromEmpty) {
    auto v = std::make_shared<StringVariable>();
    Counter counter(*v);
    EXPECT_EQ(v->ToString(), "null");
    // Missing to missing is no change, but missing to empty text, two lines down, is one. An
    // implementation that treats both as "" would lose that notification.
    v->Value(std::nullopt);
    EXPECT_EQ(counter.plain, 0);
    v->Value(std::string());
    EXPECT_EQ(counter.plain, 1);
    EXPECT_EQ(v->ToString(), "");
    EXPECT_TRUE(v->BaseValue(std::any())) << "a missing object writes a missing text";
    EXPECT_FALSE(v->Value().has_value());
}

TEST_F(VariablesTest, IncDecWrapBeforeTheClamp) {
    auto v = Load<IntVariable>(R"({"_value":2147483647})");
    // Adding 1 to the largest int32 wraps round to the smallest, and taking 1 away below wraps
    // back. The arithmetic must therefore not rely on signed overflow, which is undefined in C++.
    EXPECT_EQ(v->Inc(1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(v->Value(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(v->Dec(1), std::numeric_limits<int32_t>::max());

    auto clamped = Load<IntVariable>(R"({"_value":10,"_isClamped":true,"_maxClampedValue":10})");
    Counter counter(*clamped);
    // 10 + 1 gives 11, which is clamped back to the 10 already held, so nobody is notified.
    EXPECT_EQ(clamped->Inc(1), 10);
    EXPECT_EQ(clamped->Value(), 10);
    EXPECT_EQ(counter.plain, 0);
}

TEST_F(VariablesTest, BaseValueChecksTheType) {
    auto v = Load<IntVariable>(R"({"_value":1})");
    EXPECT_TRUE(v->BaseValue(std::any(int32_t(6))));
    EXPECT_EQ(v->Value(), 6);
    // The type must match exactly. A double of 6.0 is refused although it would fit an int, and
    // the value is left alone.
    EXPECT_FALSE(v->BaseValue(std::any(6.0)));
    // An empty any is refused for a number, while string and sprite variables take it as
    // "missing".
    EXPECT_FALSE(v->BaseValue(std::any()));
    EXPECT_EQ(v->Value(), 6);
    EXPECT_EQ(std::any_cast<int32_t>(v->BaseValue()), 6);
    EXPECT_EQ(v->Type(), typeid(int32_t));
}

TEST_F(VariablesTest, SceneVariableAnswersReadOnlyYetWrites) {
    auto v = std::make_shared<SceneVariable>();
    // For this kind the read-only answer is not consulted by the write: the scene set below is
    // stored and comes back as the same object.
    EXPECT_TRUE(v->ReadOnly());
    auto scene = std::make_shared<SceneInfo>();
    v->Value(scene);
    EXPECT_EQ(v->Value(), scene);
    EXPECT_FALSE(scene->IsSceneInBuildSettings());
}

// Listener objects, last registered first, then plain callbacks, then the value event in order.
TEST_F(VariablesTest, NotificationOrder) {
    auto v = Load<IntVariable>("{}");
    std::vector<std::string> calls;
    // The probes keep a reference to the list of calls, so the list is declared before them and
    // outlives them.
    struct Probe : Events::Listeners::IGameEventListener<> {
        Probe(std::vector<std::string>& c, std::string n) : calls(c), name(std::move(n)) {}
        void OnEventRaised() override { calls.push_back(name); }
        std::vector<std::string>& calls;
        std::string name;
    } a(calls, "A"), b(calls, "B");
    v->_event.AddPersistentListener([&](int32_t value) { calls.push_back("wired" + std::to_string(value)); });
    // The typed handlers are registered before the plain callback and the listener objects, yet
    // they run after them. The order depends first on the kind of receiver and only within a kind
    // on registration.
    v->AddListener(
        IntVariable::Handler([&](int32_t value) { calls.push_back("T1:" + std::to_string(value)); }));
    v->AddListener(
        IntVariable::Handler([&](int32_t value) { calls.push_back("T2:" + std::to_string(value)); }));
    v->AddListener(Engine::Delegate<void()>([&] { calls.push_back("C"); }));
    v->AddListener(&a);
    v->AddListener(&b);
    // One write calls the objects backwards (B, A), then the plain callback C, then the value
    // event: the wired receiver first, followed by T1 and T2.
    v->Value(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A", "C", "wired3", "T1:3", "T2:3"}));

    // RemoveAll drops the receivers added at run time and keeps the wired ones.
    calls.clear();
    // The two probes, the plain callback and both typed handlers are dropped together, which
    // leaves one call for the next write.
    v->RemoveAll();
    v->Value(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"wired4"}));
}

TEST_F(VariablesTest, TypedHandlersAddTwiceAndRemoveAll) {
    auto v = Load<IntVariable>("{}");
    struct Sink {
        void On(int32_t) { ++calls; }
        int calls = 0;
    } sink;
    v->AddListener(IntVariable::Handler(&sink, &Sink::On));
    v->AddListener(IntVariable::Handler(&sink, &Sink::On));
    v->Value(1);
    EXPECT_EQ(sink.calls, 2);
    // A single removal takes out both equal registrations. If it took only one, the write of 2
    // would raise the count to 3.
    v->RemoveListener(IntVariable::Handler(&sink, &Sink::On));
    v->Value(2);
    EXPECT_EQ(sink.calls, 2);
}

// Vectors, rotations, colours and masks come from asset data as objects of named numbers; a
// member left out keeps its value, and the same text comes back out.
TEST_F(VariablesTest, VectorsAndColoursReadFromAssetData) {
    auto v2 = Load<Vector2Variable>(R"({"_value":{"x":1.5,"y":-2}})");
    EXPECT_EQ(v2->Value(), Engine::Vector2(1.5f, -2));
    auto v3 = Load<Vector3Variable>(R"({"_value":{"x":1,"z":3},"_defaultValue":{"y":7}})");
    EXPECT_EQ(v3->Value(), Engine::Vector3(1, 0, 3)) << "y keeps its zero";
    EXPECT_EQ(v3->DefaultValue(), Engine::Vector3(0, 7, 0));
    auto v4 = Load<Vector4Variable>(R"({"_value":{"x":1,"y":2,"z":3,"w":4}})");
    EXPECT_EQ(v4->Value(), (Vector4{1, 2, 3, 4}));
    auto q = Load<QuaternionVariable>(R"({"_value":{"x":0,"y":0,"z":0,"w":1}})");
    EXPECT_EQ(q->Value(), Engine::Quaternion::Identity());
    // 0.5 and 0.25 have exact float forms, so comparing with == is sound here.
    auto c = Load<ColorVariable>(R"({"_value":{"r":1,"g":0.5,"b":0,"a":0.25}})");
    EXPECT_EQ(c->Value(), Engine::Color(1, 0.5f, 0, 0.25f));
    auto c32 = Load<Color32Variable>(R"({"_value":{"r":255,"g":128,"b":0,"a":64}})");
    EXPECT_EQ(c32->Value(), (Engine::Color32{255, 128, 0, 64}));
    // A mask is written as a bare number and not as an object with named members.
    auto mask = Load<LayerMaskVariable>(R"({"_value":5})");
    EXPECT_EQ(mask->Value(), LayerMask{5});

    // Float members come out with a decimal point even when whole, byte members as plain integers,
    // and all members are written, including those the input left out.
    EXPECT_EQ(Engine::JsonUtility::ToJsonValue(*v3)["_value"].dump(), R"({"x":1.0,"y":0.0,"z":3.0})");
    EXPECT_EQ(Engine::JsonUtility::ToJsonValue(*c32)["_value"].dump(), R"({"r":255,"g":128,"b":0,"a":64})");
    auto copy = std::make_shared<ColorVariable>();
    Engine::JsonUtility::CopyFields(*c, *copy);
    EXPECT_EQ(copy->Value(), c->Value());

    // A value of another kind is a type error; what was read before it stays.
    const std::pair<const char*, const char*> broken[] = {
        {R"({"_value":[1,2,3]})", "an object"},
        {R"({"_value":{"x":"one"}})", "a number"},
        {R"({"_value":{"x":1e300}})", "a number in range"},
    };
    for (const auto& [data, expected] : broken) {
        Vector3Variable variable;
        try {
            Engine::JsonUtility::FromJsonOverwrite(data, variable);
            // This records the failure and lets the loop go on, so the remaining rows are still
            // tried.
            ADD_FAILURE() << data << " was taken";
        } catch (const Engine::JsonOverlayError& error) {
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
    Color32Variable bytes;
    // 256 is one more than a byte holds; it must be refused and not wrap round to 0.
    EXPECT_THROW(Engine::JsonUtility::FromJsonOverwrite(R"({"_value":{"r":256}})", bytes),
                 Engine::JsonOverlayError);
}

// A sprite variable holds a picture: the same picture, or none on both sides, is no change.
TEST_F(VariablesTest, ASpriteVariableNotifiesOnAnotherPicture) {
    auto sprite = Load<SpriteVariable>("{}");
    Counter<SpriteVariable> seen(*sprite);
    EXPECT_EQ(sprite->ToString(), "null");
    const auto bolt = Engine::UI::Sprite::Create("bolt", {64, 64});
    sprite->Value(bolt);
    sprite->Value(bolt);
    EXPECT_EQ(seen.plain, 1);
    EXPECT_EQ(sprite->ToString(), "bolt");
    // Pictures are compared by identity and not by name or size, so this equal-looking one counts
    // as a change.
    sprite->Value(Engine::UI::Sprite::Create("bolt", {64, 64}));
    EXPECT_EQ(seen.plain, 2) << "another picture of the same name";
    // An empty any writes "no picture" and succeeds, whereas the int below is refused for its
    // type.
    EXPECT_TRUE(sprite->BaseValue(std::any{}));
    EXPECT_EQ(sprite->Value(), nullptr);
    EXPECT_FALSE(sprite->BaseValue(std::any{3}));
    // Three writes changed something: the first picture, the second one and the reset to none. The
    // repeated and the refused write are not among them.
    EXPECT_EQ(seen.typed.size(), 3u);
    EXPECT_EQ(sprite->Type(), typeid(SpriteRef));
    // The type names used in asset files are known only after this registration.
    FelsorSDK::RegisterKitAssetTypes();
    EXPECT_TRUE(Engine::Assets::HasType("SpriteVariable"));
}

// Loaded from its file, an asset is enabled once its data is in: the reset to the default sees it.
TEST_F(VariablesTest, AnAssetFileLoadsAndEnablesTheVariable) {
    const auto root = std::filesystem::temp_directory_path() / ("kit_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "assets");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(root / "assets" / "SoundOn.json")
        << R"({"$type":"BoolVariable","_useDefaultValue":true,"_defaultValue":true})";
    std::ofstream(root / "assets" / "Levels.json") << R"({"$type":"IntCollection","_list":[3,1]})";
    // The resource root is shared by the whole process, so the old one is kept and put back after
    // the test; otherwise later tests would look in a deleted folder.
    const auto previousRoot = Engine::Resources::Root();
    FelsorSDK::RegisterKitAssetTypes();
    {
        Engine::Application app;
        app.Start();
        Engine::Resources::SetRoot(root);
        // The name is looked up as assets/SoundOn.json under the root, and "$type" in the file
        // picks the class to create. The value can be true only if the data was in place before
        // the variable was enabled.
        auto sound = Engine::Assets::Load<BoolVariable>("SoundOn");
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetName(), "SoundOn");
        EXPECT_TRUE(sound->Value());
        auto levels = Engine::Assets::Load<FelsorSDK::Collections::IntCollection>("Levels");
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->ToArray(), (std::vector<int32_t>{3, 1}));
        EXPECT_TRUE(Engine::Assets::HasType("StringGameEvent"));
        EXPECT_TRUE(Engine::Assets::HasType("SceneVariable"));
    }
    Engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
}

} // namespace
