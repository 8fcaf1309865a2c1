/*
 * Turns text with tags in angle brackets into runs of one style each, then breaks such runs into
 * measured lines. Parser walks the text once and keeps counters and stacks of the open tags;
 * Current() lays them over the base style, and Append() extends the last run while the style stays
 * the same. LayoutTextRuns() flattens runs into glyphs, finds the line breaks and builds new runs
 * for each line, asking an ITextMeasurer for widths and heights. A sprite is a run without text
 * that carries an index of zero or more.
 */
#include "Engine/UI/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace Engine::UI {

namespace {

// Works byte by byte, so the length stays the same and an offset found in the original also fits
// the lowered copy; Tag() relies on that. The cast is needed because tolower is undefined for
// negative char values.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Bytes of the UTF-8 code point that starts at s[i] (1 for stray bytes).
size_t CodePointLength(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The leading bits tell the length: 0xE2 shifted right by 4 is 0xE, so three bytes. The bytes
    // that follow are not checked.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is shortened to what is left.
    return std::min(n, s.size() - i);
}

std::optional<float> ParseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole string has to be a number: from_chars would accept the start of "12x", so the end
    // is compared too.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// A number with an optional sign and one of the allowed unit suffixes.
struct Measure {
    // Stays 0 when no sign was written, which lets a caller tell the relative "+5" from the
    // absolute "5". The value already carries the minus.
    char sign = 0;
    float value = 0;
    std::string unit;
};
// Splits off the sign, then digits and dots, and takes the rest as the unit: "-2.5EM" gives '-',
// -2.5 and "em". A bare number passes only if the list of units holds the empty one.
std::optional<Measure> ParseMeasure(std::string_view s, std::initializer_list<std::string_view> units) {
    Measure m;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        m.sign = s[0];
        s.remove_prefix(1);
    }
    size_t end = 0;
    // "1.2.3" is gathered whole here and then refused by ParseNumber(), which stops at the second
    // dot.
    while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.'))
        ++end;
    auto number = ParseNumber(s.substr(0, end));
    if (!number) return std::nullopt;
    m.value = m.sign == '-' ? -*number : *number;
    m.unit = Lower(s.substr(end));
    if (std::find(units.begin(), units.end(), m.unit) == units.end()) return std::nullopt;
    return m;
}

