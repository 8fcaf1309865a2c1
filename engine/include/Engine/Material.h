#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Material property names as numbers. An id stays the same for the whole process, so callers may look
// one up once and keep it.
class Shader {
public:
    Shader() = delete;
    static int PropertyToID(std::string_view name);
};

// What a sprite is drawn with beyond its colour: the float properties its effect declares. Writing a
// property the material does not declare changes nothing, as on materials whose shader lacks it. One
// declared property may be the sprite's opacity: the renderer multiplies the sprite's alpha by it.
class Material {
public:
    // Adds the property (or sets it when present).
    void DeclareFloat(int id, float value);
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasFloat(int id) const { return HasProperty(id); }
    // 0 when not declared.
    float GetFloat(int id) const;
    void SetFloat(int id, float value);

    // A declared property that scales the sprite's alpha; -1 for none.
    void SetOpacityProperty(int id) { _opacityProperty = id; }
    int OpacityProperty() const { return _opacityProperty; }
    // The opacity property's value clamped to [0, 1]; 1 without one.
    float Opacity() const;

private:
    const float* Find(int id) const;
    std::vector<std::pair<int, float>> _floats;
    int _opacityProperty = -1;
};

} // namespace Engine
