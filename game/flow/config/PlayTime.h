#pragma once

#include <map>
#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"
#include "flow/common/AnalyticsData.h"

namespace Tindalwick::Scripts::MyAnalytics {

// Counts seconds of play per configured id, stored as a float under the id itself.
class PlayTime : public Engine::Behaviour {
public:
    static constexpr float Period = 60.0f;

    // Scene data.
    std::shared_ptr<Infrastructure::AnalyticsData> _analyticsData;

    // Seconds counted in this process.
    static inline float playTime = 0.0f;

    const std::map<std::string, float>& CurrentTimeMap() const { return _currentTimeMap; }
    static void EnsureResetRegistered();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void Begin();

    static Engine::Routine Counting(PlayTime* self);

    std::map<std::string, float> _currentTimeMap;
    Engine::Coroutine _counting;
    bool _started = false;
};

} // namespace Tindalwick::Scripts::MyAnalytics
