/*
 * Checks a dictionary that is stored as two parallel lists, keyData and valueData.
 * OnAfterDeserialize rebuilds the entries from the lists, and OnBeforeSerialize rewrites the lists
 * from the entries; changing one side does not update the other until the matching call is made.
 */
#include "kit/core/EngineSerializedDictionary.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

enum class Booster { Hammer, Shuffle, Bomb };

using Dictionary = Utils::EngineSerializedDictionary<std::string, int>;

// Returns the lists as a sorted map, so comparisons don't depend on hash order. Repeated keys
// would collapse here, so list length has to be checked separately.
std::map<std::string, int> PairsOf(const Dictionary& d) {
    std::map<std::string, int> pairs;
    // A failed EXPECT does not stop the function, which is why the loop is bounded by both lists.
    EXPECT_EQ(d.keyData.size(), d.valueData.size());
    for (size_t i = 0; i < d.keyData.size() && i < d.valueData.size(); ++i)
        pairs[d.keyData[i]] = d.valueData[i];
    return pairs;
}

TEST(EngineSerializedDictionaryTest, ReadingPairsUpToTheShorterList) {
    Dictionary d;
    d["stale"] = 9;
    d.keyData = {"A", "B", "C"};
    d.valueData = {1, 2};
    // Old entries are dropped first, so "stale" disappears. C has no value at its index and is
    // skipped.
    d.OnAfterDeserialize();
    EXPECT_EQ(d, (std::unordered_map<std::string, int>{{"A", 1}, {"B", 2}}));

    d.keyData = {"A"};
    d.valueData = {1, 2, 3};
    d.OnAfterDeserialize();
    EXPECT_EQ(d, (std::unordered_map<std::string, int>{{"A", 1}}));
}

TEST(EngineSerializedDictionaryTest, ARepeatedKeyKeepsItsLastValueAndIsWrittenOnce) {
    Dictionary d;
    d.keyData = {"A", "B", "A"};
    d.valueData = {1, 2, 3};
    // Pairs are applied in order: A becomes 1, B becomes 2, then A is overwritten with 3.
    d.OnAfterDeserialize();
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(d.at("A"), 3);
    EXPECT_EQ(d.at("B"), 2);

    d.OnBeforeSerialize();
    EXPECT_EQ(d.keyData.size(), 2u);
    EXPECT_EQ(PairsOf(d), (std::map<std::string, int>{{"A", 3}, {"B", 2}}));
}

TEST(EngineSerializedDictionaryTest, WritingMirrorsTheCurrentEntries) {
    Dictionary d;
    d.keyData = {"old"};
    d.valueData = {5};
    // The dictionary is empty, so writing must clear the leftover "old" pair and not keep or
    // append to it.
    d.OnBeforeSerialize();
    EXPECT_TRUE(d.keyData.empty());
    EXPECT_TRUE(d.valueData.empty());

    d.emplace("A", 1);
    d["B"] = 2;
    d["A"] = 10;
    d.insert({"C", 3});
    d.erase("B");
    // A went from 1 to 10 and B was erased, leaving A = 10 and C = 3 to be written.
    d.OnBeforeSerialize();
    EXPECT_EQ(PairsOf(d), (std::map<std::string, int>{{"A", 10}, {"C", 3}}));

    // Lists follow the dictionary's own order, so a round trip restores it exactly.
    Dictionary copy;
    copy.keyData = d.keyData;
    copy.valueData = d.valueData;
    copy.OnAfterDeserialize();
    EXPECT_EQ(copy, d);
}

TEST(EngineSerializedDictionaryTest, EnumerationKeysWithBooleanValuesRoundTrip) {
    Utils::EngineSerializedDictionary<Booster, bool> enabled;
    enabled[Booster::Hammer] = true;
    // A stored false must come back as an entry, not as a missing key.
    enabled[Booster::Bomb] = false;
    enabled.OnBeforeSerialize();

    Utils::EngineSerializedDictionary<Booster, bool> read;
    read.keyData = enabled.keyData;
    read.valueData = enabled.valueData;
    read.OnAfterDeserialize();
    EXPECT_EQ(read, enabled);
}

} // namespace
