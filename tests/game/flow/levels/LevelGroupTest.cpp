/*
 * Checks how a stored level index is turned into a stage within a block, and how the stage display
 * is built from a stage and a block size. The first half feeds settings through the
 * GameConfigTable lookup, asks LevelGroupLogic for the stage and reads the block size it leaves in
 * Statistics. The second half gives a LevelGroupView three element templates and reads the result
 * back from the children of its parent transform.
 */
#include "flow/levels/LevelGroupLogic.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"
#include "flow/levels/LevelGroupView.h"
#include "flow/state/GameConfigTable.h"
#include "flow/state/Statistics.h"

using namespace Infrastructure;

namespace {

class LevelGroupTest : public EngineTesting::EngineTest {
protected:
    // An argument left unset makes the lookup answer as if the key were not in the table. The
    // lambda copies the arguments, since it is called after this method has returned.
    void Configure(std::optional<int> start, std::optional<int> per,
                   std::optional<bool> exit = std::nullopt) {
        GameConfigTable::Lookup = [=](const std::string& key) -> std::optional<GameConfigTable::Value> {
            if (key == "level_block_start" && start) return *start;
            if (key == "levels_in_block" && per) return *per;
            if (key == "exit_after_block" && exit) return *exit;
            return std::nullopt;
        };
    }
};

TEST_F(LevelGroupTest, StageIndexAndBlockSizeFollowTheStoredIndex) {
    struct Case {
        std::optional<int> start, per;
        int index;
        int stage, capacity;
    };
    // The start counts levels from 1 and the index counts from 0. With start 5 and 3 per block,
    // the first block begins at index 4: index 6 gives (6 - 4) % 3 = 2, index 7 gives 3 % 3 = 0
    // and opens the next block, and index 3 lies before the start, so it has stage 0 and capacity
    // 1.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 7, 0, 1}, // no table: blocks off
        {0, 3, 7, 0, 1},
        {-2, 3, 7, 0, 1},
        {5, 3, 3, 0, 1},
        {5, 3, 4, 0, 3},
        {5, 3, 5, 1, 3},
        {5, 3, 6, 2, 3},
        {5, 3, 7, 0, 3},
        {1, 3, 0, 0, 3},
        {1, 3, 2, 2, 3},
        {1, 2, 3, 1, 2},
        {1, 1, 4, 0, 1},
        // A block of 0 or fewer levels is no block.
        {1, 0, 4, 0, 1},
        {1, -3, 4, 0, 1},
    };
    for (const auto& c : cases) {
        // Here -99 stands for a setting that is not given, which keeps it apart from the real 0
        // and negative values in the table.
        SCOPED_TRACE("start " + std::to_string(c.start.value_or(-99)) + " per " +
                     std::to_string(c.per.value_or(-99)) + " index " + std::to_string(c.index));
        Configure(c.start, c.per);
        // No case expects a capacity of 7, so the check below passes only if the call has written
        // a new value.
        Statistics::SetCurrentGroupCapacity(7);
        Statistics::SetCurrentLevelIndex(c.index);
        // This has to run before the capacity is read, because asking for the stage is what stores
        // the capacity.
        EXPECT_EQ(LevelGroupLogic::GetGroupIndex(), c.stage);
        EXPECT_EQ(Statistics::CurrentGroupCapacity(), c.capacity);
        // A block of one level has capacity 1 and counts as inactive, just like a level outside
        // the blocks.
        EXPECT_EQ(LevelGroupLogic::IsLevelGroupActive(), c.capacity > 1);
    }
    EXPECT_TRUE(logs.Contains("[LevelGroupLogic] Block Start 1"));
}

TEST_F(LevelGroupTest, ExitAfterBlockIsOffUnlessConfigured) {
    Configure(1, 3);
    EXPECT_FALSE(LevelGroupLogic::IsExitAfterGroup());
    Configure(1, 3, true);
    EXPECT_TRUE(LevelGroupLogic::IsExitAfterGroup());
}

// A key of another type is an invalid cast: the read fails, logged, and nothing is changed.
TEST_F(LevelGroupTest, AKeyOfAnotherTypeFailsTheReadAndChangesNothing) {
    GameConfigTable::Lookup = [](const std::string& key) -> std::optional<GameConfigTable::Value> {
        if (key == "level_block_start") return 1;
        if (key == "levels_in_block") return std::string("3");
        // An int of 1 is not taken for true: the flag has to be stored as a bool.
        if (key == "exit_after_block") return 1;
        return std::nullopt;
    };
    // Both values are chosen to reveal a half-done read. With 3 levels per block, index 5 would
    // give stage 2 and capacity 3. The failed read must give stage 0 and keep the 7, while a setup
    // that merely has blocks off would have stored 1.
    Statistics::SetCurrentGroupCapacity(7);
    Statistics::SetCurrentLevelIndex(5);
    EXPECT_EQ(LevelGroupLogic::GetGroupIndex(), 0);
    EXPECT_EQ(Statistics::CurrentGroupCapacity(), 7);
    EXPECT_FALSE(logs.Contains("[LevelGroupLogic] Block Start"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                              R"([GameConfigTable] Invalid cast: "levels_in_block" holds string, not int)"));
    EXPECT_FALSE(LevelGroupLogic::IsExitAfterGroup());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                              R"([GameConfigTable] Invalid cast: "exit_after_block" holds int, not bool)"));
}

class LevelGroupViewTest : public EngineTesting::EngineTest {
protected:
    LevelGroupView* view = nullptr;
    Engine::Transform* parent = nullptr;

    LevelGroupElementView* MakeTemplate(const std::string& name) {
        auto* object = Engine::GameObject::Create(name);
        auto* element = object->AddComponent<LevelGroupElementView>();
        // The part is a child object of its own, so a stage can be marked as reached or not while
        // the element itself stays visible.
        auto* part = Engine::GameObject::Create(name + " part");
        part->GetTransform()->SetParent(object->GetTransform());
        element->_activePart = part;
        return element;
    }

    void SetUp() override {
        view = Engine::GameObject::Create("view")->AddComponent<LevelGroupView>();
        parent = Engine::GameObject::Create("elements")->GetTransform();
        view->_levelGroupElementParent = parent;
        view->_levelGroupElementPrefabFirst = MakeTemplate("first");
        view->_levelGroupElementPrefabCenter = MakeTemplate("center");
        view->_levelGroupElementPrefabLast = MakeTemplate("last");
    }

    // Names of the elements under the parent, each with '+' when its stage is reached.
    std::string Elements() {
        std::string out;
        for (Engine::Transform* child : parent->Children()) {
            auto* element = child->GetGameObject()->GetComponent<LevelGroupElementView>();
            // The first letter is enough to tell which template an element came from: f, c or l.
            out += child->GetGameObject()->GetName().substr(0, 1);
            out += element->_activePart->ActiveSelf() ? "+ " : "- ";
        }
        return out;
    }
};

TEST_F(LevelGroupViewTest, OneElementPerStageReachedUpToTheCurrentOne) {
    // Stage 1 of 4 means that stages 0 and 1 are reached. The first element and one center element
    // are lit, the second center and the last are not.
    view->Init(1, 4);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Elements(), "f+ c+ c- l- ");

    // The old elements leave at the end of the frame.
    view->Init(0, 2);
    app->Step(0.02f);
    EXPECT_EQ(Elements(), "f+ l- ") << "a block of two has no middle element";

    // A single level is no block, so the whole view is switched off.
    view->Init(0, 1);
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
}

} // namespace
