/*
 * Runs levels one after another without menus. Create sets up the shared bindings, camera, sound
 * and input, then StartLevel builds a level, listens to its outcome and lets Begin start play once
 * the board is ready. A win or a loss goes through Replace, which removes the old level and calls
 * StartLevel again, closing the cycle. The current level and its id are shared by all these steps,
 * and the level is held by a reference that is checked before use.
 */
#include "play/PlayLoop.h"

#include <cstdio>
#include <memory>

#include "Engine/Camera.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Injection.h"
#include "Engine/Resources.h"
#include "flow/state/PauseManager.h"
#include "play/SoundBank.h"
#include "puzzle/board/ClickHandler.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/level/Level.h"
#include "puzzle/level/LevelBuilder.h"
#include "puzzle/resources/LevelDurationConfig.h"

namespace Gameplay {

namespace {

bool LevelFileExists(const std::string& id) {
    return Engine::Resources::Resolve(LevelBuilder::FilePath(id) + ".json").has_value();
}

Engine::Camera* MakeCamera() {
    auto* object = Engine::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    return camera;
}

} // namespace

std::string PlayLoop::FirstLevel() {
    return LevelFileExists("level_01") ? "level_01" : FallbackLevel;
}

std::string PlayLoop::NextLevel(const std::string& id) {
    // The prefix takes 6 characters, so at least one more is required; the digit check below keeps
    // std::stoi away from text such as "level_x".
    if (id.size() <= 6 || id.rfind("level_", 0) != 0) return {};
    const std::string digits = id.substr(6);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return {};
    char next[32];
    // The number is padded to the width it had: "level_09" gives "level_10" and "level_099" gives
    // "level_100". A number that outgrows the width gets longer, so "level_99" also gives
    // "level_100".
    std::snprintf(next, sizeof next, "level_%0*d", static_cast<int>(digits.size()), std::stoi(digits) + 1);
    return LevelFileExists(next) ? next : std::string();
}

PlayLoop* PlayLoop::Create(const std::string& firstLevel) {
    auto& project = Engine::DiContainer::Project();
    // Bound before the first level is loaded and injected. Existing bindings are kept, so a pause
    // manager set up elsewhere stays the shared one.
    if (!project.HasBinding<Infrastructure::PauseManager>())
        project.BindInstance(std::make_shared<Infrastructure::PauseManager>());
    if (!project.HasBinding<LevelDurationConfig>())
        project.BindInstance(std::make_shared<LevelDurationConfig>());

    auto* object = Engine::GameObject::Create("Play Loop");
    auto* loop = object->AddComponent<PlayLoop>();
    loop->_camera = MakeCamera();
    SoundBank::MakeManager();
    Engine::GameObject::Create("Input")->AddComponent<ClickHandler>();
    if (!loop->StartLevel(firstLevel)) {
        Engine::Object::Destroy(object);
        return nullptr;
    }
    return loop;
}

bool PlayLoop::StartLevel(const std::string& id) {
    Engine::GameObject* root = LevelBuilder::Load(id);
    if (!root) return false;
    Engine::GameObject* copy = Engine::DiContainer::Current().InstantiateAndInject(root);
    Level* level = copy ? copy->GetComponent<Level>() : nullptr;
    // The fields change only after this check, so a failed load leaves the previous level and id
    // as they were.
    if (!level) return false;
    _level = level;
    _levelId = id;
    // These two subscriptions are undone in OnDestroy and must be kept in step with it.
    level->OnLevelCompleted += Engine::Delegate<void()>(this, &PlayLoop::Won);
    level->OnLevelLosing += Engine::Delegate<void()>(this, &PlayLoop::Lost);
    StartCoroutine(Begin(this, _level));
    return true;
}

Engine::Routine PlayLoop::Begin(PlayLoop* self, Engine::Ref<Level> level) {
    // As the game flow does: play starts once the board has settled its start-up.
    for (int i = 0; i < 60; ++i) {
        Level* l = level.Get();
        // The level can be destroyed between frames, so it is fetched again after each wait.
        if (!l) co_return;
        // Waits for at most 60 frames; if the holder never reports being subscribed, play starts
        // anyway.
        if (PlankHolder* holder = l->GetPlankHolder(); holder && holder->IsSubscribed()) break;
        co_yield nullptr;
    }
    if (Level* l = level.Get()) {
        l->StartGameProcess();
        Engine::Debug::Log("play: level " + l->LevelId() + " started");
        self->OnLevelStarted.Invoke(l->LevelId());
    }
}

void PlayLoop::Won() {
    ++_won;
    // A copy, so the id used for the next level stays the one just won, whatever the listeners do.
    const std::string id = _levelId;
    Engine::Debug::Log("play: level " + id + " won");
    OnLevelWon.Invoke(id);
    std::string next = NextLevel(id);
    // After the last level, or an id without a number, play goes back to the first level.
    if (next.empty()) next = FirstLevel();
    StartCoroutine(Replace(this, next, 0));
}

void PlayLoop::Lost() {
    Engine::Debug::Log("play: level " + _levelId + " lost; it starts again");
    OnLevelLost.Invoke(_levelId);
    StartCoroutine(Replace(this, _levelId, _restartDelay));
}

// The id is taken by value because the coroutine outlives the call that started it; a reference to
// the caller's string could dangle after the first wait.
Engine::Routine PlayLoop::Replace(PlayLoop* self, std::string id, float delay) {
    if (delay > 0) co_yield Engine::WaitForSeconds(delay);
    if (Level* old = self->_level.Get()) Engine::Object::Destroy(old->GetGameObject());
    self->_level = nullptr;
    // The old board leaves at the end of this frame; the next one comes after it.
    co_yield nullptr;
    // On failure the loop stays alive with no current level.
    if (!self->StartLevel(id)) Engine::Debug::LogError("play: level " + id + " does not load");
}

void PlayLoop::OnDestroy() {
    // Only a level that still exists needs unsubscribing; without this it could call into a
    // destroyed loop.
    if (Level* level = _level.Get()) {
        level->OnLevelCompleted -= Engine::Delegate<void()>(this, &PlayLoop::Won);
        level->OnLevelLosing -= Engine::Delegate<void()>(this, &PlayLoop::Lost);
    }
}

} // namespace Gameplay
