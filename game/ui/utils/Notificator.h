#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Clock.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"

namespace Utils {

// The game's own reminder settings. It schedules nothing (the platform SDK's notifications reach
// the device); a pause with lives missing only writes when the health reminder would be due.
class Notificator : public Engine::Behaviour {
public:
    static constexpr const char* ChannelID = "Notification";
    static constexpr const char* ChannelDescription = "Description";

    // Scene data.
    std::vector<std::string> _messages;
    int _notificationsCount = 10;
    std::string _healthMassage;
    // Local time of day of each daily reminder.
    std::chrono::seconds _deliveryTime = std::chrono::hours(17) + std::chrono::minutes(37);

    // The application's product name, the reminders' title.
    static std::string Title();

    // The reminder steps. This game's reminders are scheduled by the platform SDK, so these
    // create nothing and nothing starts the daily series.
    void InitializeNotifications() {}
    void CreateNotificationsDelayed() {}
    // One reminder due at a local time.
    virtual void CreateNotification(const std::string& title, const std::string& text,
                                    Engine::Clock::TimePoint due);
    // For i in 1..`_notificationsCount`: the message at i modulo the list's length, due today plus
    // i days at `_deliveryTime` local time, one second of game time apart.
    static Engine::Routine CreateDailyNotifications(Engine::Ref<Notificator> self);

protected:
    void Awake() override;
    void Start() override {}
    void OnApplicationPause(bool paused) override;
};

} // namespace Utils
