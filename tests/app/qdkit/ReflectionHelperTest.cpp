/*
 * Checks how registered types are found by name and how their members are called, read and written
 * through a ReflectionTarget. The fixture fills the shared registry afresh for each test and
 * empties it afterwards. Two kinds of failure are kept apart: a type, member or overload that
 * cannot be found logs an error and yields a default value, while a wrong value type, a missing
 * instance or an unbuilt function throws. A target made with Of acts on the test's own object, so
 * side effects are checked directly on it.
 */
#include "qdkit/ReflectionHelper.h"

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using QDKit::Arguments;
using QDKit::ReflectedType;
using QDKit::ReflectionHelper;
using QDKit::ReflectionTarget;

namespace {

// Its instance fields are reachable through DeclareFields, its methods, property and static
// members through the builder in the fixture. The starting values matter to the sums in the tests.
struct Counter : Engine::Serializable {
    int count = 3;
    std::string label = "x";
    // Shares its name with the registered property, which returns 42, so a read shows which of the
    // two was used.
    int shadow = 1;
    // Static, so a change outlives the test; the fixture sets it back to 10.
    static inline int total = 10;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("count", count).Field("label", label).Field("shadow", shadow);
    }
    // Returns the new count, so one result proves both the call and the object it reached.
    int Add(int n) { return count += n; }
    // Shows the order of the arguments: 1 and 2 give 102, swapped they would give 201. It leaves
    // count alone.
    int Add(int a, int b) { return a * 100 + b; }
    int Shadow() const { return 42; }
    void Fail() { throw std::runtime_error("inner failure"); }
    static std::string Describe(std::string what) { return "described " + what; }
};

struct LoudCounter : Counter {
    std::string Shout() const { return "LOUD"; }
};

// Empty but distinct C++ types. Elsewhere is registered under the short name "Counter" to make
// that name ambiguous.
struct Elsewhere {};
struct Widget {};

class ReflectionHelperTest : public EngineTesting::EngineTest {
protected:
    ReflectionHelperTest() {
        // The registry is shared by the whole process, so types left from elsewhere could
        // otherwise answer a lookup.
        QDKit::ReflectionRegistry::Clear();
        // The casts on Add choose between its overloads; a bare &Counter::Add would be ambiguous
        // to the compiler.
        counterType = QDKit::TypeBuilder<Counter>("Counter", "Shop", "app_tests")
                          .Method("Add", static_cast<int (Counter::*)(int)>(&Counter::Add))
                          .Method("Add", static_cast<int (Counter::*)(int, int)>(&Counter::Add))
                          .Method("Fail", &Counter::Fail)
                          .Property("shadow", &Counter::Shadow)
                          .StaticMethod("Describe", &Counter::Describe)
                          .StaticField("total", &Counter::total)
                          .Register();
        // Base<Counter> makes the inherited members reachable; only Shout is registered here.
        loudType = QDKit::TypeBuilder<LoudCounter>("LoudCounter", "Shop", "app_tests")
                       .Base<Counter>()
                       .Method("Shout", &LoudCounter::Shout)
                       .Register();
        // Same short name as Shop's type but another namespace and module, and registered later.
        elsewhereType = QDKit::TypeBuilder<Elsewhere>("Counter", "Other", "zz_module").Register();
        widgetType = QDKit::TypeBuilder<Widget>("Widget", "", "zz_module").Register();
        Counter::total = 10;
    }
    ~ReflectionHelperTest() override { QDKit::ReflectionRegistry::Clear(); }

    const ReflectedType* counterType = nullptr;
    const ReflectedType* loudType = nullptr;
    const ReflectedType* elsewhereType = nullptr;
    const ReflectedType* widgetType = nullptr;
};

