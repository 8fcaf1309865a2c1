/*
 * Holds the settings given to two ad networks, a spend figure and data-processing options, in one
 * shared state. Each class reads and writes its own part of it, and each Reset has to leave the
 * other's part alone. The registered static reset clears both together.
 */
#include "Externals/AdNetworkSettings.h"

#include <stdexcept>

#include "Engine/Application.h"

namespace Externals {

namespace {

struct SettingsState {
    std::optional<double> spend;
    int spendSets = 0;
    bool spendFails = false;
    std::optional<AudienceNetworkSettings::Options> audience;
};

SettingsState& State() {
    static SettingsState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = SettingsState{}; }), true);
    (void)registered;
    return state;
}

} // namespace

void VideoNetworkFpd::SetTotalSpendLast7DaysUsd(double spend) {
    auto& s = State();
    // Counted before the failure check, so refused attempts count too: after 5 is accepted and 7
    // refused, SetCount gives 2 and the stored spend is still 5.
    ++s.spendSets;
    if (s.spendFails) throw std::runtime_error("first-party data is not accepted");
    s.spend = spend;
}

std::optional<double> VideoNetworkFpd::TotalSpendLast7DaysUsd() {
    return State().spend;
}

int VideoNetworkFpd::SetCount() {
    return State().spendSets;
}

void VideoNetworkFpd::SetFailing(bool failing) {
    State().spendFails = failing;
}

void VideoNetworkFpd::Reset() {
    // The audience options are copied out first because replacing the whole state would wipe them
    // as well.
    auto audience = State().audience;
    State() = SettingsState{};
    State().audience = audience;
}

void AudienceNetworkSettings::SetDataProcessingOptions(std::vector<std::string> options) {
    // Replaces the earlier options whole, so a country and state given before become empty again.
    State().audience = Options{std::move(options), std::nullopt, std::nullopt};
}

void AudienceNetworkSettings::SetDataProcessingOptions(std::vector<std::string> options, int country,
                                                       int state) {
    State().audience = Options{std::move(options), country, state};
}

std::optional<AudienceNetworkSettings::Options> AudienceNetworkSettings::Current() {
    return State().audience;
}

void AudienceNetworkSettings::Reset() {
    State().audience.reset();
}

} // namespace Externals
