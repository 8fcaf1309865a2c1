#include "puzzle/board/SocketHolder.h"

#include "Engine/Application.h"
#include "Engine/Transform.h"
#include "flow/state/MyVibration.h"
#include "puzzle/items/Bolt.h"
#include "puzzle/items/BoltHolder.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/PlatformServices.h"
#include "puzzle/sound/SoundManager.h"

namespace Gameplay {

namespace {
bool OnBoard(const Bolt* bolt) {
    for (const auto& listed : BoltHolder::Bolts())
        if (listed.Get() == bolt) return true;
    return false;
}

const bool kResetRegistered = (Engine::RegisterStaticReset([] {
                                   SocketHolder::BoosterProcessing = false;
                                   SocketHolder::BoltScrewedIn.Clear();
                               }),
                               true);
using SocketHandler = Engine::Delegate<void(Socket*)>;
} // namespace

Bolt* SocketHolder::CurrentBolt() const {
    Bolt* bolt = _currentBolt.Get();
    return bolt && OnBoard(bolt) ? bolt : nullptr;
}

void SocketHolder::Start() {
    // A booster still waiting when its level went away leaves the flag set; a new board has none.
    BoosterProcessing = false;
    Socket::OnClickEvent += SocketHandler(this, &SocketHolder::TrySetOrGetBolt);
}

void SocketHolder::OnDestroy() {
    Socket::OnClickEvent -= SocketHandler(this, &SocketHolder::TrySetOrGetBolt);
}

void SocketHolder::TrySetOrGetBolt(Socket* socket) {
    if (BoosterProcessing || !_levelStarted || !socket) return;
    // A bolt the bolt remover took while it was in hand has left the board: the hand is empty.
    if (Bolt* held = _currentBolt.Get(); held && !OnBoard(held)) _currentBolt = nullptr;

    if (Bolt* bolt = _currentBolt.Get()) {
        Socket* own = bolt->CurrentSocket.Get();
        // A padlock keeps a socket locked; a bolt put in would toggle it open under the bolt.
        const bool accepts = socket == own || (!socket->IsObstructed() && !socket->_padlocked);
        if (accepts) {
            SoundLogic::SoundManager::PlayOneShot(SoundLogic::AudioClipType::ScrewIn);
            bolt->MoveTo(socket->GetTransform()->GetPosition(), [held = Engine::Ref<Bolt>(bolt)] {
                if (Bolt* b = held.Get()) b->ScrewIn();
            });
            if (own) own->ToggleLock();
            socket->ToggleLock();
            socket->SetBolt(bolt);
            _currentBolt = nullptr;
            Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
            BoltScrewedIn.Invoke();
        } else if (Bolt* other = socket->GetBolt()) {
            bolt->ScrewIn();
            _currentBolt = other;
            other->Unscrew();
        }
    } else if (Bolt* other = socket->GetBolt()) {
        _currentBolt = other;
        other->Unscrew();
        Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
    }

    RequestInterstitials();
}

void SocketHolder::RequestInterstitials() {
    IInterstitialAds* ads = PlatformServices::Interstitials();
    if (!ads) return;
    if (ads->IsCanShowInterstitial(InterNames::EARLY)) ads->ShowInterstitialEarly(nullptr);
    ads->ShowInterstitialMidgame(nullptr);
}

} // namespace Gameplay
