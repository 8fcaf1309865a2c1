/*
 * Holds the text of a single-line input field and filters what enters it. Typed text and assigned
 * text are both split into UTF-8 code points and checked one at a time by IsValidCharacter against
 * the text accepted so far. Each change refreshes the label before onValueChanged is raised.
 * Typing and keys work only while the field is focused and interactable; losing focus by submit,
 * deselection or disabling goes through DeactivateInputField, which raises onEndEdit.
 */
#include "Engine/UI/InputField.h"

#include <cstring>

namespace Engine::UI {

namespace {

size_t CodePointLength(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length; a byte that can't lead a sequence counts as one, so loops
    // keep moving. The cap below stops a cut-off sequence at the end of the string.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size() - i);
}

size_t CodePointCount(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); i += CodePointLength(s, i))
        ++count;
    return count;
}

template <class F> void ForEachCodePoint(std::string_view s, F&& f) {
    for (size_t i = 0; i < s.size();) {
        size_t n = CodePointLength(s, i);
        f(s.substr(i, n));
        i += n;
    }
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool InputField::IsValidCharacter(const std::string& text, std::string_view ch) const {
    if (ch.empty()) return false;
    // Control characters (line breaks, tabs, NUL) never go into a single-line field.
    if (ch.size() == 1 && (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7f)) return false;
    const bool ascii = ch.size() == 1;
    const char c = ch[0];
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
        return true;
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber:
        if (!ascii) return false;
        if (IsDigit(c)) return true;
        // A minus sign is accepted only as the first character, so assigning "1-2" to an integer
        // field leaves "12".
        if (c == '-') return text.empty();
        // Invariant culture: the point is the only decimal separator.
        if (c == '.') return contentType == ContentType::DecimalNumber && text.find('.') == std::string::npos;
        return false;
    case ContentType::Alphanumeric:
        return ascii && (IsAsciiLetter(c) || IsDigit(c));
    case ContentType::EmailAddress:
        if (!ascii) return false;
        if (IsAsciiLetter(c) || IsDigit(c)) return true;
        if (c == '@') return text.find('@') == std::string::npos;
        if (c == '.') return text.empty() || text.back() != '.';
        // strchr would also match the string's terminator, but NUL has already been rejected with
        // the control characters.
        return std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
    }
    return false;
}

bool InputField::Append(std::string_view ch) {
    if (characterLimit > 0 && CodePointCount(_text) >= static_cast<size_t>(characterLimit)) return false;
    if (!IsValidCharacter(_text, ch)) return false;
    _text.append(ch);
    return true;
}

void InputField::SetTextInternal(std::string_view text, bool sendCallback) {
    std::string filtered;
    size_t count = 0;
    // Rebuild from empty so that each rule sees the filtered prefix, not the old text. Rejected
    // characters don't use up the limit: with a limit of 2, an integer field turns "a123" into
    // "12".
    ForEachCodePoint(text, [&](std::string_view ch) {
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) return;
        if (!IsValidCharacter(filtered, ch)) return;
        filtered.append(ch);
        ++count;
    });
    if (filtered == _text) return;
    _text = std::move(filtered);
    UpdateLabel();
    if (sendCallback) onValueChanged.Invoke(_text);
}

void InputField::ProcessTextInput(std::string_view utf8) {
    if (!_focused || !IsInteractable()) return;
    ForEachCodePoint(utf8, [&](std::string_view ch) {
        if (!Append(ch)) return;
        UpdateLabel();
        onValueChanged.Invoke(_text);
    });
}

void InputField::ProcessKey(EditKey key) {
    if (!_focused || !IsInteractable()) return;
    switch (key) {
    case EditKey::Backspace: {
        if (_text.empty()) return;
        size_t last = 0;
        // Find where the last code point starts, so that erasing removes all its bytes and not
        // just the final one.
        for (size_t i = 0; i < _text.size(); i += CodePointLength(_text, i))
            last = i;
        _text.erase(last);
        UpdateLabel();
        onValueChanged.Invoke(_text);
        break;
    }
    case EditKey::Return: {
        // Listeners get a copy, which stays intact if one of them changes _text. onSubmit comes
        // before onEndEdit.
        std::string text = _text;
        onSubmit.Invoke(text);
        DeactivateInputField();
        break;
    }
    }
}

void InputField::ActivateInputField() {
    if (_focused || !IsActive() || !IsInteractable()) return;
    _focused = true;
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Clear the flag before raising onEndEdit, so a listener that deactivates the field again
    // returns at the check above.
    _focused = false;
    UpdateLabel();
    std::string text = _text;
    onEndEdit.Invoke(text);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // Pressing a selected field that finished its edit starts a new one.
    auto* events = EventSystem::Current();
    if (!_focused && events && events->GetCurrentSelectedGameObject() == GetGameObject())
        ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) {
        label->SetRichText(false);
        // Password masks count code points, not bytes: a two-byte "é" shows one asteriskChar.
        if (contentType == ContentType::Password)
            label->SetText(std::string(CodePointCount(_text), asteriskChar));
        else
            label->SetText(_text);
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

} // namespace Engine::UI
