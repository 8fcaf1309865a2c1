/*
 * Turns a float coin amount into a whole number and puts it into a label text.
 */
#include "meta/bonus/BonusCoinLabel.h"

#include <cmath>
#include <limits>

#include "meta/numbers/GSUINumberFormatter.h"

namespace TessorinSDK {

int BonusCoinCount(float amount) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(amount)) return 0;
    // As a float, the int maximum rounds up to 2147483648, which no longer fits, so equality must
    // be caught too.
    if (amount >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (amount <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(amount);
}

std::string BonusCoinLabel(const std::string& format, float amount) {
    constexpr int kMaxDigitsInFull = 10;
    const std::string number = VereRider::GSUINumberFormatter::FormatNumber(
        VereRider::BigInteger(BonusCoinCount(amount)), kMaxDigitsInFull);
    std::string text = format;
    const std::string placeholder = "{0}";
    // The search resumes behind the inserted number, so each placeholder is replaced once.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + number.size()))
        text.replace(at, placeholder.size(), number);
    return text;
}

} // namespace TessorinSDK
