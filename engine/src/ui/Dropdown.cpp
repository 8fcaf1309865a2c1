/*
 * Keeps the index of the chosen option, mirrors it in the caption, and opens a temporary pop-up
 * when clicked. Show builds a transparent blocker under the topmost canvas and a list of buttons
 * under the control itself. The list sorts one above the blocker, so a click on an item picks it
 * and a click elsewhere lands on the blocker; both end in Hide. Hide discards the two objects
 * through _list and _blocker.
 */
#include "Engine/UI/Dropdown.h"

#include <algorithm>

#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Layout.h"

namespace Engine::UI {

namespace {
// The list and its blocker draw above every other canvas.
constexpr int kListSortingOrder = 30000;
constexpr int kBlockerSortingOrder = kListSortingOrder - 1;

void Stretch(RectTransform* rect) {
    // Anchors on the parent's corners with no size difference make the rectangle follow the
    // parent's size.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

void Discard(Ref<GameObject>& object) {
    if (GameObject* o = object.Get()) {
        o->SetActive(false);
        Object::Destroy(o);
    }
    // Clears the caller's own handle, which is how a later Show can tell that nothing is open.
    object = nullptr;
}
} // namespace

void Dropdown::Set(int value, bool sendCallback) {
    // Must come before the clamp, whose upper bound would be -1 with no options. With three
    // options, 7 becomes 2 and -4 becomes 0.
    if (options.empty()) return;
    int clamped = std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    // Choosing the current index redraws the caption but does not invoke the callback, so a
    // listener that sets the same value again cannot loop.
    if (clamped == _value) {
        RefreshShownValue();
        return;
    }
    _value = clamped;
    RefreshShownValue();
    if (sendCallback) onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
    // An index outside the options, as with an empty list, shows an empty caption and turns the
    // image off.
    const OptionData* shown = _value >= 0 && _value < static_cast<int>(options.size())
                                  ? &options[static_cast<size_t>(_value)]
                                  : nullptr;
    if (Text* caption = captionText.Get()) caption->SetText(shown ? shown->text : std::string());
    if (Image* image = captionImage.Get()) {
        image->SetSprite(shown ? shown->image : nullptr);
        image->SetEnabled(shown && shown->image);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& added) {
    options.insert(options.end(), added.begin(), added.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // The index goes back to 0 without invoking onValueChanged.
    _value = 0;
    RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActive() || !IsInteractable()) return;
    RectTransform* self = GetRectTransform();
    Canvas* canvas = nullptr;
    // The walk goes on to the top, so the blocker can cover the outermost canvas and not just a
    // nested one. Without a canvas nothing opens.
    for (Transform* t = self; t; t = t->GetParent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>()) canvas = c;
    if (!canvas) return;
    Ref<Dropdown> owner(this);

    GameObject* blocker = CreateUIObject("Blocker", canvas->GetTransform());
    Stretch(RequireRectTransform(blocker));
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->overrideSorting = true;
    blockerCanvas->sortingOrder = kBlockerSortingOrder;
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    // The handle is looked up at the time of the click, so a click after the dropdown is gone does
    // nothing.
    blocker->AddComponent<Button>()->onClick.Add([owner] {
        if (Dropdown* d = owner.Get()) d->Hide();
    });
    _blocker = blocker;

    float itemHeight = self->GetRect().height;
    GameObject* list = CreateUIObject("Dropdown List", self);
    RectTransform* listRect = RequireRectTransform(list);
    // Anchored along the control's bottom edge with the pivot at the top, the list hangs below it
    // at the same width.
    listRect->SetAnchorMin({0, 0});
    listRect->SetAnchorMax({1, 0});
    listRect->SetPivot({0.5f, 1});
    listRect->SetAnchoredPosition({0, 0});
    // Five options on a control 30 high make a list of 150.
    listRect->SetSizeDelta({0, itemHeight * static_cast<float>(options.size())});
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->overrideSorting = true;
    listCanvas->sortingOrder = kListSortingOrder;
    list->AddComponent<Image>();
    list->AddComponent<VerticalLayoutGroup>();
    _list = list;

    float fontSize = captionText ? captionText->GetFontSize() : 14.0f;
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = CreateUIObject("Item " + std::to_string(i) + ": " + options[i].text, listRect);
        auto* background = item->AddComponent<Image>();
        if (static_cast<int>(i) == _value) background->SetColor({0.85f, 0.85f, 0.85f, 1});
        int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.Add([owner, index] {
            if (Dropdown* d = owner.Get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
        GameObject* label = CreateUIObject("Item Label", item->GetTransform());
        Stretch(RequireRectTransform(label));
        auto* text = label->AddComponent<Text>();
        // Lets the pointer pass through the label to the item's background.
        text->raycastTarget = false;
        text->SetColor(Color::Black());
        text->SetFontSize(fontSize);
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->SetText(options[i].text);
    }
    // Places the items at once, without waiting for the next canvas update.
    LayoutRebuilder::ForceRebuildLayoutImmediate(listRect);
}

void Dropdown::Hide() {
    Discard(_list);
    Discard(_blocker);
}

std::vector<GameObject*> Dropdown::GetItems() const {
    std::vector<GameObject*> out;
    if (GameObject* list = _list.Get())
        for (auto* child : list->GetTransform()->Children())
            out.push_back(child->GetGameObject());
    return out;
}

void Dropdown::OnDisable() {
    // The blocker lies outside this object's own branch, so disabling the dropdown would not take
    // it away.
    Hide();
    Selectable::OnDisable();
}

} // namespace Engine::UI
