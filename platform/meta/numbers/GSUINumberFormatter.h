#pragma once

#include <optional>
#include <string>
#include <vector>

#include "meta/numbers/BigInteger.h"
#include "meta/numbers/NumberCulture.h"

namespace VereRider {

// Amounts as text: in full with group separators, or compact with a unit suffix
// ("1.23M"), and such texts read back.
class GSUINumberFormatter {
public:
    // Index c stands for 10^(3c): "", "K", "M", "B", "T", "aa".."zz", "AA".."ZZ" (1,357 entries).
    static const std::vector<std::string>& Units();

    // In full when maxDigit > 0 and the amount has at most maxDigit digits; plain digits up to
    // 1000; else compact. Without a culture the current one is used.
    static std::string FormatNumber(const BigInteger& number, int maxDigit,
                                    const NumberCulture* culture = nullptr);
    static std::string AddThousandSeparator(const std::string& text, const std::string& separator);
    // The amount of a text such as "1.5K" or "1234"; nothing (the reason in `error`) when the
    // text holds no number or its unit is not one of Units().
    static std::optional<BigInteger> GetBigIntegerFromString(const std::string& text,
                                                             std::string* error = nullptr);

    // log10 of a positive amount in double precision, as the digit count and the unit are taken.
    static double Log10(const BigInteger& number);

private:
    static std::vector<std::string> GenerateUnits();
};

} // namespace VereRider
