/*
 * Lays a dark layer over a canvas and cuts images out of it with pooled masks. Show undoes the
 * previous arrangement, moves this object to the top of the image's canvas, makes a mask for each
 * image, puts the dark layer under the innermost mask and fades the group in. Hide fades out and
 * deactivates the object but leaves the masks in place; the next Show collects them into the pool.
 * The order matters, since the masks and the layer are placed relative to the canvas chosen first.
 */
#include "puzzle/tutorials/ImageDemonstratorWithBlackout.h"

#include "Engine/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "puzzle/ui/CanvasGroupExtension.h"

namespace Gameplay {

namespace EUI = Engine::UI;

namespace {
// How far the dark layer reaches beyond the canvas on every side.
constexpr float kBlackoutOverhang = 500.0f;

EUI::RectTransform* RectOf(Engine::Component* component) {
    return component ? dynamic_cast<EUI::RectTransform*>(component->GetTransform()) : nullptr;
}
} // namespace

void ImageDemonstratorWithBlackout::Awake() {
    _rectTransform = RectOf(this);
    if (auto* group = _canvasGroup.Get()) {
        // This is the class from puzzle/ui, separate from the Gameplay::CanvasGroupExtension in
        // the tutorials folder.
        UI::CanvasGroupExtension::Hide(group, 0, 0);
        group->GetGameObject()->SetActive(false);
    }
}

void ImageDemonstratorWithBlackout::Show(EUI::Image* image, float scale, float appearTime,
                                         EUI::SpriteRef overrideSprite) {
    if (!image) return;
    ResetState();
    SetCanvas(image);
    // This stretch stays in force if no mask can be made, because MoveBlackoutUnder returns early
    // without a parent.
    if (auto* blackout = _blackout.Get()) SetFullStretch(RectOf(blackout), kBlackoutOverhang);
    EUI::Image* mask = CreateMaskForImage(image, scale, std::move(overrideSprite));
    MoveBlackoutUnder(mask ? mask->GetTransform() : nullptr);
    FadeIn(appearTime);
}

void ImageDemonstratorWithBlackout::Show(const std::vector<EUI::Image*>& images, float scale,
                                         float appearTime) {
    // The first image chooses the canvas, so a null there cancels the call, while later nulls are
    // skipped.
    if (images.empty() || !images.front()) return;
    ResetState();
    SetCanvas(images.front());
    if (auto* blackout = _blackout.Get()) SetFullStretch(RectOf(blackout), kBlackoutOverhang);
    EUI::Image* last = CreateMaskForImage(images.front(), scale, nullptr);
    // Each mask becomes a child of the one before. Three images give mask 1 > mask 2 > mask 3 >
    // dark layer, so the layer is clipped by all three; as siblings, the masks could not all clip
    // it.
    for (size_t i = 1; i < images.size(); ++i) {
        if (!images[i] || !last) continue;
        EUI::Image* mask = CreateMaskForImage(images[i], scale, nullptr);
        if (!mask) continue;
        // Keeps its place on screen while it nests under the previous mask.
        mask->GetTransform()->SetParent(last->GetTransform(), true);
        last = mask;
    }
    MoveBlackoutUnder(last ? last->GetTransform() : nullptr);
    FadeIn(appearTime);
}

void ImageDemonstratorWithBlackout::FadeIn(float appearTime) {
    EUI::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return;
    // Awake and a finished Hide leave the object inactive, so it is switched on before the fade.
    group->GetGameObject()->SetActive(true);
    UI::CanvasGroupExtension::Show(group, appearTime, 0);
}

void ImageDemonstratorWithBlackout::Hide(float hideTime) {
    EUI::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return;
    Engine::Ref<EUI::CanvasGroup> held(group);
    UI::CanvasGroupExtension::Hide(group, hideTime, 0, [held] {
        if (held != nullptr) held->GetGameObject()->SetActive(false);
    });
}

void ImageDemonstratorWithBlackout::ResetState() {
    // The dark layer comes out first; otherwise it would stay a child of a mask that is going into
    // the pool.
    if (auto* blackout = _blackout.Get()) blackout->GetTransform()->SetParent(GetTransform(), false);
    for (const auto& mask : _masks) {
        if (mask == nullptr) continue;
        // Breaks up the chain so that a reused mask does not bring old children along. Its
        // position need not be kept, as CopyRectTransform sets it again.
        mask->GetTransform()->SetParent(GetTransform(), false);
        ReturnMask(mask.Get());
    }
    _masks.clear();
}

void ImageDemonstratorWithBlackout::SetCanvas(EUI::Image* image) {
    EUI::RectTransform* own = _rectTransform.Get();
    EUI::Canvas* canvas = image ? image->GetCanvas() : nullptr;
    // Without a canvas the object stays under its current parent.
    if (!own || !canvas) return;
    own->SetParent(canvas->GetTransform(), false);
    own->SetAsLastSibling();
    SetFullStretch(own, 0);
}

void ImageDemonstratorWithBlackout::SetFullStretch(EUI::RectTransform* rectTransform, float delta) {
    if (!rectTransform) return;
    rectTransform->SetAnchorMin({0, 0});
    rectTransform->SetAnchorMax({1, 1});
    // A positive delta pushes every edge outward: 500 on a 1920 x 1080 parent gives 2920 x 2080.
    rectTransform->SetOffsetMin({-delta, -delta});
    rectTransform->SetOffsetMax({delta, delta});
    rectTransform->SetLocalScale({1, 1, 1});
}

// The image must not be null: its sprite is read when there is no override. The mask is recorded
// in _masks at once, so ResetState can reclaim it.
EUI::Image* ImageDemonstratorWithBlackout::CreateMaskForImage(EUI::Image* image, float scale,
                                                              EUI::SpriteRef overrideSprite) {
    EUI::Image* mask = GetMask();
    if (!mask) return nullptr;
    _masks.emplace_back(mask);
    mask->SetSprite(overrideSprite ? std::move(overrideSprite) : image->GetSprite());
    EUI::RectTransform* to = RectOf(mask);
    CopyRectTransform(RectOf(image), to);
    if (to) {
        // The copied size is read once, before either axis changes. At scale 1.2, a 100 x 50 image
        // gets a 120 x 60 hole.
        const Engine::Rect size = to->GetRect();
        to->SetSizeWithCurrentAnchors(EUI::RectTransform::Axis::Horizontal, size.width * scale);
        to->SetSizeWithCurrentAnchors(EUI::RectTransform::Axis::Vertical, size.height * scale);
    }
    return mask;
}

void ImageDemonstratorWithBlackout::CopyRectTransform(EUI::RectTransform* from, EUI::RectTransform* to) {
    if (!from || !to) return;
    to->SetAnchorMin(from->GetAnchorMin());
    to->SetAnchorMax(from->GetAnchorMax());
    to->SetAnchoredPosition(from->GetAnchoredPosition());
    // The image and the mask usually have different parents, so the anchored position alone could
    // land elsewhere; the world position settles it. For the same reason the size is taken from
    // the actual rectangle rather than from the size delta.
    to->SetPosition(from->GetPosition());
    const Engine::Rect size = from->GetRect();
    to->SetSizeWithCurrentAnchors(EUI::RectTransform::Axis::Horizontal, size.width);
    to->SetSizeWithCurrentAnchors(EUI::RectTransform::Axis::Vertical, size.height);
}

EUI::Image* ImageDemonstratorWithBlackout::GetMask() {
    // Pooled masks may have been destroyed in the meantime; such entries are discarded until a
    // live one turns up or the pool runs dry.
    while (!_maskPool.empty()) {
        Engine::Ref<EUI::Image> pooled = _maskPool.front();
        _maskPool.pop_front();
        if (pooled != nullptr) return pooled.Get();
    }
    EUI::Image* prefab = _maskPrefab.Get();
    return prefab ? Engine::Instantiate(prefab, GetTransform()) : nullptr;
}

void ImageDemonstratorWithBlackout::ReturnMask(EUI::Image* mask) {
    if (mask) _maskPool.emplace_back(mask);
}

void ImageDemonstratorWithBlackout::MoveBlackoutUnder(Engine::Transform* parent) {
    EUI::Image* blackout = _blackout.Get();
    EUI::RectTransform* rect = RectOf(blackout);
    EUI::RectTransform* own = _rectTransform.Get();
    if (!rect || !parent || !own) return;
    // The dark layer keeps the rectangle it was stretched to over the canvas.
    const Engine::Rect area = own->GetRect();
    // The size is computed from this object's rectangle, since under a mask the anchors would
    // refer to the mask's much smaller one. A 1920 x 1080 area gives 2920 x 2080.
    const Engine::Vector2 size{area.width + 2 * kBlackoutOverhang, area.height + 2 * kBlackoutOverhang};
    const Engine::Vector3 centre =
        own->TransformPoint({area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0});
    rect->SetParent(parent, false);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetLocalScale({1, 1, 1});
    // Set last, after the new parent and the centred pivot, so that the world position given is
    // the layer's middle.
    rect->SetPosition(centre);
}

} // namespace Gameplay
