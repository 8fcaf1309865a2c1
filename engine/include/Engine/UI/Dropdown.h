#pragma once

#include <string>
#include <vector>

#include "Engine/UI/Image.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Text.h"

namespace Engine::UI {

// Picks one of a list of options. A click opens the list above everything else (one item
// per option, as high as the dropdown itself, under it) with a screen-wide blocker behind
// it; picking an item sets the value, a click on the blocker closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpriteRef image;
    };

    std::vector<OptionData> options;
    // Show the chosen option.
    Ref<Text> captionText;
    Ref<Image> captionImage;
    ListenerEvent<int> onValueChanged;

    int GetValue() const { return _value; }
    // Clamped to the options; raises onValueChanged when the value changes.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& added);
    void ClearOptions();

    void Show();
    void Hide();
    bool IsExpanded() const { return _list != nullptr; }
    // The open list's items, in option order (empty when closed).
    std::vector<GameObject*> GetItems() const;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;
    void OnDestroy() override { Hide(); }

private:
    void Set(int value, bool sendCallback);

    int _value = 0;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

} // namespace Engine::UI
