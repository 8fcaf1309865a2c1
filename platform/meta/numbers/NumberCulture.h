#pragma once

#include <string>

namespace VereRider {

// The separators a culture writes numbers with.
struct NumberCulture {
    std::string numberGroupSeparator = ",";
    std::string numberDecimalSeparator = ".";

    static NumberCulture Invariant() { return {}; }
    static NumberCulture English() { return {",", "."}; }
    static NumberCulture German() { return {".", ","}; }

    // The device's culture; the invariant one until set, and again with each new Application.
    static const NumberCulture& Current();
    static void SetCurrent(NumberCulture culture);
};

} // namespace VereRider
