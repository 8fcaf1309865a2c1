/*
 * Holds the ordered level list and turns the level ids of an asset file into shared reference
 * objects. Loading runs each id through one lookup per container, so equal ids yield the same
 * pointer and lists can be compared by object. Readers get a copy of the list with the additional
 * level woven in.
 */
#include "flow/levels/PrefabsContainer.h"

#include <cstdlib>

#include "Engine/Debug.h"

namespace Infrastructure {

namespace {

// Asset files name templates by level id; the same id gives the same object.
struct OneLevel : Engine::ReferenceResolver {
    // Keeps references to the container and the field it fills, so it must not be used after that
    // container is gone.
    OneLevel(PrefabsContainer& c, LevelReference& r) : container(c), ref(r) {}
    void Resolve(const Engine::Json& value, const std::string&) override {
        if (value.is_null()) {
            ref.reset();
            return;
        }
        if (!value.is_string()) Engine::detail::ThrowFieldType("a level id", value);
        // Goes through the container's lookup; a separately made object with the same id would not
        // match the exclusion list.
        ref = container.Reference(value.get<std::string>());
    }
    PrefabsContainer& container;
    LevelReference& ref;
};

struct LevelList : Engine::ReferenceResolver {
    LevelList(PrefabsContainer& c, std::vector<LevelReference>& l) : container(c), list(l) {}
    void Resolve(const Engine::Json& value, const std::string& field) override {
        if (!value.is_array()) Engine::detail::ThrowFieldType("an array of level ids", value);
        // Collected aside and moved in at the end, so an entry that throws leaves the old list
        // whole. A null entry stays as an empty reference and keeps the places after it unchanged.
        std::vector<LevelReference> items;
        for (const auto& entry : value) {
            LevelReference item;
            OneLevel(container, item).Resolve(entry, field);
            items.push_back(std::move(item));
        }
        list = std::move(items);
    }
    PrefabsContainer& container;
    std::vector<LevelReference>& list;
};

} // namespace

std::vector<LevelReference> PrefabsContainer::LevelReferences() const {
    std::vector<LevelReference> list = _levelsReference;
    if (!_enableAdditionalLevel) return list;
    const int frequency = std::abs(_addLevelFrequency);
    if (frequency == 0) return list;
    if (frequency == 1) {
        Engine::Debug::LogWarning("[PrefabsContainer] an additional-level frequency of 1 inserts nothing");
        return list;
    }
    // The size is read again on each pass because inserts lengthen the list, and inserted entries
    // count as places. With frequency 3, A B C D E F becomes A B C X D E X F, X at 3 and 6. A list
    // of exactly three gets none, since place 3 is never reached.
    for (size_t i = 0; i < list.size(); ++i)
        if (i != 0 && i % static_cast<size_t>(frequency) == 0)
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), _additionalLevelReference);
    return list;
}

LevelReference PrefabsContainer::Reference(const std::string& levelId) {
    if (levelId.empty()) return nullptr;
    // Indexing creates an empty slot for a new id, which the next line fills; later calls return
    // that same object.
    auto& ref = _references[levelId];
    if (!ref) ref = std::make_shared<const LevelTemplateReference>(LevelTemplateReference{levelId});
    return ref;
}

// The base class declares its fields first. Level fields go through resolvers bound to this
// object, while the rest are read as plain values.
void PrefabsContainer::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Field("_noRemote", _noRemote)
        .Field("_isDebug", _isDebug)
        .Field("_enableAdditionalLevel", _enableAdditionalLevel)
        .Reference("_additionalLevelReference", std::make_shared<OneLevel>(*this, _additionalLevelReference))
        .Field("_addLevelFrequency", _addLevelFrequency)
        .Reference("_debugLevelReference", std::make_shared<OneLevel>(*this, _debugLevelReference))
        .Reference("_levelsReference", std::make_shared<LevelList>(*this, _levelsReference))
        .Reference("_exclusionLevelsReference", std::make_shared<LevelList>(*this, _exclusionLevelsReference))
        .Field("_levelRandomizerAfterAllLevelsCompleted", _levelRandomizerAfterAllLevelsCompleted)
        .Field("_levelIds", _levelIds)
        .Field("_jsonLevelIds", _jsonLevelIds);
}

void PrefabsContainer::RegisterAssetType() {
    // The check makes repeated calls harmless, as the type is registered once.
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<PrefabsContainer>(TypeName);
}

} // namespace Infrastructure
