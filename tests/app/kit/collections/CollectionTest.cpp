/*
 * Exercises a typed list through its own methods and through a type-erased base view. Edits report
 * bad positions through a false result, reads give an empty optional, and the view also has to
 * reject values of the wrong type. The last case changes the list from inside its own walk, which
 * has to end early.
 */
#include "kit/collections/Collection.h"

#include <gtest/gtest.h>

using namespace FelsorSDK::Collections;

namespace {

TEST(CollectionTest, EmptyList) {
    IntCollection list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IndexOf(3), -1);
    list.Remove(3);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ToString(), "Collection<int>(0)");
    EXPECT_FALSE(list.Get(0).has_value());
    EXPECT_FALSE(list.At(0).has_value());
}

TEST(CollectionTest, EditsAndTheirBounds) {
    IntCollection list;
    list.Add(3);
    list.Add(3);
    EXPECT_EQ(list.Count(), 2);
    list.Remove(3);
    EXPECT_EQ(list.ToArray(), std::vector<int32_t>{3});

    EXPECT_TRUE(list.Insert(1, 9)) << "inserting at the count appends";
    // The list is [3, 9] here, so an insert accepts positions 0 to 2, while RemoveAt and Set
    // accept just 0 and 1.
    EXPECT_FALSE(list.Insert(3, 5));
    EXPECT_FALSE(list.Insert(-1, 5));
    EXPECT_FALSE(list.RemoveAt(2));
    EXPECT_FALSE(list.Set(2, 1));
    EXPECT_EQ(list.ToArray(), (std::vector<int32_t>{3, 9}));
    EXPECT_TRUE(list.Insert(0, 1));
    EXPECT_TRUE(list.RemoveAt(1));
    EXPECT_EQ(list.ToArray(), (std::vector<int32_t>{1, 9}));

    auto copy = list.ToArray();
    copy[0] = 100;
    EXPECT_EQ(*list.Get(0), 1) << "ToArray is a copy";
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(CollectionTest, UntypedViewChecksTypes) {
    IntCollection list;
    list.Add(4);
    BaseCollection& view = list;
    EXPECT_EQ(view.Contains(std::any(int32_t(4))), list.Contains(4));
    EXPECT_EQ(view.Contains(std::any(int32_t(5))), list.Contains(5));
    EXPECT_FALSE(view.Contains(std::any(4.0)));
    EXPECT_FALSE(view.SetAt(0, std::any(std::string("x"))));
    EXPECT_FALSE(view.SetAt(0, std::any()));
    EXPECT_EQ(*list.Get(0), 4);
    EXPECT_TRUE(view.SetAt(0, std::any(int32_t(8))));
    EXPECT_EQ(std::any_cast<int32_t>(view.At(0)), 8);
    EXPECT_EQ(view.Type(), typeid(int32_t));

    FloatCollection floats;
    // NaN is unequal to itself under ==, so a lookup built on plain == would return -1 here.
    floats.Add(std::nanf(""));
    EXPECT_EQ(floats.IndexOf(std::nanf("")), 0);
}

TEST(CollectionTest, ChangingTheListWhileWalkingStopsTheWalk) {
    IntCollection list;
    for (int32_t i : {1, 2, 3})
        list.Add(i);
    std::vector<int32_t> seen;
    EXPECT_FALSE(list.ForEach([&](int32_t v) {
        seen.push_back(v);
        // Removing 1 shifts 2 into index 0; a walk that went on to index 1 would skip it and visit
        // 3.
        if (v == 1) list.RemoveAt(0);
    }));
    EXPECT_EQ(seen, std::vector<int32_t>{1}) << "never a shifted element";
    seen.clear();
    EXPECT_TRUE(list.ForEach([&](int32_t v) { seen.push_back(v); }));
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3}));
}

} // namespace
