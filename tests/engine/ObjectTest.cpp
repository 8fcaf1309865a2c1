/*
 * Exercises object lifetime and copying: destruction and the handles it leaves dead, cloning of
 * hierarchies with the references inside them, and templates that serve as sources for clones.
 * Probes log their callbacks, so a test can see when something wakes, runs or goes, and Ref
 * handles tell whether a target is still alive. Destroy is carried out at the end of a step, so
 * tests step the application before they look, whereas Instantiate wakes the copy before it
 * returns.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::Note;
using EngineTesting::Probe;

namespace {

// Notes before its first yield and then once per resumption, without end, so only its owner's
// destruction stops it here. The name is held by value because the coroutine outlives the call
// that made it.
Routine Count(std::string name) {
    for (int i = 0;; ++i) {
        Note(name + std::to_string(i));
        co_yield nullptr;
    }
}

// Handles into and out of its own hierarchy, for the copy's remapping.
class Linker : public Behaviour {
public:
    // These handles cover the kinds that copying must tell apart: an object, a component and a
    // transform below the owner, an object outside the hierarchy, and the owner itself.
    Ref<GameObject> child;
    Ref<Probe> childProbe;
    Ref<Transform> grandchild;
    Ref<GameObject> outside;
    Ref<Linker> self;
    // Shows that handles kept inside a container are redirected as well, not just direct members.
    std::vector<Ref<GameObject>> many;
};

// Copies its handle by assignment rather than by member copy.
class AssigningLinker : public Behaviour {
public:
    // Declaring the copy constructor suppresses the implicit default one, which
    // AddComponent<AssigningLinker>() needs.
    AssigningLinker() = default;
    // The handle is default-constructed and then assigned, which takes a different path from copy
    // construction. The base has to be named in the initializer list, or it would be
    // default-constructed instead of copied.
    AssigningLinker(const AssigningLinker& other) : Behaviour(other) { child = other.child; }
    Ref<GameObject> child;
};

class ObjectTest : public EngineTesting::EngineTest {
protected:
    // The probe is created on a root object and attached afterwards, so it has already logged its
    // Awake and OnEnable before it becomes a child. Tests clear the log after building their
    // hierarchy for this reason.
    GameObject* MakeChild(const std::string& label, GameObject* parent) {
        auto* child = MakeProbe(label);
        child->GetTransform()->SetParent(parent->GetTransform());
        return child;
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---------------------------------------------------------------- destruction

TEST_F(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Probe* probe = nullptr;
    // Handles are kept beside the raw pointer because they can still be asked about their target
    // after it is gone, which a raw pointer cannot.
    Ref<GameObject> object = MakeProbe("p", &probe);
    Ref<Probe> component = probe;
    bool validAfterDestroy = false;
    probe->onUpdate = [&](Probe& self) {
        Object::Destroy(self.GetGameObject());
        // Evaluated right after the request, still inside Update, where both handles must work as
        // before.
        validAfterDestroy = object != nullptr && component != nullptr && object->GetName() == "p";
    };
    app->Step(0.001f);

    EXPECT_TRUE(validAfterDestroy);
    // The request made in Update does not cut the frame short: LateUpdate runs before OnDisable
    // and OnDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate",
                                             "p.OnDisable", "p.OnDestroy"}));
    EXPECT_TRUE(object == nullptr);
    EXPECT_FALSE(object);
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_TRUE(IsMissing(component));
    // Using a dead handle throws, so a caller that skips the null test gets an error it can catch.
    EXPECT_THROW(object->GetName(), MissingReferenceException);
    EXPECT_THROW(component->SetEnabled(false), MissingReferenceException);
    EXPECT_EQ(GameObject::Find("p"), nullptr);
}

TEST_F(ObjectTest, DestroyImmediateTakesEffectAtOnce) {
    Ref<GameObject> object = MakeProbe("p");
    Object::DestroyImmediate(object.Get());
    // The four notes are there before any step. The step that follows adds nothing, so the object
    // never receives Start.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_TRUE(object == nullptr);
    app->Step(0.001f);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ObjectTest, DestroyingAComponentKeepsTheObjectAndItsOtherComponents) {
    Probe* a = nullptr;
    auto* object = MakeProbe("a", &a);
    Probe* b = AddProbe(object, "b");
    Ref<Probe> refA = a, refB = b;
    app->Step(0.001f);
    log.clear();

    Object::Destroy(a);
    // Until the step has run, the doomed component is still found first; afterwards the same
    // lookup gives b.
    EXPECT_EQ(object->GetComponent<Probe>(), a);
    app->Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                             "a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(refA == nullptr);
    EXPECT_TRUE(refB != nullptr);
    EXPECT_TRUE(object->IsAlive());
    EXPECT_EQ(object->GetComponent<Probe>(), b);
    EXPECT_EQ(object->ComponentCount(), 2); // the Transform and b
    log.clear();
    app->Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Update", "b.LateUpdate"}));
}

TEST_F(ObjectTest, DestroyingAParentDestroysItsChildrenAndAChildLeavesItsParent) {
    auto* parent = MakeProbe("p");
    auto* child = MakeChild("c", parent);
    auto* grandchild = MakeChild("g", child);
    auto* sibling = MakeChild("s", parent);
    // The raw pointers dangle once their objects are destroyed, so the later checks go through
    // these handles.
    Ref<GameObject> parentRef = parent, childRef = child, grandchildRef = grandchild, siblingRef = sibling;
    log.clear();

    Object::Destroy(sibling);
    app->Step(0.001f);
    EXPECT_TRUE(siblingRef == nullptr);
    EXPECT_TRUE(parentRef != nullptr);
    // Of the two children c and s, just c is left, so the destroyed sibling has been taken out of
    // the parent's list.
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 1);

    log.clear();
    Object::Destroy(parent);
    app->Step(0.001f);
    EXPECT_TRUE(parentRef == nullptr);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_TRUE(grandchildRef == nullptr);
    // The whole hierarchy is disabled before any of it is destroyed.
    const std::vector<std::string> expected = {"p.Update",     "c.Update",     "g.Update",    "p.LateUpdate",
                                               "c.LateUpdate", "g.LateUpdate", "p.OnDisable", "c.OnDisable",
                                               "g.OnDisable",  "p.OnDestroy",  "c.OnDestroy", "g.OnDestroy"};
    EXPECT_EQ(log, expected);
}

TEST_F(ObjectTest, DeadHandleInUpdateLogsAnExceptionAndTheFrameGoesOn) {
    Ref<GameObject> gone = GameObject::Create("gone");
    Object::DestroyImmediate(gone.Get());
    Probe* a = nullptr;
    MakeProbe("a", &a);
    MakeProbe("b");
    // The dead handle throws out of a's Update. The log shows that b still gets its Update and
    // that a itself goes on to LateUpdate.
    a->onUpdate = [&](Probe&) { gone->SetName("never"); };
    log.clear();
    app->Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                             "b.LateUpdate"}));
    auto exceptions = logs.Messages(LogLevel::Exception);
    // Exactly one message is expected, and it must name the type of the target and say that it was
    // destroyed.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("GameObject"), std::string::npos) << exceptions[0];
    EXPECT_NE(exceptions[0].find("destroyed"), std::string::npos) << exceptions[0];
}

TEST_F(ObjectTest, DestroyingATransformIsRefused) {
    Ref<GameObject> object = GameObject::Create("o");
    // A GameObject keeps its Transform for life. The delayed and the immediate request are each
    // refused with an error, which accounts for the count of 2.
    Object::Destroy(object->GetTransform());
    Object::DestroyImmediate(object->GetTransform());
    app->Step(0.001f);
    EXPECT_TRUE(object != nullptr);
    EXPECT_NE(object->GetTransform(), nullptr);
    EXPECT_EQ(logs.Messages(LogLevel::Error).size(), 2u);
}

TEST_F(ObjectTest, SecondTransformIsRefused) {
    auto* object = GameObject::Create("o");
    EXPECT_EQ(object->AddComponent<Transform>(), nullptr);
    // The single component is the Transform the object was created with.
    EXPECT_EQ(object->ComponentCount(), 1);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Transform"));
}

TEST_F(ObjectTest, DestroyWithDelayWaitsForGameTime) {
    Ref<GameObject> object = GameObject::Create("o");
    Object::Destroy(object.Get(), 0.25f);
    // Two frames bring game time to 0.2 s, short of the 0.25 s delay. The frames at scale 0 add
    // nothing, and the last one reaches 0.3 s.
    app->RunFrames(2, 0.1f);
    EXPECT_TRUE(object != nullptr);
    Time::SetTimeScale(0);
    app->RunFrames(3, 0.1f);
    EXPECT_TRUE(object != nullptr);
    Time::SetTimeScale(1);
    app->Step(0.1f);
    EXPECT_TRUE(object == nullptr);
}

TEST_F(ObjectTest, RoutinesDieWithTheirOwner) {
    Probe* a = nullptr;
    auto* object = MakeProbe("a", &a);
    Probe* b = AddProbe(object, "b");
    auto ofA = a->StartCoroutine(Count("a"));
    auto ofB = b->StartCoroutine(Count("b"));
    app->Step(0.001f);
    // Only the component goes. Its routine ends with it, while the one owned by b on the same
    // object keeps running until the object itself is destroyed.
    Object::Destroy(a);
    app->Step(0.001f);
    EXPECT_FALSE(ofA.IsRunning());
    EXPECT_TRUE(ofB.IsRunning());

    Object::Destroy(object);
    app->Step(0.001f);
    EXPECT_FALSE(ofB.IsRunning());
    // Clearing and stepping once more shows that no routine or callback writes to the log any
    // longer.
    log.clear();
    app->Step(0.001f);
    EXPECT_TRUE(log.empty());
}

// ---------------------------------------------------------------- instantiate

class InstantiateTest : public ObjectTest {
protected:
    // Root (Linker, probe "root") > Child (probe "child") > Grandchild; Outside stays apart.
    void SetUp() override {
        outside = GameObject::Create("Outside");
        root = MakeProbe("root");
        // With the child at local (0, 1, 0), its world position is (1, 3, 0), the figure several
        // tests compare against.
        root->GetTransform()->SetPosition({1, 2, 0});
        child = MakeChild("child", root);
        child->SetName("Child");
        child->GetTransform()->SetLocalPosition({0, 1, 0});
        grandchild = GameObject::Create("Grandchild");
        grandchild->GetTransform()->SetParent(child->GetTransform());
        linker = root->AddComponent<Linker>();
        linker->child = child;
        linker->childProbe = child->GetComponent<Probe>();
        linker->grandchild = grandchild->GetTransform();
        linker->outside = outside;
        linker->self = linker;
        // Two targets lie inside the hierarchy and one outside, so a copy must redirect the first
        // and last entries and leave the middle one.
        linker->many = {child, outside, root};
        // Removes the wake-up notes of the originals, so a test sees those of the copy alone.
        log.clear();
    }
    GameObject* outside = nullptr;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    GameObject* grandchild = nullptr;
    Linker* linker = nullptr;
};

TEST_F(InstantiateTest, CopiesTheHierarchyAndWakesItInsideTheCall) {
    auto* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // No step has run, so the copies woke during the call itself. The parent is woken and enabled
    // before its child.
    EXPECT_EQ(log,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    // The suffix goes on the root of the copy; the child below keeps its plain name.
    EXPECT_EQ(copy->GetName(), "root(Clone)");
    ASSERT_EQ(copy->GetTransform()->ChildCount(), 1);
    auto* copyChild = copy->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_EQ(copyChild->GetName(), "Child");
    EXPECT_NE(copyChild, child);
    ASSERT_NE(copy->GetTransform()->Find("Child/Grandchild"), nullptr);
    EXPECT_NE(copy->GetTransform()->Find("Child/Grandchild"), grandchild->GetTransform());
    ExpectNear(copyChild->GetTransform()->GetPosition(), {1, 3, 0});
    // The original still has its one child, so the copy was not attached to it or built from its
    // parts.
    EXPECT_EQ(root->GetTransform()->ChildCount(), 1);
    EXPECT_NE(copy->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(copy->GetScene(), root->GetScene());
}

TEST_F(InstantiateTest, HandlesIntoTheCopiedHierarchyPointAtTheCopies) {
    auto* copy = Instantiate(root);
    auto* copyLinker = copy->GetComponent<Linker>();
    ASSERT_NE(copyLinker, nullptr);
    auto* copyChild = copy->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_TRUE(copyLinker->child == copyChild);
    EXPECT_TRUE(copyLinker->childProbe == copyChild->GetComponent<Probe>());
    EXPECT_TRUE(copyLinker->grandchild == copy->GetTransform()->Find("Child/Grandchild"));
    EXPECT_TRUE(copyLinker->self == copyLinker);
    // The target was not copied, so the handle goes on pointing at the same object as the
    // original's.
    EXPECT_TRUE(copyLinker->outside == outside);
    ASSERT_EQ(copyLinker->many.size(), 3u);
    EXPECT_TRUE(copyLinker->many[0] == copyChild);
    EXPECT_TRUE(copyLinker->many[1] == outside);
    EXPECT_TRUE(copyLinker->many[2] == copy);
    // The original keeps its own.
    EXPECT_TRUE(linker->child == child);
    EXPECT_TRUE(linker->self == linker);
}

TEST_F(InstantiateTest, HandlesAssignedInACopyConstructorPointAtTheCopies) {
    // The handle is set on the original before the copy is made, so the copy constructor has a
    // target inside the hierarchy to assign.
    root->AddComponent<AssigningLinker>()->child = child;
    auto* copy = Instantiate(root);
    EXPECT_TRUE(copy->GetComponent<AssigningLinker>()->child ==
                copy->GetTransform()->GetChild(0)->GetGameObject());
}

TEST_F(InstantiateTest, CopyingAComponentCopiesItsObjectAndReturnsTheMatchingComponent) {
    auto* copy = Instantiate(child->GetComponent<Probe>());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, child->GetComponent<Probe>());
    EXPECT_EQ(copy->GetGameObject()->GetName(), "Child(Clone)");
    // The source sits below root, but the copy comes out without a parent. It does bring its own
    // child along.
    EXPECT_EQ(copy->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(copy->GetTransform()->ChildCount(), 1);
}

TEST_F(InstantiateTest, PlacementOverloads) {
    auto* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});

    // Position and rotation replace those of the source, and without a parent argument the copy
    // stands on its own.
    auto* placed = Instantiate(child, Vector3{5, 6, 0}, Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(placed->GetTransform()->GetParent(), nullptr);
    ExpectNear(placed->GetTransform()->GetPosition(), {5, 6, 0});
    ExpectNear(placed->GetTransform()->GetEulerAngles(), {0, 0, 90}, 1e-2f);

    // The position is meant in world space even with a parent: under a parent at x 10, world x 5
    // is local x -5.
    auto* placedUnder = Instantiate(child, Vector3{5, 6, 0}, Quaternion::Identity(), parent->GetTransform());
    EXPECT_EQ(placedUnder->GetTransform()->GetParent(), parent->GetTransform());
    ExpectNear(placedUnder->GetTransform()->GetPosition(), {5, 6, 0});

    // With a parent alone the copy keeps the source's local position (0, 1, 0), which puts it at
    // (10, 1, 0) in the world.
    auto* keepLocal = Instantiate(child, parent->GetTransform());
    EXPECT_EQ(keepLocal->GetTransform()->GetParent(), parent->GetTransform());
    ExpectNear(keepLocal->GetTransform()->GetLocalPosition(), {0, 1, 0});

    // The true argument keeps the world position (1, 3, 0) instead, so the local one has to
    // change.
    auto* keepWorld = Instantiate(child, parent->GetTransform(), true);
    ExpectNear(keepWorld->GetTransform()->GetPosition(), {1, 3, 0});
    // Three of the four copies were given this parent.
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 3);
}

TEST_F(InstantiateTest, CopyOfAnInactiveObjectStaysAsleep) {
    root->SetActive(false);
    // Drops the OnDisable notes of the original, so an empty log proves the copy did not wake.
    log.clear();
    auto* copy = Instantiate(root);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(log.empty());
    // The Awake held back during the copy happens now, for the root and then for its child.
    copy->SetActive(true);
    EXPECT_EQ(log,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

// ---------------------------------------------------------------- templates

TEST_F(ObjectTest, TemplatesAreBuiltOnceOutsideTheScenesAndNeverWake) {
    // Counts the builder runs: the repeated Get returns the same object without building again.
    int builds = 0;
    Templates::Register("Enemies/Bat", [&](GameObject* root) {
        ++builds;
        AddProbe(root, "bat");
        auto* wing = GameObject::Create("Wing");
        AddProbe(wing, "wing");
        wing->GetTransform()->SetParent(root->GetTransform());
    });
    EXPECT_TRUE(Templates::Has("Enemies/Bat"));
    auto* bat = Templates::Get("Enemies/Bat");
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(Templates::Get("Enemies/Bat"), bat);
    EXPECT_EQ(builds, 1);
    // The name is the last part of the path, without the folder in front of it.
    EXPECT_EQ(bat->GetName(), "Bat");
    EXPECT_TRUE(bat->IsTemplate());
    EXPECT_EQ(Templates::Load<Probe>("Enemies/Bat"), bat->GetComponent<Probe>());
    // Ordinary searches do not see templates, even with the true argument. FindObjectsOfTypeAll
    // does: 2 probes from the template, then 4 once the copy exists.
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(GameObject::FindObjectsOfTypeAll<Probe>().size(), 2u);
    EXPECT_EQ(GameObject::Find("Bat"), nullptr);

    auto* copy = Templates::Instantiate("Enemies/Bat");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->GetName(), "Bat(Clone)");
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>(), copy->GetComponent<Probe>());
    EXPECT_EQ(GameObject::FindObjectsOfTypeAll<Probe>().size(), 4u);
    app->Step(0.001f);
    // Only the copy ever receives callbacks.
    EXPECT_EQ(log, (std::vector<std::string>{"bat.Awake", "bat.OnEnable", "wing.Awake", "wing.OnEnable",
                                             "bat.Start", "wing.Start", "bat.Update", "wing.Update",
                                             "bat.LateUpdate", "wing.LateUpdate"}));

    // An unknown name gives null and an error that contains it.
    EXPECT_EQ(Templates::Get("Nope"), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Nope"));
}

TEST_F(ObjectTest, TemplateBuiltFromAnotherTemplateStaysATemplate) {
    Templates::Register("Tile", [&](GameObject* root) { AddProbe(root, "tile"); });
    Templates::Register("Board", [&](GameObject* root) {
        AddProbe(root, "board");
        // The nested copy is made while Board is still being built, so it becomes part of the
        // template and must not wake, as the empty log below confirms.
        Templates::Instantiate("Tile", root->GetTransform());
    });
    auto* board = Templates::Get("Board");
    ASSERT_EQ(board->GetTransform()->ChildCount(), 1);
    EXPECT_TRUE(board->GetTransform()->GetChild(0)->GetGameObject()->IsTemplate());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>(true), nullptr);

    // Copying the outer template wakes both parts, the board before the tile it contains.
    Templates::Instantiate("Board");
    EXPECT_EQ(log,
              (std::vector<std::string>{"board.Awake", "board.OnEnable", "tile.Awake", "tile.OnEnable"}));
}

TEST_F(ObjectTest, InstantiateReturnsTheMatchingComponentWhenTheCopyInstantiatesInAwake) {
    Templates::Register("Tile", [&](GameObject* root) { AddProbe(root, "tile"); });
    Templates::Register("Spawner", [&](GameObject* root) {
        // The callback set on the template's probe is carried over to the copy, whose Awake then
        // starts a second Instantiate while the first is still under way.
        AddProbe(root, "spawner")->onAwake = [](Probe&) { Templates::Instantiate("Tile"); };
    });
    auto* copy = Instantiate(Templates::Load<Probe>("Spawner"));
    ASSERT_NE(copy, nullptr);
    // The outer call must return the spawner's own component, not one from the tile made in
    // between; the name of its object tells them apart.
    EXPECT_EQ(copy->GetGameObject()->GetName(), "Spawner(Clone)");
    EXPECT_NE(GameObject::Find("Tile(Clone)"), nullptr);
}

} // namespace
