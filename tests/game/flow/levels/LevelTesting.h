/*
 * Gives a test a small playable scene without real level content. Build registers the templates,
 * binds the services, creates the holder and the manager and records the manager's events as
 * strings in the order they arrive. A test then sets the stored index, calls Load and ends the
 * level through Complete or Lose, which fire the level's own events so that the manager reacts as
 * it would in play.
 */
#pragma once

// Shared by the level-manager suites: level templates that are a bare Level each, a container
// listing them and a manager on the scene.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Injection.h"
#include "engine/EngineTesting.h"
#include "flow/levels/PrefabBasedLevelManager.h"
#include "flow/levels/PrefabsContainer.h"
#include "flow/state/GameConfigTable.h"
#include "flow/state/PauseManager.h"
#include "puzzle/level/Level.h"
#include "puzzle/level/LevelBuilder.h"
#include "puzzle/resources/LevelDurationConfig.h"

namespace LevelTesting {

class LevelManagerTest : public EngineTesting::EngineTest {
protected:
    std::shared_ptr<Infrastructure::PrefabsContainer> container;
    Infrastructure::PrefabBasedLevelManager* manager = nullptr;
    Infrastructure::PrefabBasedLevelHolder* holder = nullptr;
    std::vector<std::string> events;

    void SetUp() override { Build({"L0", "L1", "L2", "L3"}); }

    // A fresh scene: the templates, a container listing them, a holder and a started manager.
    void Build(const std::vector<std::string>& ids) {
        auto& project = Engine::DiContainer::Project();
        // These bindings, and the container's below, have to be in place before the manager is
        // injected further down.
        project.BindInstance(std::make_shared<Infrastructure::PauseManager>());
        project.BindInstance(std::make_shared<Gameplay::LevelDurationConfig>());
        container = std::make_shared<Infrastructure::PrefabsContainer>();
        project.BindInstance(container);
        for (const auto& id : ids) {
            // The template is registered under the id that the list entry refers to. An entry
            // without a registered template is listed but cannot be loaded.
            RegisterLevel(id);
            container->_levelsReference.push_back(container->Reference(id));
        }
        // The debug level can be loaded but is not in the list, so it does not count among the
        // indices.
        RegisterLevel("debug");
        container->_debugLevelReference = container->Reference("debug");

        auto* holderObject = Engine::GameObject::Create("holder");
        // The position is away from the origin so that a test can tell whether a loaded level
        // really sits at its holder.
        holderObject->GetTransform()->SetPosition({2, 3, 0});
        holder = holderObject->AddComponent<Infrastructure::PrefabBasedLevelHolder>();
        auto* object = Engine::GameObject::Create("level manager");
        manager = object->AddComponent<Infrastructure::PrefabBasedLevelManager>();
        project.Inject(object);
        manager->_levelParent = holder;
        manager->OnLevelLoaded.Add([this] { events.push_back("loaded"); });
        manager->OnLevelCompleted.Add([this] { events.push_back("completed"); });
        manager->OnLevelStageCompleted.Add([this] { events.push_back("stage"); });
        manager->OnLevelNotPassed.Add([this] { events.push_back("not passed"); });
        manager->OnLevelLoadFailed.Add(
            [this](const std::string& why) { events.push_back("failed: " + why); });
        // The manager starts during this frame, with its fields and listeners already set.
        app->Step(0.02f);
    }

    static void RegisterLevel(const std::string& id) {
        // The callback adds the Level when the template is built, after this call has ended, so it
        // holds its own copy of the id.
        Engine::Templates::Register(Gameplay::LevelBuilder::TemplateName(id), [id](Engine::GameObject* root) {
            root->AddComponent<Gameplay::Level>()->_levelId = id;
        });
    }

    // The start counts from 1: Blocks(1, 3) makes indices 0 to 2 the first block and 3 to 5 the
    // second. Other keys stay unset.
    void Blocks(int start, int per) {
        Infrastructure::GameConfigTable::Lookup =
            [=](const std::string& key) -> std::optional<Infrastructure::GameConfigTable::Value> {
            if (key == "level_block_start") return start;
            if (key == "levels_in_block") return per;
            return std::nullopt;
        };
    }

    std::string CurrentId() const {
        Gameplay::Level* level = manager->CurrentLevel();
        return level ? level->LevelId() : "";
    }
    // Loads and lets the level's first frame pass.
    void Load() {
        manager->LoadLevel();
        app->Step(0.02f);
    }
    // Needs a loaded level, as Lose does. The level object stays current after its end until
    // another load replaces it, so calling this twice fires the same level's event twice.
    void Complete() { manager->CurrentLevel()->OnLevelCompleted.Invoke(); }
    void Lose() { manager->CurrentLevel()->OnLevelLosing.Invoke(); }
};

} // namespace LevelTesting
