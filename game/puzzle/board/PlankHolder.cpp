/*
 * Keeps the list of planks in play and raises OnAllPlanksReleased when it runs empty. Start waits
 * four frames before Subscribe fills the list, hooks the planks' events and makes up for drops
 * that came earlier. Both release handlers unsubscribe and call Forget first, so a plank reported
 * twice is handled once.
 */
#include "puzzle/board/PlankHolder.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/GameObject.h"
#include "Engine/Transform.h"
#include "flow/state/MyVibration.h"
#include "puzzle/items/Plank.h"

namespace Gameplay {

namespace {
// The comma expression runs the registration during static initialisation. The event is static and
// outlives a level, so its listeners have to be cleared on reset.
const bool kResetRegistered =
    (Engine::RegisterStaticReset([] { PlankHolder::OnPlankReleasedByDrop.Clear(); }), true);
const auto kFourFrames = std::make_shared<const Engine::WaitForFrames>(4);
using PlankHandler = Engine::Delegate<void(Plank*)>;
} // namespace

void PlankHolder::Start() {
    StartCoroutine(SubscribeAfterStartUp(this));
}

Engine::Routine PlankHolder::SubscribeAfterStartUp(PlankHolder* self) {
    co_yield kFourFrames;
    self->Subscribe();
}

void PlankHolder::Subscribe() {
    // Dead handles go first, so a list holding nothing else counts as empty and is filled from the
    // children.
    std::erase_if(_planks, [](const Engine::Ref<Plank>& p) { return p == nullptr; });
    if (_planks.empty()) {
        for (Engine::Transform* child : GetTransform()->Children()) {
            if (!child->GetGameObject()->ActiveSelf()) continue;
            if (auto* plank = child->GetGameObject()->GetComponent<Plank>()) _planks.emplace_back(plank);
        }
    }
    for (const auto& plank : _planks) {
        plank->OnDropFromScreen += PlankHandler(this, &PlankHolder::ReleasePlankByDrop);
        plank->OnDissolvePlank += PlankHandler(this, &PlankHolder::ReleasePlankByDissolve);
    }
    // Set before the early drops are replayed, so listeners called from there already see the
    // holder as subscribed.
    _subscribed = true;
    // A plank that fell before anyone listened still left the board; without this the level could never be
    // won.
    std::vector<Engine::Ref<Plank>> fallen;
    // Gathered in a list of their own, since ReleasePlankByDrop erases from _planks and would
    // break a loop over it.
    for (const auto& plank : _planks)
        if (plank->HasDroppedFromScreen() && !plank->IsVisible()) fallen.push_back(plank);
    for (const auto& plank : fallen)
        if (Plank* p = plank.Get()) ReleasePlankByDrop(p);
}

void PlankHolder::OnDestroy() {
    for (const auto& plank : _planks)
        if (Plank* p = plank.Get()) Unsubscribe(p);
}

void PlankHolder::Unsubscribe(Plank* plank) {
    plank->OnDropFromScreen -= PlankHandler(this, &PlankHolder::ReleasePlankByDrop);
    plank->OnDissolvePlank -= PlankHandler(this, &PlankHolder::ReleasePlankByDissolve);
}

bool PlankHolder::Forget(Plank* plank) {
    auto it = std::find(_planks.begin(), _planks.end(), plank);
    // False tells the handler that this plank was already dealt with.
    if (it == _planks.end()) return false;
    _planks.erase(it);
    // A plank destroyed some other way has left the board too.
    std::erase_if(_planks, [](const Engine::Ref<Plank>& p) { return p == nullptr; });
    return true;
}

void PlankHolder::ReleasePlankByDrop(Plank* plank) {
    if (!plank) return;
    Unsubscribe(plank);
    if (!Forget(plank)) return;
    // Whether it counts is decided as it leaves: the completion raised next turns counting off.
    const bool counted = _readyForCount;
    if (_planks.empty()) OnAllPlanksReleased.Invoke();
    if (!counted) return;
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
    OnPlankReleasedByDrop.Invoke(plank);
    // Destroyed last, so the listeners above still get a live plank.
    Engine::Object::Destroy(plank->GetGameObject());
}

void PlankHolder::ReleasePlankByDissolve(Plank* plank) {
    if (!plank) return;
    Unsubscribe(plank);
    if (!Forget(plank)) return;
    // Unlike a drop, a dissolve reports an empty board only while counting is on, and it leaves
    // the plank's object alone.
    if (!_readyForCount) return;
    if (_planks.empty()) OnAllPlanksReleased.Invoke();
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
}

} // namespace Gameplay
