#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Audio.h"
#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Renderer.h"

// Value kinds of the kit's assets that the engine has no type for.
namespace FelsorSDK {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

struct LayerMask {
    int32_t value = 0;
    constexpr bool operator==(const LayerMask&) const = default;
};

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    constexpr bool operator==(const Keyframe&) const = default;
};

// Equal when the keys are.
struct AnimationCurve {
    std::vector<Keyframe> keys;
    bool operator==(const AnimationCurve&) const = default;
};

using ObjectRef = Engine::Ref<Engine::Object>;
using SceneObjectRef = Engine::Ref<Engine::GameObject>;
using AudioClipRef = Engine::Ref<Engine::AudioClip>;
using AnimationCurvePtr = std::shared_ptr<AnimationCurve>;
// A text that may be missing, as distinct from the empty text.
using Text = std::optional<std::string>;

} // namespace FelsorSDK

namespace FelsorSDK::Variables {

// A scene of the build: filled by the editor, carried by scene variables and references.
class SceneInfo {
public:
    const std::string& SceneName() const { return _sceneName; }
    int32_t SceneIndex() const { return _sceneIndex; }
    bool IsSceneInBuildSettings() const { return _sceneIndex != -1; }
    bool IsSceneEnabled() const { return _isSceneEnabled; }
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() {}

    std::string _sceneName;
    int32_t _sceneIndex = -1;
    bool _isSceneEnabled = false;
};

using SceneInfoPtr = std::shared_ptr<SceneInfo>;

} // namespace FelsorSDK::Variables
