/*
 * Exercises the scene components that tie a variable asset to something else: a stored preference,
 * an event listener, a text, a UI toggle or an action. Each test builds a variable from JSON,
 * wakes a component that points at it, then changes one side and checks the other. The preference
 * store is shared by all components of a test, so the fixture opens it before anything wakes and
 * closes it at the end. Several tests also disable or destroy the component, because the kinds
 * differ in whether they still hear changes then.
 */
#include "kit/variables/VariableComponents.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Serialization.h"

using namespace FelsorSDK;
using namespace FelsorSDK::Variables;
using Engine::GameObject;
using Engine::PlayerPrefs;

namespace {

// The JSON goes in before OnEnable because enabling may reset the value to the default, and that
// reset has to see the loaded flags and numbers.
template <class V> std::shared_ptr<V> Var(const std::string& data, const std::string& name = "Var") {
    auto variable = std::make_shared<V>();
    variable->SetName(name);
    Engine::JsonUtility::FromJsonOverwrite(data, *variable);
    variable->OnEnable();
    return variable;
}

class VariableComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        ASSERT_TRUE(PlayerPrefs::Open(""));
        app.Start();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Engine::Debug::SetStderrEnabled(true);
    }

    // A component with its scene data set before it wakes; `set` fills the fields.
    template <class C, class F> C* Make(F&& set) {
        auto* object = GameObject::Create("Holder");
        // While the object is inactive, adding the component doesn't wake it. SetActive(true)
        // below does, once the key and the variable are in place; a storage woken earlier would
        // try to load without them.
        object->SetActive(false);
        auto* component = object->AddComponent<C>();
        set(*component);
        object->SetActive(true);
        return component;
    }

    Engine::Application app;
    Engine::LogCapture log;
};

TEST_F(VariableComponentsTest, BoolStorageLoadsTheDefaultAndStoresChanges) {
    // The value itself starts out false and only the default is true, so reading true after waking
    // proves that the missing key led to the default.
    auto v = Var<BoolVariable>(R"({"_defaultValue":true})");
    Make<BoolVariablePrefStorage>([&](auto& c) {
        c._key = "Sound";
        c._variable = v;
    });
    EXPECT_TRUE(v->Value());
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound")) << "loading stores nothing back";
    v->Value(false);
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);

    struct Case {
        int stored;
        bool loaded;
    };
    // Only numbers above zero load as true: 5 and 1 do, while 0 and -1 don't, so the rule is not
    // "anything but zero".
    for (auto c : {Case{5, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
        PlayerPrefs::SetInt("Flag", c.stored);
        auto flag = Var<BoolVariable>(R"({"_value":true})");
        // Starting from the opposite value means the expected one can only have come from the
        // load.
        flag->Value(!c.loaded);
        Make<BoolVariablePrefStorage>([&](auto& s) {
            s._key = "Flag";
            s._variable = flag;
        });
        EXPECT_EQ(flag->Value(), c.loaded) << c.stored;
    }
}

TEST_F(VariableComponentsTest, StoredCopiesSurviveARestart) {
    // The process id in the name keeps test processes running side by side from sharing one file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("kit_variable_storage_" + std::to_string(::getpid()) + ".sqlite3");
    std::filesystem::remove(file);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    {
        auto level = Var<IntVariable>("{}");
        auto name = Var<StringVariable>("{}");
        auto music = Var<BoolVariable>(R"({"_defaultValue":true})");
        Make<IntVariablePrefStorage>([&](auto& c) {
            c._key = "Level";
            c._variable = level;
        });
        Make<StringVariablePrefStorage>([&](auto& c) {
            c._key = "Name";
            c._variable = name;
        });
        Make<BoolVariablePrefStorage>([&](auto& c) {
            c._key = "Music";
            c._variable = music;
        });
        level->Value(12);
        name->Value(std::string("Ada"));
        music->Value(false);
        // The values must reach the file before the store is opened again below, since that second
        // store knows only what the file holds.
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    // The next run: a fresh store from the same file, fresh assets at their asset values.
    ASSERT_TRUE(PlayerPrefs::Open(file));
    // The new assets differ from what was stored: level defaults to 1, name is missing and music
    // is true. The expected 12, "Ada" and false can therefore come only from the file.
    auto level = Var<IntVariable>(R"({"_defaultValue":1})");
    auto name = Var<StringVariable>("{}");
    auto music = Var<BoolVariable>(R"({"_value":true,"_defaultValue":true})");
    Make<IntVariablePrefStorage>([&](auto& c) {
        c._key = "Level";
        c._variable = level;
    });
    Make<StringVariablePrefStorage>([&](auto& c) {
        c._key = "Name";
        c._variable = name;
    });
    Make<BoolVariablePrefStorage>([&](auto& c) {
        c._key = "Music";
        c._variable = music;
    });
    EXPECT_EQ(level->Value(), 12);
    EXPECT_EQ(name->Value(), Text("Ada"));
    EXPECT_FALSE(music->Value());
    // Closing first lets go of the file before it is deleted. TearDown then closes a second time,
    // so Close has to accept a store that is already closed.
    PlayerPrefs::Close();
    std::filesystem::remove(file);
}

TEST_F(VariableComponentsTest, IntStorageWaitsForInitWhenNotOnAwake) {
    auto v = Var<IntVariable>(R"({"_value":9})");
    auto* storage = Make<IntVariablePrefStorage>([&](auto& c) {
        c._key = "Coins";
        c._variable = v;
        // With this off, waking neither loads the key nor starts to store changes; both wait for
        // Init.
        c.initializeOnAwake = false;
    });
    v->Value(10);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins")) << "not saved before Init";
    // No key exists yet, so the argument is used as the default and overwrites the 10 written
    // before.
    storage->Init(3);
    EXPECT_EQ(v->Value(), 3);
    // Neither the stored 40 nor the new default of 5 may reach the variable through a repeated
    // Init.
    PlayerPrefs::SetInt("Coins", 40);
    storage->Init(5);
    EXPECT_EQ(v->Value(), 3) << "a second Init does nothing";
    // The first Init's subscription is still in force, so this write replaces the 40 in the store.
    v->Value(4);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 4);

    // Destroyed, it stops storing.
    Engine::Object::DestroyImmediate(storage->GetGameObject());
    v->Value(8);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 4);

    // Older scene data names the key "key".
    IntVariablePrefStorage older;
    Engine::JsonUtility::FromJsonOverwrite(R"({"key":"Old"})", older);
    EXPECT_EQ(older._key, "Old");
}

