#include "kit/references/References.h"

#include <memory>

#include <gtest/gtest.h>

#include "Engine/Debug.h"
#include "Engine/Serialization.h"

using namespace FelsorSDK::References;
using FelsorSDK::Variables::IntVariable;

namespace {

std::shared_ptr<IntVariable> Var(const std::string& data) {
    auto variable = std::make_shared<IntVariable>();
    variable->SetName("Shared");
    Engine::JsonUtility::FromJsonOverwrite(data, *variable);
    variable->OnEnable();
    return variable;
}

class ReferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }
};

TEST_F(ReferencesTest, ConstantMode) {
    IntReference empty;
    EXPECT_EQ(empty.Value(), 0);
    EXPECT_FALSE(empty.IsValueDefined());

    IntReference five(5);
    EXPECT_EQ(five.Value(), 5);
    EXPECT_TRUE(five.IsValueDefined());
    five.Value(7);
    EXPECT_EQ(five.Value(), 7);
    EXPECT_EQ(five.ToString(), "7");
}

TEST_F(ReferencesTest, VariableModeReadsAndWritesThroughTheVariable) {
    auto variable = Var(R"({"_value":3})");
    int notified = 0;
    IntReference ref;
    ref.Variable(variable);
    ref.AddListener(Engine::Delegate<void()>([&] { ++notified; }));
    EXPECT_EQ(ref.Value(), 3);
    ref.Value(9);
    EXPECT_EQ(variable->Value(), 9);
    EXPECT_EQ(ref._constantValue, 0);
    EXPECT_EQ(notified, 1);

    auto locked = Var(R"({"_value":2,"_readOnly":true})");
    ref.Variable(locked);
    ref.Value(6);
    EXPECT_EQ(ref.Value(), 2) << "a read-only variable keeps its value";
}

TEST_F(ReferencesTest, WriteWithoutVariableSwitchesToConstant) {
    IntReference ref;
    ref.Value(4);
    EXPECT_TRUE(ref._useConstant);
    ref._variable = Var(R"({"_value":11})");
    EXPECT_EQ(ref.Value(), 4) << "a variable stored later is ignored in constant mode";
    ref.Variable(ref._variable);
    EXPECT_EQ(ref.Value(), 11);
}

TEST_F(ReferencesTest, ListenersNeedAVariableAtTheTime) {
    IntReference ref;
    int notified = 0;
    ref.AddListener(Engine::Delegate<void()>([&] { ++notified; }));
    auto variable = Var("{}");
    ref.Variable(variable);
    variable->Value(1);
    EXPECT_EQ(notified, 0);
}

TEST_F(ReferencesTest, CopiesShareTheVariableNotTheConstant) {
    auto variable = Var(R"({"_value":1})");
    IntReference source(3);
    auto copy = source.CreateCopy();
    auto* typed = dynamic_cast<IntReference*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Value(), 3);
    typed->Value(8);
    EXPECT_EQ(source.Value(), 3);

    IntReference shared;
    shared.Variable(variable);
    auto sharedCopy = shared.CreateCopy();
    dynamic_cast<IntReference&>(*sharedCopy).Value(20);
    EXPECT_EQ(shared.Value(), 20);
}

} // namespace
