/*
 * Gives static access to the clock values kept in the current Runtime; nothing is stored here.
 * Each getter looks the Runtime up again and returns a fixed fallback when there is none, while
 * the setters then do nothing. DeltaTime and GameTime switch to the fixed clock during a fixed
 * step.
 */
#include "Engine/Time.h"

#include "Runtime.h"

namespace Engine {

using detail::Runtime;

namespace {
Runtime* RT() { return Runtime::Current(); }
} // namespace

float Time::DeltaTime() {
    auto* rt = RT();
    if (!rt) return 0;
    return static_cast<float>(rt->inFixedStep ? rt->fixedDeltaTime : rt->deltaTime);
}
float Time::UnscaledDeltaTime() { return RT() ? static_cast<float>(RT()->unscaledDeltaTime) : 0; }
float Time::GameTime() { return static_cast<float>(GameTimeAsDouble()); }
double Time::GameTimeAsDouble() {
    auto* rt = RT();
    if (!rt) return 0;
    return rt->inFixedStep ? rt->fixedTime : rt->time;
}
float Time::UnscaledTime() { return RT() ? static_cast<float>(RT()->unscaledTime) : 0; }
float Time::FixedTime() { return RT() ? static_cast<float>(RT()->fixedTime) : 0; }
float Time::FixedDeltaTime() { return RT() ? static_cast<float>(RT()->fixedDeltaTime) : 0.02f; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero and negative lengths are dropped, so the previous step length stays.
    if (auto* rt = RT(); rt && seconds > 0) rt->fixedDeltaTime = seconds;
}
float Time::TimeScale() { return RT() ? static_cast<float>(RT()->timeScale) : 1; }
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, so -2 has the same effect as 0.
    if (auto* rt = RT()) rt->timeScale = scale < 0 ? 0 : scale;
}
float Time::RealtimeSinceStartup() { return static_cast<float>(RealtimeSinceStartupAsDouble()); }
// The same value as UnscaledTime, not a new clock reading.
double Time::RealtimeSinceStartupAsDouble() { return RT() ? RT()->unscaledTime : 0; }
int Time::FrameCount() { return RT() ? RT()->frameCount : 0; }
float Time::MaximumDeltaTime() { return RT() ? static_cast<float>(RT()->maximumDeltaTime) : 1.0f / 3; }
void Time::SetMaximumDeltaTime(float seconds) {
    if (auto* rt = RT(); rt && seconds > 0) rt->maximumDeltaTime = seconds;
}
bool Time::InFixedTimeStep() { return RT() && RT()->inFixedStep; }

} // namespace Engine
