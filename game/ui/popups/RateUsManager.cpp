/*
 * Decides when the rating popup is offered, spawns it and handles its outcome. Offers come from a
 * timer loop begun in Start, from the count of completed levels, or from ForceDisplay, and they
 * meet in Display, which refuses while a popup is up or once the rating is recorded. Display
 * copies the template, scales it in and listens to its two events. Declined and Rated both end in
 * ClosePopUp, which scales the copy out and destroys it. The copy stays the current popup until
 * that scale ends, so no second one can appear meanwhile.
 */
#include "ui/popups/RateUsManager.h"

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Tween.h"
#include "core/rateus/RateUs.h"
#include "core/root/TessorinMeta.h"
#include "flow/config/MyBuildSettings.h"

namespace Tindalwick::Scripts::RateUsPopUp {

namespace {

// The platform's rate-us handler; none when the program holds no SDK root or the component is off.
TessorinSDK::RateUsHandler* PlatformRateUs() {
    // Asking TessorinMeta for its instance would make a root where the program has none.
    if (!Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true)) return nullptr;
    TessorinSDK::TessorinMeta* root = TessorinSDK::TessorinMeta::Instance();
    auto* rateUs = root ? root->GetMetaComponent<TessorinSDK::RateUs>() : nullptr;
    return rateUs ? rateUs->GetHandler() : nullptr;
}

} // namespace

// With the build setting off, the whole object goes, so no offer can start from it. Without
// _showAfterTime no timer runs, and offers are left to the level count and ForceDisplay.
void RateUsManager::Start() {
    if (!Settings::MyBuildSettings::RateUs) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    if (!_rateUsData) {
        Engine::Debug::LogError("[RateUsManager] no rate-us data");
        return;
    }
    if (_rateUsData->_showAfterTime) StartCoroutine(ShowingAfterTime(this));
}

// Offers after the first period, then again after each offer (whether or not the last one is
// still up), until the player has rated.
Engine::Routine RateUsManager::ShowingAfterTime(Engine::Ref<RateUsManager> self) {
    // The first wait uses _timePeriodToShow and later ones _timePeriodAfterDecline: with 60 and
    // 300, Display is called 60, 360 and 660 seconds after the start. A rating given during a wait
    // makes the next Display refuse, and the loop then ends at its condition.
    float seconds = self->_rateUsData->_timePeriodToShow;
    while (!RateUsHandler::NeverShowPopup()) {
        auto wait = std::make_shared<const Engine::WaitForSeconds>(seconds);
        co_yield wait;
        // The manager may have been destroyed during the wait, so it is fetched again before use.
        RateUsManager* manager = self.Get();
        if (!manager) co_return;
        manager->Display();
        seconds = static_cast<float>(manager->_rateUsData->_timePeriodAfterDecline);
    }
}

void RateUsManager::Display() {
    // Claiming the slot through _currentPopUp also covers a popup that is still scaling out, since
    // it is cleared only after that.
    if (RateUsHandler::NeverShowPopup() || _currentPopUp) return;
    Engine::GameObject* prefab = _rateUsData ? _rateUsData->_rateUsPopUpPrefab.Get() : nullptr;
    if (!prefab) {
        Engine::Debug::LogError("[RateUsManager] no popup template '" +
                                (_rateUsData ? _rateUsData->_rateUsPopUpPrefab.Name() : std::string()) + "'");
        return;
    }
    Engine::GameObject* copy = Engine::Instantiate(prefab, GetTransform());
    RateUsPopUp* popup = copy ? copy->GetComponent<RateUsPopUp>() : nullptr;
    if (!popup) {
        Engine::Debug::LogError("[RateUsManager] the template '" + _rateUsData->_rateUsPopUpPrefab.Name() +
                                "' holds no rate-us popup");
        // A copy without the popup component could never be closed through the events, so it is
        // removed at once.
        if (copy) Engine::Object::Destroy(copy);
        return;
    }
    _currentPopUp = popup;
    UI::ImageOrderScaler* scaler = popup->_imageScaler.Get();
    // The stars are hidden before the panel grows, so they don't show until their own sequence
    // starts.
    if (scaler) scaler->HideAll();
    if (Engine::Transform* content = popup->ContentTransform()) {
        content->SetLocalScale({0, 0, 0});
        // The popup can be destroyed before the scale ends, so the callback holds a Ref and checks
        // it.
        const Engine::Ref<UI::ImageOrderScaler> stars(scaler);
        Engine::Tweens::Scale(content, {1, 1, 1}, kScaleDuration)
            .Curve(Engine::Easing::OutBack)
            .WhenDone([stars] {
                if (UI::ImageOrderScaler* alive = stars.Get()) alive->ScaleImagesSequentially();
            });
    } else if (scaler) {
        // With no panel to scale there is no tween end to wait for, so the stars start right away.
        scaler->ScaleImagesSequentially();
    }
    popup->OnClosed += Engine::Action(this, &RateUsManager::Declined);
    popup->OnRated += Engine::Action(this, &RateUsManager::Rated);
    // Counts offers from every source; IncreaseNumberOfSessions compares the total with
    // _maxOfferNumber.
    _offerNumber.SetValue(_offerNumber.Value() + 1);
    _offerNumber.Save();
}

void RateUsManager::ForceDisplay() {
    if (RateUsManager* manager = Instance()) manager->Display();
}

void RateUsManager::GameIsRated() {
    RateUsHandler::NeverShowPopup(true);
    ClosePopUp();
}

