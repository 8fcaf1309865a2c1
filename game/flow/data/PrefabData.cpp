/*
 * Ties the keys of the asset file to the catalogue's fields. Each popup goes through the engine's
 * template reference, while the resource map has a resolver of its own, because its one key holds
 * many asset paths. That resolver keeps a reference to the map of the object being loaded, so it
 * must not outlive that object.
 */
#include "flow/data/PrefabData.h"

#include <optional>
#include <string>

namespace Infrastructure {

namespace {

// {"Coin": "<asset path>", ...}: one ResourceData asset per kind, keyed by the kind's name.
struct ResourceDataByKind : Engine::ReferenceResolver {
    explicit ResourceDataByKind(PrefabData::ResourceDataMap& m) : map(m) {}
    // Entries are gathered in a local map, so an exception on the way leaves the field's map as it
    // was.
    void Resolve(const Engine::Json& value, const std::string& field) override {
        if (!value.is_object()) Engine::detail::ThrowFieldType("an object of asset paths by kind", value);
        PrefabData::ResourceDataMap items;
        for (const auto& [name, path] : value.items()) {
            std::optional<Gameplay::ResourceType> kind;
            // Relies on the kinds being numbered without gaps from 0 and on WeeklyStar being the
            // last. A kind added after it would be refused here as unknown until the bound is
            // moved.
            for (int i = 0; i <= static_cast<int>(Gameplay::ResourceType::WeeklyStar); ++i)
                if (Gameplay::ToString(static_cast<Gameplay::ResourceType>(i)) == name)
                    kind = static_cast<Gameplay::ResourceType>(i);
            if (!kind) throw Engine::JsonOverlayError("'" + name + "' is no resource kind");
            std::shared_ptr<Gameplay::ResourceData> data;
            Engine::AssetReference(data)->Resolve(path, field);
            items[*kind] = std::move(data);
        }
        // Replaces the map whole: a kind the JSON leaves out has no entry afterwards, and an empty
        // object empties the map.
        map = std::move(items);
    }
    PrefabData::ResourceDataMap& map;
};

} // namespace

void PrefabData::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Reference("_resourceData", std::make_shared<ResourceDataByKind>(_resourceData))
        .Reference("_rewardOfferPopup", Engine::TemplateReference(_rewardOfferPopup))
        .Reference("_shopPopup", Engine::TemplateReference(_shopPopup))
        .Reference("_calendarPopup", Engine::TemplateReference(_calendarPopup))
        .Reference("_languagePanel", Engine::TemplateReference(_languagePanel))
        .Reference("_discountBoosterPopup", Engine::TemplateReference(_discountBoosterPopup))
        .Reference("_restartPopup", Engine::TemplateReference(_restartPopup))
        .Reference("_bonusRestartPopup", Engine::TemplateReference(_bonusRestartPopup))
        .Reference("_healthPopup", Engine::TemplateReference(_healthPopup))
        .Reference("_backToMenuPopup", Engine::TemplateReference(_backToMenuPopup))
        .Reference("_coinOfferPopup", Engine::TemplateReference(_coinOfferPopup));
}

void PrefabData::RegisterAssetType() {
    // The map's entries are ResourceData assets, so their type is registered along with this one.
    Gameplay::ResourceData::RegisterAssetType();
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<PrefabData>(TypeName);
}

} // namespace Infrastructure
