#pragma once

#include <string>

namespace TessorinSDK {

// The coins of an offer as a whole number: the amount truncated, held to the range of int.
int BonusCoinCount(float amount);

// The popups' coin label: `format` with {0} = the truncated amount in full (up to 10 digits)
// with the device culture's group separators, e.g. "+{0} <sprite=3>" and 12345 give
// "+12,345 <sprite=3>" in English.
std::string BonusCoinLabel(const std::string& format, float amount);

} // namespace TessorinSDK
