#include "kit/variables/Variables.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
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
    auto variable = std::make_shared<V>();
    variable->SetName(name);
    Engine::JsonUtility::FromJsonOverwrite(data, *variable);
    variable->OnEnable();
    return variable;
}

// Counts every kind of receiver: plain callbacks and typed handlers.
template <class V> struct Counter {
    explicit Counter(V& variable) {
        variable.AddListener(Engine::Delegate<void()>(this, &Counter::OnPlain));
        variable.AddListener(typename V::Handler(this, &Counter::OnTyped));
    }
    void OnPlain() { ++plain; }
    void OnTyped(typename V::ValueType value) { typed.push_back(value); }
    int plain = 0;
    std::vector<typename V::ValueType> typed;
};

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
    free->Value(nan);
    EXPECT_TRUE(std::isnan(free->Value()));
    free->Value(nan);
    free->Value(inf);
    free->Value(inf);
    EXPECT_EQ(counter.plain, 4) << "NaN never equals itself, nor an infinity minus itself";

    // A change smaller than the smallest float kept is none.
    free->Value(1.0f);
    counter.plain = 0;
    free->Value(std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(counter.plain, 1);

    auto d = Load<DoubleVariable>("{}");
    Counter doubles(*d);
    d->Value(std::nan(""));
    d->Value(std::nan(""));
    EXPECT_EQ(doubles.plain, 1) << "a double NaN equals NaN";
}

TEST_F(VariablesTest, KindsThatCannotClampIgnoreTheFlag) {
    auto v = std::make_shared<Vector3Variable>();
    EXPECT_FALSE(v->Clampable());
    EXPECT_TRUE(Load<ByteVariable>("{}")->Clampable());
    EXPECT_FALSE(Load<BoolVariable>("{}")->Clampable());
    EXPECT_FALSE(Load<CharVariable>("{}")->Clampable());
    EXPECT_EQ(v->MinClampValue(), Engine::Vector3(0, 0, 0));
    auto b = Load<BoolVariable>(R"({"_isClamped":true,"_value":true})");
    EXPECT_TRUE(b->IsClamped());
    EXPECT_FALSE(b->SetValue(false)) << "not clamped to its zero bounds";
    auto q = std::make_shared<QuaternionVariable>();
    EXPECT_EQ(q->Value(), Engine::Quaternion(0, 0, 0, 0));
}

TEST_F(VariablesTest, ReadOnlyRefusesWithTheWarningUnlessSilenced) {
    auto v = Load<BoolVariable>(R"({"_readOnly":true,"_value":false})", "SoundOn");
    Counter counter(*v);
    v->Value(true);
    EXPECT_FALSE(v->Value());
    EXPECT_EQ(v->SetValue(true), false);
    EXPECT_EQ(counter.plain, 0);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning),
              (std::vector<std::string>{"Tried to set value on SoundOn, but value is readonly!",
                                        "Tried to set value on SoundOn, but value is readonly!"}));
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().context, "SoundOn");

    log.Clear();
    auto silent = Load<BoolVariable>(R"({"_readOnly":true,"_raiseWarning":false})", "Quiet");
    silent->Value(true);
    EXPECT_FALSE(silent->Value());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(VariablesTest, EnablingResetsToTheDefaultThroughTheWrite) {
    auto v = std::make_shared<BoolVariable>();
    Engine::JsonUtility::FromJsonOverwrite(R"({"_useDefaultValue":true,"_defaultValue":true,"_value":false})",
                                           *v);
    Counter counter(*v);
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
    EXPECT_EQ(v->Inc(1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(v->Value(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(v->Dec(1), std::numeric_limits<int32_t>::max());

    auto clamped = Load<IntVariable>(R"({"_value":10,"_isClamped":true,"_maxClampedValue":10})");
    Counter counter(*clamped);
    EXPECT_EQ(clamped->Inc(1), 10);
    EXPECT_EQ(clamped->Value(), 10);
    EXPECT_EQ(counter.plain, 0);
}

TEST_F(VariablesTest, BaseValueChecksTheType) {
    auto v = Load<IntVariable>(R"({"_value":1})");
    EXPECT_TRUE(v->BaseValue(std::any(int32_t(6))));
    EXPECT_EQ(v->Value(), 6);
    EXPECT_FALSE(v->BaseValue(std::any(6.0)));
    EXPECT_FALSE(v->BaseValue(std::any()));
    EXPECT_EQ(v->Value(), 6);
    EXPECT_EQ(std::any_cast<int32_t>(v->BaseValue()), 6);
    EXPECT_EQ(v->Type(), typeid(int32_t));
}

TEST_F(VariablesTest, SceneVariableAnswersReadOnlyYetWrites) {
    auto v = std::make_shared<SceneVariable>();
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
    struct Probe : Events::Listeners::IGameEventListener<> {
        Probe(std::vector<std::string>& c, std::string n) : calls(c), name(std::move(n)) {}
        void OnEventRaised() override { calls.push_back(name); }
        std::vector<std::string>& calls;
        std::string name;
    } a(calls, "A"), b(calls, "B");
    v->_event.AddPersistentListener([&](int32_t value) { calls.push_back("wired" + std::to_string(value)); });
    v->AddListener(
        IntVariable::Handler([&](int32_t value) { calls.push_back("T1:" + std::to_string(value)); }));
    v->AddListener(
        IntVariable::Handler([&](int32_t value) { calls.push_back("T2:" + std::to_string(value)); }));
    v->AddListener(Engine::Delegate<void()>([&] { calls.push_back("C"); }));
    v->AddListener(&a);
    v->AddListener(&b);
    v->Value(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A", "C", "wired3", "T1:3", "T2:3"}));

    // RemoveAll drops the receivers added at run time and keeps the wired ones.
    calls.clear();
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
    v->RemoveListener(IntVariable::Handler(&sink, &Sink::On));
    v->Value(2);
    EXPECT_EQ(sink.calls, 2);
}

// Loaded from its file, an asset is enabled once its data is in: the reset to the default sees it.
TEST_F(VariablesTest, AnAssetFileLoadsAndEnablesTheVariable) {
    const auto root = std::filesystem::temp_directory_path() / ("kit_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "assets");
    std::ofstream(root / "assets" / "SoundOn.json")
        << R"({"$type":"BoolVariable","_useDefaultValue":true,"_defaultValue":true})";
    std::ofstream(root / "assets" / "Levels.json") << R"({"$type":"IntCollection","_list":[3,1]})";
    const auto previousRoot = Engine::Resources::Root();
    FelsorSDK::RegisterKitAssetTypes();
    {
        Engine::Application app;
        app.Start();
        Engine::Resources::SetRoot(root);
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
