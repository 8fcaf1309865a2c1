/*
 * Checks the formatter that turns big integers into short texts with a unit, or into fully grouped
 * digits, and the parser that reads such texts back. Formatting goes by the number of digits: up
 * to maxDigit the amount is written out in full, beyond that it is scaled by a power of 1000 and
 * given a suffix from the unit table. Separators come from the culture passed in, or from the
 * current one if none is given. The last tests join both directions and allow for the digits that
 * the short form loses.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "meta/numbers/GSUINumberFormatter.h"

namespace {

using VereRider::BigInteger;
using VereRider::GSUINumberFormatter;
using VereRider::NumberCulture;

// Integer power, so amounts far beyond the range of a double stay exact.
BigInteger Pow10(unsigned e) {
    return boost::multiprecision::pow(BigInteger(10), e);
}

TEST(GSUINumberFormatterUnits, TableHasEveryUnitInOrder) {
    const auto& units = GSUINumberFormatter::Units();
    ASSERT_EQ(units.size(), 1357u);
    // Each step in the index is a factor of 1000. After the empty unit and K to T, the two-letter
    // units start at 5 and run 26 to a first letter: ba is 5 + 26 = 31, zz is 5 + 675 = 680. The
    // capitals follow from 681 to 1356, 1357 entries in all.
    const std::vector<std::pair<size_t, std::string>> cases = {
        {0, ""},    {1, "K"},   {2, "M"},    {3, "B"},    {4, "T"},    {5, "aa"},    {6, "ab"},
        {30, "az"}, {31, "ba"}, {680, "zz"}, {681, "AA"}, {682, "AB"}, {1356, "ZZ"},
    };
    for (const auto& [index, suffix] : cases)
        EXPECT_EQ(units[index], suffix) << "index " << index;
    EXPECT_EQ(&units, &GSUINumberFormatter::Units()) << "built once and shared";
}

TEST(GSUINumberFormatterFormat, EnglishTable) {
    const NumberCulture english = NumberCulture::English();
    struct Case {
        BigInteger amount;
        int maxDigit;
        std::string text;
    };
    // The short texts fit a cut to two decimals followed by rounding to three digits: 98.765
    // becomes 98.76 and then 98.8, 1.9999 becomes 1.99, and 999.999 becomes 999.99 and then 1000.
    // With maxDigit, 123456 has six digits, so a limit of 5 gives 123K and a limit of 6 gives
    // 123,456.
    const std::vector<Case> cases = {
        {999, 0, "999"},
        {1000, 0, "1000"},
        {1001, 0, "1.00K"},
        {12345, 0, "12.3K"},
        {123456, 0, "123K"},
        {1234567, 0, "1.23M"},
        {999999, 0, "1000K"},
        {1234567, 10, "1,234,567"},
        {123456, 5, "123K"},
        {123456, 6, "123,456"},
        // Zero is "0" whatever the digit limit.
        {0, 0, "0"},
        {0, 5, "0"},
        {0, 2147483647, "0"},
        // Their double logarithm lies just below the whole number: one unit lower, one digit fewer.
        {1000000, 0, "1000K"},
        {1000000000, 0, "1000M"},
        {1000000, 6, "1,000,000"},
        {1000, 3, "1,000"},
        {BigInteger(1999999999999LL), 0, "1.99T"},
        {BigInteger(12) * Pow10(15), 0, "12.0aa"},
        // Every amount a double holds takes ln(n) / ln(10) of its nearest double.
        {BigInteger(4294967296LL), 0, "4.29B"},
        {Pow10(10), 10, "10.0B"},
        {Pow10(10), 11, "10,000,000,000"},
        {Pow10(15) + 1, 0, "1000T"},
        {Pow10(18), 0, "1000aa"},
        {Pow10(19), 0, "10.0ab"},
        {Pow10(300), 0, "1000dq"},
        {BigInteger("98765432109876543210"), 0, "98.8ab"},
        {BigInteger("98765432109876543210"), 30, "98,765,432,109,876,543,210"},
        // Beyond the double range the logarithm comes from the top bits.
        {Pow10(309), 0, "1000dt"},
        {BigInteger(5) * Pow10(2043), 0, "5.00AA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GSUINumberFormatter::FormatNumber(c.amount, c.maxDigit, &english), c.text)
            << c.amount << " maxDigit " << c.maxDigit;
}

TEST(GSUINumberFormatterFormat, BeyondTheLastUnitKeepsZZ) {
    const NumberCulture english = NumberCulture::English();
    // The last unit stands for 10^(3 x 1356) = 10^4068. Larger amounts have no further unit to
    // move to, so the number before it grows instead, and without separators.
    EXPECT_EQ(GSUINumberFormatter::FormatNumber(Pow10(4071), 0, &english), "1000ZZ");
    EXPECT_EQ(GSUINumberFormatter::FormatNumber(BigInteger(123) * Pow10(4074), 0, &english), "123000000ZZ");
}

TEST(GSUINumberFormatterFormat, SeparatorsComeFromTheCulture) {
    const NumberCulture german = NumberCulture::German();
    EXPECT_EQ(GSUINumberFormatter::FormatNumber(1234567, 0, &german), "1,23M");
    EXPECT_EQ(GSUINumberFormatter::FormatNumber(1234567, 10, &german), "1.234.567");
    EXPECT_EQ(GSUINumberFormatter::FormatNumber(12345, 0, &german), "12,3K");
}

TEST(GSUINumberFormatterFormat, WithoutACultureTheCurrentOneIsUsed) {
    {
        // The inner scope ends this application before the next one is created, so the German
        // culture set here must not be seen by the second.
        Engine::Application app;
        EXPECT_EQ(GSUINumberFormatter::FormatNumber(1234567, 10), "1,234,567");
        NumberCulture::SetCurrent(NumberCulture::German());
        EXPECT_EQ(GSUINumberFormatter::FormatNumber(1234567, 10), "1.234.567");
        EXPECT_EQ(GSUINumberFormatter::FormatNumber(1234567, 0), "1,23M");
    }
    Engine::Application next;
    EXPECT_EQ(GSUINumberFormatter::FormatNumber(1234567, 10), "1,234,567") << "a new application resets it";
}

TEST(GSUINumberFormatterFormat, NegativeAmountsCarryASignBeforeTheMagnitude) {
    const NumberCulture english = NumberCulture::English();
    // The sign is not counted as a digit or grouped: 1234 is formatted as usual and the minus put
    // in front.
    EXPECT_EQ(GSUINumberFormatter::FormatNumber(-1234, 10, &english), "-1,234");
    EXPECT_EQ(GSUINumberFormatter::FormatNumber(-12345, 0, &english), "-12.3K");
}

TEST(GSUINumberFormatterSeparator, Table) {
    // Groups are counted from the right, so the first one has one to three digits and no separator
    // stands before it. The separator may be empty or longer than one character.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"", ",", ""},
        {"1", ",", "1"},
        {"123", ",", "123"},
        {"1234", ",", "1,234"},
        {"12345", ",", "12,345"},
        {"123456", ",", "123,456"},
        {"1234567", ".", "1.234.567"},
        {"1234567", "", "1234567"},
        {"1234", "  ", "1  234"},
    };
    for (const auto& [text, separator, out] : cases)
        EXPECT_EQ(GSUINumberFormatter::AddThousandSeparator(text, separator), out) << text;
}

class GSUINumberParseTest : public ::testing::Test {
protected:
    // The switch is static and outlives the test, so the destructor turns it on again. It silences
    // the errors that bad input logs; a LogCapture still receives them.
    GSUINumberParseTest() { Engine::Debug::SetStderrEnabled(false); }
    ~GSUINumberParseTest() override { Engine::Debug::SetStderrEnabled(true); }
};

TEST_F(GSUINumberParseTest, ReadsNumbersWithAndWithoutUnits) {
    // Two decimals are kept and the rest cut, so 2.345M is 234 x 10^4. Without a unit the fraction
    // is dropped. Text before the first number is skipped, and so is what follows the unit, as in
    // 12K34.
    const std::vector<std::pair<std::string, BigInteger>> cases = {
        {"1.5K", 1500},
        {"2.345M", 2340000},
        // The comma becomes a decimal point.
        {"1,234", 1},
        {"1234", 1234},
        {"0", 0},
        {"12.99", 12},
        {"coins: 42", 42},
        {"3B", BigInteger(3000000000LL)},
        {"1.15K", 1140}, // 1.15 x 100 is just below 115 in double precision
        {"7aa", BigInteger(7) * Pow10(15)},
        {"2ZZ", BigInteger(2) * Pow10(4068)},
        {"12K34", 12000},
    };
    for (const auto& [text, amount] : cases) {
        std::string error;
        auto value = GSUINumberFormatter::GetBigIntegerFromString(text, &error);
        // Has to stop the test, because the next line reads the optional's value.
        ASSERT_TRUE(value.has_value()) << text << ": " << error;
        EXPECT_EQ(*value, amount) << text;
    }
}

TEST_F(GSUINumberParseTest, FailsWithTheFormatMessages) {
    Engine::LogCapture log;
    // Texts without a readable number give the format message, and so do 400 nines, which exceed
    // the range of a double. A number followed by an unknown unit gives the other message. Units
    // are matched exactly: a space before K becomes part of the unit, and a small k is not K.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Invalid format "},
        {"K", "Invalid format K"},
        {"1.5 K", "Invalid number 1.5 K|1.5"},
        {"10k", "Invalid number 10k|10"},
        {"3Q", "Invalid number 3Q|3"},
        {std::string(400, '9'), "Invalid format " + std::string(400, '9')},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(GSUINumberFormatter::GetBigIntegerFromString(text, &error).has_value()) << text;
        EXPECT_EQ(error, message) << text;
    }
    // An unknown unit is also an engine error naming the unit part.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Invalid number 1.5 K|1.5| K"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Invalid number 10k|10|k"));
}

TEST_F(GSUINumberParseTest, CompactTextsReadBackWithinTheirShownDigits) {
    const NumberCulture english = NumberCulture::English();
    for (const BigInteger& amount :
         {BigInteger(1001), BigInteger(98765), BigInteger(1234567), BigInteger("98765432109876543210")}) {
        const std::string text = GSUINumberFormatter::FormatNumber(amount, 0, &english);
        auto back = GSUINumberFormatter::GetBigIntegerFromString(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Takes the smaller from the larger, since rounding can go either way. For 1234567 the
        // text 1.23M reads back as 1230000, which is off by 4567, and 456700 is below the amount.
        const BigInteger off = *back > amount ? BigInteger(*back - amount) : BigInteger(amount - *back);
        EXPECT_LE(off * 100, amount) << text; // three shown digits: within 1%
    }
}

} // namespace
