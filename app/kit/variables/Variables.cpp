#include "kit/variables/Variables.h"

#include <charconv>

#include "Engine/ScriptableObject.h"

namespace FelsorSDK::Variables {

namespace detail {

std::string FloatText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
    return std::string(buffer, end);
}

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
    return std::string(buffer, end);
}

std::string ObjectText(const Engine::Object* object) {
    if (Engine::IsMissing(object)) return "null";
    return object->GetName();
}

} // namespace detail

void RegisterVariableAssetTypes() {
    Engine::Assets::RegisterType<BoolVariable>("BoolVariable");
    Engine::Assets::RegisterType<ByteVariable>("ByteVariable");
    Engine::Assets::RegisterType<SByteVariable>("SByteVariable");
    Engine::Assets::RegisterType<ShortVariable>("ShortVariable");
    Engine::Assets::RegisterType<UShortVariable>("UShortVariable");
    Engine::Assets::RegisterType<IntVariable>("IntVariable");
    Engine::Assets::RegisterType<UIntVariable>("UIntVariable");
    Engine::Assets::RegisterType<LongVariable>("LongVariable");
    Engine::Assets::RegisterType<ULongVariable>("ULongVariable");
    Engine::Assets::RegisterType<CharVariable>("CharVariable");
    Engine::Assets::RegisterType<FloatVariable>("FloatVariable");
    Engine::Assets::RegisterType<DoubleVariable>("DoubleVariable");
    Engine::Assets::RegisterType<StringVariable>("StringVariable");
    Engine::Assets::RegisterType<Vector2Variable>("Vector2Variable");
    Engine::Assets::RegisterType<Vector3Variable>("Vector3Variable");
    Engine::Assets::RegisterType<Vector4Variable>("Vector4Variable");
    Engine::Assets::RegisterType<QuaternionVariable>("QuaternionVariable");
    Engine::Assets::RegisterType<ColorVariable>("ColorVariable");
    Engine::Assets::RegisterType<Color32Variable>("Color32Variable");
    Engine::Assets::RegisterType<LayerMaskVariable>("LayerMaskVariable");
    Engine::Assets::RegisterType<ObjectVariable>("ObjectVariable");
    Engine::Assets::RegisterType<SceneObjectVariable>("SceneObjectVariable");
    Engine::Assets::RegisterType<SpriteVariable>("SpriteVariable");
    Engine::Assets::RegisterType<AudioClipVariable>("AudioClipVariable");
    Engine::Assets::RegisterType<AnimationCurveVariable>("AnimationCurveVariable");
    Engine::Assets::RegisterType<SceneVariable>("SceneVariable");
}

} // namespace FelsorSDK::Variables
