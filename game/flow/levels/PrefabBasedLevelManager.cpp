/*
 * Turns the stored index into an instantiated level and, after a win, works out the next index.
 * Loading detaches and destroys the old level, picks a template and instantiates it with
 * injection; the win and loss handlers go on once that level reports itself loaded. The index step
 * only writes the statistics, and the next LoadLevel() reads them back. The container has to be
 * injected before Start, which sizes the random draw from its list.
 */
#include "flow/levels/PrefabBasedLevelManager.h"

#include <algorithm>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/levels/LevelGroupLogic.h"
#include "flow/state/Statistics.h"
#include "puzzle/level/LevelBuilder.h"

namespace Infrastructure {

namespace {
using Handler = Engine::Delegate<void()>;
} // namespace

void PrefabBasedLevelManager::InjectFrom(Engine::DiContainer& container) {
    Construct(&container, container.Resolve<PrefabsContainer>());
}

void PrefabBasedLevelManager::Construct(Engine::DiContainer* objectResolver,
                                        std::shared_ptr<PrefabsContainer> prefabsContainer) {
    _diContainer = objectResolver;
    _prefabsContainer = std::move(prefabsContainer);
}

void PrefabBasedLevelManager::Start() {
    _randomLevelNumber.Init(_prefabsContainer ? static_cast<int>(_prefabsContainer->LevelReferences().size())
                                              : 0);
}

// The level may outlive this manager, so its events must not keep handlers bound to a destroyed
// object.
void PrefabBasedLevelManager::OnDestroy() {
    SubscribeLevel(false);
    if (Gameplay::Level* level = CurrentLevel())
        level->OnLevelLoaded -= Handler(this, &PrefabBasedLevelManager::LevelLoaded);
}

void PrefabBasedLevelManager::LoadLevel() {
    Engine::Debug::Log("LoadLevel");
    // Must come before UnloadLevel, which clears _currentLevel and leaves the loss handler
    // attached.
    SubscribeLevel(false);
    UnloadLevel(false);
    _currentLevelIndex = Statistics::CurrentLevelIndex();
    if (!_prefabsContainer) {
        Fail("no level container");
        return;
    }
    if (_prefabsContainer->IsDebug()) {
        Instantiate(_prefabsContainer->DebugLevelReference());
        return;
    }
    const std::vector<LevelReference> levels = _prefabsContainer->LevelReferences();
    if (levels.empty()) {
        Fail("the level list is empty");
        return;
    }
    // With 10 templates a stored 12 becomes 9. The clamped value is kept, so winning this level
    // counts as finishing the last one.
    if (_currentLevelIndex >= static_cast<int>(levels.size()))
        _currentLevelIndex = static_cast<int>(levels.size()) - 1;
    // A negative stored index has no template either; the first one stands in.
    Instantiate(levels[static_cast<size_t>(std::max(_currentLevelIndex, 0))]);
}

// Leaves _currentLevelIndex as it was, so a later step still counts from the last LoadLevel(). A
// place outside the list fails after the old level is already gone.
void PrefabBasedLevelManager::LoadLevel(int id) {
    SubscribeLevel(false);
    UnloadLevel(false);
    const std::vector<LevelReference> levels =
        _prefabsContainer ? _prefabsContainer->LevelReferences() : std::vector<LevelReference>{};
    if (id < 0 || id >= static_cast<int>(levels.size())) {
        Fail("no template at place " + std::to_string(id));
        return;
    }
    Instantiate(levels[static_cast<size_t>(id)]);
}

void PrefabBasedLevelManager::UnloadLevel(bool editor) {
    Gameplay::Level* level = CurrentLevel();
    if (!level) return;
    // Cast to the base because SubscribeLevel bound the handler through a LevelManagerBase
    // pointer.
    level->OnLevelCompleted -=
        Handler(static_cast<LevelManagerBase*>(this), &PrefabBasedLevelManager::LevelCompleted);
    level->OnLevelLoaded -= Handler(this, &PrefabBasedLevelManager::LevelLoaded);
    if (editor)
        Engine::Object::DestroyImmediate(level->GetGameObject());
    else
        Engine::Object::Destroy(level->GetGameObject());
    // Destroy may take effect later than this call, so the reference is cleared here and
    // CurrentLevel() is null at once.
    _currentLevel = nullptr;
}

// Callers return right after this, with no current level set.
void PrefabBasedLevelManager::Fail(const std::string& why) {
    Engine::Debug::LogError("[LevelManager] level not loaded: " + why);
    NotifyOnLevelLoadFailed(why);
}

// Checks the template before copying it, so a bad file ends in Fail instead of a half-built level.
void PrefabBasedLevelManager::Instantiate(const LevelReference& reference) {
    if (!reference) {
        Fail("no template reference");
        return;
    }
    // Loads the template on first use; a missing or malformed file is logged there.
    Engine::GameObject* source = Gameplay::LevelBuilder::Load(reference->levelId);
    if (!source || !source->GetComponent<Gameplay::Level>()) {
        Fail("template '" + reference->levelId + "' does not load");
        return;
    }
    // Looked up on first need and then kept; without a holder the level is created with no parent
    // and its position is not changed.
    if (!_levelParent) _levelParent = Engine::GameObject::FindObjectOfType<PrefabBasedLevelHolder>();
    Engine::Transform* parent = _levelParent ? _levelParent->GetTransform() : nullptr;
    Engine::DiContainer& container = _diContainer ? *_diContainer : Engine::DiContainer::Current();
    Engine::GameObject* copy = container.InstantiateAndInject(source, parent);
    Gameplay::Level* level = copy ? copy->GetComponent<Gameplay::Level>() : nullptr;
    if (!level) {
        Fail("template '" + reference->levelId + "' was not instantiated");
        return;
    }
    _currentLevel = level;
    // The call also stores the block's capacity, which CompleteLevelOrStage later compares with
    // this group index.
    level->SetGroupIndex(LevelGroupLogic::GetGroupIndex());
    if (parent) copy->GetTransform()->SetPosition(parent->GetPosition());
    level->OnLevelLoaded += Handler(this, &PrefabBasedLevelManager::LevelLoaded);
    if (FadeOutLoadingScreen) FadeOutLoadingScreen();
}

// One-shot: it removes itself before subscribing, because a second run would attach the win and
// loss handlers twice.
void PrefabBasedLevelManager::LevelLoaded() {
    Gameplay::Level* level = CurrentLevel();
    if (!level) return;
    level->OnLevelLoaded -= Handler(this, &PrefabBasedLevelManager::LevelLoaded);
    SubscribeLevel(true);
    NotifyOnLevelLoaded();
    if (levelStartedEvent) levelStartedEvent->Invoke();
}

// A block stage passes false: the index still moves, but the player level does not.
void PrefabBasedLevelManager::IncreaseLevelNumber(bool allLevelStageCompleted) {
    if (allLevelStageCompleted) Statistics::SetPlayerLevel(Statistics::PlayerLevel() + 1);
    if (!_prefabsContainer) return;
    const std::vector<LevelReference> levels = _prefabsContainer->LevelReferences();
    const int length = static_cast<int>(levels.size());
    const bool randomizer = _prefabsContainer->LevelRandomizerAfterAllLevelsCompleted();

    int index;
    // With 10 templates, index 8 steps to 9, while 9 is past length - 2 and wraps to 0 or a random
    // draw. Once the flag is set and the randomizer is on, each step is a draw.
    if (Statistics::AllLevelsCompleted() && randomizer) {
        index = _randomLevelNumber.GetAvailable();
    } else if (_currentLevelIndex > length - 2) {
        index = randomizer ? _randomLevelNumber.GetAvailable() : 0;
        Statistics::SetAllLevelsCompleted(true);
    } else {
        index = _currentLevelIndex + 1;
    }

    // The flag is read again because the wrap above may just have set it, so that first wrapped
    // index is checked too.
    if (Statistics::AllLevelsCompleted() && length > 0) {
        const auto& excluded = _prefabsContainer->ExclusionLevelReference();
        // Out-of-range places count as not excluded, which lets a draw of -1 through to the clamp
        // below.
        auto isExcluded = [&](int i) {
            if (i < 0 || i >= length) return false;
            const LevelReference& entry = levels[static_cast<size_t>(i)];
            return entry && std::any_of(excluded.begin(), excluded.end(),
                                        [&](const LevelReference& e) { return e == entry; });
        };
        // The skip wraps past the end and gives up after one round, when every template is excluded.
        int candidate = index;
        // With 5 templates and 4 excluded, the candidate moves to 0, then onward while that is
        // excluded too.
        for (int steps = 0; steps < length && isExcluded(candidate); ++steps)
            candidate = candidate + 1 >= length ? 0 : candidate + 1;
        if (!isExcluded(candidate)) index = candidate;
    }
    // An empty bag draws -1.
    if (index < 0) index = 0;
    Statistics::SetCurrentLevelIndex(index);
}

} // namespace Infrastructure
