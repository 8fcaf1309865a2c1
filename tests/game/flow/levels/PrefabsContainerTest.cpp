/*
 * Checks the level list that PrefabsContainer hands out: where the additional level is inserted,
 * that each read builds a new list, and what the asset on disk contains. References are shared per
 * id, and the exclusion check in the level manager relies on that.
 */
#include "flow/levels/PrefabsContainer.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Infrastructure;

namespace {

// Joins the ids with spaces and shows a null reference as a dash, so a whole list can be compared
// as one string.
std::string Ids(const std::vector<LevelReference>& list) {
    std::string out;
    for (const auto& ref : list)
        out += (out.empty() ? "" : " ") + (ref ? ref->levelId : "-");
    return out;
}

TEST(PrefabsContainerTest, TheAdditionalLevelTakesEveryFrequencyThPlaceButNotTheEnd) {
    struct Case {
        bool enabled;
        int frequency;
        int levels;
        const char* expected;
    };
    // Places are counted with the insertions included. With frequency 5 and 13 levels, A lands at
    // positions 5 and 10, so four levels stand between the two. With 5 levels, position 5 would be
    // the end and nothing is added. A negative frequency works like its positive value.
    const Case cases[] = {
        {true, 5, 13, "0 1 2 3 4 A 5 6 7 8 A 9 10 11 12"},
        {true, 5, 5, "0 1 2 3 4"},
        {true, 5, 6, "0 1 2 3 4 A 5"},
        {true, -5, 6, "0 1 2 3 4 A 5"},
        {true, 2, 4, "0 1 A 2 A 3"},
        {true, 0, 4, "0 1 2 3"},
        // A frequency of 1 would insert before every entry without end.
        {true, 1, 4, "0 1 2 3"},
        {true, -1, 4, "0 1 2 3"},
        {false, 5, 7, "0 1 2 3 4 5 6"},
    };
    for (const auto& c : cases) {
        PrefabsContainer container;
        for (int i = 0; i < c.levels; ++i)
            container._levelsReference.push_back(container.Reference(std::to_string(i)));
        container._enableAdditionalLevel = c.enabled;
        // The reference is set in every case, so in the last one the switch alone keeps A out.
        container._additionalLevelReference = container.Reference("A");
        container._addLevelFrequency = c.frequency;
        EXPECT_EQ(Ids(container.LevelReferences()), c.expected) << "frequency " << c.frequency;
    }
}

TEST(PrefabsContainerTest, EachReadIsANewListOfTheSameReferences) {
    PrefabsContainer container;
    container._levelsReference = {container.Reference("a"), container.Reference("b")};
    auto first = container.LevelReferences();
    auto second = container.LevelReferences();
    // Shortening one list must not show in the other.
    first.pop_back();
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], container.Reference("a")) << "one object per id";
    EXPECT_EQ(container.Reference(""), nullptr);
}

TEST(PrefabsContainerTest, TheShippedAssetNamesTemplatesByLevelIdSharingOneObjectPerId) {
    Engine::Application app;
    // The type has to be registered before the load, so that the asset can be turned into a
    // container.
    PrefabsContainer::RegisterAssetType();
    auto container = Engine::Assets::Load<PrefabsContainer>("game/PrefabsContainer");
    ASSERT_TRUE(container);
    const auto levels = container->LevelReferences();
    ASSERT_EQ(levels.size(), 12u);
    EXPECT_EQ(levels.front()->levelId, "level_01");
    ASSERT_EQ(container->ExclusionLevelReference().size(), 1u);
    // Compares the objects and not the ids: an exclusion with an equal id but another object would
    // not be skipped.
    EXPECT_EQ(container->ExclusionLevelReference()[0], levels.front());
    ASSERT_TRUE(container->DebugLevelReference());
    EXPECT_EQ(container->DebugLevelReference()->levelId, "example_two_moves");
}

} // namespace
