#pragma once

#include <string>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

#include "qdkit/SingletonSimple.h"

namespace QDKit {

using BigInteger = boost::multiprecision::cpp_int;

// Short texts of big integers: a leading group, up to three more digits and a postfix of the
// group count ("k", "M", "B", "T", then aa..zz, Aa..Zz, aaa..).
class BigIntegerHandler : public SingletonSimple<BigIntegerHandler> {
public:
    static constexpr int VAR_1000 = 1000;
    static constexpr const char* FORMAT = "000";
    static constexpr char CHAR_ZERO = '0';
    static constexpr const char* delim = ".";
    static constexpr const char* space = " ";
    static constexpr const char* alphabet = "abcdefghijklmnopqrstuvwxyz";

    // The value form: 1500 gives "1.5 k", 10^15 gives "1 aa".
    std::string BigIntToStringShorten(BigInteger bi) const;
    // The text form, digits as written: 1000 gives "1.000 k".
    std::string BigIntToStringShortenText(const BigInteger& bi) const;
    std::string GetPostfix(int cnt) const;

protected:
    void Awake() override;

private:
    std::string _Compose(const std::string& left, const std::string& right, int cnt) const;

    std::vector<std::string> _postfixes;
};

// The extension front of the shared handler.
struct BigIntegerFormatterHelper {
    static std::string ToStringShorten(const BigInteger& bi) {
        return BigIntegerHandler::Instance()->BigIntToStringShorten(bi);
    }
    static std::string ToStringShortenText(const BigInteger& bi) {
        return BigIntegerHandler::Instance()->BigIntToStringShortenText(bi);
    }
};

} // namespace QDKit
