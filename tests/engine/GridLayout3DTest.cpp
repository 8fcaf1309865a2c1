// A 3-D grid lays its children out centred, row by row downwards, in sibling order.
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/GridLayout3D.h"

namespace {

TEST(GridLayout3DTest, ChildrenFillRowsDownwardsAroundTheCentreAndFollowNewChildren) {
    Engine::Application app;
    app.Start();
    auto* root = Engine::GameObject::Create("Grid");
    auto* grid = root->AddComponent<Engine::GridLayout3D>();
    grid->SetCounts(3, 2);
    grid->spacing = {1, 2, 0.5f};
    for (int i = 0; i < 7; ++i)
        Engine::GameObject::Create("Cell " + std::to_string(i))
            ->GetTransform()
            ->SetParent(root->GetTransform());
    // Three columns by two rows hold six cells, so the seventh opens a second layer at z 0.5.
    // Columns and rows are centred on the parent, while layers start at z 0 and grow from there.
    grid->Arrange();
    const Engine::Vector3 expected[] = {{-1, 1, 0}, {0, 1, 0},  {1, 1, 0},    {-1, -1, 0},
                                        {0, -1, 0}, {1, -1, 0}, {-1, 1, 0.5f}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(root->GetTransform()->GetChild(i)->GetLocalPosition(), expected[i]) << i;

    // One column of seven rows with spacing 2 runs from y 6 down to y -6. No Arrange call follows,
    // so the step has to apply the change.
    grid->SetCounts(1, 7);
    app.Step(0.02f);
    EXPECT_EQ(root->GetTransform()->GetChild(6)->GetLocalPosition(), (Engine::Vector3{0, -6, 0}))
        << "laid out again at the frame's end once the counts changed";
}

} // namespace