TEST_F(VariableComponentsTest, ReadOnlyVariableRefusesTheLoad) {
    auto v = Var<IntVariable>(R"({"_value":2,"_readOnly":true})", "Fixed");
    // The load goes through the variable's ordinary write, so the read-only flag turns the 7 away,
    // logs the warning and leaves 2 in place.
    PlayerPrefs::SetInt("Fixed", 7);
    Make<IntVariablePrefStorage>([&](auto& c) {
        c._key = "Fixed";
        c._variable = v;
    });
    EXPECT_EQ(v->Value(), 2);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "Tried to set value on Fixed, but value is readonly!"));
}

TEST_F(VariableComponentsTest, BoolListenerInvokesWhenEnabledAtStartAndOnChange) {
    auto v = Var<BoolVariable>(R"({"_value":true})");
    std::vector<bool> seen;
    auto* listener = Make<BoolVariableListener>([&](auto& c) {
        c._variable = v;
        c.onChanged.AddPersistentListener([&](bool b) { seen.push_back(b); });
    });
    // Enabling has already invoked the event once; the first frame runs the start step, which
    // invokes it again. That makes two entries of true without any change of the value.
    app.RunFrames(1, 0.02f);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    listener->SetEnabled(false);
    v->Value(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false})) << "changes reach it while disabled";
    // Enabling again reports the current value, which adds the fourth entry.
    listener->SetEnabled(true);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(VariableComponentsTest, TextListenerShowsDecimalText) {
    auto v = Var<IntVariable>(R"({"_value":-42})");
    std::vector<std::string> texts;
    auto* listener = Make<TextIntVariableUpdateListener>([&](auto& c) {
        c.variable = v;
        c.onUpdate.AddPersistentListener([&](Text t) { texts.push_back(t.value_or("null")); });
    });
    v->Value(1000);
    // Unlike the bool listener above, this one stops hearing changes while disabled, so the 5
    // leaves no text behind.
    listener->SetEnabled(false);
    v->Value(5);
    EXPECT_EQ(texts, (std::vector<std::string>{"-42", "1000"}));
}

TEST_F(VariableComponentsTest, ToggleFollowsTheVariableOnlyWhileEnabled) {
    auto v = Var<BoolVariable>("{}");
    auto* toggleObject = GameObject::Create("Toggle");
    auto* toggle = toggleObject->AddComponent<Engine::UI::Toggle>();
    auto* binding = Make<BoolVariableToggle>([&](auto& c) {
        c.toggle = toggle;
        c.variable = v;
    });
    // This delegate carries the direction from toggle to variable; without it, switching the
    // toggle below would not reach the variable. The other direction comes from the binding
    // itself.
    toggle->onValueChanged += Engine::Delegate<void(bool)>(binding, &BoolVariableToggle::OnToggle);
    v->Value(true);
    EXPECT_TRUE(toggle->IsOn());
    toggle->SetIsOn(false);
    EXPECT_FALSE(v->Value());
    binding->SetEnabled(false);
    v->Value(true);
    EXPECT_FALSE(toggle->IsOn());
    // The change missed while disabled is caught up here, because enabling copies the current
    // value to the toggle.
    binding->SetEnabled(true);
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(VariableComponentsTest, FlipAndMissingVariable) {
    auto v = Var<BoolVariable>(R"({"_readOnly":true})", "Locked");
    auto* action = GameObject::Create("A")->AddComponent<Actions::ActionToggleBoolVariable>();
    action->variable = v;
    // Flip writes through the variable and so obeys its read-only flag: the value stays false and
    // the warning names the variable.
    action->Flip();
    EXPECT_FALSE(v->Value());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Locked"));
    auto free = Var<BoolVariable>("{}");
    action->variable = free;
    action->Flip();
    EXPECT_TRUE(free->Value());
    action->SetValue(false);
    EXPECT_FALSE(free->Value());

    // Without a variable, Flip has to log an error and return instead of reaching through the
    // empty pointer.
    action->variable.reset();
    action->Flip();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the variable is not set"));
}

} // namespace