TEST_F(ReflectionHelperTest, FindsTypesByFullThenShortNameInLoadOrder) {
    // expected points at a fixture pointer, and null means that nothing may be found.
    const struct {
        const char* classname;
        const char* assembly;
        const ReflectedType* const* expected;
    } cases[] = {
        {"Shop.Counter", "", &counterType},
        {"Counter", "", &counterType},
        {"Other.Counter", "", &elsewhereType},
        {"Counter", "ZZ_", &elsewhereType},
        {"Widget", "", &widgetType},
        {"Widget", "app", nullptr},
        {"counter", "", nullptr},
        {"LoudCounter", "APP_T", &loudType},
    };
    // A bare "Counter" gives Shop's type unless the assembly rules it out. The assembly matches by
    // its beginning in either case, so "ZZ_" finds zz_module, while class names are case-sensitive
    // and "counter" finds nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.classname) + " in " + c.assembly);
        EXPECT_EQ(ReflectionHelper::FindClass(c.classname, c.assembly), c.expected ? *c.expected : nullptr);
    }
}

TEST_F(ReflectionHelperTest, InvokeSelectsTheOverloadByArgumentCount) {
    Counter counter;
    auto target = ReflectionTarget::Of(counter);
    // The two-argument overload leaves count at 3, so the next call gives 3 + 4 = 7.
    EXPECT_EQ(ReflectionHelper::Invoke<int>(target, "Add", {std::any(1), std::any(2)}), 102);
    EXPECT_EQ(ReflectionHelper::Invoke<int>(target, "Add", {std::any(4)}), 7);
    EXPECT_EQ(counter.count, 7);
    // With an empty class name the type comes from the target: 7 + 1 = 8.
    EXPECT_EQ(ReflectionHelper::Invoke<int>("", "Add", "", target, {std::any(1)}), 8);

    // No overload takes three arguments, so the result is a default int and an error line, not an
    // exception.
    EXPECT_EQ(ReflectionHelper::Invoke<int>(target, "Add", {std::any(1), std::any(2), std::any(3)}), 0);
    EXPECT_EQ(ReflectionHelper::Invoke<int>(target, "Missing"), 0);
    // The messages name the type by its short name, without "Shop".
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{"Can't call Counter.Add", "Can't call Counter.Missing"}));

    // Static methods on the type, found by name too, and through a derived type.
    EXPECT_EQ(ReflectionHelper::Invoke<std::string>(ReflectionTarget::Type(counterType), "Describe",
                                                    {std::any(std::string("a"))}),
              "described a");
    // The empty target is enough because Describe is static.
    EXPECT_EQ(
        ReflectionHelper::Invoke<std::string>("Shop.Counter", "Describe", "app", {}, {std::string("b")}),
        "described b");
    LoudCounter loud;
    EXPECT_EQ(ReflectionHelper::Invoke<std::string>(ReflectionTarget::Of(loud), "Shout"), "LOUD");
    // Add is found through the base and runs on loud's own count: 3 + 2 = 5.
    EXPECT_EQ(ReflectionHelper::Invoke<int>(ReflectionTarget::Of(loud), "Add", {std::any(2)}), 5);
}

TEST_F(ReflectionHelperTest, AValueOfTheWrongTypeIsRaisedNeverReinterpreted) {
    Counter counter;
    auto target = ReflectionTarget::Of(counter);
    // The text "5" is not parsed into a number.
    EXPECT_THROW(ReflectionHelper::Invoke<int>(target, "Add", {std::any(std::string("5"))}),
                 QDKit::InvalidCastError);
    // Even a long is refused for an int parameter; the types must match exactly, as with
    // std::any_cast.
    EXPECT_THROW(ReflectionHelper::Invoke<int>(target, "Add", {std::any(5L)}), QDKit::InvalidCastError);
    // Arguments are checked before the method body runs, so count has not moved.
    EXPECT_EQ(counter.count, 3);
    // The call runs; its result is not an int.
    EXPECT_THROW(ReflectionHelper::Invoke<std::string>(target, "Add", {std::any(1)}),
                 QDKit::InvalidCastError);
    // The result is checked only after the call, so the addition stands although the caller got an
    // exception: 3 + 1 = 4.
    EXPECT_EQ(counter.count, 4);
    EXPECT_THROW(ReflectionHelper::GetValue<std::string>(target, "count"), QDKit::InvalidCastError);
    EXPECT_THROW(ReflectionHelper::SetValue<std::string>(target, "count", "nine"), QDKit::InvalidCastError);
    EXPECT_EQ(counter.count, 4);
    // Static fields keep the same type rule, and the refused write leaves total at 10.
    EXPECT_THROW(ReflectionHelper::SetValue<std::string>(ReflectionTarget::Type(counterType), "total", "x"),
                 QDKit::InvalidCastError);
    EXPECT_EQ(Counter::total, 10);
    // What the member raises reaches the caller as it is.
    EXPECT_THROW(ReflectionHelper::Invoke(target, "Fail"), std::runtime_error);
    // An instance method without an instance.
    EXPECT_THROW(ReflectionHelper::Invoke<int>(ReflectionTarget::Type(counterType), "Add", {std::any(1)}),
                 QDKit::ReflectionError);
}

