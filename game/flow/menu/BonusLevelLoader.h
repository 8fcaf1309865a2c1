#pragma once

#include <functional>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"

namespace Infrastructure {

// What the bonus-level loader needs of the calendar popup: its two play buttons, the day picked
// and hiding it. The popup layer sets the lookup when the calendar exists.
class ICalendarPopup {
public:
    virtual ~ICalendarPopup() = default;
    Engine::Event<> OnPlayClicked;
    Engine::Event<> OnPlayRewardClicked;
    // The selected day button's number (1 to the days of the month).
    virtual int SelectedDayNumber() const = 0;
    virtual void Hide() = 0;

    static inline std::function<ICalendarPopup*()> Lookup;
    static ICalendarPopup* Get();
    static void EnsureResetRegistered();
};

// The menu's way into the bonus levels: the calendar's play buttons load the picked day's bonus
// level over the menu, and a new month starts the calendar afresh.
class BonusLevelLoader : public Engine::Behaviour {
public:
    static constexpr int GameSceneBuildIndex = 3;
    static constexpr int BonusSceneBuildIndex = 4;
    // The month the day marks belong to, as year × 12 + month − 1.
    static constexpr const char* MarksMonthKey = "BonusDay_Month";

    // The calendar's plain play button.
    void LoadBonusLevel();
    // The calendar's play-for-a-reward button: the bonus level offer first.
    void TryLoadBonusLevel();
    // Writes 0 under "BonusDay_" + day for every day of this month and clears every day's started
    // and complete marks, so last month's marks do not carry over.
    void ResetBonusLevelProgress();

    static int CurrentMonth();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind(bool bind);
    ICalendarPopup* _boundCalendar = nullptr;
};

} // namespace Infrastructure
