/*
 * Formats counts and drives one counter, which shows either a number or the infinity text. Awake
 * subscribes to the resource store and draws the first state. Later updates arrive as store
 * events, filtered by kind, or as AddResource and SubtractResource calls from the resource bar,
 * which also pulse the icon. The count is read from the store at each refresh and not cached here.
 */
#include "puzzle/resources/ResourceViewElement.h"

#include <algorithm>
#include <array>

#include "Engine/GameObject.h"
#include "Engine/Transform.h"
#include "Engine/Tween.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Gameplay {

std::string WowExtensions::ToShortString(int64_t value) {
    static constexpr std::array<const char*, 14> letters = {"K", "M", "B", "t", "q", "Q", "s",
                                                            "S", "O", "N", "d", "U", "D", "T"};
    // The limit is 10000 and not 1000: 9999 stays "9999", while 10000 becomes "10K".
    if (value < 10000 && value > -10000) return std::to_string(value);
    const bool negative = value < 0;
    // Negating as unsigned also works for the lowest int64_t, whose magnitude does not fit the
    // signed type.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    size_t letter = 0;
    magnitude /= 1000;
    // Division cuts off and never rounds: 1999999 becomes 1999, then 1 with the next letter,
    // giving "1M".
    while (magnitude >= 1000 && letter + 1 < letters.size()) {
        magnitude /= 1000;
        ++letter;
    }
    return (negative ? "-" : "") + std::to_string(magnitude) + letters[letter];
}

ResourceType ResourceViewElement::Type() const {
    // Without data the counter acts as one for Coin, so callers need no null check.
    return _resourceData ? _resourceData->Type() : ResourceType::Coin;
}

int ResourceViewElement::CurrentResourceCount() const {
    return ResourceHandler::GetResourceCount(Type()).first;
}

Engine::Vector3 ResourceViewElement::ResourceIconPosition() const {
    return _resourceIcon ? _resourceIcon->GetTransform()->GetPosition() : GetTransform()->GetPosition();
}

void ResourceViewElement::Awake() {
    // Taken before any pulse can run, so ScaleIcon has the resting size to return to.
    if (_resourceIcon) _defaultResourceIconScale = _resourceIcon->GetTransform()->GetLocalScale();
    ResourceHandler::OnValueChanged.Add({this, &ResourceViewElement::OnValueChanged});
    ResourceHandler::OnSetInfinity.Add({this, &ResourceViewElement::OnInfinityRefresh});
    ResourceHandler::OnSetInfinity.Add({this, &ResourceViewElement::SetInfinityState});
    _subscribed = true;
    // Events report later changes only, so the current flag is fetched here before the text is
    // drawn.
    SetInfinityState(Type(), ResourceHandler::IsInfinity(Type()));
    RefreshText();
    if (_resourceIcon && _resourceData) _resourceIcon->SetSprite(_resourceData->ResourceIcon());
}

void ResourceViewElement::OnDestroy() {
    // Nothing is removed if Awake never subscribed or if the handlers are already gone.
    if (!_subscribed) return;
    ResourceHandler::OnValueChanged.Remove({this, &ResourceViewElement::OnValueChanged});
    ResourceHandler::OnSetInfinity.Remove({this, &ResourceViewElement::OnInfinityRefresh});
    ResourceHandler::OnSetInfinity.Remove({this, &ResourceViewElement::SetInfinityState});
    _subscribed = false;
}

void ResourceViewElement::SetCanvasShow(bool force) {
    // With _autoHide set, a count of 3 shows the counter and 0 hides it, unless forced.
    GetGameObject()->SetActive(!_autoHide || force || CurrentResourceCount() > 0);
}

void ResourceViewElement::AddResource() {
    ScaleIcon();
    RefreshText();
}

void ResourceViewElement::SubtractResource() {
    ScaleIcon();
    RefreshText();
}

void ResourceViewElement::OnValueChanged(ResourceType type, int) {
    if (type == Type()) RefreshText();
}

void ResourceViewElement::OnInfinityRefresh(ResourceType type, bool) {
    if (type == Type()) RefreshText();
}

void ResourceViewElement::SetInfinityState(ResourceType type, bool flag) {
    // The store raises this event for each kind, so other kinds must be ignored.
    if (type != Type()) return;
    if (_infinityText) _infinityText->GetGameObject()->SetActive(flag);
    if (_resourceCountText) _resourceCountText->GetGameObject()->SetActive(!flag);
}

void ResourceViewElement::ScaleIcon() {
    if (!_resourceIcon) return;
    auto* icon = _resourceIcon->GetTransform();
    // Stops a pulse still in progress. The new one scales from the stored default and not the
    // current size, so quick repeats do not make the icon grow.
    Engine::Tweens::StopAllOf(icon);
    auto pulse = Engine::Tweens::NewSequence().BindTo(icon);
    pulse.Then(
        Engine::Tweens::Scale(icon, _defaultResourceIconScale * 1.15f, 0.1f).Curve(Engine::Easing::OutQuint));
    pulse.Then(Engine::Tweens::Scale(icon, _defaultResourceIconScale, 0.3f));
}

void ResourceViewElement::RefreshText() {
    // While infinite, both the number and the counter's visibility stay as they are.
    if (ResourceHandler::IsInfinity(Type())) return;
    // A negative stored count is displayed as 0; the stored value itself is not changed.
    const int count = std::max(0, CurrentResourceCount());
    if (_resourceCountText)
        _resourceCountText->SetText(_shrink ? WowExtensions::ToShortString(count) : std::to_string(count));
    SetCanvasShow(false);
}

} // namespace Gameplay
