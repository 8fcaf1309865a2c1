#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Material.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/RichText.h"

namespace Engine::UI {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class VerticalOverflow { Overflow, Truncate };

// A label: rich text laid out in its rectangle.
class Text : public Graphic, public ILayoutElement {
public:
    const std::string& GetText() const { return _text; }
    // A copy goes into the label's own buffer, so a label rewritten every frame keeps its capacity.
    void SetText(const std::string& text);
    void SetText(std::string&& text);
    // The renderer's font; empty is its default font.
    const std::string& GetFont() const { return _font; }
    void SetFont(std::string font);
    // The font's material (outline, glow, face), shared between labels; the renderer draws plain text
    // and keeps it for the game's looks.
    const std::shared_ptr<const Material>& GetFontMaterial() const { return _fontMaterial; }
    void SetFontMaterial(std::shared_ptr<const Material> material) { _fontMaterial = std::move(material); }
    float GetFontSize() const { return _fontSize; }
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor GetAlignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    bool GetRichText() const { return _richText; }
    void SetRichText(bool richText);
    // Wraps lines at the rectangle's width.
    bool GetWordWrapping() const { return _wordWrapping; }
    void SetWordWrapping(bool wrap);
    // Truncate hides lines that end below the rectangle.
    VerticalOverflow GetVerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalOverflow overflow);
    float GetLineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);

    // The base style of the runs: size, bold/italic and colour of the label.
    TextStyle BaseStyle() const;
    std::vector<TextRun> GetRuns() const;
    // Laid out at the rectangle's width (when wrapping).
    TextBlock GetBlock() const;
    // Where a line's top-left corner sits in the rectangle's local space (y up), by alignment.
    Vector2 LineOrigin(const TextBlock& block, const TextLine& line) const;

    // Width on one line, without wrapping; height wrapped at the rectangle's width.
    float GetPreferredWidth() const;
    float GetPreferredHeight() const;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override { return GetPreferredWidth(); }
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override { return GetPreferredHeight(); }
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

    // The measurer every text uses; null restores the fixed metric. Reset with each Application.
    static void SetMeasurer(std::shared_ptr<const ITextMeasurer> measurer);
    static const ITextMeasurer& Measurer();

protected:
    uint64_t LayoutInputs() const override;
    bool MarksLayoutChanges() const override { return true; }

private:
    TextBlock Layout(float maxWidth) const;
    const TextBlock& CachedLayout(float maxWidth) const;
    void Changed();

    // Layouts are kept per width until something they depend on changes.
    struct CachedBlock {
        bool valid = false;
        unsigned long long version = 0;
        const ITextMeasurer* measurer = nullptr;
        float maxWidth = 0;
        Color color;
        TextBlock block;
    };
    mutable CachedBlock _cache[2];
    unsigned long long _version = 0;

    std::string _text;
    std::string _font;
    std::shared_ptr<const Material> _fontMaterial;
    float _fontSize = 14;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    bool _wordWrapping = true;
    VerticalOverflow _verticalOverflow = VerticalOverflow::Overflow;
    float _lineSpacing = 1.0f;
};

} // namespace Engine::UI
