#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITesting.h"

using namespace UITesting;

namespace {

// The style the parser starts from. Its size of 20 is what relative values build on: +6 gives 26,
// 50% gives 10 and 1em gives 20.
TextStyle Base() {
    TextStyle s;
    s.fontSize = 20;
    s.color = Color::White();
    return s;
}
// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
TextStyle With(void (*change)(TextStyle&)) {
    TextStyle s = Base();
    change(s);
    return s;
}
// The -1 marks a run as text. A sprite run has empty text and the sprite's index in that place.
TextRun Plain(std::string text, TextStyle style = Base()) {
    return {std::move(text), style, -1};
}

struct ParseCase {
    std::string name;
    std::string input;
    std::vector<TextRun> expected;
};

// A tag left open applies to the end of the input. Markup that is not understood stays joined to
// the text around it as one run, so "<foo>x</foo>" gives a single run, not three.
TEST(RichTextTest, TagsBecomeStyledRunsAndWhatIsNoTagStaysText) {
    const std::vector<ParseCase> cases = {
        {"plain", "plain", {Plain("plain")}},
        {"bold in the middle",
         "a<b>b</b>c",
         {Plain("a"), Plain("b", With([](TextStyle& s) { s.bold = true; })), Plain("c")}},
        {"nested bold italic",
         "<b><i>x</i></b>",
         {Plain("x", With([](TextStyle& s) { s.bold = s.italic = true; }))}},
        {"tag names ignore case", "<B>x</B>", {Plain("x", With([](TextStyle& s) { s.bold = true; }))}},
        {"hex colour with alpha",
         "<color=#FF000080>r</color>",
         {Plain("r", With([](TextStyle& s) {
                    // The last two hex digits are the alpha: 80 is 128 of 255.
                    s.color = {1, 0, 0, 128.0f / 255.0f};
                }))}},
        {"nested colours restore the outer one",
         "<color=red>a<color=#0000ff>b</color>c</color>d",
         {Plain("a", With([](TextStyle& s) {
                    s.color = {1, 0, 0, 1};
                })),
          Plain("b", With([](TextStyle& s) {
                    s.color = {0, 0, 1, 1};
                })),
          Plain("c", With([](TextStyle& s) {
                    // Closing the inner colour goes back to red, the enclosing colour, and not to
                    // the white of the base style.
                    s.color = {1, 0, 0, 1};
                })),
          Plain("d")}},
        {"quoted colour name", "<color=\"cyan\">c", {Plain("c", With([](TextStyle& s) {
                                                               s.color = {0, 1, 1, 1};
                                                           }))}},
        {"absolute size", "<size=30>big</size>", {Plain("big", With([](TextStyle& s) { s.fontSize = 30; }))}},
        {"relative size",
         "<size=+6>a</size><size=50%>b",
         {Plain("a", With([](TextStyle& s) { s.fontSize = 26; })),
          Plain("b", With([](TextStyle& s) { s.fontSize = 10; }))}},
        {"voffset in units",
         "<voffset=0.500units>h</voffset>",
         {Plain("h", With([](TextStyle& s) { s.voffset = 0.5f; }))}},
        {"voffset in em of the size",
         "<voffset=1em>h",
         {Plain("h", With([](TextStyle& s) { s.voffset = 20; }))}},
        {"sprite", "x<sprite=3>y", {Plain("x"), TextRun{"", Base(), 3}, Plain("y")}},
        {"unknown tags stay", "<foo>x</foo>", {Plain("<foo>x</foo>")}},
        {"a bad colour stays", "<color=nope>x", {Plain("<color=nope>x")}},
        {"a bad sprite stays", "<sprite=-1><sprite=a>", {Plain("<sprite=-1><sprite=a>")}},
        {"an unclosed bracket stays", "a<b", {Plain("a<b")}},
        {"a bracket inside a bracket",
         "1 < 2 <b>x",
         {Plain("1 < 2 "), Plain("x", With([](TextStyle& s) { s.bold = true; }))}},
        {"a closing tag with nothing open is dropped", "</b></color>x", {Plain("x")}},
    };
    // Whole lists are compared, so a needless split, a missing run or an extra empty one fails as
    // well as a wrong style.
    for (const auto& c : cases)
        EXPECT_EQ(ParseRichText(c.input, Base()), c.expected) << c.name;
    EXPECT_EQ(StripRichText("<b>Hi</b> <color=red>there</color><sprite=1>"), "Hi there");
}

class TextTest : public UITest {
protected:
    // The label has no parent, so the size delta is its full size and tests can work from
    // rectangle edges half that size away from the pivot.
    Text* MakeText(const std::string& text, float fontSize, Vector2 size = {100, 100}) {
        auto* rect = RequireRectTransform(CreateUIObject("label"));
        rect->SetSizeDelta(size);
        auto* label = rect->GetGameObject()->AddComponent<Text>();
        label->SetFontSize(fontSize);
        label->SetText(text);
        return label;
    }
};

struct SizeCase {
    std::string name;
    std::string text;
    float rectWidth;
    float preferredWidth;
    float preferredHeight;
};

// Each character 6 px wide and a line 12 px high at size 10.
TEST_F(TextTest, PreferredSizesFollowTheFixedMetric) {
    // Preferred width ignores wrapping, while preferred height depends on the rectangle's width.
    // "aaa bbb ccc" is 11 * 6 = 66 wide, but in 40 even "aaa bbb" at 42 is too long, so it takes
    // three lines, 36 high. In 20, three characters fit, and "abcdefgh" is cut into three lines.
    // With mixed sizes the tallest run sets the line height.
    const std::vector<SizeCase> cases = {
        {"one line", "Hello", 100, 30, 12},
        {"two lines", "ab\ncde", 100, 18, 24},
        {"a CR LF is one break", "ab\r\ncde", 100, 18, 24},
        {"wraps at spaces", "aaa bbb ccc", 40, 66, 36},
        {"a long word is cut", "abcdefgh", 20, 48, 36},
        {"tags take no room", "<b>ab</b>", 100, 12, 12},
        {"a bigger size raises its line", "a<size=20>b</size>", 100, 18, 24},
        {"an inline sprite is one em", "x<sprite=0>", 100, 16, 12},
        {"multi-byte characters count once", "héllo", 100, 30, 12},
        {"empty", "", 100, 0, 0},
        {"an empty line between two", "a\n\nb", 100, 6, 36},
    };
    for (const auto& c : cases) {
        Text* text = MakeText(c.text, 10, {c.rectWidth, 100});
        EXPECT_FLOAT_EQ(text->GetPreferredWidth(), c.preferredWidth) << c.name;
        EXPECT_FLOAT_EQ(text->GetPreferredHeight(), c.preferredHeight) << c.name;
    }
    Text* spaced = MakeText("a\nb", 10);
    spaced->SetLineSpacing(2);
    // Spacing multiplies the height of a line: two lines of 12 * 2 make 48.
    EXPECT_FLOAT_EQ(spaced->GetPreferredHeight(), 48);
    Text* unwrapped = MakeText("aaa bbb ccc", 10, {40, 100});
    unwrapped->SetWordWrapping(false);
    EXPECT_FLOAT_EQ(unwrapped->GetPreferredHeight(), 12);
}

// The first line is 24 wide with its bold run starting after two characters, at 12; the second is
// 6 wide.
TEST_F(TextTest, LinesArePlacedByTheAlignmentAndRunsKeepTheirOffsets) {
    Text* text = MakeText("ab<b>cd</b>\ne", 10);
    text->SetAlignment(TextAnchor::MiddleCenter);
    TextBlock block = text->GetBlock();
    ASSERT_EQ(block.lines.size(), 2u);
    ASSERT_EQ(block.lines[0].runs.size(), 2u);
    EXPECT_FLOAT_EQ(block.lines[0].runs[1].x, 12);
    EXPECT_TRUE(block.lines[0].runs[1].style.bold);
    // The block is 24 high in a 100x100 rectangle centred on its pivot.
    EXPECT_EQ(text->LineOrigin(block, block.lines[0]), Vector2(-12, 12));
    EXPECT_EQ(text->LineOrigin(block, block.lines[1]), Vector2(-3, 0));
    // The same block is used again after the alignment changes: the alignment is applied when an
    // origin is asked for and is not stored in the block.
    text->SetAlignment(TextAnchor::LowerRight);
    EXPECT_EQ(text->LineOrigin(block, block.lines[0]), Vector2(50 - 24, -50 + 24));
    text->SetAlignment(TextAnchor::UpperLeft);
    EXPECT_EQ(text->LineOrigin(block, block.lines[1]), Vector2(-50, 50 - 12));

    text->SetVerticalOverflow(VerticalOverflow::Truncate);
    // The two lines need 24 and the rectangle is now 20 high, so only the first line, ending at
    // 12, fits.
    RequireRectTransform(text->GetGameObject())->SetSizeDelta({100, 20});
    EXPECT_EQ(text->GetBlock().lines.size(), 1u) << "the second line would end below the rectangle";
}

// Gives sizes clearly different from the fixed metric: four characters at size 10 are 40 wide and
// 20 high, against 24 and 12.
class WideMeasurer : public ITextMeasurer {
public:
    float Width(std::string_view text, const TextStyle& style) const override {
        // The size of the view is in bytes, so this suits the plain ASCII strings used here; a
        // multi-byte character would count more than once.
        return static_cast<float>(text.size()) * style.fontSize;
    }
    float LineHeight(const TextStyle& style) const override { return style.fontSize * 2; }
    float SpriteWidth(const TextStyle&) const override { return 1; }
};

TEST_F(TextTest, TheMeasurerCanBeReplacedAndLayoutChangesAreAnnounced) {
    Text* text = MakeText("abc", 10);
    int dirty = 0;
    Action onDirty([&] { ++dirty; });
    text->RegisterDirtyLayoutCallback(onDirty);
    text->SetText("abcd");
    text->SetText("abcd");
    text->SetFontSize(12);
    EXPECT_EQ(dirty, 2) << "only real changes";
    // The callback refers to a local counter, so it must be removed before that counter goes out
    // of scope. The change after it shows that the removal worked.
    text->UnregisterDirtyLayoutCallback(onDirty);
    text->SetText("x");
    EXPECT_EQ(dirty, 2);

    text->SetFontSize(10);
    text->SetText("abcd");
    // The text already exists and is not touched after the swap, so its preferred size must be
    // worked out with the measurer in force when it is read.
    Text::SetMeasurer(std::make_shared<WideMeasurer>());
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), 40);
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(), 20);
    // Null brings the fixed metric back: four characters of 6 make 24.
    Text::SetMeasurer(nullptr);
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), 24);

    Text::SetMeasurer(std::make_shared<WideMeasurer>());
    Restart();
    // At the base size of 20 a character is 12 wide, so two make 24. The wide measurer would have
    // given 40.
    EXPECT_FLOAT_EQ(Text::Measurer().Width("ab", Base()), 24)
        << "each Application starts with the fixed metric";
}

} // namespace
