#pragma once

#include <vector>

#include "Engine/UI/Graphic.h"
#include "Engine/UI/Layout.h"

namespace Engine::UI {

// A sprite (or a plain colour without one) stretched over the rectangle.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: horizontal Left 0, Right 1; vertical Bottom 0, Top 1; radial 90
    // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; radial 180 Bottom 0, Left 1,
    // Top 2, Right 3; radial 360 Bottom 0, Right 1, Top 2, Left 3.

    SpriteRef GetSprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite);
    // Drawn instead of the sprite while set.
    SpriteRef GetOverrideSprite() const { return _overrideSprite; }
    void SetOverrideSprite(SpriteRef sprite);
    // The override sprite when set, else the sprite.
    SpriteRef GetActiveSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }

    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float GetFillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // The rectangle takes the active sprite's pixel size (anchors collapsed to anchorMin).
    void SetNativeSize();

    // The filled part as fractions of the rectangle (0..1 from the bottom left), a
    // triangle fan whose first point is its centre; the whole rectangle unless filled.
    std::vector<Vector2> GetFillPolygon() const;

    // Preferred size: the active sprite's pixel size.
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

protected:
    uint64_t LayoutInputs() const override;
    bool MarksLayoutChanges() const override { return true; }

private:
    SpriteRef _sprite;
    SpriteRef _overrideSprite;
    float _fillAmount = 1.0f;
};

} // namespace Engine::UI