TEST_F(ReflectionHelperTest, ValuesComeFromPropertiesBeforeFields) {
    Counter counter;
    auto target = ReflectionTarget::Of(counter);
    EXPECT_EQ(ReflectionHelper::GetValue<int>(target, "shadow"), 42);
    // Despite its name, GetFieldValue also takes the property first.
    EXPECT_EQ(ReflectionHelper::GetFieldValue<int>(target, "shadow"), 42);
    EXPECT_EQ(ReflectionHelper::GetValue<std::string>(target, "label"), "x");
    ReflectionHelper::SetValue<int>(target, "count", 9);
    EXPECT_EQ(counter.count, 9);
    // The type can also be given apart from the object that holds the value.
    EXPECT_EQ(ReflectionHelper::GetValue<int>(counterType, "count", target), 9);

    auto type = ReflectionTarget::Type(counterType);
    EXPECT_EQ(ReflectionHelper::GetValue<int>(type, "total"), 10);
    ReflectionHelper::SetValue<int>(type, "total", 11);
    EXPECT_EQ(Counter::total, 11);

    EXPECT_EQ(ReflectionHelper::GetValue<int>(target, "missing"), 0);
    // The property is found first and has no setter, so the write is refused with an error line
    // and does not fall through to the field, which stays 1.
    ReflectionHelper::SetValue<int>(target, "shadow", 5); // a read-only property
    EXPECT_EQ(counter.shadow, 1);
    // A null type is not replaced by the target's own, unlike the empty class name in Invoke. The
    // logged name then starts with a bare dot.
    EXPECT_EQ(ReflectionHelper::GetValue<int>(nullptr, "count", target), 0);
    // FindClass gives null for an unknown name, and passing that straight on is tolerated.
    EXPECT_EQ(
        ReflectionHelper::Invoke<int>(ReflectionHelper::FindClass("Nowhere"), "Add", target, {std::any(1)}),
        0);
    // Four failures, logged in the order of the calls; the successful reads and writes add
    // nothing.
    EXPECT_EQ(
        logs.Messages(Engine::LogLevel::Error),
        (std::vector<std::string>{"Can't get value of Counter.missing", "Can't set value of Counter.shadow",
                                  "Can't get value of .count", "Can't call .Add"}));
}

TEST_F(ReflectionHelperTest, UnbuiltMembersRaiseNotImplemented) {
    Counter counter;
    auto target = ReflectionTarget::Of(counter);
    // The names used here are mostly registered ones, so the exception does not come from a failed
    // lookup.
    EXPECT_THROW(ReflectionHelper::FindClassObject("Counter"), QDKit::NotImplementedError);
    EXPECT_THROW(ReflectionHelper::FindClassObjects("Counter"), QDKit::NotImplementedError);
    EXPECT_THROW(ReflectionHelper::GetStaticMethod(counterType, "Describe"), QDKit::NotImplementedError);
    EXPECT_THROW(ReflectionHelper::GetStaticPropValue<int>(counterType, "total"), QDKit::NotImplementedError);
    EXPECT_THROW(ReflectionHelper::GetPropertyValue<int>(target, "shadow"), QDKit::NotImplementedError);
    EXPECT_THROW(ReflectionHelper::SetFieldValue<int>(target, "count", 1), QDKit::NotImplementedError);
    EXPECT_THROW(ReflectionHelper::SetStaticPropertyValue<int>(target, "total", 1),
                 QDKit::NotImplementedError);
    // The refused SetFieldValue wrote nothing before it threw.
    EXPECT_EQ(counter.count, 3);
}

} // namespace
