/*
 * Holds a string with its style and turns it into measured lines, whose size layout reads as the
 * preferred size. Each setter ignores an equal value and otherwise ends in Changed, which raises
 * the version that outdates the kept layouts and marks the canvas above for layout. All texts
 * share one measurer, a fixed one until SetMeasurer supplies another.
 */
#include "Engine/UI/Text.h"

#include "Engine/Application.h"
#include "Engine/UI/RectTransform.h"
#include "LayoutDirty.h"
#include "UITree.h"

namespace Engine::UI {

namespace {
std::shared_ptr<const ITextMeasurer>& MeasurerSlot() {
    static std::shared_ptr<const ITextMeasurer> slot;
    // The comma expression registers the reset once, when this static is initialised.
    static bool registered = (RegisterStaticReset([] { slot.reset(); }), true);
    (void)registered;
    return slot;
}
} // namespace

void Text::SetMeasurer(std::shared_ptr<const ITextMeasurer> measurer) {
    MeasurerSlot() = std::move(measurer);
    // Every text measures anew.
    detail::CanvasUpdate::MarkAllDirty();
}

const ITextMeasurer& Text::Measurer() {
    static const FixedTextMeasurer fixed;
    const auto& slot = MeasurerSlot();
    return slot ? *slot : fixed;
}

void Text::Changed() {
    ++_version;
    if (GetGameObject()) detail::MarkLayoutDirty(GetTransform());
    SetLayoutDirty();
}

void Text::SetText(const std::string& text) {
    if (text == _text) return;
    _text.assign(text);
    Changed();
}

void Text::SetText(std::string&& text) {
    if (text == _text) return;
    _text = std::move(text);
    Changed();
}

void Text::SetFont(std::string font) {
    if (font == _font) return;
    _font = std::move(font);
    Changed();
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    Changed();
}

void Text::SetFontStyle(FontStyle style) {
    if (style == _fontStyle) return;
    _fontStyle = style;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    Changed();
}

void Text::SetRichText(bool richText) {
    if (richText == _richText) return;
    _richText = richText;
    Changed();
}

void Text::SetWordWrapping(bool wrap) {
    if (wrap == _wordWrapping) return;
    _wordWrapping = wrap;
    Changed();
}

void Text::SetVerticalOverflow(VerticalOverflow overflow) {
    if (overflow == _verticalOverflow) return;
    _verticalOverflow = overflow;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    Changed();
}

TextStyle Text::BaseStyle() const {
    TextStyle style;
    style.fontSize = _fontSize;
    style.bold = _fontStyle == FontStyle::Bold || _fontStyle == FontStyle::BoldAndItalic;
    style.italic = _fontStyle == FontStyle::Italic || _fontStyle == FontStyle::BoldAndItalic;
    style.color = GetColor();
    return style;
}

std::vector<TextRun> Text::GetRuns() const {
    if (_richText) return ParseRichText(_text, BaseStyle());
    if (_text.empty()) return {};
    return {TextRun{_text, BaseStyle(), -1}};
}

TextBlock Text::Layout(float maxWidth) const {
    return CachedLayout(maxWidth);
}

// Keeps two layouts, one without a width limit and one with, so the preferred width (limit 0) and
// a height wrapped at 200 do not push each other out. Narrowing to 150 redoes only the second. The
// returned reference points into the cache, and the next layout in that slot overwrites it.
const TextBlock& Text::CachedLayout(float maxWidth) const {
    const ITextMeasurer* measurer = &Measurer();
    auto& cache = _cache[maxWidth > 0 ? 1 : 0];
    // The colour is compared by itself: it is part of the base style, but no setter here raises
    // the version for it.
    if (cache.valid && cache.version == _version && cache.measurer == measurer &&
        cache.maxWidth == maxWidth && cache.color == GetColor())
        return cache.block;
    cache.block = LayoutTextRuns(GetRuns(), BaseStyle(), maxWidth, _lineSpacing, *measurer);
    cache.valid = true;
    cache.version = _version;
    cache.measurer = measurer;
    cache.maxWidth = maxWidth;
    cache.color = GetColor();
    return cache.block;
}

TextBlock Text::GetBlock() const {
    Rect rect = GetRectTransform()->GetRect();
    // Layout returns a copy, so dropping lines below leaves the cache whole.
    TextBlock block = Layout(_wordWrapping ? rect.width : 0);
    if (_verticalOverflow == VerticalOverflow::Truncate) {
        constexpr float slack = 1e-3f;
        while (!block.lines.empty() &&
               block.lines.back().top + block.lines.back().height > rect.height + slack)
            block.lines.pop_back();
    }
    return block;
}

Vector2 Text::LineOrigin(const TextBlock& block, const TextLine& line) const {
    Rect rect = GetRectTransform()->GetRect();
    float fx = AnchorFractionX(_alignment);
    float fy = AnchorFractionY(_alignment);
    // Upper (fy 0) puts the block's top at the rectangle's top, lower (fy 1) its bottom at the bottom.
    float blockTop = rect.YMax() - (rect.height - block.height) * fy;
    float x = rect.XMin() + (rect.width - line.width) * fx;
    // Line tops count down from the block's top while y grows upwards, hence the subtraction.
    return {x, blockTop - line.top};
}

uint64_t Text::LayoutInputs() const {
    // The measurer's address is hashed too, so swapping it changes the result though the version
    // stays.
    return detail::LayoutHash()
        .Add(static_cast<uint64_t>(_version))
        .Add(reinterpret_cast<uint64_t>(&Measurer()))
        .Value();
}

// From the kept layout, not a copy of it: a layout pass reads these for every text it sizes.
float Text::GetPreferredWidth() const {
    return CachedLayout(0).width;
}

float Text::GetPreferredHeight() const {
    // A wrapped height depends on the rectangle's current width, which RebuildLayout settles in
    // its horizontal passes before the vertical ones.
    float width = _wordWrapping ? GetRectTransform()->GetRect().width : 0;
    return CachedLayout(width).height;
}

} // namespace Engine::UI
