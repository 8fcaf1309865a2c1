#pragma once

namespace Gameplay {

// A value between a minimum and a maximum, as a fraction of the way.
struct LevelProgress {
    float CurrentValue = 0;
    float _minValue = 0;
    float _maxValue = 1;

    LevelProgress() = default;
    LevelProgress(float current, float min, float max)
        : CurrentValue(current), _minValue(min), _maxValue(max) {}
    float Progress() const { return (CurrentValue - _minValue) / (_maxValue - _minValue); }
};

} // namespace Gameplay
