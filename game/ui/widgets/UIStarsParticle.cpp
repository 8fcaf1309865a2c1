/*
 * Runs a spawn loop while the component is enabled and gives every star its own tween sequence
 * that ends by destroying it. The two are separate: disabling stops the loop, while stars already
 * made are left to their sequences. Stars become children of this object, and the canvas rectangle
 * only supplies the width and height of the area.
 */
#include "ui/widgets/UIStarsParticle.h"

#include "Engine/Easing.h"
#include "Engine/GameObject.h"
#include "Engine/Random.h"
#include "Engine/Tween.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIBehaviour.h"
#include "kit/core/Helper.h"

namespace UI {

void UIStarsParticle::OnEnable() {
    _starSpawnRoutine = StartCoroutine(SpawnStars(Engine::Ref<UIStarsParticle>(this)));
}

void UIStarsParticle::OnDisable() {
    StopCoroutine(_starSpawnRoutine);
}

Engine::Routine UIStarsParticle::SpawnStars(Engine::Ref<UIStarsParticle> self) {
    // The reference is resolved again after each wait, so the loop ends once the component is
    // gone. The interval is also read anew each round.
    while (UIStarsParticle* stars = self.Get()) {
        stars->SpawnStar();
        auto wait = Utils::Helper::GetWait(stars->_spawnInterval);
        co_yield wait;
    }
}

void UIStarsParticle::SpawnStar() {
    Engine::GameObject* star = Engine::UI::CreateUIObject("Star", GetTransform());
    auto* image = star->AddComponent<Engine::UI::Image>();
    auto* rect = star->GetComponent<Engine::UI::RectTransform>();
    const Engine::Vector2 size = _star ? _star->size : Engine::Vector2{0, 0};
    rect->SetSizeDelta(size * _scaleRatio);
    Engine::Vector2 area{0, 0};
    if (Engine::UI::RectTransform* canvas = _canvasRectTransform.Get()) {
        const Engine::Rect r = canvas->GetRect();
        area = {r.width, r.height};
    }
    // The range is centred on this object: a canvas 800 wide gives x from -400 to 400. With no
    // canvas both ranges are zero and the star sits at the local origin.
    const float x = Engine::Random::Range(-area.x / 2, area.x / 2);
    const float y = Engine::Random::Range(-area.y / 2, area.y / 2);
    star->GetTransform()->SetLocalPosition({x, y, 0});
    image->SetSprite(_star);
    image->SetColor({1, 1, 1, 0});

    Engine::Transform* transform = star->GetTransform();
    transform->SetLocalScale({0, 0, 0});
    Engine::Ref<Engine::GameObject> ref = star;
    Engine::Tweens::NewSequence()
        .Then(Engine::Tweens::Scale(transform, {1, 1, 1}, _fadeDuration).Curve(Engine::Easing::OutQuad))
        .Then(Engine::Tweens::Fade(image, 1, _fadeDuration).Curve(Engine::Easing::InQuad))
        .Then(Engine::Tweens::Fade(image, 0, _fadeDuration).Curve(Engine::Easing::InQuad))
        .WhenDone([ref] {
            // The star may already have been destroyed by other means, hence the reference and not
            // a raw pointer.
            if (Engine::GameObject* o = ref.Get()) Engine::Object::Destroy(o);
        })
        .BindTo(star);
}

} // namespace UI
