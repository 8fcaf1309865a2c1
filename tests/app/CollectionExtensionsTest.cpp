/*
 * Checks the search, emptiness, random pick and shuffle helpers for collections, mostly through
 * both ArrayExtensions and ListExtensions, including missing (null) and empty collections. The
 * search tests count predicate calls to prove where a search stops. The random tests share the
 * global Engine::Random generator, so they seed it before each measurement and compare results or
 * the next draw with those of a known number of draws from the same seed.
 */
#include "kit/core/CollectionExtensions.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Random.h"

using FelsorSDK::Collections::Extensions::ArrayExtensions;
using FelsorSDK::Collections::Extensions::ListExtensions;

namespace {

// One row for both helpers: with 1, 2, 3 and 2 wanted, the predicate runs twice and the 3 is never
// looked at.
struct FindCase {
    const char* name;
    std::optional<std::vector<int>> items; // none: the collection is missing
    int wanted;
    int orLast; // FindOrLast's answer
    int calls;  // how often the predicate runs
};

TEST(CollectionExtensionsTest, FindOrLastStopsAtTheFirstMatch) {
    const FindCase cases[] = {
        {"match in the middle", std::vector<int>{1, 2, 3}, 2, 2, 2},
        {"first match wins", std::vector<int>{2, 2, 3}, 2, 2, 1},
        {"no match gives the last", std::vector<int>{1, 2, 3}, 9, 3, 3},
        {"empty gives the default", std::vector<int>{}, 9, 0, 0},
        {"missing gives the default", std::nullopt, 9, 0, 0},
    };
    for (const auto& c : cases) {
        const std::vector<int>* array = c.items ? &*c.items : nullptr;
        // A deque here and a vector above, so the two helpers are tried on different container
        // types.
        std::deque<int> list;
        if (c.items) list.assign(c.items->begin(), c.items->end());
        const std::deque<int>* listPtr = c.items ? &list : nullptr;

        int calls = 0;
        auto match = [&](int v) {
            ++calls;
            return v == c.wanted;
        };
        EXPECT_EQ(ArrayExtensions::FindOrLast(array, match), c.orLast) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        // `match` counts into the same variable, so without this reset the second check would see
        // the sum, 4 instead of 2 in the first case.
        calls = 0;
        EXPECT_EQ(ListExtensions::FindOrLast(listPtr, match), c.orLast) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

struct Skin {
    int id;
};

TEST(CollectionExtensionsTest, FindOrNullGivesNoneWithoutAMatchOrACollection) {
    Skin a{1}, b{2}, c{2};
    // b and c have the same id, and results are compared by address, so returning the later match
    // would fail the "first match" case.
    const std::vector<Skin*> skins{&a, &b, &c};
    const std::vector<Skin*> none;
    struct Case {
        const char* name;
        const std::vector<Skin*>* skins;
        int id;
        Skin* expected;
        int calls;
    } cases[] = {
        {"first match", &skins, 2, &b, 2},
        {"no match", &skins, 7, nullptr, 3},
        {"empty", &none, 2, nullptr, 0},
        {"missing", nullptr, 2, nullptr, 0},
    };
    for (const auto& k : cases) {
        int calls = 0;
        auto match = [&](const Skin* s) {
            ++calls;
            return s->id == k.id;
        };
        EXPECT_EQ(ArrayExtensions::FindOrNull(k.skins, match), k.expected) << k.name;
        EXPECT_EQ(calls, k.calls) << k.name;
        calls = 0;
        EXPECT_EQ(ListExtensions::FindOrNull(k.skins, match), k.expected) << k.name;
        EXPECT_EQ(calls, k.calls) << k.name;
    }

    // Elements may also be shared pointers; no match must still compare equal to nullptr.
    const std::vector<std::shared_ptr<Skin>> shared{std::make_shared<Skin>(Skin{4})};
    EXPECT_EQ(ArrayExtensions::FindOrNull(&shared, [](const auto& s) { return s->id == 5; }), nullptr);
}

TEST(CollectionExtensionsTest, IsEmptyAndNotEmpty) {
    const std::vector<int> empty, one{1};
    const std::array<int, 2> two{1, 2};
    struct Case {
        const char* name;
        const std::vector<int>* items;
        bool isEmpty;
    } cases[] = {{"missing", nullptr, true}, {"empty", &empty, true}, {"one", &one, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArrayExtensions::IsEmpty(c.items), c.isEmpty) << c.name;
        EXPECT_EQ(ArrayExtensions::NotEmpty(c.items), !c.isEmpty) << c.name;
        EXPECT_EQ(ListExtensions::IsEmpty(c.items), c.isEmpty) << c.name;
        EXPECT_EQ(ListExtensions::NotEmpty(c.items), !c.isEmpty) << c.name;
    }
    // A fixed-size std::array is accepted as well as a vector.
    EXPECT_TRUE(ArrayExtensions::NotEmpty(&two));
}

TEST(CollectionExtensionsTest, PickRandomOrNullDrawsOneIndex) {
    const std::vector<int> values{10, 20, 30, 40};
    Engine::Random::InitState(3);
    // Predicts the index with one draw over the four positions; after reseeding, the helper must
    // make the same draw to land on the same value.
    const int index = Engine::Random::Range(0, 4);
    Engine::Random::InitState(3);
    EXPECT_EQ(ArrayExtensions::PickRandomOrNull(&values), values[index]);

    // Seeded once for all three calls below: the last one hits values[index] only if the two
    // before it left the generator where it was.
    Engine::Random::InitState(3);
    const std::vector<int> empty;
    // A bare nullptr gives nothing to deduce the collection type from, so it is spelled out. With
    // int elements, the "null" result is 0.
    EXPECT_EQ(ListExtensions::PickRandomOrNull<std::vector<int>>(nullptr), 0);
    EXPECT_EQ(ArrayExtensions::PickRandomOrNull(&empty), 0);
    EXPECT_EQ(ListExtensions::PickRandomOrNull(&values), values[index])
        << "missing and empty collections draw nothing";
}

// The value the generator gives after `draws` draws from `seed`.
int NextAfter(uint32_t seed, int draws) {
    // Restarts the global generator, so a caller must take its own draw before calling this.
    Engine::Random::InitState(seed);
    // The bounds used here need not match those of the code under test; the comparison relies on
    // each Range call advancing the generator alike whatever its bounds.
    for (int i = 0; i < draws; ++i)
        Engine::Random::Range(0, 2);
    return Engine::Random::Range(0, 1000000);
}

TEST(CollectionExtensionsTest, ShuffleDrawsOncePerElementAndOnlyFromTwoElements) {
    // Sizes 0 and 1 must draw nothing, 2 and 6 must draw two and six times, so the count is one
    // per element and not one fewer.
    for (int size : {0, 1, 2, 6}) {
        std::vector<int> list(size);
        std::iota(list.begin(), list.end(), 0);
        const auto original = list;

        Engine::Random::InitState(11);
        ListExtensions::Shuffle(&list);
        // The next value reveals how many draws Shuffle used: for size 6 it must equal the seventh
        // draw from seed 11.
        const int next = Engine::Random::Range(0, 1000000);
        EXPECT_EQ(next, NextAfter(11, size < 2 ? 0 : size)) << "size " << size;
        // Only the set of elements is checked, not a particular order, since a shuffle may leave
        // the list as it was.
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), original.begin())) << "size " << size;
        if (size < 2) {
            EXPECT_EQ(list, original);
        }
    }

    // A typed null pointer lets Shuffle deduce its collection type; the call must return without
    // drawing.
    std::vector<int>* missing = nullptr;
    Engine::Random::InitState(11);
    ArrayExtensions::Shuffle(missing);
    const int next = Engine::Random::Range(0, 1000000);
    EXPECT_EQ(next, NextAfter(11, 0));
}

} // namespace
