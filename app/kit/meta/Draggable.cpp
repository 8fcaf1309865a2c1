/*
 * Lets the user drag a UI element, keeps it inside a safe area and remembers its place in
 * PlayerPrefs. Awake finds the transform and canvas, builds the storage key and restores the saved
 * position. Dragging then moves and clamps the element on each event, and the position is written
 * once the drag ends.
 */
#include "kit/meta/Draggable.h"

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"

namespace FelsorSDK::TessoMeta {

using Engine::Vector2;

void Draggable::Awake() {
    if (!rectTransform) rectTransform = dynamic_cast<Engine::UI::RectTransform*>(GetTransform());
    if (!canvas) canvas = GetComponentInParent<Engine::UI::Canvas>(true);
    if (!canvas) {
        Engine::Debug::LogError("Draggable must be a child of a Canvas.", this);
    } else {
        isCameraMode = false;
        _camera = Engine::Camera::Main();
    }
    Engine::Transform* parent = GetTransform()->GetParent();
    // The key joins both names, so "Chest" under "Panel" uses "Chest_Position_Panel". Renaming
    // either object loses the stored position, and equal name pairs share one. It must be set
    // before LoadPosition reads it.
    saveKey = GetGameObject()->GetName() + "_Position_" + (parent ? parent->GetGameObject()->GetName() : "");
    LoadPosition();
}

void Draggable::LoadPosition() {
    const std::string x = saveKey + "_X";
    const std::string y = saveKey + "_Y";
    // Both coordinates must be stored; with one missing, the authored position stays.
    if (!rectTransform || !Engine::PlayerPrefs::HasKey(x) || !Engine::PlayerPrefs::HasKey(y)) return;
    rectTransform->SetAnchoredPosition({Engine::PlayerPrefs::GetFloat(x), Engine::PlayerPrefs::GetFloat(y)});
    // The screen or safe area may differ from when the position was saved.
    ClampToScreen();
}

void Draggable::SavePosition() {
    if (!rectTransform) return;
    const Vector2 position = rectTransform->GetAnchoredPosition();
    Engine::PlayerPrefs::SetFloat(saveKey + "_X", position.x);
    Engine::PlayerPrefs::SetFloat(saveKey + "_Y", position.y);
    Engine::PlayerPrefs::Save();
}

// Needs no start position, because OnDrag adds up the pointer's deltas.
void Draggable::OnBeginDrag(Engine::UI::PointerEventData&) {}

void Draggable::OnDrag(Engine::UI::PointerEventData& eventData) {
    Engine::UI::Canvas* owner = canvas.Get();
    if (!owner || !rectTransform) return;
    // Pointer movement is divided by the canvas scale: 30 pixels at scale 1.5 move the element by
    // 20 units. A scale of zero counts as 1 to avoid dividing by it.
    const float scale = owner->scaleFactor != 0.0f ? owner->scaleFactor : 1.0f;
    const Vector2 position = rectTransform->GetAnchoredPosition();
    rectTransform->SetAnchoredPosition(
        {position.x + eventData.delta.x / scale, position.y + eventData.delta.y / scale});
    ClampToScreen();
}

void Draggable::OnEndDrag(Engine::UI::PointerEventData&) {
    // Clamping comes first so that the limited position is the one stored.
    ClampToScreen();
    SavePosition();
}

void Draggable::ClampToScreen() {
    if (!canvas || !safeAreaRectTransform || !rectTransform) return;
    auto area = safeAreaRectTransform->GetWorldCorners();
    auto item = rectTransform->GetWorldCorners();
    // Area and item are converted together, since their corners are subtracted from each other
    // below.
    if (isCameraMode && _camera) {
        for (auto& corner : area)
            corner = _camera->WorldToScreenPoint({corner.x, corner.y, 0.0f});
        for (auto& corner : item)
            corner = _camera->WorldToScreenPoint({corner.x, corner.y, 0.0f});
    }
    // Corners run bottom-left, top-left, top-right, bottom-right.
    const Vector2 p = rectTransform->GetAnchoredPosition();
    auto clamp = [](float value, float lower, float upper) {
        float result = value > upper ? upper : value;
        if (lower > value) result = lower;
        return result;
    };
    // The limits are the positions at which the edges would touch. With p.x 50, an item from -10
    // to 90 and an area from 0 to 800, they are 60 and 760, so x becomes 60 and the item moves
    // right by 10.
    rectTransform->SetAnchoredPosition(
        {clamp(p.x, p.x + area[0].x - item[0].x, p.x + area[2].x - item[2].x),
         clamp(p.y, p.y + area[0].y - item[0].y, p.y + area[2].y - item[2].y)});
}

} // namespace FelsorSDK::TessoMeta
