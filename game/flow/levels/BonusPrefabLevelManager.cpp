/*
 * Makes bonus levels from templates and keeps track of the player's place in the list. LoadLevel
 * drops the current level, picks a reference and hands it to Instantiate, which makes the copy and
 * listens for its OnLevelLoaded; LevelLoaded then subscribes to the level and tells the listeners.
 * CompleteLevelOrStage only moves the saved index on, and the new index takes effect at the next
 * LoadLevel without an argument. Failed loads end in Fail, which logs the reason and passes it to
 * the listeners.
 */
#include "flow/levels/BonusPrefabLevelManager.h"

#include <algorithm>
#include <vector>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/state/Statistics.h"
#include "puzzle/level/LevelBuilder.h"

namespace Infrastructure {

namespace {
using Handler = Engine::Delegate<void()>;
} // namespace

void BonusPrefabLevelManager::InjectFrom(Engine::DiContainer& container) {
    Construct(&container);
}

void BonusPrefabLevelManager::Construct(Engine::DiContainer* objectResolver) {
    _diContainer = objectResolver;
}

void BonusPrefabLevelManager::Start() {
    // The bag of random places is sized once, from the list as it is now. Without a container it
    // is empty.
    _randomLevelNumber.Init(_prefabsContainer ? static_cast<int>(_prefabsContainer->LevelReferences().size())
                                              : 0);
}

void BonusPrefabLevelManager::OnDestroy() {
    SubscribeLevel(false);
    // A level that is still loading holds a handler pointing at this object, so it is taken off
    // before the object goes.
    if (Gameplay::Level* level = CurrentLevel())
        level->OnLevelLoaded -= Handler(this, &BonusPrefabLevelManager::LevelLoaded);
}

void BonusPrefabLevelManager::LoadLevel() {
    // Subscriptions are dropped while the current level is still set, since UnloadLevel clears it.
    SubscribeLevel(false);
    UnloadLevel(false);
    _currentLevelIndex = Statistics::CurrentBonusLevelIndex();
    if (!_prefabsContainer) {
        Fail("no bonus level container");
        return;
    }
    // The debug level replaces the list altogether, so neither the saved index nor an empty list
    // matters here.
    if (_prefabsContainer->IsDebug()) {
        Instantiate(_prefabsContainer->DebugLevelReference());
        return;
    }
    const std::vector<LevelReference> levels = _prefabsContainer->LevelReferences();
    if (levels.empty()) {
        Fail("the bonus level list is empty");
        return;
    }
    // A saved index can lie beyond a list that has become shorter: with 10 levels, 12 becomes 9.
    // The result is kept in the field because IncreaseLevelNumber counts on from it.
    if (_currentLevelIndex >= static_cast<int>(levels.size()))
        _currentLevelIndex = static_cast<int>(levels.size()) - 1;
    Instantiate(levels[static_cast<size_t>(std::max(_currentLevelIndex, 0))]);
}

// Takes the place as given: the debug level is ignored, an id out of range fails instead of being
// clamped, and the saved index is not read.
void BonusPrefabLevelManager::LoadLevel(int id) {
    SubscribeLevel(false);
    UnloadLevel(false);
    const std::vector<LevelReference> levels =
        _prefabsContainer ? _prefabsContainer->LevelReferences() : std::vector<LevelReference>{};
    // Without a container the list is empty, so every id fails here.
    if (id < 0 || id >= static_cast<int>(levels.size())) {
        Fail("no bonus template at place " + std::to_string(id));
        return;
    }
    Instantiate(levels[static_cast<size_t>(id)]);
}

void BonusPrefabLevelManager::UnloadLevel(bool editor) {
    Gameplay::Level* level = CurrentLevel();
    if (!level) return;
    // Taken off first, so a level dropped before it has finished loading cannot report itself as
    // loaded.
    level->OnLevelLoaded -= Handler(this, &BonusPrefabLevelManager::LevelLoaded);
    if (editor)
        Engine::Object::DestroyImmediate(level->GetGameObject());
    else
        Engine::Object::Destroy(level->GetGameObject());
    // Cleared so that a further unload finds no level and returns at once.
    _currentLevel = nullptr;
}

void BonusPrefabLevelManager::Fail(const std::string& why) {
    Engine::Debug::LogError("[BonusLevelManager] level not loaded: " + why);
    NotifyOnLevelLoadFailed(why);
}

void BonusPrefabLevelManager::Instantiate(const LevelReference& reference) {
    if (!reference) {
        Fail("no template reference");
        return;
    }
    Engine::GameObject* source = Gameplay::LevelBuilder::Load(reference->levelId);
    // The template is checked for a Level before it is copied, so a bad one leaves no stray object
    // in the scene.
    if (!source || !source->GetComponent<Gameplay::Level>()) {
        Fail("template '" + reference->levelId + "' does not load");
        return;
    }
    Engine::Transform* parent = _levelParent ? _levelParent->GetTransform() : nullptr;
    // Falls back to the current container when Construct has not supplied one.
    Engine::DiContainer& container = _diContainer ? *_diContainer : Engine::DiContainer::Current();
    Engine::GameObject* copy = container.InstantiateAndInject(source, parent);
    Gameplay::Level* level = copy ? copy->GetComponent<Gameplay::Level>() : nullptr;
    if (!level) {
        Fail("template '" + reference->levelId + "' was not instantiated");
        return;
    }
    // Set before the handler is added, because LevelLoaded finds its level through CurrentLevel
    // and does nothing without one.
    _currentLevel = level;
    if (parent) copy->GetTransform()->SetPosition(parent->GetPosition());
    level->OnLevelLoaded += Handler(this, &BonusPrefabLevelManager::LevelLoaded);
    // Called as soon as the copy exists, without waiting for OnLevelLoaded.
    if (FadeOutLoadingScreen) FadeOutLoadingScreen();
}

void BonusPrefabLevelManager::LevelLoaded() {
    Gameplay::Level* level = CurrentLevel();
    if (!level) return;
    // The handler removes itself, so each copy is announced to the listeners once.
    level->OnLevelLoaded -= Handler(this, &BonusPrefabLevelManager::LevelLoaded);
    SubscribeLevel(true);
    NotifyOnLevelLoaded();
}

void BonusPrefabLevelManager::CompleteLevelOrStage() {
    // The new index is saved before the listeners hear of the completion, so one that loads the
    // next level at once gets the right one.
    IncreaseLevelNumber(true);
    NotifyOnLevelCompleted();
}

// Leaves the bool unused; the next place depends on the list, the randomizer setting and the
// completed flag.
void BonusPrefabLevelManager::IncreaseLevelNumber(bool) {
    if (!_prefabsContainer) return;
    const int length = static_cast<int>(_prefabsContainer->LevelReferences().size());
    const bool randomizer = _prefabsContainer->LevelRandomizerAfterAllLevelsCompleted();
    int index;
    // Once the whole list has been completed, each next place is drawn from the bag. With the
    // randomizer off, the branches below go through the list in order again.
    if (Statistics::AllBonusLevelsCompleted() && randomizer) {
        index = _randomLevelNumber.GetAvailable();
    } else if (_currentLevelIndex > length - 2) {
        // Reached on the last level: with 10 levels, index 8 moves on to 9, while index 9 exceeds
        // 8 and ends the list. The next place is then a random one, or 0 to start over.
        index = randomizer ? _randomLevelNumber.GetAvailable() : 0;
        Statistics::SetAllBonusLevelsCompleted(true);
    } else {
        index = _currentLevelIndex + 1;
    }
    // An empty bag draws -1.
    Statistics::SetCurrentBonusLevelIndex(std::max(index, 0));
}

} // namespace Infrastructure
