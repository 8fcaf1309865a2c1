#pragma once

#include <utility>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Easing.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/Tween.h"

namespace UI {

// A row of pictures that pop in one after another: picture k starts k x (`_duration` +
// `_delayBetweenImages`) after the first.
class ImageOrderScaler : public Engine::Behaviour {
public:
    // Scene data.
    float _duration = 0.15f;
    float _delayBetweenImages = 0.5f;
    Engine::Easing _scaleEase = Engine::Easing::OutBack;
    std::vector<Engine::Ref<Engine::Transform>> _images;

    void HideAll();
    void ScaleImagesSequentially();

    // Each picture once, with its resting scale, in the order listed.
    const std::vector<std::pair<Engine::Ref<Engine::Transform>, Engine::Vector3>>& DefaultScales() const {
        return _defaultScaleMap;
    }

protected:
    void Awake() override;

private:
    std::vector<std::pair<Engine::Ref<Engine::Transform>, Engine::Vector3>> _defaultScaleMap;
    Engine::Tween _sequence;
};

} // namespace UI
