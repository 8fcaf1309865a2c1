/*
 * Drives scene loading and unloading through a running application and checks which objects and
 * scenes are alive after each frame. The fixture registers three scenes, each of which builds one
 * probe, and starts the application. Probe callbacks and the two scene events append to one shared
 * log, so a test can compare their exact order across both. Load and unload requests do not act at
 * once, so the tests call Step or RunFrames after a request and only then look for its effect.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::Note;
using EngineTesting::Probe;

namespace {

// Carries no behaviour of its own; the tests use it as a component type to search for by type,
// separate from the scenes' probes.
class Marker : public Behaviour {};

// Gives the mode as the last word of a "loaded" log entry; a mode other than Single reads as
// "additive".
std::string ModeName(LoadSceneMode mode) {
    return mode == LoadSceneMode::Single ? "single" : "additive";
}

// Boot (0), Level (1) and Extra (2), each making one probe named after it.
class SceneTest : public EngineTesting::EngineTest {
protected:
    void SetUp() override { Begin(); }
    // Kept apart from SetUp so that a test can call it again after Restart and get the same
    // starting state within one test body.
    void Begin() {
        std::vector<SceneDefinition> list;
        for (const char* name : {"Boot", "Level", "Extra"}) {
            // The label is the scene name with its first letter lowered by arithmetic, which holds
            // only for names starting with A to Z: 'B' is 66, 66 - 65 + 97 = 98, which is 'b'.
            std::string label = name;
            label[0] = static_cast<char>(label[0] - 'A' + 'a');
            // The label is captured by value because the builder runs later, when the loop's own
            // string no longer exists.
            list.push_back({name, [this, label](Scene) { MakeProbe(label); }});
        }
        SceneManager::SetBuildList(std::move(list));
        // Both handlers must be attached before Start, since Start already loads the first scene
        // and its "loaded Boot single" entry is expected in the log.
        SceneManager::SceneLoaded() +=
            [](Scene scene, LoadSceneMode mode) { Note("loaded " + scene.GetName() + " " + ModeName(mode)); };
        SceneManager::SceneUnloaded() += [](Scene scene) { Note("unloaded " + scene.GetName()); };
        app->Start();
    }
    // Gives null both when no object has the name and when the object has no Probe, so a null
    // result can stand for "the scene's probe is gone". It returns a raw pointer, so a test that
    // looks again after a destruction holds a Ref instead.
    Probe* Find(const std::string& name) {
        auto* object = GameObject::Find(name);
        return object ? object->GetComponent<Probe>() : nullptr;
    }
};

TEST_F(SceneTest, StartLoadsTheFirstSceneOfTheBuildList) {
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::BuildIndexOf("Extra"), 2);
    EXPECT_EQ(SceneManager::BuildIndexOf("Nowhere"), -1);
    Scene active = SceneManager::GetActiveScene();
    EXPECT_EQ(active.GetName(), "Boot");
    EXPECT_EQ(active.GetBuildIndex(), 0);
    EXPECT_TRUE(active.IsLoaded());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    ASSERT_EQ(active.RootCount(), 1);
    EXPECT_EQ(active.GetRootGameObjects()[0]->GetName(), "boot");
    // No "boot.Start" yet: Start belongs to the first frame, and no frame has been stepped here.
    EXPECT_EQ(log, (std::vector<std::string>{"boot.Awake", "boot.OnEnable", "loaded Boot single"}));
}

// Requests the load from inside a probe's Update, by name and by index, and checks that the old
// scene survives the rest of that frame and is replaced before Step returns.
TEST_F(SceneTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
    struct Case {
        const char* what;
        std::function<void()> load;
        std::string name;
        int buildIndex;
    };
    const std::vector<Case> cases = {
        {"by name", [] { SceneManager::LoadScene("Level"); }, "Level", 1},
        {"by index", [] { SceneManager::LoadScene(2); }, "Extra", 2},
    };
    for (const auto& c : cases) {
        // SetUp has already started an application, so each case, the first included, begins again
        // from a fresh one with only Boot loaded.
        Restart();
        Begin();
        auto* keeper = GameObject::Create("keeper");
        // Passing the component moves its whole object to the persistent scene, which a Single
        // load does not clear.
        Object::DontDestroyOnLoad(keeper->AddComponent<Marker>());
        // A Ref compares equal to null once its object is destroyed, which the check after the
        // step relies on; a raw pointer would dangle.
        Ref<Probe> boot = Find("boot");
        bool oldSceneStillThere = false;
        boot->onUpdate = [&](Probe&) {
            c.load();
            // Sampled right after the request, still inside Update; it would be false if the load
            // took effect immediately.
            oldSceneStillThere =
                Find("boot") != nullptr && SceneManager::GetActiveScene().GetName() == "Boot";
        };
        std::string label = c.name;
        label[0] = static_cast<char>(label[0] - 'A' + 'a');
        // Drops the Awake, OnEnable and loaded entries that Begin produced, so the expected list
        // starts with the first stepped frame.
        log.clear();

        app->Step(0.001f);
        EXPECT_TRUE(oldSceneStillThere) << c.what;
        EXPECT_TRUE(boot == nullptr) << c.what;
        EXPECT_EQ(SceneManager::GetActiveScene().GetName(), c.name) << c.what;
        EXPECT_EQ(SceneManager::GetActiveScene().GetBuildIndex(), c.buildIndex) << c.what;
        EXPECT_EQ(SceneManager::SceneCount(), 1) << c.what;
        EXPECT_TRUE(keeper->IsAlive()) << c.what;
        EXPECT_EQ(keeper->GetScene(), SceneManager::PersistentScene()) << c.what;
        // A search by type also reaches the persistent scene, not just the active one.
        EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), keeper->GetComponent<Marker>()) << c.what;

        // The new probe woke at the end of the first frame but has had no Start or Update; this
        // second frame supplies them.
        app->Step(0.001f);
        // Covers both frames: Boot's probe completes its frame, LateUpdate included, before it is
        // torn down, and the unloaded event precedes the new scene's Awake.
        const std::vector<std::string> expected = {
            "boot.Start",     "boot.Update",       "boot.LateUpdate",
            "boot.OnDisable", "boot.OnDestroy",    "unloaded Boot",
            label + ".Awake", label + ".OnEnable", "loaded " + c.name + " single",
            label + ".Start", label + ".Update",   label + ".LateUpdate"};
        EXPECT_EQ(log, expected) << c.what;
    }
}

// An additive load appends the scene after those already loaded and leaves the active scene as it
// was, so Boot stays at position 0 and Level takes position 1.
TEST_F(SceneTest, AdditiveLoadKeepsTheLoadedScenes) {
    SceneManager::LoadScene("Level", LoadSceneMode::Additive);
    app->Step(0.001f);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(1).GetName(), "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Boot");
    ASSERT_NE(Find("boot"), nullptr);
    ASSERT_NE(Find("level"), nullptr);
    EXPECT_EQ(Find("level")->GetGameObject()->GetScene(), SceneManager::GetSceneByName("Level"));
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), SceneManager::GetSceneByName("Level"));
    // A new object goes to the active scene, which is still Boot, and not to the scene loaded
    // last.
    EXPECT_EQ(GameObject::Create("later")->GetScene(), SceneManager::GetActiveScene());
    EXPECT_EQ(log.back(), "loaded Level additive");
}

// Unlike LoadScene, a load started during one frame's Update finishes at the end of the frame
// after it, so the test looks at the state after each of two steps.
TEST_F(SceneTest, AsyncLoadIsDoneAtTheEndOfTheNextFrame) {
    std::shared_ptr<AsyncOperation> operation;
    int completed = 0;
    Find("boot")->onUpdate = [&](Probe&) {
        // Boot is still alive in the second frame and its Update runs again; without this return a
        // second load would be requested.
        if (operation) return;
        operation = SceneManager::LoadSceneAsync("Level");
        operation->Completed += [&](AsyncOperation*) { ++completed; };
    };
    app->Step(0.001f);
    ASSERT_NE(operation, nullptr);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_NE(Find("boot"), nullptr);
    EXPECT_EQ(Find("level"), nullptr);

    app->Step(0.001f);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
    // The handler must fire exactly once.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Find("boot"), nullptr);
    EXPECT_NE(Find("level"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().GetBuildIndex(), 1);
}

TEST_F(SceneTest, ThrowingCompletedHandlerIsLoggedAndTheFrameGoesOn) {
    auto operation = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    Ref<GameObject> gone = GameObject::Create("gone");
    // Destroyed before the load finishes, so the completion handler meets a dead Ref and throws
    // when it calls SetName.
    Object::DestroyImmediate(gone.Get());
    operation->Completed += [&](AsyncOperation*) { gone->SetName("never"); };
    // The exception has to stop at the event: the frames run on, the operation still finishes, and
    // the log holds one Exception entry.
    EXPECT_NO_THROW(app->RunFrames(3, 0.001f));
    EXPECT_TRUE(operation->IsDone());
    EXPECT_NE(Find("level"), nullptr);
    EXPECT_EQ(logs.Messages(LogLevel::Exception).size(), 1u);
}

TEST_F(SceneTest, UnloadSceneAsyncDestroysItsObjects) {
    SceneManager::LoadScene("Level", LoadSceneMode::Additive);
    app->Step(0.001f);
    Ref<Probe> level = Find("level");
    auto operation = SceneManager::UnloadSceneAsync("Level");
    ASSERT_NE(operation, nullptr);
    // One step is enough for an unload requested between frames.
    app->Step(0.001f);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(level == nullptr);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_FALSE(SceneManager::GetSceneByName("Level").IsValid());
    EXPECT_EQ(log.back(), "unloaded Level");

    // Unloading the active scene hands the role to a scene still loaded.
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    app->Step(0.001f);
    // At this point Boot and Extra are loaded and Boot is active, so Extra is the only scene that
    // can take over.
    SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
    app->Step(0.001f);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Extra");
    EXPECT_EQ(Find("boot"), nullptr);

    // Level was unloaded above; asking again yields no operation and logs an error.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Level"), nullptr);
    EXPECT_FALSE(logs.Messages(LogLevel::Error).empty());
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
    SceneManager::LoadScene("Nowhere");
    // The build list ends at index 2, so 7 is out of range; this and the unknown name above log
    // one error each, hence the 2 below.
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    app->Step(0.001f);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Boot");
    EXPECT_EQ(logs.Messages(LogLevel::Error).size(), 2u);
}

// Sets up four Markers: one on an inactive object, one below it, one on an active object and one
// in the persistent scene. The default search sees the last two; asking for inactive ones returns
// all four.
TEST_F(SceneTest, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked) {
    auto* inactiveParent = GameObject::Create("inactiveParent");
    inactiveParent->AddComponent<Marker>();
    inactiveParent->SetActive(false);
    auto* underInactive = GameObject::Create("underInactive");
    // The child's own active flag is never cleared; it counts as inactive solely because its
    // parent is.
    underInactive->GetTransform()->SetParent(inactiveParent->GetTransform());
    underInactive->AddComponent<Marker>();
    auto* active = GameObject::Create("active");
    auto* activeMarker = active->AddComponent<Marker>();
    Object::DontDestroyOnLoad(GameObject::Create("persistent")->AddComponent<Marker>());

    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), activeMarker);
    // With inactive objects included, the first match is the one created first.
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(true), inactiveParent->GetComponent<Marker>());
    EXPECT_EQ(GameObject::FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Marker>(true).size(), 4u);
    EXPECT_EQ(GameObject::Find("underInactive"), nullptr);
    EXPECT_EQ(GameObject::Find("persistent")->GetScene(), SceneManager::PersistentScene());
}

} // namespace
