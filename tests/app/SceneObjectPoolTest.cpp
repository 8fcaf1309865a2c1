/*
 * Checks a SceneObjectPool that fills itself with inactive copies of a prefab when it wakes, hands
 * them out through Create and takes them back through a return action given to each item. Idle
 * items sit as children of the pool's transform and are reused last in, first out. An empty pool
 * makes a new item, which joins the pool when it is returned. SetUp must start the application,
 * register the template and set the pool's fields before it activates the pool object.
 */
#include "kit/core/SceneObjectPool.h"

#include <typeinfo>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"

using FelsorSDK::Utils::IPoolable;
using FelsorSDK::Utils::SceneObjectPool;

namespace {

class Bubble : public Engine::Behaviour, public IPoolable {
public:
    int resets = 0;
    std::function<void(IPoolable*)> returnToPool;

    // The pool passes its return action in here, and Return later calls it with this item. Return
    // must therefore not be called on an item that no pool has adopted.
    void AttachPool(std::function<void(IPoolable*)> returnAction) override {
        returnToPool = std::move(returnAction);
    }
    void ResetToDefaults() override { ++resets; }
    // Both bases declare GetGameObject, and this override serves the IPoolable one. The qualified
    // call is needed, since an unqualified one would call this method again without end.
    Engine::GameObject* GetGameObject() const override { return Engine::Component::GetGameObject(); }
    void Return() { returnToPool(this); }
};

// Poolable but not a Bubble, so it passes the parameter type of ReturnToPool and fails the pool's
// cast to its own item type.
class Stranger : public Engine::Behaviour, public IPoolable {
public:
    void AttachPool(std::function<void(IPoolable*)>) override {}
    void ResetToDefaults() override {}
    Engine::GameObject* GetGameObject() const override { return Engine::Component::GetGameObject(); }
};

// Opens the count of idle items to the tests, since the pool member is not public.
class BubblePool : public SceneObjectPool<Bubble> {
public:
    size_t Idle() const { return pool.size(); }
};

class SceneObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        _app.Start();
        Engine::Templates::Register("Bubble", [](Engine::GameObject* root) { root->AddComponent<Bubble>(); });
        // Made inactive so its fields are set before it wakes.
        auto* object = Engine::GameObject::Create("Pool");
        object->SetActive(false);
        _pool = object->AddComponent<BubblePool>();
        _pool->prefab = Engine::Templates::Load<Bubble>("Bubble");
        _pool->poolSize = 2;
        // Activation wakes the pool, which fills itself from prefab and poolSize, so both have to
        // be set by now.
        object->SetActive(true);
        _parent = Engine::GameObject::Create("Parent")->GetTransform();
        // The offset separates local from world placement. An item placed at (1, 2, 0) relative to
        // this parent has world position (11, 2, 0); with an unshifted parent the two would look
        // the same.
        _parent->SetPosition({10, 0, 0});
    }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }

    Engine::Transform* PoolTransform() const { return _pool->GetTransform(); }

    Engine::Application _app;
    BubblePool* _pool = nullptr;
    Engine::Transform* _parent = nullptr;
};

TEST_F(SceneObjectPoolTest, WakingMakesIdleChildrenOfThePool) {
    EXPECT_EQ(_pool->Idle(), 2u);
    ASSERT_EQ(PoolTransform()->ChildCount(), 2);
    for (auto* child : PoolTransform()->Children()) {
        auto* bubble = child->GetGameObject()->GetComponent<Bubble>();
        ASSERT_NE(bubble, nullptr);
        EXPECT_FALSE(child->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(static_cast<bool>(bubble->returnToPool));
        EXPECT_EQ(child->GetPosition(), Engine::Vector3::Zero());
    }
}

TEST_F(SceneObjectPoolTest, ThreeItemsFromAPoolOfTwo) {
    const Engine::Vector3 place{1, 2, 0};
    Bubble* first = _pool->Create(place, Engine::Quaternion::Identity(), _parent);
    Bubble* second = _pool->Create(place, Engine::Quaternion::Identity(), _parent);
    // The two prepared items are already out, so this call has to make a new one.
    Bubble* third = _pool->Create(place, Engine::Quaternion::Identity(), _parent);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(_pool->Idle(), 0u);

    for (Bubble* reused : {first, second}) {
        EXPECT_EQ(reused->resets, 1);
        EXPECT_TRUE(reused->GetGameObject()->ActiveSelf());
        EXPECT_EQ(reused->GetTransform()->GetParent(), _parent);
        EXPECT_EQ(reused->GetTransform()->GetLocalPosition(), place) << "placed relative to the parent";
    }
    // ResetToDefaults runs when an item is reused. A newly made item is already in its default
    // state and is not reset.
    EXPECT_EQ(third->resets, 0);
    EXPECT_TRUE(third->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(third->GetTransform()->GetParent(), _parent);
    EXPECT_EQ(third->GetTransform()->GetPosition(), place) << "a new item is placed in world space";

    for (Bubble* item : {first, second, third})
        item->Return();
    // The extra item is kept as well, so the pool grows to three although poolSize is 2.
    EXPECT_EQ(_pool->Idle(), 3u);
    for (Bubble* item : {first, second, third}) {
        EXPECT_FALSE(item->GetGameObject()->ActiveSelf());
        EXPECT_EQ(item->GetTransform()->GetParent(), PoolTransform());
    }
}

TEST_F(SceneObjectPoolTest, TheLastReturnedIsTheFirstReused) {
    Bubble* a = _pool->Create({}, Engine::Quaternion::Identity(), nullptr);
    Bubble* b = _pool->Create({}, Engine::Quaternion::Identity(), nullptr);
    a->Return();
    b->Return();
    // The items went back in the order a, b, so b lies on top and comes out first.
    EXPECT_EQ(_pool->Create({}, Engine::Quaternion::Identity(), nullptr), b);
    EXPECT_EQ(_pool->Create({}, Engine::Quaternion::Identity(), nullptr), a);
}

TEST_F(SceneObjectPoolTest, ReturningAForeignItemThrows) {
    auto* stranger = Engine::GameObject::Create("Stranger")->AddComponent<Stranger>();
    // The cast throws before anything is added, which is why the idle count stays at 2 below.
    EXPECT_THROW(_pool->ReturnToPool(stranger), std::bad_cast);
    EXPECT_EQ(_pool->Idle(), 2u);
}

TEST_F(SceneObjectPoolTest, AnIdleItemDestroyedElsewhereIsSkipped) {
    Bubble* top = _pool->Create({}, Engine::Quaternion::Identity(), nullptr);
    Bubble* other = _pool->Create({}, Engine::Quaternion::Identity(), nullptr);
    other->Return();
    // Returned after other, so top would be the next item handed out. Destroying it puts the dead
    // entry exactly where Create looks first.
    top->Return();
    Engine::Object::Destroy(top->GetGameObject());
    // Gives the Destroy a frame to take effect before the pool is asked again.
    _app.Step(0.02f);
    EXPECT_EQ(_pool->Create({}, Engine::Quaternion::Identity(), nullptr), other);
}

} // namespace
