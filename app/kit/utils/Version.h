#pragma once

#include <cstdint>
#include <string>

namespace Felsor {

// A four-part version number with a beta mark.
struct Version {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    int32_t build = 0;
    bool isBeta = false;

    Version() = default;
    Version(int32_t major, int32_t minor, int32_t patch, int32_t build, bool isBeta)
        : major(major), minor(minor), patch(patch), build(build), isBeta(isBeta) {}
    // "major.minor.patch.build" with an optional "-beta"; missing or unreadable parts are 0,
    // parts after the fourth are logged as not standard.
    explicit Version(const std::string& ver);

    // "1.2.3.4" or "1.2.3.4-beta".
    std::string ToString() const;
    // The four numbers without leading zeros (0 writes nothing), joined, then "00b" or "000".
    std::string ToStringComparable() const;

    // 1 when b is the later version, -1 when a is, 0 when equal; a beta counts as later than
    // the same numbers without the mark.
    static int Compare(const Version& a, const Version& b);
    static int Compare(const std::string& a, const std::string& b);
    // Empty text gives 0.0.1.0; a text with a dot the text constructor's version; a single
    // number n gives 1.0.n.0 (n is 0 when it is not a number).
    static Version FromString(const std::string& text);

    bool operator==(const Version&) const = default;
};

class VersionsExt {
public:
    VersionsExt() = delete;
    // Version::Compare(a, b).
    static int CompareTo(const Version& b, const Version& a);
    static int CompareTo(const Version& b, const std::string& a);
};

} // namespace Felsor
