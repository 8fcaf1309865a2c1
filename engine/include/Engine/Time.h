#pragma once

namespace Engine {

// Frame time. Game time is scaled and stops at time scale 0; unscaled and real
// time are not. Inside a fixed step, DeltaTime and GameTime are the fixed step's.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();
    static double GameTimeAsDouble();
    static float UnscaledTime();
    static float FixedTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Seconds of real time since start-up: follows the frames' real lengths.
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    static int FrameCount();
    // The longest game-time step one frame may take (limits the fixed steps per frame).
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool InFixedTimeStep();
};

} // namespace Engine
