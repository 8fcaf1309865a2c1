#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"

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

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
};

} // namespace Utils
