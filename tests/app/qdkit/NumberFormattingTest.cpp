/*
 * Pins down the texts and values that qdkit's number helpers produce, largely through tables of
 * inputs and expected results. Big integers are shortened in two forms, with the series of
 * postfixes checked on its own, and a separate formatter shortens doubles and decimals by other
 * rules. Decimal is tested for exact arithmetic and overflow, and the MathfExt tests build on it.
 * Random draws are seeded so that they repeat.
 */
#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Random.h"
#include "qdkit/BigIntegerHandler.h"
#include "qdkit/Decimal.h"
#include "qdkit/MathfExt.h"
#include "qdkit/NumbersShorteningExt.h"
#include "qdkit/RandomExt.h"

using QDKit::BigInteger;
using QDKit::BigIntegerFormatterHelper;
using QDKit::BigIntegerHandler;
using QDKit::Decimal;
using QDKit::DecimalOverflow;
using QDKit::MathfExt;
using QDKit::NumbersShorteningExt;

namespace {

BigInteger Big(const char* digits) {
    return BigInteger(digits);
}

Decimal Dec(const char* text) {
    auto d = Decimal::Parse(text);
    // EXPECT is used because ASSERT can't stand in a function that returns a value. A bad literal
    // is reported and then read as zero, so the empty optional is not dereferenced.
    EXPECT_TRUE(d) << text;
    return d.value_or(Decimal());
}

class NumberFormattingTest : public ::testing::Test {
protected:
    Engine::Application app; // the handler is a static of the application's lifetime
};

TEST_F(NumberFormattingTest, BigIntegerValueFormKeepsUpToThreeDigitsAndABlankBeforeThePostfix) {
    // Decimals are cut, not rounded, and trailing zeros go: 1234567 gives 1.234 M and 1050000
    // gives 1.05 M. Rounding would turn 999999999999 into 1000 B. The postfix number is the count
    // of full groups of three digits after the leading ones, so 10^15 takes number 5, aa. The
    // negative value is written out in full.
    const std::pair<const char*, const char*> table[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1 k"},
        {"1500", "1.5 k"},
        {"1050000", "1.05 M"},
        {"1234567", "1.234 M"},
        {"1000000000", "1 B"},
        {"1000000000000000", "1 aa"},
        {"1000000000000000000000", "1 cc"},
        {"999999999999", "999.999 B"},
        {"-5000", "-5000"},
    };
    for (const auto& [value, text] : table)
        EXPECT_EQ(BigIntegerFormatterHelper::ToStringShorten(Big(value)), text) << value;
}

TEST_F(NumberFormattingTest, BigIntegerTextFormCutsTheDigitsAsWritten) {
    // Here the zeros stay: one to three digits stand before the point and the next three after it,
    // so 1000 gives 1.000 k where the value form gives 1 k.
    const std::pair<const char*, const char*> table[] = {
        {"12", "12"},
        {"999", "999"},
        {"1000", "1.000 k"},
        {"123456789", "123.456 M"},
        {"1000000000000000", "1.000 aa"},
        {"12345", "12.345 k"},
    };
    for (const auto& [value, text] : table)
        EXPECT_EQ(BigIntegerFormatterHelper::ToStringShortenText(Big(value)), text) << value;
}

TEST_F(NumberFormattingTest, PostfixSeries) {
    BigIntegerHandler* handler = BigIntegerHandler::Instance();
    // Four fixed postfixes are followed by 26 doubled letters (5 to 30), 676 pairs with a capital
    // first (31 to 706) and 17576 triples (707 to 18282). For 999 the place is 999 - 707 = 292 =
    // 11 * 26 + 6, which reads a, l, g. Past the end the power of ten is written, 3 * 18283 =
    // 54849.
    const std::pair<int, const char*> table[] = {
        {0, ""},      {1, "k"},     {2, "M"},     {3, "B"},      {4, "T"},      {5, "aa"},
        {6, "bb"},    {30, "zz"},   {31, "Aa"},   {32, "Ab"},    {57, "Ba"},    {706, "Zz"},
        {707, "aaa"}, {708, "aab"}, {999, "alg"}, {1000, "alh"}, {18282, "zzz"}};
    for (const auto& [count, postfix] : table)
        EXPECT_EQ(handler->GetPostfix(count), postfix) << count;
    // Past the series nothing is read outside the alphabet.
    EXPECT_EQ(handler->GetPostfix(18283), "e54849");
}

TEST_F(NumberFormattingTest, NumbersShorteningTable) {
    // Shortened values are rounded to three digits. 999999 is scaled to 999.999, which is still
    // below 1000, so it stays with K and then rounds to 1000K. Zero, and 0.4 which rounds to it,
    // give an empty text.
    const std::pair<double, const char*> table[] = {
        {999, "999"},    {1234, "1.23K"},  {12345, "12.3K"}, {123456, "123K"},  {999999, "1000K"},
        {0, ""},         {-5000, "-5000"}, {1000, "1K"},     {1500, "1.5K"},    {1050000, "1.05M"},
        {2.5e9, "2.5G"}, {1e12, "1T"},     {1e54, "1MYY"},   {1e57, "1x10^19"}, {2e300, "2Googol"},
        {12.5, "13"},    {0.4, ""},
    };
    for (const auto& [value, text] : table)
        EXPECT_EQ(NumbersShorteningExt::ToStringShorten(value), text) << value;
    EXPECT_EQ(NumbersShorteningExt::ToStringShorten(1234), "1.23K");
    EXPECT_EQ(NumbersShorteningExt::ToStringShorten(Dec("1234567.5")), "1.23M");
    // A value the loop could never bring below 1000 ends too.
    EXPECT_EQ(NumbersShorteningExt::ToStringShorten(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(NumbersShorteningExt::ToStringShorten(std::nan("")), "NaN");
}

TEST(DecimalTest, ExactBaseTenArithmeticWithItsScale) {
    EXPECT_EQ((Dec("0.1") + Dec("0.2")).ToString(), "0.3");
    // The scale of a product is the sum of both scales, here 2 + 0, so the trailing zero stays.
    // Equality ignores the scale: 1.0 equals 1.
    EXPECT_EQ((Dec("1.10") * Dec("2")).ToString(), "2.20");
    EXPECT_EQ((Dec("2") - Dec("2.5")).ToString(), "-0.5");
    EXPECT_EQ(Dec("1.0"), Dec("1"));
    EXPECT_LT(Dec("-3"), Dec("0.0001"));
    // The float holds about 1.10000002; the conversion yields the short decimal, not the stored
    // binary value.
    EXPECT_EQ(Decimal::FromFloat(1.1f).ToString(), "1.1");
    EXPECT_EQ(Decimal::FromFloat(1.15f).ToString(), "1.15");
    EXPECT_EQ(Decimal::FromDouble(0.2).ToString(), "0.2");
    EXPECT_EQ(Decimal::FromDouble(1e20).ToString(), "100000000000000000000");
    EXPECT_DOUBLE_EQ(Dec("12.25").ToDouble(), 12.25);
    EXPECT_EQ(Decimal::MaxValue().ToString(), "79228162514264337593543950335");
    // Past 28 decimals the product rounds half to even.
    EXPECT_EQ((Dec("0.00000000000001") * Dec("0.000000000000025")).ToString(),
              "0.0000000000000000000000000002");
    // The exact products are 2.5 and 3.5 times 10^-28, one decimal too many, and the ties go to
    // the even digits 2 and 4.
    EXPECT_EQ((Dec("0.00000000000001") * Dec("0.000000000000035")).ToString(),
              "0.0000000000000000000000000004");
    EXPECT_EQ(Dec("007.50").ToString(), "7.50");
    EXPECT_FALSE(Decimal::Parse("1e5"));
    // One above the largest value: Parse answers with an empty optional, where arithmetic throws.
    EXPECT_FALSE(Decimal::Parse("79228162514264337593543950336"));
}

TEST(DecimalTest, OverflowIsAnErrorNeverAWrap) {
    EXPECT_THROW(Decimal::MaxValue() + Decimal(1), DecimalOverflow);
    EXPECT_THROW(Decimal::MaxValue() * Decimal(2), DecimalOverflow);
    EXPECT_THROW(-Decimal::MaxValue() - Decimal(1), DecimalOverflow);
    EXPECT_THROW(Decimal::FromDouble(1e29), DecimalOverflow);
    EXPECT_THROW(Decimal::FromDouble(std::nan("")), DecimalOverflow);
    // A product with spare decimals gives up digits, not range.
    EXPECT_EQ((Dec("7922816251426433759354395033.5") * Dec("1")).ToString(),
              "7922816251426433759354395033.5");
    // The exact half ends in 167.5. No decimal fits beside 29 digits of this size, so the tie goes
    // to the even 168.
    EXPECT_EQ((Decimal::MaxValue() * Dec("0.5")).ToString(), "39614081257132168796771975168");
}

TEST(MathfExtTest, ClampLerpAndGrow) {
    EXPECT_EQ(MathfExt::Clamp(5, 0, 3), 3);
    EXPECT_EQ(MathfExt::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(MathfExt::Clamp(2, 0, 3), 2);
    // The integer form gives max for value == max even when min > max.
    EXPECT_EQ(MathfExt::Clamp(5, 10, 3), 10);
    // With crossed bounds, 7 is both below the min of 9 and above the max of 3, and the min wins.
    EXPECT_EQ(MathfExt::Clamp(7, 9, 3), 9);
    EXPECT_DOUBLE_EQ(MathfExt::Clamp(4.5, 0.0, 3.0), 3.0);
    EXPECT_EQ(MathfExt::Clamp(Dec("4.5"), Dec("0"), Dec("3")), Dec("3"));
    EXPECT_DOUBLE_EQ(MathfExt::Lerp(0.0, 10.0, 1.5), 15.0);
    EXPECT_EQ(MathfExt::Lerp(Dec("0"), Dec("10"), 0.25f), Dec("2.5"));

    // The values follow when each step is made whole: 10 * 1.15 = 11.5 becomes 12, then 12 * 1.15
    // = 13.8 becomes 14.
    EXPECT_EQ(MathfExt::Grow(10, 1, 1.15f), 12);
    EXPECT_EQ(MathfExt::Grow(10, 2, 1.15f), 14);
    EXPECT_EQ(MathfExt::Grow(10, 0, 1.15f), 10);
    // The int form stops at the largest int, while the Decimal form below throws when it leaves
    // its range.
    EXPECT_EQ(MathfExt::Grow(2000000000, 3, 2.0f), std::numeric_limits<int>::max());
    // The step 0.2 is below 1: the base grows by 1.
    EXPECT_EQ(MathfExt::Grow(Dec("2"), 1, 1.1f), Dec("3"));
    EXPECT_EQ(MathfExt::Grow(Dec("20"), 1, 1.1f).ToString(), "22.0");
    EXPECT_EQ(MathfExt::Grow(Dec("20"), -1, 1.1f), Dec("20"));
    EXPECT_THROW(MathfExt::Grow(Decimal::MaxValue(), 1, 2.0f), DecimalOverflow);
    // With the flag set the growth is at least 1, so 2 becomes 3; without it the plain 0.2 is
    // added.
    EXPECT_DOUBLE_EQ(MathfExt::Grow(2.0, 1, 1.1f, true), 3.0);
    EXPECT_NEAR(MathfExt::Grow(2.0, 1, 1.1f, false), 2.2, 1e-6);
}

TEST(RandomExtTest, CoinFlipsAndColoursComeFromTheEngineRandom) {
    // The seed makes the count repeatable. For 2000 fair flips the standard deviation is about 22,
    // so a margin of 100 around 1000 is wide.
    Engine::Random::InitState(7);
    int heads = 0;
    for (int i = 0; i < 2000; ++i)
        heads += QDKit::RandomExt::RandomBool() ? 1 : 0;
    EXPECT_GT(heads, 900);
    EXPECT_LT(heads, 1100);
    Engine::Random::InitState(7);
    const bool first = QDKit::RandomExt::Random();
    // Seeding again lets the flip be compared with a direct draw. The upper bound 2 is exclusive,
    // so the draw is 0 or 1, and 1 means true.
    Engine::Random::InitState(7);
    EXPECT_EQ(Engine::Random::Range(0, 2) == 1, first);
    for (int i = 0; i < 100; ++i) {
        Engine::Color c = QDKit::RandomExt::RandomColor();
        EXPECT_GE(c.r, 0);
        EXPECT_LE(c.r, 1);
        EXPECT_GE(c.g, 0);
        EXPECT_LE(c.b, 1);
        EXPECT_EQ(c.a, 1);
    }
}

} // namespace
