/*
 * Turns a tap on one socket's click zone into a reward offer and opens the socket when the offer
 * succeeds. The tap arrives through a static event shared by all zones, the offer service answers
 * through a callback, and TryUnlockSocket then frees the socket and tells listeners such as
 * RewardLockView.
 */
#include "puzzle/items/RewardLock.h"

#include "puzzle/items/RewardOffers.h"
#include "puzzle/items/Socket.h"
#include "puzzle/items/SocketClickZone.h"

namespace Gameplay {

namespace {
using ZoneHandler = Engine::Delegate<void(SocketClickZone*)>;
}

void RewardLock::Awake() {
    SocketClickZone::OnClickEvent += ZoneHandler(this, &RewardLock::TryUnlockSocketByOffer);
}

void RewardLock::OnDestroy() {
    SocketClickZone::OnClickEvent -= ZoneHandler(this, &RewardLock::TryUnlockSocketByOffer);
}

void RewardLock::TryUnlockSocketByOffer(SocketClickZone* zone) {
    if (!zone || _clickZone != zone) return;
    IRewardOffers* offers = RewardOffers::Get();
    if (!offers) return;
    // The answer can come after this lock is destroyed, so the callback holds a reference and
    // checks it instead of capturing a bare pointer.
    auto callback = [self = Engine::Ref<RewardLock>(this)](UI::RewardResult result) {
        if (RewardLock* lock = self.Get()) lock->TryUnlockSocket(result);
    };
    if (offers->EconomyModel() == Infrastructure::EconomyModel::OnlyCoins)
        offers->ShowCoinOffer(Infrastructure::RewardType::AdditionalSocket, callback, false);
    else
        offers->ShowOffer(Infrastructure::RewardType::AdditionalSocket, callback, 0, false);
}

void RewardLock::TryUnlockSocket(UI::RewardResult result) {
    if (result == UI::RewardResult::Failure) return;
    // Once the socket is bought, further taps on the zone must not open another offer.
    SocketClickZone::OnClickEvent -= ZoneHandler(this, &RewardLock::TryUnlockSocketByOffer);
    if (Socket* socket = _socket.Get()) {
        socket->_rewardLock = false;
        socket->UnLock();
    }
    OnRewardUnlock.Invoke();
}

} // namespace Gameplay
