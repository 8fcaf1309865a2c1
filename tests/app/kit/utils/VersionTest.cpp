/*
 * Pins how version text becomes a four-number Version, how two versions compare, and how one is
 * turned back into text. The first test feeds strings through parsing and printing and reads the
 * engine log captured by the fixture, since badly shaped input is reported there and still yields
 * a usable version. The second builds versions from numbers and a beta flag, so a parsing error
 * can't hide a comparison error.
 */
#include "kit/utils/Version.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using Felsor::Version;

namespace {

class VersionTest : public EngineTesting::EngineTest {};

TEST_F(VersionTest, FromStringTable) {
    const struct {
        const char* text;
        const char* version;
        const char* logLine; // nullptr: none
    } cases[] = {
        {"", "0.0.1.0", "Version string is invalid - It's empty!"},
        {"   ", "0.0.1.0", "Version string is invalid - It's empty!"},
        {"7", "1.0.7.0", "Version string is from a single number: 7"},
        {"x", "1.0.0.0", "Version string is from a single number: x"},
        {"1.2.3.4", "1.2.3.4", nullptr},
        {"1.2", "1.2.0.0", nullptr},
        {"2.a.3", "2.0.3.0", nullptr},
        {"1.2.3.4-Beta", "1.2.3.4-beta", nullptr},
        {"1.2.3.4-rc", "1.2.3.4", nullptr},
        {"1.2.3.4.5.6", "1.2.3.4", "Version is not standard: 1.2.3.4.5.6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        logs.Clear();
        EXPECT_EQ(Version::FromString(c.text).ToString(), c.version);
        const auto lines = logs.Messages(Engine::LogLevel::Info);
        if (c.logLine) {
            // One line per piece after the fourth.
            const size_t expected = std::string(c.text) == "1.2.3.4.5.6" ? 2 : 1;
            // The assertion stops the test here, because the next line reads lines[0].
            ASSERT_EQ(lines.size(), expected);
            EXPECT_EQ(lines[0], c.logLine);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(VersionTest, ComparisonAndTextForms) {
    // Compare answers 1 when the second argument is the greater, here because 4 beats 3 in the
    // third place; CompareTo below has the opposite sign.
    EXPECT_EQ(Version::Compare(Version(1, 2, 3, 4, false), Version(1, 2, 4, 0, false)), 1);
    EXPECT_EQ(Version::Compare(Version(2, 0, 0, 0, false), Version(1, 9, 9, 9, false)), -1);
    EXPECT_EQ(Version::Compare(Version(1, 0, 0, 0, false), Version(1, 0, 0, 0, true)), 1);
    EXPECT_EQ(Version::Compare(Version(1, 0, 0, 0, true), Version(1, 0, 0, 0, false)), -1);
    EXPECT_EQ(Version::Compare(Version(1, 0, 0, 0, true), Version(1, 0, 0, 0, true)), 0);
    // Pieces compare as numbers, so 10 is above 2, although "1.10" sorts before "1.2" as text.
    EXPECT_EQ(Version::Compare("1.2", "1.10"), 1);
    EXPECT_EQ(Version::Compare("3", "1.0.3.0"), 0);
    EXPECT_EQ(Felsor::VersionsExt::CompareTo(Version(1, 0, 0, 0, false), Version(2, 0, 0, 0, false)), -1);
    EXPECT_EQ(Felsor::VersionsExt::CompareTo(Version(1, 0, 0, 0, false), std::string("0.9")), 1);

    // Zero components add no digits and a three-character ending follows: 1, 0, 12, 0 gives "1" +
    // "12" + "000", and the beta flag changes the ending to "00b".
    const std::pair<Version, const char*> comparable[] = {
        {Version(1, 0, 12, 0, false), "112000"},
        {Version(1, 0, 12, 0, true), "11200b"},
        {Version(0, 0, 0, 0, false), "000"},
        {Version(10, 2, 0, 7, false), "1027000"},
    };
    for (const auto& [version, text] : comparable)
        EXPECT_EQ(version.ToStringComparable(), text) << version.ToString();
    EXPECT_EQ(Version(1, 0, 7, 0, false).ToString(), "1.0.7.0");
    EXPECT_EQ(Version(1, 2, 3, 4, true).ToString(), "1.2.3.4-beta");
}

} // namespace
