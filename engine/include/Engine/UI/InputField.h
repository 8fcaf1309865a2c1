#pragma once

#include <string>
#include <string_view>

#include "Engine/UI/Selectable.h"
#include "Engine/UI/Text.h"

namespace Engine::UI {

// A single-line text entry. Pressing it selects and focuses it; while focused it takes
// typed text (EventSystem::InjectTextInput) and keys; Return submits; losing the
// selection ends the edit. Text set from code is filtered like typed text.
class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password };

    ContentType contentType = ContentType::Standard;
    // Most characters the text may hold; 0 for no limit.
    int characterLimit = 0;
    // Shown for each character of a password.
    char asteriskChar = '*';
    // Shows the text; rich text is turned off on it.
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;

    ListenerEvent<const std::string&> onValueChanged;
    ListenerEvent<const std::string&> onEndEdit;
    ListenerEvent<const std::string&> onSubmit;

    const std::string& GetText() const { return _text; }
    // Filtered and cut to the limit; raises onValueChanged when the text changes.
    void SetText(std::string_view text) { SetTextInternal(text, true); }
    void SetTextWithoutNotify(std::string_view text) { SetTextInternal(text, false); }

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    // Ends the edit (onEndEdit) when focused.
    void DeactivateInputField();

    // Typed UTF-8 text, each character filtered by the content type and the limit.
    void ProcessTextInput(std::string_view utf8);
    void ProcessKey(EditKey key);

    // Whether a character (one UTF-8 code point) may follow the text.
    bool IsValidCharacter(const std::string& text, std::string_view character) const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Start() override { UpdateLabel(); }
    void OnDisable() override;

private:
    void SetTextInternal(std::string_view text, bool sendCallback);
    bool Append(std::string_view character);
    void UpdateLabel();

    std::string _text;
    bool _focused = false;
};

} // namespace Engine::UI
