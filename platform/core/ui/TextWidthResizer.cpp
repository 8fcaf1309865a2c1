/*
 * Keeps a text element as wide as its text, between _minWidth and _maxWidth. Awake finds the
 * components and hooks ResizeText to the text's dirty-layout callback, so a layout change measures
 * the text again; OnDestroy takes the hook off.
 */
#include "core/ui/TextWidthResizer.h"

#include <algorithm>

#include "Engine/GameObject.h"

namespace TessorinSDK {

void TextWidthResizer::Awake() {
    if (_text == nullptr) _text = GetGameObject()->GetComponent<Engine::UI::Text>();
    if (_layoutElement == nullptr)
        _layoutElement = GetGameObject()->GetComponent<Engine::UI::LayoutElement>();
    if (_text == nullptr || _layoutElement == nullptr) {
        // Nothing to measure or to carry the width: the element is not usable.
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    _rectTransform = GetRectTransform();
    _text->RegisterDirtyLayoutCallback({this, &TextWidthResizer::ResizeText});
    _registered = true;
}

void TextWidthResizer::ResizeText() {
    Engine::UI::Text* text = _text.Get();
    if (!text) return;
    const float width = std::clamp(text->GetPreferredWidth(), _minWidth, _maxWidth);
    // At or above the limit clamp returns _maxWidth itself, so the exact comparison holds. With
    // limits 0 and 200, a preferred 120 sizes the rectangle to 120, while 260 becomes 200 and goes
    // to the layout element instead.
    if (width != _maxWidth) {
        SetWidth(width);
    } else if (Engine::UI::LayoutElement* element = _layoutElement.Get()) {
        element->SetEnabled(true);
        element->preferredWidth = width;
    }
}

void TextWidthResizer::SetWidth(float width) {
    if (Engine::UI::RectTransform* rect = _rectTransform.Get())
        rect->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Horizontal, width);
}

void TextWidthResizer::OnDisable() {
    if (Engine::UI::LayoutElement* element = _layoutElement.Get()) {
        element->SetEnabled(false);
        element->preferredWidth = 0;
    }
}

void TextWidthResizer::OnDestroy() {
    // Still false when Awake gave up early, so only a hook that was added is removed.
    if (_registered)
        if (Engine::UI::Text* text = _text.Get())
            text->UnregisterDirtyLayoutCallback({this, &TextWidthResizer::ResizeText});
}

} // namespace TessorinSDK
