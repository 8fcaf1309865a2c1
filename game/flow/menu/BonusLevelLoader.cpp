/*
 * Connects the calendar popup to the bonus scene and clears the day marks when the month changes.
 * Enabling binds the two play buttons and disabling unbinds them. The plain button goes straight
 * to LoadBonusLevel, while the reward button gets there through an offer. The picked day travels
 * to the bonus scene through Statistics.
 */
#include "flow/menu/BonusLevelLoader.h"

#include <chrono>
#include <string>

#include "Engine/Application.h"
#include "Engine/Clock.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Scene.h"
#include "flow/controllers/BonusLevelController.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/menu/MainMenuSceneHelper.h"
#include "flow/rewards/RewardShowService.h"
#include "flow/state/Constants.h"
#include "flow/state/Statistics.h"
#include "puzzle/level/PlatformServices.h"

namespace Infrastructure {

namespace {
using Handler = Engine::Delegate<void()>;
// A month has at most this many day marks to clear.
constexpr int kLongestMonth = 31;
} // namespace

void ICalendarPopup::EnsureResetRegistered() {
    static const bool registered = (Engine::RegisterStaticReset([] { Lookup = nullptr; }), true);
    (void)registered;
}

ICalendarPopup* ICalendarPopup::Get() {
    EnsureResetRegistered();
    // Null until a lookup is set, and also when the lookup finds no calendar.
    return Lookup ? Lookup() : nullptr;
}

int BonusLevelLoader::CurrentMonth() {
    using namespace std::chrono;
    const year_month_day today{floor<days>(Engine::Clock::Current().Now())};
    // Months get consecutive numbers across years: March 2024 is 2024 * 12 + 3 - 1 = 24290,
    // December 2024 is 24299 and January 2025 is 24300.
    return static_cast<int>(today.year()) * 12 + static_cast<int>(static_cast<unsigned>(today.month())) - 1;
}

void BonusLevelLoader::Awake() {
    ICalendarPopup::EnsureResetRegistered();
    // Once per month, at the first visit of the menu in it (the 1st or later).
    if (Engine::PlayerPrefs::GetInt(MarksMonthKey, -1) != CurrentMonth()) ResetBonusLevelProgress();
}

void BonusLevelLoader::ResetBonusLevelProgress() {
    const std::string prefix = Constants::SavePrefix::BONUS_DAY_PREFIX;
    const int days = Statistics::DayInMonth();
    for (int day = 1; day <= days; ++day)
        Engine::PlayerPrefs::SetInt(prefix + std::to_string(day), 0);
    // Runs to 31 whatever the current month, since the old marks may come from a longer one: in
    // April, day 31 of March must go too.
    for (int day = 1; day <= kLongestMonth; ++day) {
        Engine::PlayerPrefs::DeleteKey(BonusLevelController::DayStartedKey(day));
        Engine::PlayerPrefs::DeleteKey(BonusLevelController::DayCompleteKey(day));
    }
    // Recording the month keeps Awake from resetting again until it changes.
    Engine::PlayerPrefs::SetInt(MarksMonthKey, CurrentMonth());
}

void BonusLevelLoader::OnEnable() {
    Bind(true);
}

void BonusLevelLoader::OnDisable() {
    Bind(false);
}

void BonusLevelLoader::Bind(bool bind) {
    ICalendarPopup* calendar = ICalendarPopup::Get();
    if (!bind) {
        // Only a calendar still there, and the one bound, is unbound: it may be gone already.
        if (calendar && calendar == _boundCalendar) {
            calendar->OnPlayClicked -= Handler(this, &BonusLevelLoader::LoadBonusLevel);
            calendar->OnPlayRewardClicked -= Handler(this, &BonusLevelLoader::TryLoadBonusLevel);
        }
        _boundCalendar = nullptr;
        return;
    }
    // With no calendar yet, nothing is bound; only a later enable tries again.
    if (!calendar) return;
    calendar->OnPlayClicked += Handler(this, &BonusLevelLoader::LoadBonusLevel);
    calendar->OnPlayRewardClicked += Handler(this, &BonusLevelLoader::TryLoadBonusLevel);
    // Remembered just to be compared on unbinding; it is never followed, as the calendar may be
    // gone by then.
    _boundCalendar = calendar;
}

void BonusLevelLoader::LoadBonusLevel() {
    if (Gameplay::IFraudCheck* fraud = Gameplay::PlatformServices::Fraud(); fraud && fraud->IsFraudBlocked())
        return;
    ICalendarPopup* calendar = ICalendarPopup::Get();
    // Without a calendar the stored day number stays as it was and the load still goes ahead.
    if (calendar) {
        calendar->Hide();
        Statistics::SetCurrentBonusLevelNumber(calendar->SelectedDayNumber());
    }
    // The cover goes up before any scene is unloaded or the menu hidden, so the switch happens
    // behind it.
    LoadingScreenController::MoveToTop();
    if (Engine::SceneManager::GetSceneByBuildIndex(GameSceneBuildIndex).IsLoaded())
        Engine::SceneManager::UnloadSceneAsync(GameSceneBuildIndex);
    Engine::SceneManager::LoadSceneAsync(BonusSceneBuildIndex, Engine::LoadSceneMode::Additive);
    MainMenuSceneHelper::HideRoots();
}

void BonusLevelLoader::TryLoadBonusLevel() {
    Rewards::RewardShowService::ShowOffer(
        RewardType::BonusLevel,
        [self = Engine::Ref<BonusLevelLoader>(this)](UI::RewardResult result) {
            // Any result other than Failure opens the level. The loader may be destroyed while the
            // offer is open, hence the Ref.
            if (result == UI::RewardResult::Failure) return;
            if (BonusLevelLoader* loader = self.Get()) loader->LoadBonusLevel();
        },
        0, false);
}

} // namespace Infrastructure
