/*
 * Records each picture's resting scale on wake and then works from that record: hiding sets the
 * pictures to zero scale, and the sequence scales them back one by one. Both steps walk the
 * recorded list and not the scene list, so before Awake they have nothing to act on.
 */
#include "ui/widgets/ImageOrderScaler.h"

#include <algorithm>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"

namespace UI {

void ImageOrderScaler::Awake() {
    _defaultScaleMap.clear();
    for (const auto& image : _images) {
        Engine::Transform* transform = image.Get();
        if (!transform) continue;
        const bool listed =
            std::any_of(_defaultScaleMap.begin(), _defaultScaleMap.end(),
                        [transform](const auto& entry) { return entry.first.Get() == transform; });
        // A picture listed twice would pop in twice; the first place in the row is the one kept.
        if (listed) {
            Engine::Debug::LogError("[ImageOrderScaler] " + transform->GetGameObject()->GetName() +
                                    " is listed twice in " + GetGameObject()->GetName() + "; kept once");
            continue;
        }
        // The scale has to be read before the first HideAll; read later it would be zero and the
        // picture would pop in to nothing.
        _defaultScaleMap.emplace_back(image, transform->GetLocalScale());
    }
}

void ImageOrderScaler::HideAll() {
    for (const auto& [image, scale] : _defaultScaleMap)
        if (Engine::Transform* transform = image.Get()) transform->SetLocalScale({0, 0, 0});
}

void ImageOrderScaler::ScaleImagesSequentially() {
    // Stopping the old run first keeps two sequences from scaling the same picture.
    _sequence.Stop();
    HideAll();
    Engine::Tween sequence = Engine::Tweens::NewSequence();
    for (const auto& [image, scale] : _defaultScaleMap) {
        Engine::Transform* transform = image.Get();
        if (!transform) continue;
        // With the default times a step takes 0.15 + 0.5 = 0.65 s, so the third picture starts at
        // 1.3 s. A picture that is gone takes no slot.
        sequence.Then(Engine::Tweens::Scale(transform, scale, _duration).Curve(_scaleEase))
            .Wait(_delayBetweenImages);
    }
    _sequence = sequence.BindTo(GetGameObject());
}

} // namespace UI
