/*
 * Binds the fields of a resource asset to their names in the asset file; the icon alone goes
 * through a resolver, which turns a name into a sprite.
 */
#include "puzzle/resources/ResourceData.h"

namespace Gameplay {

namespace {

// A sprite written as its name: the renderer looks pictures up by name.
struct SpriteByName : Engine::ReferenceResolver {
    explicit SpriteByName(Engine::UI::SpriteRef& s) : sprite(s) {}
    void Resolve(const Engine::Json& value, const std::string&) override {
        if (value.is_null()) {
            sprite.reset();
            return;
        }
        if (!value.is_string()) Engine::detail::ThrowFieldType("a sprite name", value);
        sprite = Engine::UI::Sprite::Create(value.get<std::string>(), {});
    }
    // Refers to the field it was made with, so the owning ResourceData must outlive any use of
    // this resolver.
    Engine::UI::SpriteRef& sprite;
};

} // namespace

void ResourceData::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Field("_type", _type)
        .Field("_price", _price)
        .Reference("_resourceIcon", std::make_shared<SpriteByName>(_resourceIcon))
        .Field("_resourceMesh", _resourceMesh);
}

void ResourceData::RegisterAssetType() {
    // The check lets repeated calls register the type just once.
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<ResourceData>(TypeName);
}

} // namespace Gameplay