// Six digits leave alpha at 1, eight set it. "ff8000" gives red 1, green 128 / 255 = 0.502 and
// blue 0.
std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, value, 16);
        // from_chars stops without an error after one digit of "1g", so the end has to be checked
        // as well.
        if (ec != std::errc() || end != hex.data() + i * 2 + 2) return std::nullopt;
        parts[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

// Compares exactly with names in lower case; the caller lowers the name first.
std::optional<Color> NamedColor(const std::string& name) {
    struct Named {
        const char* name;
        const char* hex;
    };
    static const Named table[] = {
        {"aqua", "00ffff"},   {"black", "000000"},     {"blue", "0000ff"},    {"brown", "a52a2a"},
        {"cyan", "00ffff"},   {"darkblue", "0000a0"},  {"fuchsia", "ff00ff"}, {"green", "008000"},
        {"grey", "808080"},   {"lightblue", "add8e6"}, {"lime", "00ff00"},    {"magenta", "ff00ff"},
        {"maroon", "800000"}, {"navy", "000080"},      {"olive", "808000"},   {"orange", "ffa500"},
        {"purple", "800080"}, {"red", "ff0000"},       {"silver", "c0c0c0"},  {"teal", "008080"},
        {"white", "ffffff"},  {"yellow", "ffff00"},
    };
    for (const auto& n : table)
        if (name == n.name) return ParseHexColor(n.hex);
    return std::nullopt;
}

// Strips one pair of equal quotes. The length check keeps a lone quote from counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

class Parser {
public:
    explicit Parser(const TextStyle& base) : _base(base) {}

    std::vector<TextRun> Parse(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                // A '<' opens a tag only if its '>' comes before the next '<'. In "a < b <b>c" the
                // first one stays text and the second starts bold.
                size_t close = text.find('>', i + 1);
                size_t nextOpen = text.find('<', i + 1);
                if (close != std::string_view::npos &&
                    (nextOpen == std::string_view::npos || close < nextOpen) &&
                    Tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Going by single bytes does not split a character between runs: no byte inside a
            // UTF-8 sequence equals '<', so the style cannot change within one.
            Append(text.substr(i, 1));
            ++i;
        }
        // The runs are moved out, so a Parser serves for one text.
        return std::move(_runs);
    }

private:
    // Tags can add bold or italic but not remove what the base style has. For colour, size and
    // offset the innermost open tag wins.
    TextStyle Current() const {
        TextStyle s = _base;
        s.bold = _base.bold || _bold > 0;
        s.italic = _base.italic || _italic > 0;
        if (!_colors.empty()) s.color = _colors.back();
        if (!_sizes.empty()) s.fontSize = _sizes.back();
        if (!_voffsets.empty()) s.voffset = _voffsets.back();
        return s;
    }

    void Append(std::string_view piece) {
        TextStyle style = Current();
        // Compares styles rather than tags, so text on both sides of a tag that changes nothing
        // ends up in one run. A sprite run is not extended.
        if (!_runs.empty() && !_runs.back().IsSprite() && _runs.back().style == style) {
            _runs.back().text.append(piece);
            return;
        }
        _runs.push_back({std::string(piece), style, -1});
    }

    // A closing tag with nothing open is still taken out of the text but changes nothing.
    template <class T> static void Pop(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
    }

    // False when this is no tag we know, or its value is bad: it stays as text.
    bool Tag(std::string_view content) {
        std::string lower = Lower(content);
        // Counted rather than switched, so in "<b><b>x</b>y</b>" the y is still bold.
        if (lower == "b") return ++_bold, true;
        if (lower == "i") return ++_italic, true;
        // Held at zero, or a stray closing tag would cancel the next opening one.
        if (lower == "/b") return _bold = std::max(0, _bold - 1), true;
        if (lower == "/i") return _italic = std::max(0, _italic - 1), true;
        if (lower == "/color") return Pop(_colors), true;
        if (lower == "/size") return Pop(_sizes), true;
        if (lower == "/voffset") return Pop(_voffsets), true;
        size_t eq = content.find('=');
        if (eq == std::string_view::npos) return false;
        // Blanks are not trimmed: in "size = 5" the name is "size " with its blank, which matches
        // nothing, so the tag stays as text.
        std::string name = lower.substr(0, eq);
        std::string_view value = Unquote(content.substr(eq + 1));
        if (name == "color") {
            std::optional<Color> color = ParseRichTextColor(value);
            if (!color) return false;
            // The label's own alpha still applies, so fading a label fades its coloured runs.
            color->a *= _base.color.a;
            _colors.push_back(*color);
            return true;
        }
        if (name == "size") {
            auto m = ParseMeasure(value, {"", "px", "%", "em"});
            if (!m) return false;
            // Relative sizes refer to the base style, not to an enclosing size tag. With a base of
            // 20, "150%" gives 30, "+5" gives 25 and "-5" gives 15. A signed percentage or em
            // becomes -1, which the check below turns down.
            float size = m->value;
            if (m->unit == "%")
                size = m->sign ? -1 : _base.fontSize * m->value / 100.0f;
            else if (m->unit == "em")
                size = m->sign ? -1 : _base.fontSize * m->value;
            else if (m->sign)
                size = _base.fontSize + m->value;
            if (!(size > 0)) return false;
            _sizes.push_back(size);
            return true;
        }
        if (name == "voffset") {
            auto m = ParseMeasure(value, {"", "px", "units", "em", "%"});
            if (!m) return false;
            // Unlike the size tag, this one measures em and percent by the size in force here:
            // inside size 40, "0.5em" is 20. A sign needs no case of its own, since the value
            // includes it.
            float size = Current().fontSize;
            float offset = m->unit == "em"  ? m->value * size
                           : m->unit == "%" ? m->value * size / 100.0f
                                            : m->value;
            _voffsets.push_back(offset);
            return true;
        }
        if (name == "sprite") {
            int index = -1;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
            // Only a whole index of zero or more counts, so a sprite given by name stays as text.
            if (ec != std::errc() || end != value.data() + value.size() || index < 0) return false;
            // Pushed directly rather than through Append(), as a sprite is a run of its own. There
            // is no closing tag for it.
            _runs.push_back({std::string(), Current(), index});
            return true;
        }
        return false;
    }

    TextStyle _base;
    std::vector<TextRun> _runs;
    int _bold = 0;
    int _italic = 0;
    std::vector<Color> _colors;
    std::vector<float> _sizes;
    std::vector<float> _voffsets;
};

// One character (or inline sprite) of the text being laid out.
struct Glyph {
    // A view into the text of a run, good only while the runs being laid out live unchanged.
    std::string_view text;
    int run = 0;
    bool sprite = false;
    bool space = false;
    bool newline = false;
};

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    return Parser(base).Parse(text);
}

