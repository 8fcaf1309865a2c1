#pragma once

namespace Infrastructure {

enum class RestartMode : int { Exit = 0, Restart = 1, RestartAndExit = 2 };

// Which restart and menu buttons the game window offers; read once, when created.
class RemoteRestartConfig {
public:
    // From the configuration key "restart_mode" (0 when absent).
    RemoteRestartConfig();

    RestartMode GetRestartMode() const { return _restartMode; }

private:
    RestartMode _restartMode;
};

// The game window's buttons under a restart mode.
struct RestartButtons {
    bool restartButton = false;
    bool menuButton = false;
};

// Throws std::out_of_range for a value outside RestartMode.
RestartButtons ButtonsForRestartMode(RestartMode mode);

} // namespace Infrastructure
