#include "qdkit/BigIntegerHandler.h"

#include <cctype>

namespace QDKit {

void BigIntegerHandler::Awake() {
    _postfixes.clear();
    for (int count = 0; count < VAR_1000; ++count)
        _postfixes.push_back(GetPostfix(count));
}

std::string BigIntegerHandler::GetPostfix(int cnt) const {
    if (cnt >= 0 && static_cast<size_t>(cnt) < _postfixes.size()) return _postfixes[static_cast<size_t>(cnt)];
    static const char* const first[] = {"", "k", "M", "B", "T"};
    if (cnt < 0) return "";
    if (cnt < 5) return first[cnt];
    const int n = cnt - 5, q = n / 26, r = n % 26;
    if (q == 0) return std::string(2, alphabet[r]);
    const int p = q - 1, s = p / 26;
    if (s == 0) return std::string{static_cast<char>(std::toupper(alphabet[p])), alphabet[r]};
    // The three-letter series ends at zzz (count 18,282); past it the count itself is shown
    // rather than reading outside the alphabet.
    if (s - 1 >= 26) return "e" + std::to_string(3LL * cnt);
    return std::string{alphabet[s - 1], alphabet[p % 26], alphabet[r]};
}

std::string BigIntegerHandler::_Compose(const std::string& left, const std::string& right, int cnt) const {
    std::string out = left;
    if (!left.empty() && !right.empty()) out += delim;
    out += right;
    out += space;
    out += GetPostfix(cnt);
    return out;
}

std::string BigIntegerHandler::BigIntToStringShorten(BigInteger bi) const {
    if (bi < VAR_1000) return bi.str();
    BigInteger remainder = bi;
    int count = 0;
    for (int k = 6; k >= 1; --k) {
        const BigInteger group = boost::multiprecision::pow(BigInteger(VAR_1000), static_cast<unsigned>(k));
        const BigInteger lower =
            boost::multiprecision::pow(BigInteger(VAR_1000), static_cast<unsigned>(k - 1));
        while (bi >= group) {
            remainder = (bi / lower) % VAR_1000;
            bi /= group;
            count += k;
        }
    }
    std::string right = remainder.str();
    right.insert(0, 3 - std::min<size_t>(3, right.size()), CHAR_ZERO);
    while (!right.empty() && right.back() == CHAR_ZERO)
        right.pop_back();
    return _Compose(bi.str(), right, count);
}

std::string BigIntegerHandler::BigIntToStringShortenText(const BigInteger& bi) const {
    const std::string text = bi.str();
    const size_t length = text.size();
    if (length < 4) return text;
    const size_t head = (length - 1) % 3 + 1;
    return _Compose(text.substr(0, head), text.substr(head, 3), static_cast<int>((length - 1) / 3));
}

} // namespace QDKit