std::optional<Color> ParseRichTextColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') return ParseHexColor(value.substr(1));
    return NamedColor(Lower(value));
}

// Sprites add nothing, their text being empty. Tags the parser does not accept stay in the result.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& run : ParseRichText(text, TextStyle{}))
        out += run.text;
    return out;
}

// Counts code points, not bytes, at 0.6 of the font size each: ten characters at size 20 are 120
// wide.
float FixedTextMeasurer::Width(std::string_view text, const TextStyle& style) const {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += CodePointLength(text, i))
        ++count;
    return static_cast<float>(count) * style.fontSize * 0.6f;
}

TextBlock LayoutTextRuns(const std::vector<TextRun>& runs, const TextStyle& base, float maxWidth,
                         float lineSpacing, const ITextMeasurer& measurer) {
    // Works in three steps: flatten the runs into glyphs, find the lines as ranges of glyphs, then
    // build and measure the runs of each line.
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs.size(); ++r) {
        const auto& run = runs[r];
        if (run.IsSprite()) {
            glyphs.push_back({{}, static_cast<int>(r), true, false, false});
            continue;
        }
        std::string_view text = run.text;
        for (size_t i = 0; i < text.size();) {
            size_t n = CodePointLength(text, i);
            std::string_view cp = text.substr(i, n);
            // A carriage return before a line feed is part of that one line break.
            if (cp == "\r" && i + 1 < text.size() && text[i + 1] == '\n') {
                i += n;
                continue;
            }
            glyphs.push_back({cp, static_cast<int>(r), false, cp == " ", cp == "\n"});
            i += n;
        }
    }
    auto glyphWidth = [&](const Glyph& g) {
        const auto& style = runs[static_cast<size_t>(g.run)].style;
        return g.sprite ? measurer.SpriteWidth(style) : measurer.Width(g.text, style);
    };
    // Width of glyphs [b, e), measured in stretches of one run.
    auto rangeWidth = [&](size_t b, size_t e) {
        float w = 0;
        for (size_t i = b; i < e;) {
            if (glyphs[i].sprite) {
                w += glyphWidth(glyphs[i++]);
                continue;
            }
            // Neighbouring glyphs of a run are joined before measuring, since a measurer may give
            // a pair of letters another width than the two apart.
            size_t j = i;
            std::string text;
            while (j < e && !glyphs[j].sprite && glyphs[j].run == glyphs[i].run)
                text.append(glyphs[j++].text);
            w += measurer.Width(text, runs[static_cast<size_t>(glyphs[i].run)].style);
            i = j;
        }
        return w;
    };

    std::vector<std::pair<size_t, size_t>> lines;
    // Absorbs rounding, so that a word exactly as wide as the limit is not wrapped.
    constexpr float slack = 1e-3f;
    // A limit of zero or less means that only line feeds break lines.
    const bool wrap = maxWidth > 0;
    size_t lineStart = 0;
    float x = 0;
    // Records the line from lineStart to end without its trailing spaces. It leaves lineStart
    // alone; the caller moves it on.
    auto finish = [&](size_t end) {
        size_t e = end;
        while (e > lineStart && glyphs[e - 1].space)
            --e;
        lines.emplace_back(lineStart, e);
    };
    for (size_t i = 0; i < glyphs.size();) {
        const Glyph& g = glyphs[i];
        if (g.newline) {
            // The line feed itself belongs to no line. "a\n" gives two lines, the second empty,
            // because the closing finish() below adds the rest.
            finish(i);
            lineStart = i + 1;
            x = 0;
            ++i;
            continue;
        }
        // Spaces may overflow; where the line wraps they are trimmed.
        if (g.space) {
            x += glyphWidth(g);
            ++i;
            continue;
        }
        // A word: up to the next space, newline or sprite (a sprite is a word of its own).
        size_t end = i + 1;
        if (!g.sprite)
            while (end < glyphs.size() && !glyphs[end].space && !glyphs[end].newline && !glyphs[end].sprite)
                ++end;
        float w = rangeWidth(i, end);
        // At limit 100, a word of 40 after 70 starts a new line. The test against lineStart
        // prevents an empty line before a word that already stands first.
        if (wrap && x + w > maxWidth + slack && i > lineStart) {
            finish(i);
            lineStart = i;
            x = 0;
        }
        if (wrap && w > maxWidth + slack) {
            // Longer than a line: cut between characters.
            for (size_t k = i; k < end; ++k) {
                float gw = glyphWidth(glyphs[k]);
                // At least one character goes on each line, even one wider than the limit. Seven
                // characters of 20 at limit 50 are cut into 2, 2, 2 and 1, and x keeps the 20 of
                // the last piece so that the next word can follow it.
                if (x + gw > maxWidth + slack && k > lineStart) {
                    finish(k);
                    lineStart = k;
                    x = 0;
                }
                x += gw;
            }
        } else {
            x += w;
        }
        i = end;
    }
    // An empty text has no line at all; an empty line between others has its height.
    if (!glyphs.empty()) finish(glyphs.size());

    TextBlock block;
    float top = 0;
    const float spacing = lineSpacing > 0 ? lineSpacing : 1.0f;
    for (auto [b, e] : lines) {
        TextLine line;
        line.top = top;
        float height = 0;
        for (size_t i = b; i < e;) {
            const Glyph& g = glyphs[i];
            const auto& run = runs[static_cast<size_t>(g.run)];
            TextLayoutRun out;
            out.style = run.style;
            // The width gathered so far is the left edge of this run.
            out.x = line.width;
            if (g.sprite) {
                out.sprite = run.sprite;
                ++i;
            } else {
                // Regrouped by run index, so a run that was wrapped appears once on each line it
                // touches.
                while (i < e && !glyphs[i].sprite && glyphs[i].run == g.run)
                    out.text.append(glyphs[i++].text);
            }
            out.width =
                out.sprite >= 0 ? measurer.SpriteWidth(run.style) : measurer.Width(out.text, run.style);
            line.width += out.width;
            height = std::max(height, measurer.LineHeight(run.style));
            line.runs.push_back(std::move(out));
        }
        // An empty line has no run to take its height from and uses the base style.
        if (line.runs.empty()) height = measurer.LineHeight(base);
        // The tallest run sets the height: 24 with a spacing of 1.5 makes 36, and the next line
        // starts that much lower.
        line.height = height * spacing;
        top += line.height;
        block.width = std::max(block.width, line.width);
        block.lines.push_back(std::move(line));
    }
    block.height = top;
    return block;
}

} // namespace Engine::UI
