// Random ids: version-4 UUIDs in the two spellings the platform's records use.
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/ids/Uuid.h"

namespace {

TEST(UuidTest, IdsAreVersionFourInBothSpellingsAndDoNotRepeat) {
    // The third group opens with the version digit 4, and the fourth with 8, 9, a or b, the
    // variant of a version-4 UUID.
    const std::regex grouped("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const std::regex plain("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = TessorinSDK::NewUuid();
        const std::string hex = TessorinSDK::NewUuidHex();
        ASSERT_TRUE(std::regex_match(id, grouped)) << id;
        ASSERT_TRUE(std::regex_match(hex, plain)) << hex;
        seen.insert(id);
        seen.insert(hex);
    }
    // A set drops duplicates, so 2000 entries from 1000 rounds mean no value ever came twice.
    EXPECT_EQ(seen.size(), 2000u);
}

} // namespace
