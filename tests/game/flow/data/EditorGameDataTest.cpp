// The editor's data holders: group labels and the override-icons view.
#include "flow/data/EditorGameData.h"

#include <gtest/gtest.h>

#include "Engine/Engine.h"

namespace {

using namespace Tindalwick::EditorGameData;

TEST(EditorGameDataTest, AGroupIsLabelledByItsNameAndNeedsOneThatIsNotBlank) {
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"Levels", "Group \"Levels\"", true},
        {"", "Group \"\"", false},
        {" \t ", "Group \" \t \"", false},
        {" a ", "Group \" a \"", true},
    };
    // The label quotes the name as it stands, untrimmed and even when it is not valid. Validity
    // needs at least one character that isn't white space, so a space, a tab and a space fail
    // while an a between spaces passes.
    for (const auto& [name, label, valid] : cases) {
        DataGroup group;
        group._name = name;
        EXPECT_EQ(group.GetGroupLabel(), label);
        EXPECT_EQ(group.NameCondition(), valid) << "'" << name << "'";
    }
}

TEST(EditorGameDataTest, TheOverrideIconsShowOnlyWithAutomaticGroups) {
    Engine::Application app;
    auto container = Engine::ScriptableObject::CreateInstance<CustomDataContainer>();
    EXPECT_TRUE(container->_automaticGroups);
    EXPECT_EQ(container->_path, "data/assets/game");
    // The view needs both flags: automatic groups are on by default but the overrides are not, so
    // it starts hidden.
    EXPECT_FALSE(container->UseOverrideIconsView());
    container->_useOverrideIcons = true;
    EXPECT_TRUE(container->UseOverrideIconsView());
    // The override flag is still set here, so switching off automatic groups alone hides the view.
    container->_automaticGroups = false;
    EXPECT_FALSE(container->UseOverrideIconsView());
}

} // namespace