// Adds one completed level and offers the popup when the threshold is reached. With a threshold of
// 3 and a count of 2, this call makes it 3, resets it to 0 and calls Display. Once the offers
// reach the maximum, or with _showAtLevelComplete off, the count does not move.
void RateUsManager::IncreaseNumberOfSessions() {
    RateUsManager* manager = Instance();
    if (!manager || !manager->_rateUsData) return;
    const GameData::RateUsData& data = *manager->_rateUsData;
    if (manager->_offerNumber.Value() >= data._maxOfferNumber || !data._showAtLevelComplete) return;
    RateUsHandler::NumberOfSessions(RateUsHandler::NumberOfSessions() + 1);
    Infrastructure::IntDataValueSavable& before = manager->_numberOfSessionsBeforeShowRateUs;
    // The threshold is seeded from the data only while nothing is saved; after a decline, the
    // value Declined saved stays in force.
    if (!before.HasSaving()) {
        before.SetValue(data._numberOfSessionsToShow);
        before.Save();
    }
    if (RateUsHandler::NumberOfSessions() >= before.Value()) {
        RateUsHandler::NumberOfSessions(0);
        manager->Display();
    }
}

// Reads _rateUsData unchecked: it is subscribed only in Display, after a template was found in
// that data.
void RateUsManager::Declined() {
    ClosePopUp();
    _numberOfSessionsBeforeShowRateUs.SetValue(_rateUsData->_numberOfSessionsAfterDecline);
    _numberOfSessionsBeforeShowRateUs.Save();
}

void RateUsManager::Rated() {
    // The show type picks between the platform's review check and its store page. The rating is
    // recorded and the popup closed afterwards in either case, also when no handler exists.
    if (TessorinSDK::RateUsHandler* handler = PlatformRateUs()) {
        if (_rateUsData->_showType == GameData::RateUsShowType::NativeWindow ||
            _rateUsData->_showType == GameData::RateUsShowType::NativeOrURL)
            handler->ShowReviewCheck(true, 1.0f, nullptr);
        else
            handler->OpenStore();
    } else {
        Engine::Debug::LogWarning("[RateUsManager] no platform rate-us handler to take the rating");
    }
    RateUsHandler::NeverShowPopup(true);
    ClosePopUp();
}

// Each co_yield may outlive the manager, so it is fetched again after every wait. The request and
// launch operations are shared with their wait conditions, which keeps them alive while they are
// polled.
Engine::Routine RateUsManager::InAppReview(Engine::Ref<RateUsManager> self) {
    auto second = std::make_shared<const Engine::WaitForSeconds>(1.0f);
    co_yield second;
    RateUsManager* manager = self.Get();
    if (!manager) co_return;
    if (!manager->_reviewManager) manager->_reviewManager = std::make_shared<Externals::InAppReviewManager>();
    std::shared_ptr<Externals::ReviewOperation> request = manager->_reviewManager->RequestReviewFlow();
    auto requested = std::make_shared<const Engine::WaitUntil>([request] { return request->IsDone(); });
    co_yield requested;
    manager = self.Get();
    if (!manager) co_return;
    // A request that ends without an error but also without a result counts as failed, since there
    // would be nothing to launch.
    if (request->Error() != Externals::ReviewErrorCode::NoError || !request->Result()) {
        manager->OpenStoreAfterFailure();
        co_return;
    }
    manager->_playReviewInfo = request->Result();
    std::shared_ptr<Externals::ReviewOperation> launch =
        manager->_reviewManager->LaunchReviewFlow(*manager->_playReviewInfo);
    auto launched = std::make_shared<const Engine::WaitUntil>([launch] { return launch->IsDone(); });
    co_yield launched;
    manager = self.Get();
    if (!manager) co_return;
    // Cleared before the error check, so the info is dropped whether the launch succeeded or not.
    manager->_playReviewInfo.reset();
    if (launch->Error() != Externals::ReviewErrorCode::NoError) manager->OpenStoreAfterFailure();
}

void RateUsManager::OpenStoreAfterFailure() {
    if (!_rateUsData || _rateUsData->_showType != GameData::RateUsShowType::NativeOrURL) return;
    if (TessorinSDK::RateUsHandler* handler = PlatformRateUs()) handler->OpenStore();
}

// One outcome per offer: a second tap while the popup scales out does nothing.
void RateUsManager::Unsubscribe(RateUsPopUp* popup) {
    popup->OnClosed -= Engine::Action(this, &RateUsManager::Declined);
    popup->OnRated -= Engine::Action(this, &RateUsManager::Rated);
}

void RateUsManager::ClosePopUp() {
    RateUsPopUp* popup = _currentPopUp.Get();
    // A repeated close during the scale-out stops here; otherwise a second tween and a second
    // destroy would follow.
    if (!popup || _closingPopUp == popup) return;
    Unsubscribe(popup);
    _closingPopUp = popup;
    // The callback may run after the manager or the popup is gone, so both are held as Refs. The
    // slot is cleared only if it still names this popup.
    Engine::Ref<RateUsManager> self = this;
    Engine::Ref<RateUsPopUp> closing = popup;
    auto done = [self, closing] {
        RateUsPopUp* closed = closing.Get();
        if (closed) Engine::Object::Destroy(closed->GetGameObject());
        if (RateUsManager* manager = self.Get(); manager && manager->_currentPopUp == closed)
            manager->_currentPopUp = nullptr;
    };
    Engine::Transform* content = popup->ContentTransform();
    if (!content) {
        done();
        return;
    }
    Engine::Tweens::Scale(content, {0, 0, 0}, kScaleDuration).Curve(Engine::Easing::InBack).WhenDone(done);
}

} // namespace Tindalwick::Scripts::RateUsPopUp
