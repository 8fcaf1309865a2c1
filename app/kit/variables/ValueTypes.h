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
#include "Engine/Serialization.h"
#include "Engine/UI/Graphic.h"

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
using SpriteRef = Engine::UI::SpriteRef;
using SceneObjectRef = Engine::Ref<Engine::GameObject>;
using AudioClipRef = Engine::Ref<Engine::AudioClip>;
using AnimationCurvePtr = std::shared_ptr<AnimationCurve>;
// A text that may be missing, as distinct from the empty text.
using Text = std::optional<std::string>;

} // namespace FelsorSDK

// In asset files: a vector as {"x", "y", "z", "w"}, a colour of bytes as {"r", "g", "b", "a"},
// a layer mask as its bits.
template <> struct Engine::JsonValue<FelsorSDK::Vector4> {
    static constexpr bool kDefined = true;
    static Json Write(const FelsorSDK::Vector4& v) {
        return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
    }
    static void Read(const Json& json, FelsorSDK::Vector4& v) {
        detail::RequireObject(json);
        detail::ReadMember(json, "x", v.x);
        detail::ReadMember(json, "y", v.y);
        detail::ReadMember(json, "z", v.z);
        detail::ReadMember(json, "w", v.w);
    }
};

template <> struct Engine::JsonValue<Engine::Color32> {
    static constexpr bool kDefined = true;
    static Json Write(const Color32& c) { return Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }
    static void Read(const Json& json, Color32& c) {
        detail::RequireObject(json);
        detail::ReadMember(json, "r", c.r);
        detail::ReadMember(json, "g", c.g);
        detail::ReadMember(json, "b", c.b);
        detail::ReadMember(json, "a", c.a);
    }
};

template <> struct Engine::JsonValue<FelsorSDK::LayerMask> {
    static constexpr bool kDefined = true;
    static Json Write(const FelsorSDK::LayerMask& mask) { return Json(mask.value); }
    static void Read(const Json& json, FelsorSDK::LayerMask& mask) { detail::ReadValue(json, mask.value); }
};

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
