#pragma once

#include <memory>
#include <optional>

#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Externals/InAppReview.h"
#include "flow/data/RateUsData.h"
#include "flow/state/DataValueSavable.h"
#include "kit/core/Singleton.h"
#include "ui/popups/RateUsPopUp.h"

namespace Tindalwick::Scripts::RateUsPopUp {

// Offers the rate-us popup on a timer after start-up and again after each offer, until the
// player rates; only while the build settings enable it.
class RateUsManager : public Utils::Singleton<RateUsManager> {
public:
    static constexpr float kScaleDuration = 0.25f;

    // Scene data.
    std::shared_ptr<GameData::RateUsData> _rateUsData;

    // Does nothing once the player has rated or while a popup is up.
    void Display();
    // Display on the scene's manager, when there is one.
    static void ForceDisplay();
    static bool NeverShowPopup() { return RateUsHandler::NeverShowPopup(); }
    // Records the rating and closes the popup.
    void GameIsRated();
    // The level-complete mode's count of completed levels.
    static void IncreaseNumberOfSessions();

    // The in-app review a second from now; the store page instead when it fails under NativeOrURL.
    // No path of the game asks for it.
    void StartInAppReview() { StartCoroutine(InAppReview(this)); }

    // The popup up now (also while it scales out), or none.
    RateUsPopUp* CurrentPopUp() const { return _currentPopUp.Get(); }

protected:
    void Start() override;

private:
    static Engine::Routine ShowingAfterTime(Engine::Ref<RateUsManager> self);
    static Engine::Routine InAppReview(Engine::Ref<RateUsManager> self);
    void OpenStoreAfterFailure();
    void Declined();
    void Rated();
    void ClosePopUp();
    void Unsubscribe(RateUsPopUp* popup);

    Engine::Ref<RateUsPopUp> _currentPopUp;
    // The popup scaling out, so closing it again does not start over.
    Engine::Ref<RateUsPopUp> _closingPopUp;
    Infrastructure::IntDataValueSavable _numberOfSessionsBeforeShowRateUs{
        "_numberOfSessionsBeforeShowRateUs"};
    // How many times the popup has been shown.
    Infrastructure::IntDataValueSavable _offerNumber{"_offerNumber"};
    // The in-app review client, made on first use, and the info of a granted request.
    std::shared_ptr<Externals::InAppReviewManager> _reviewManager;
    std::optional<Externals::ReviewInfo> _playReviewInfo;
};

} // namespace Tindalwick::Scripts::RateUsPopUp
