#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Clock.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"

namespace Utils {

// How long the week of the weekly star ranking still runs.
class WeeklyTimer : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Text> _timerText;

    // "{days}d {hours}h" from `utcNow` to the coming Sunday's 23:59:59 UTC (a Sunday counts to the next one).
    static std::string RemainingText(Engine::Clock::TimePoint utcNow);

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

// The application version, between square brackets, in a development build only.
class VersionShower : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Text> _versionText;

protected:
    void Start() override;
};

} // namespace Utils
