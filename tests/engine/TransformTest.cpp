/*
 * Checks how placement combines along a chain of parents, how siblings and scene roots are
 * ordered, and how an object's active state follows its ancestors. The tests build small trees
 * with Make, then compare positions and scales through ExpectNear and angles with a looser
 * tolerance in degrees. Expected world positions apply the parent's scale first, then its
 * rotation, then its position. Several tests change one tree step by step, so their later
 * expectations depend on the earlier calls.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;

namespace {

// Turning by 90 degrees leaves tiny residues where a zero is expected, so components are compared
// with an absolute tolerance instead of for equality.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTest : public EngineTesting::EngineTest {
protected:
    // Passing false to SetParent keeps the local values, so a new child sits at its parent's
    // origin wherever the parent is. Without a parent the object stays a root of the scene.
    Transform* Make(const std::string& name, Transform* parent = nullptr) {
        auto* t = GameObject::Create(name)->GetTransform();
        if (parent) t->SetParent(parent, false);
        return t;
    }
    // Keeps the list's order, so comparing the result checks sibling order as well as membership.
    static std::vector<std::string> Names(const std::vector<Transform*>& list) {
        std::vector<std::string> out;
        for (auto* t : list)
            out.push_back(t->GetGameObject()->GetName());
        return out;
    }
};

TEST_F(TransformTest, WorldPositionGoesThroughTheParentsPlacement) {
    // In the last row the local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2,
    // 0) and moved by (1, 2, 0), which gives (1, 4, 0).
    struct Case {
        const char* what;
        Vector3 parentPosition;
        float parentAngle; // about z, degrees
        Vector3 parentScale;
        Vector3 local;
        Vector3 world;
    };
    const std::vector<Case> cases = {
        {"identity parent", {0, 0, 0}, 0, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
        {"moved parent", {5, 0, 0}, 0, {1, 1, 1}, {1, 0, 0}, {6, 0, 0}},
        {"rotated parent", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"scaled parent", {0, 0, 0}, 0, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
        {"moved, rotated and scaled parent", {1, 2, 0}, 90, {2, 2, 2}, {1, 0, 0}, {1, 4, 0}},
    };
    for (const auto& c : cases) {
        Restart();
        auto* parent = Make("parent");
        parent->SetPosition(c.parentPosition);
        parent->SetRotation(Quaternion::Euler(0, 0, c.parentAngle));
        parent->SetLocalScale(c.parentScale);
        auto* child = Make("child", parent);
        child->SetLocalPosition(c.local);
        ExpectNear(child->GetPosition(), c.world, c.what);
        // The parent's point conversion must agree with the child's own position, and the inverse
        // must lead back to the local value.
        ExpectNear(parent->TransformPoint(c.local), c.world, c.what);
        ExpectNear(parent->InverseTransformPoint(c.world), c.local, c.what);
        // Setting the world position lands on the same local one.
        child->SetLocalPosition({0, 0, 0});
        // The local position was zeroed first, so a setter that did nothing would fail here
        // instead of passing on the old value.
        child->SetPosition(c.world);
        ExpectNear(child->GetLocalPosition(), c.local, c.what);
    }
}

TEST_F(TransformTest, WorldRotationAndScaleCompose) {
    auto* parent = Make("parent");
    parent->SetRotation(Quaternion::Euler(0, 0, 90));
    parent->SetLocalScale({2, 2, 2});
    auto* child = Make("child", parent);
    child->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    child->SetLocalScale({1, 3, 1});
    EXPECT_NEAR(child->GetEulerAngles().z, 135, 1e-2f);
    // The scales multiply per axis: 2 * 1, 2 * 3 and 2 * 1.
    ExpectNear(child->GetLossyScale(), {2, 6, 2});
    child->SetRotation(Quaternion::Euler(0, 0, 30));
    // A world angle of 30 under a parent at 90 needs a local angle of -60, which is read back as
    // 300.
    EXPECT_NEAR(child->GetLocalEulerAngles().z, 300, 1e-2f);
    // A direction takes the world rotation of 30 degrees but not the scale, so its length stays 1:
    // (cos 30, sin 30, 0).
    ExpectNear(child->TransformDirection({1, 0, 0}), {0.8660254f, 0.5f, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    auto* parent = Make("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 0, 90));
    parent->SetLocalScale({2, 2, 2});
    auto* child = Make("child");
    child->SetPosition({1, 1, 0});
    child->SetRotation(Quaternion::Euler(0, 0, 10));

    // By default the world placement is kept, so the local values are recomputed: a world scale of
    // 1 under a parent scaled by 2 becomes 0.5.
    child->SetParent(parent);
    EXPECT_EQ(child->GetParent(), parent);
    ExpectNear(child->GetPosition(), {1, 1, 0});
    EXPECT_NEAR(child->GetEulerAngles().z, 10, 1e-2f);
    ExpectNear(child->GetLossyScale(), {1, 1, 1});
    ExpectNear(child->GetLocalScale(), {0.5f, 0.5f, 0.5f});

    child->SetParent(nullptr);
    EXPECT_EQ(child->GetParent(), nullptr);
    ExpectNear(child->GetPosition(), {1, 1, 0});
    ExpectNear(child->GetLocalScale(), {1, 1, 1});

    child->SetParent(parent, false);
    ExpectNear(child->GetLocalPosition(), {1, 1, 0});
    // The kept local (1, 1, 0) is scaled to (2, 2, 0), turned to (-2, 2, 0) and moved by 10 along
    // x.
    ExpectNear(child->GetPosition(), {8, 2, 0});
}

TEST_F(TransformTest, SiblingIndexOperations) {
    auto* parent = Make("parent");
    auto* a = Make("a", parent);
    auto* b = Make("b", parent);
    auto* c = Make("c", parent);
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(c->GetSiblingIndex(), 2);

    c->SetSiblingIndex(0);
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"c", "a", "b"}));
    a->SetAsLastSibling();
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"c", "b", "a"}));
    b->SetAsFirstSibling();
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"b", "c", "a"}));
    // An index past the end is clamped to the last place.
    b->SetSiblingIndex(99);
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(parent->GetChild(0), c);
    // With three children the valid indices are 0 to 2; one past the end gives null, not a
    // failure.
    EXPECT_EQ(parent->GetChild(3), nullptr);

    // Root objects are siblings within their scene.
    auto* other = Make("other");
    // The earlier root "parent" holds index 0.
    EXPECT_EQ(other->GetSiblingIndex(), 1);
    other->SetAsFirstSibling();
    auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetName(), "other");
    EXPECT_EQ(parent->GetSiblingIndex(), 1);

    // Leaving a parent makes a root again, at the end of the scene's roots.
    a->SetParent(nullptr);
    EXPECT_EQ(Names(parent->Children()), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 3);
}

TEST_F(TransformTest, HierarchyQueriesAndRefusedCycle) {
    auto* root = Make("root");
    auto* mid = Make("mid", root);
    auto* leaf = Make("leaf", mid);
    EXPECT_EQ(root->Find("mid/leaf"), leaf);
    // Find follows a path from the direct children and does not search deeper levels, so a
    // grandchild needs its full path.
    EXPECT_EQ(root->Find("leaf"), nullptr);
    EXPECT_EQ(leaf->GetRoot(), root);
    EXPECT_TRUE(leaf->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(leaf));

    // Attaching an object below its own descendant would close a loop. The call is refused with an
    // error and the tree stays as it was.
    root->SetParent(leaf);
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(leaf->ChildCount(), 0);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "descendant"));
}

// World values are kept between changes: every change up the chain must reach the leaf.
TEST_F(TransformTest, WorldValuesFollowEveryChangeUpTheChain) {
    auto* root = Make("root");
    auto* middle = Make("middle", root);
    auto* leaf = Make("leaf", middle);
    leaf->SetLocalPosition({1, 0, 0});
    middle->SetLocalPosition({0, 1, 0});
    ExpectNear(leaf->GetPosition(), {1, 1, 0}, "first read fills the cache");
    // Taken after a read, so the version belongs to values that are already worked out.
    uint64_t version = leaf->WorldVersion();

    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 world;
        float angle;
    };
    auto* other = Make("other");
    other->SetPosition({0, 0, 5});
    // The rows run in order on the same tree, each building on the state left by those before it.
    // With the root at (10, 0, 0) and turned by 90, the middle sits at (9, 0, 0) and the leaf one
    // unit above it; doubling the middle's scale then moves the leaf to (9, 2, 0).
    const std::vector<Case> cases = {
        {"root moves",
         [&] {
             root->SetPosition({10, 0, 0});
         },
         {11, 1, 0},
         0},
        {"root turns", [&] { root->SetRotation(Quaternion::Euler(0, 0, 90)); }, {9, 1, 0}, 90},
        {"middle scales",
         [&] {
             middle->SetLocalScale({2, 2, 2});
         },
         {9, 2, 0},
         90},
        {"middle moves to another parent, keeping its locals",
         [&] { middle->SetParent(other, false); },
         {2, 1, 5},
         0},
        {"middle leaves its parent, keeping its world placement",
         [&] { middle->SetParent(nullptr, true); },
         {2, 1, 5},
         0},
        {"the old parent moving no longer counts",
         [&] {
             other->SetPosition({50, 50, 50});
         },
         {2, 1, 5},
         0},
        {"the leaf is detached from the middle", [&] { middle->DetachChildren(); }, {2, 1, 5}, 0},
        {"and moved on its own",
         [&] {
             leaf->SetLocalPosition({3, 3, 3});
         },
         {3, 3, 3},
         0},
    };
    for (const Case& c : cases) {
        c.change();
        ExpectNear(leaf->GetPosition(), c.world, c.what);
        ExpectNear(leaf->LocalToWorldMatrix().MultiplyPoint({0, 0, 0}), c.world, c.what);
        // The remainder folds the difference into -180 to 180, so an angle read as 359.999 still
        // matches 0.
        EXPECT_NEAR(std::remainder(leaf->GetEulerAngles().z - c.angle, 360.0f), 0, 1e-2f) << c.what;
        // The version may stay equal, since some rows do not move the leaf, but it must not go
        // back.
        EXPECT_GE(leaf->WorldVersion(), version) << c.what;
        version = leaf->WorldVersion();
    }
    // Once cut off, a change of the old chain leaves the leaf's version alone.
    root->SetPosition({0, 0, 0});
    EXPECT_EQ(leaf->WorldVersion(), version);
}

TEST_F(TransformTest, ACopyPlacedUnderAParentReadsItsNewWorldPlacement) {
    auto* original = Make("original");
    auto* child = Make("child", original);
    child->SetLocalPosition({1, 0, 0});
    // Reading before the copy gives the child a world position that the copy must not take over.
    ExpectNear(child->GetPosition(), {1, 0, 0});
    auto* parent = Make("parent");
    parent->SetPosition({0, 10, 0});
    // The copy keeps the original's local values under the new parent, so its child lands at (1,
    // 10, 0), not at the original's world position.
    GameObject* copy = Instantiate(original->GetGameObject(), parent);
    Transform* copiedChild = copy->GetTransform()->GetChild(0);
    ExpectNear(copiedChild->GetPosition(), {1, 10, 0});
    parent->SetPosition({0, 20, 0});
    ExpectNear(copiedChild->GetPosition(), {1, 20, 0});
    ExpectNear(child->GetPosition(), {1, 0, 0}, "the original stays");
}

TEST_F(TransformTest, ActiveInHierarchyFollowsAncestorsAndParents) {
    auto* root = Make("root");
    auto* middle = Make("middle", root);
    auto* leaf = Make("leaf", middle);
    auto* elsewhere = Make("elsewhere");
    GameObject* object = leaf->GetGameObject();
    EXPECT_TRUE(object->ActiveInHierarchy());
    root->GetGameObject()->SetActive(false);
    EXPECT_FALSE(object->ActiveInHierarchy()) << "a grandparent switched off";
    // Only the ancestors changed; the leaf's own flag was on throughout.
    middle->SetParent(elsewhere);
    EXPECT_TRUE(object->ActiveInHierarchy()) << "moved out from under it";
    elsewhere->GetGameObject()->SetActive(false);
    EXPECT_FALSE(object->ActiveInHierarchy());
    leaf->SetParent(nullptr);
    EXPECT_TRUE(object->ActiveInHierarchy());
    object->SetActive(false);
    EXPECT_FALSE(object->ActiveInHierarchy());
    // The object's own flag is still on; it is inactive through its parent alone.
    EXPECT_TRUE(middle->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(middle->GetGameObject()->ActiveInHierarchy());
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDisables) {
    auto* inactive = Make("inactive");
    inactive->GetGameObject()->SetActive(false);
    EngineTesting::Probe* probe = nullptr;
    auto* object = MakeProbe("p", &probe);
    // Drops what the probe recorded while it was created, so the final comparison sees just the
    // two parent changes.
    log.clear();
    object->GetTransform()->SetParent(inactive);
    EXPECT_FALSE(object->ActiveInHierarchy());
    EXPECT_TRUE(object->ActiveSelf());
    object->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(object->ActiveInHierarchy());
    // Changing parents fires one callback in each direction, although SetActive was not called on
    // the object itself.
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
}

} // namespace
