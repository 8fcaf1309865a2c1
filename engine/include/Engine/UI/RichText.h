#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math.h"

namespace Engine::UI {

struct TextStyle {
    float fontSize = 14;
    bool bold = false;
    bool italic = false;
    Color color = Color::White();
    // Pixels the text is raised above its line.
    float voffset = 0;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one style, or one inline sprite (its index in the sprite sheet).
struct TextRun {
    std::string text;
    TextStyle style;
    int sprite = -1;
    bool IsSprite() const { return sprite >= 0; }
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs. Tags: <b>, <i>, <color=#RRGGBB[AA]> or <color=name> (its
// alpha times the base colour's),
// <size=N> (N pixels, +N/-N relative to the base size, N% or Nem of it), <voffset=N>
// (N pixels, "px" or "units"; Nem of the current size), <sprite=N>, and their closing
// forms. Unknown tags and tags with bad values stay in the text as written; a closing
// tag with nothing open is dropped. Neighbouring text in the same style is one run.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);
// The text as it reads with every tag taken out.
std::string StripRichText(std::string_view text);
// The value of a colour tag: #RRGGBB[AA] or a colour name; nothing when it is neither.
std::optional<Color> ParseRichTextColor(std::string_view value);

// Measures text for layout. The default is a fixed metric (each character advances
// fontSize x 0.6, a line is fontSize x 1.2 high, an inline sprite is fontSize wide);
// the renderer installs one that measures the real glyphs.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Width of UTF-8 text on one line.
    virtual float Width(std::string_view text, const TextStyle& style) const = 0;
    virtual float LineHeight(const TextStyle& style) const = 0;
    virtual float SpriteWidth(const TextStyle& style) const = 0;
};

class FixedTextMeasurer : public ITextMeasurer {
public:
    float Width(std::string_view text, const TextStyle& style) const override;
    float LineHeight(const TextStyle& style) const override { return style.fontSize * 1.2f; }
    float SpriteWidth(const TextStyle& style) const override { return style.fontSize; }
};

// Runs laid out in lines. Positions are from the block's top left, x right, y down.
struct TextLayoutRun {
    std::string text;
    TextStyle style;
    int sprite = -1;
    float x = 0;
    float width = 0;
};
struct TextLine {
    std::vector<TextLayoutRun> runs;
    // From the block's top to the line's top.
    float top = 0;
    float width = 0;
    float height = 0;
};
struct TextBlock {
    std::vector<TextLine> lines;
    float width = 0;
    float height = 0;
};

// Breaks at '\n' and, when maxWidth > 0, wraps at spaces (a word longer than the width
// is cut between characters). Spaces where a line wraps are dropped. Line heights are
// the tallest run's line height times lineSpacing; an empty line has the base style's.
// Empty text has no lines.
TextBlock LayoutTextRuns(const std::vector<TextRun>& runs, const TextStyle& base, float maxWidth,
                         float lineSpacing, const ITextMeasurer& measurer);

} // namespace Engine::UI
