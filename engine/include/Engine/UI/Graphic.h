#pragma once

#include <memory>
#include <string>

#include "Engine/Math.h"
#include "Engine/Tween.h"
#include "Engine/UI/UIBehaviour.h"

namespace Engine {
class Bitmap;
}

namespace Engine::UI {

class Canvas;

// Insets of a sprite's nine-slice border, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const SpriteBorder&) const = default;
};

// A picture asset: the renderer draws it by name as a shape, or its own pixels when it has them.
struct Sprite {
    std::string name;
    // In pixels.
    Vector2 size;
    SpriteBorder border;
    // A picture loaded at run time (an icon from the web): drawn stretched over the rectangle.
    std::shared_ptr<const Bitmap> pixels;

    static std::shared_ptr<const Sprite> Create(std::string name, Vector2 size, SpriteBorder border = {}) {
        return std::make_shared<const Sprite>(Sprite{std::move(name), size, border, nullptr});
    }
    // The whole picture at its pixel size.
    static std::shared_ptr<const Sprite> FromPixels(std::string name, std::shared_ptr<const Bitmap> pixels);
};
using SpriteRef = std::shared_ptr<const Sprite>;

// Something drawn on a canvas: a colour, a rectangle and whether it takes the pointer.
//
// The drawn colour is the colour times the renderer colour (what transitions such as a
// button's tint or a toggle's check mark change) with the alpha of the canvas groups.
class Graphic : public UIBehaviour, public IColorTarget {
public:
    Graphic() = default;
    // The dirty-layout listeners stay with the original.
    Graphic(const Graphic& other);

    Color GetColor() const override { return _color; }
    void SetColor(Color color) override { _color = color; }
    // Hit by the pointer (the event system and the pointer-over-UI test).
    bool raycastTarget = true;

    Color GetCanvasRendererColor() const { return _rendererColor; }
    // Transitions take effect at once.
    void CrossFadeColor(Color target) { _rendererColor = target; }
    void CrossFadeAlpha(float alpha) { _rendererColor.a = alpha; }

    // The nearest canvas on this object or above it.
    Canvas* GetCanvas() const;
    // The pointer's screen point lies in the rectangle.
    virtual bool Raycast(Vector2 screenPoint) const;

    // Called when what the graphic's preferred size depends on changes.
    void RegisterDirtyLayoutCallback(Action callback) { _dirtyLayout.Add(std::move(callback)); }
    void UnregisterDirtyLayoutCallback(const Action& callback) { _dirtyLayout.Remove(callback); }
    void SetLayoutDirty();

protected:
    void OnRectTransformDimensionsChange() override { SetLayoutDirty(); }

private:
    Color _color = Color::White();
    Color _rendererColor = Color::White();
    Event<> _dirtyLayout;
};

} // namespace Engine::UI
