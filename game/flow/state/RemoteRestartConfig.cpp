/*
 * Turns a configured number into a pair of button flags. The number is cast unchecked, so a
 * configured 5 is kept as it is and throws only when the buttons are asked for.
 */
#include "flow/state/RemoteRestartConfig.h"

#include <stdexcept>
#include <string>

#include "flow/state/GameConfigTable.h"

namespace Infrastructure {

RemoteRestartConfig::RemoteRestartConfig()
    : _restartMode(static_cast<RestartMode>(GameConfigTable::GetInt("restart_mode", 0).value_or(0))) {}

RestartButtons ButtonsForRestartMode(RestartMode mode) {
    switch (mode) {
    case RestartMode::Exit:
        return {false, true};
    case RestartMode::Restart:
        return {true, false};
    case RestartMode::RestartAndExit:
        return {true, true};
    }
    throw std::out_of_range("RestartMode " + std::to_string(static_cast<int>(mode)));
}

} // namespace Infrastructure
