#pragma once

#include <string>

#include "Engine/ScriptableObject.h"
#include "Engine/UI/Graphic.h"
#include "puzzle/resources/ResourceType.h"

namespace Gameplay {

// A resource kind's data asset: the kind, its price, and the icon and mesh that stand for it.
// Asset files name the icon and the mesh by name.
class ResourceData : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "ResourceData";

    ResourceData() = default;
    explicit ResourceData(ResourceType type, Engine::UI::SpriteRef icon = nullptr)
        : _type(type), _resourceIcon(std::move(icon)) {}

    ResourceType Type() const { return _type; }
    int Price() const { return _price; }
    const Engine::UI::SpriteRef& ResourceIcon() const { return _resourceIcon; }
    const std::string& ResourceMesh() const { return _resourceMesh; }

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();

private:
    ResourceType _type = ResourceType::Coin;
    int _price = 0;
    Engine::UI::SpriteRef _resourceIcon;
    std::string _resourceMesh;
};

} // namespace Gameplay
