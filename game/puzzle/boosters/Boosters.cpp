/*
 * Holds the effects of the five boosters. Each start passes its effect to ShowBoosterOffer, which
 * runs it at once or after a paid offer. BoltRemover and PlankRemover then wait for a tap on a
 * static click event, while Hammer, TimeFreezer and Restarter act immediately. The first two and
 * Hammer share SocketHolder::BoosterProcessing, which they set before the offer and clear in
 * StopProcessBooster. An effect sets BoosterUsed before stopping, since the stop lowers the stored
 * count only then.
 */
#include "puzzle/boosters/Boosters.h"

#include <cmath>

#include "Engine/Application.h"
#include "Engine/Camera.h"
#include "Engine/Rigidbody2D.h"
#include "Engine/Time.h"
#include "flow/state/CameraProvider.h"
#include "flow/state/PauseManager.h"
#include "kit/core/Helper.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/items/Bolt.h"
#include "puzzle/items/BoltHolder.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/PlankOutline.h"
#include "puzzle/items/Socket.h"
#include "puzzle/sound/SoundManager.h"

namespace Gameplay {

namespace {
using SoundLogic::AudioClipType;
using SoundLogic::SoundManager;

// Runs the effect on the booster only while it is alive.
template <class T> std::function<void()> Effect(T* booster, void (T::*method)()) {
    // The weak pointer is to the base class, so the typed raw pointer is captured beside it. It is
    // used only while the locked pointer keeps the object alive, even if the effect makes the
    // owner let go of it.
    std::weak_ptr<BaseBooster> self = booster->weak_from_this();
    return [self, booster, method] {
        if (auto alive = self.lock()) (booster->*method)();
    };
}
} // namespace

// --- BoltRemover

BoltRemover::~BoltRemover() {
    // The click event is static and outlives the booster; a handler left on it would point to a
    // destroyed object.
    Listen(false);
}

void BoltRemover::StartBoosterProcess() {
    BaseBooster::StartBoosterProcess();
    if (SocketHolder::BoosterProcessing) return;
    // Set before the offer because ShowBoosterOffer may stop the process before it returns, for
    // instance when no offer opens. Setting it afterwards would leave the flag on with nothing
    // waiting.
    SocketHolder::BoosterProcessing = true;
    ShowBoosterOffer(Effect(this, &BoltRemover::TryRemoveBolt));
}

void BoltRemover::TryRemoveBolt() {
    for (const auto& bolt : BoltHolder::Bolts())
        if (Bolt* b = bolt.Get()) b->EnableHighlight();
    Listen(true);
}

void BoltRemover::OnSocketClicked(Socket* socket) {
    // A tap on an empty socket is ignored and the booster keeps waiting.
    if (!socket || !socket->Bolted()) return;
    Listen(false);
    BoosterUsed = true;
    // The order matters: BoosterUsed is set, then the stop lowers the count and ends the
    // highlights, then the bolt goes. The used event comes after the stop, so the button refresh
    // reads the lowered count.
    Bolt* bolt = socket->GetBolt();
    StopProcessBooster();
    if (bolt) bolt->Remove();
    OnBoosterUsedEvent.Invoke(BoosterType);
    SoundManager::PlayOneShot(AudioClipType::BoltRemove);
}

void BoltRemover::StopProcessBooster() {
    // Also the path for a cancel or a failed offer, when nothing may be highlighted or listened to
    // yet. The base call raises the stop event while the shared flag is still set.
    BaseBooster::StopProcessBooster();
    for (const auto& bolt : BoltHolder::Bolts())
        if (Bolt* b = bolt.Get()) b->DisableHighlight();
    SocketHolder::BoosterProcessing = false;
    Listen(false);
}

void BoltRemover::Listen(bool listen) {
    // Makes repeated calls harmless: the handler is never added twice, and the stop can always ask
    // for removal.
    if (listen == _listening) return;
    _listening = listen;
    const Engine::Delegate<void(Socket*)> handler(this, &BoltRemover::OnSocketClicked);
    if (listen)
        Socket::OnClickEvent += handler;
    else
        Socket::OnClickEvent -= handler;
}

// --- PlankRemover

PlankRemover::PlankRemover(PlankHolder* plankHolder)
    : BaseBooster(Infrastructure::RewardType::RemovePlank), _plankHolder(plankHolder) {}

PlankRemover::~PlankRemover() {
    Listen(false);
}

void PlankRemover::StartBoosterProcess() {
    BaseBooster::StartBoosterProcess();
    if (SocketHolder::BoosterProcessing) return;
    SocketHolder::BoosterProcessing = true;
    ShowBoosterOffer(Effect(this, &PlankRemover::Apply));
}

void PlankRemover::Apply() {
    Outline(true);
    Listen(true);
}

void PlankRemover::OnPlankClicked(Plank* plank) {
    if (!plank) return;
    // The tapped plank is dissolved first; the stop then removes the outlines and the tap handler,
    // so one use takes one plank.
    plank->DissolvePlank();
    BoosterUsed = true;
    StopProcessBooster();
    SoundManager::PlayOneShot(AudioClipType::PlankRemove);
    OnBoosterUsedEvent.Invoke(BoosterType);
}

void PlankRemover::StopProcessBooster() {
    BaseBooster::StopProcessBooster();
    Listen(false);
    SocketHolder::BoosterProcessing = false;
    Outline(false);
}

void PlankRemover::Listen(bool listen) {
    if (listen == _listening) return;
    _listening = listen;
    const Engine::Delegate<void(Plank*)> handler(this, &PlankRemover::OnPlankClicked);
    if (listen)
        Plank::OnClickEvent += handler;
    else
        Plank::OnClickEvent -= handler;
}

// Planks are read afresh on each call, so switching off covers the planks held at that moment.
// Missing planks and planks without an outline are skipped.
void PlankRemover::Outline(bool enable) {
    PlankHolder* holder = _plankHolder.Get();
    if (!holder) return;
    for (const auto& entry : holder->Planks()) {
        Plank* plank = entry.Get();
        PlankOutline* outline = plank ? plank->GetPlankOutline() : nullptr;
        if (!outline) continue;
        if (enable)
            outline->EnableOutline();
        else
            outline->DisableOutline();
    }
}

// --- Hammer

Hammer::Hammer(PlankHolder* plankHolder, std::shared_ptr<HammerData> hammerData)
    : BaseBooster(Infrastructure::RewardType::Hammer), _plankHolder(plankHolder),
      _hammerData(hammerData ? std::move(hammerData)
                             : Engine::ScriptableObject::CreateInstance<HammerData>()) {}

void Hammer::StartBoosterProcess() {
    BaseBooster::StartBoosterProcess();
    if (SocketHolder::BoosterProcessing) return;
    // With a hammer in store, Apply runs inside ShowBoosterOffer and clears this flag again before
    // the call returns.
    SocketHolder::BoosterProcessing = true;
    ShowBoosterOffer(Effect(this, &Hammer::Apply));
}

void Hammer::Apply() {
    // Never null: the constructor creates default settings when it is given none.
    const HammerData& data = *_hammerData;
    Common::Providers::CameraProvider::Shake(data.Amplitude(), data.ShakeFrequency(), data.ShakeDuration());
    Engine::Vector3 centre;
    if (Engine::Camera* camera = Utils::Helper::Camera())
        centre = camera->ViewportToWorldPoint({0.5f, 0.5f, 0.0f});
    if (PlankHolder* holder = _plankHolder.Get()) {
        for (const auto& entry : holder->Planks()) {
            Plank* plank = entry.Get();
            Engine::Rigidbody2D* body = plank ? plank->GetRigidbody2D() : nullptr;
            // Planks whose body is not dynamic are left alone.
            if (!body || body->GetBodyType() != Engine::RigidbodyType2D::Dynamic) continue;
            const Engine::Vector3 at = plank->GetTransform()->GetPosition();
            const Engine::Vector2 away{at.x - centre.x, at.y - centre.y};
            const float length = std::sqrt(away.x * away.x + away.y * away.y);
            // A plank at the very centre has no direction to be pushed in, and dividing by its
            // length would blow up.
            if (length <= 1e-5f) continue;
            // The force acts for one physics step: its impulse changes the velocity at once.
            const float dv = data.HammerHitForce() * Engine::Time::FixedDeltaTime() / body->GetMass();
            const Engine::Vector2 v = body->GetVelocity();
            // With force 1000, a step of 0.02 and mass 2, dv is 10. A plank offset by (3, 4) has
            // length 5, so its velocity grows by (6, 8). Distance sets only the direction, not the
            // strength.
            body->SetVelocity({v.x + away.x / length * dv, v.y + away.y / length * dv});
        }
    }
    BoosterUsed = true;
    StopProcessBooster();
    OnBoosterUsedEvent.Invoke(BoosterType);
}

void Hammer::StopProcessBooster() {
    BaseBooster::StopProcessBooster();
    SocketHolder::BoosterProcessing = false;
}

// --- TimeFreezer

void TimeFreezer::StartBoosterProcess() {
    BaseBooster::StartBoosterProcess();
    // No target on the board is awaited, so the shared tap flag is not touched.
    ShowBoosterOffer(Effect(this, &TimeFreezer::Apply));
}

void TimeFreezer::Apply() {
    BoosterUsed = true;
    StopProcessBooster();
    // Null when the handler had no level; the freeze itself is then skipped.
    if (_pauseManager) _pauseManager->SetFrozen(true);
    SoundManager::PlayOneShot(AudioClipType::Freeze);
    OnBoosterUsedEvent.Invoke(BoosterType);
}

// --- Restarter

void Restarter::StartBoosterProcess() {
    BaseBooster::StartBoosterProcess();
    ShowBoosterOffer(Effect(this, &Restarter::Apply));
}

void Restarter::Apply() {
    OnBoosterUsedEvent.Invoke(BoosterType);
    OnRestartLevelByBooster.Invoke();
    BoosterUsed = true;
    StopProcessBooster();
}

namespace {
// Subscribers of the static event would otherwise survive a static reset.
const bool g_restarterReset =
    (Engine::RegisterStaticReset([] { Restarter::OnRestartLevelByBooster.Clear(); }), true);
} // namespace

} // namespace Gameplay
