#include "kit/utils/Version.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <vector>

#include "Engine/Debug.h"
#include "kit/core/TextSplit.h"

namespace Felsor {

namespace {

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A 32-bit integer with blanks around and an optional sign; 0 when it is not one.
int32_t ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::string Comparable(int32_t number) {
    return number == 0 ? std::string() : std::to_string(number);
}

int Order(int32_t a, int32_t b) {
    return a < b ? 1 : -1;
}

} // namespace

Version::Version(const std::string& ver) {
    const auto dashed = Utils::SplitText(ver, '-');
    if (dashed.size() >= 2) {
        std::string mark = dashed[1];
        std::transform(mark.begin(), mark.end(), mark.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        isBeta = mark == "beta";
    }
    const auto pieces = Utils::SplitText(dashed[0], '.');
    for (size_t i = 4; i < pieces.size(); ++i)
        Engine::Debug::Log("Version is not standard: " + Engine::EscapeForLog(ver));
    int32_t* numbers[] = {&major, &minor, &patch, &build};
    for (size_t i = 0; i < 4 && i < pieces.size(); ++i)
        *numbers[i] = ParseInt(pieces[i]);
}

std::string Version::ToString() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + "." +
           std::to_string(build) + (isBeta ? "-beta" : "");
}

std::string Version::ToStringComparable() const {
    return Comparable(major) + Comparable(minor) + Comparable(patch) + Comparable(build) +
           (isBeta ? "00b" : "000");
}

int Version::Compare(const Version& a, const Version& b) {
    if (a.major != b.major) return Order(a.major, b.major);
    if (a.minor != b.minor) return Order(a.minor, b.minor);
    if (a.patch != b.patch) return Order(a.patch, b.patch);
    if (a.build != b.build) return Order(a.build, b.build);
    if (a.isBeta == b.isBeta) return 0;
    return b.isBeta ? 1 : -1;
}

int Version::Compare(const std::string& a, const std::string& b) {
    return Compare(FromString(a), FromString(b));
}

Version Version::FromString(const std::string& text) {
    if (Trim(text).empty()) {
        Engine::Debug::Log("Version string is invalid - It's empty!");
        return Version(0, 0, 1, 0, false);
    }
    if (text.find('.') != std::string::npos) return Version(text);
    const int32_t n = ParseInt(text);
    Engine::Debug::Log("Version string is from a single number: " + Engine::EscapeForLog(text));
    return Version(1, 0, n, 0, false);
}

int VersionsExt::CompareTo(const Version& b, const Version& a) {
    return Version::Compare(a, b);
}

int VersionsExt::CompareTo(const Version& b, const std::string& a) {
    return Version::Compare(Version(a), b);
}

} // namespace Felsor
