/*
 * Hands out integer ids for property names and looks up a material's float values by those ids in
 * a flat list.
 */
#include "Engine/Material.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Engine {

int Shader::PropertyToID(std::string_view name) {
    // Names only ever join the table; nothing of a test's state lives here.
    static std::mutex lock;
    static std::unordered_map<std::string, int> ids;
    std::lock_guard<std::mutex> guard(lock);
    // A new name gets the table's size before it joins: 0 for the first, 1 for the second. A known
    // name keeps its old id.
    auto [it, added] = ids.try_emplace(std::string(name), static_cast<int>(ids.size()));
    return it->second;
}

const float* Material::Find(int id) const {
    for (const auto& [key, value] : _floats)
        if (key == id) return &value;
    return nullptr;
}

void Material::DeclareFloat(int id, float value) {
    for (auto& [key, stored] : _floats)
        if (key == id) {
            stored = value;
            return;
        }
    _floats.emplace_back(id, value);
}

float Material::GetFloat(int id) const {
    const float* value = Find(id);
    return value ? *value : 0.0f;
}

// An id that was not declared is passed over; DeclareFloat is what adds entries.
void Material::SetFloat(int id, float value) {
    for (auto& [key, stored] : _floats)
        if (key == id) stored = value;
}

float Material::Opacity() const {
    // A negative id means no opacity property, which reads as fully opaque.
    const float* value = _opacityProperty < 0 ? nullptr : Find(_opacityProperty);
    return value ? std::clamp(*value, 0.0f, 1.0f) : 1.0f;
}

} // namespace Engine
