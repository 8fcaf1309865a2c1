/*
 * Declares the debugger's asset fields and supplies the resolvers that turn JSON lists of names
 * into template references. The optional-list resolver hands arrays to the plain one, so both
 * treat entries alike. The remote config override is edited by key, updating an existing entry in
 * place.
 */
#include "debugger/DebuggerAssets.h"

#include "core/root/TessorinMeta.h"

namespace TessorinSDK::Debugger {

namespace {

// A list of template names; a null entry stays a null (unset) entry.
template <class T>
std::shared_ptr<Engine::ReferenceResolver> TemplateListReference(std::vector<Engine::TemplateRef<T>>& list) {
    // Keeps a reference to the caller's list, so the list must outlive the resolver.
    struct Resolver : Engine::ReferenceResolver {
        explicit Resolver(std::vector<Engine::TemplateRef<T>>& l) : list(l) {}
        void Resolve(const Engine::Json& value, const std::string& field) override {
            // Null is not an array either, so a list that may be left out needs the optional
            // resolver below.
            if (!value.is_array()) Engine::detail::ThrowFieldType("an array of template names", value);
            // Filled aside and moved in at the end, so an entry that throws leaves the old list as
            // it was.
            std::vector<Engine::TemplateRef<T>> items;
            for (const auto& entry : value) {
                Engine::TemplateRef<T> item;
                Engine::TemplateReference(item)->Resolve(entry, field);
                items.push_back(std::move(item));
            }
            list = std::move(items);
        }
        std::vector<Engine::TemplateRef<T>>& list;
    };
    return std::make_shared<Resolver>(list);
}

// The same for a list the asset may leave out: null or absent is no list.
template <class T>
std::shared_ptr<Engine::ReferenceResolver>
OptionalTemplateListReference(std::optional<std::vector<Engine::TemplateRef<T>>>& list) {
    struct Resolver : Engine::ReferenceResolver {
        explicit Resolver(std::optional<std::vector<Engine::TemplateRef<T>>>& l) : list(l) {}
        void Resolve(const Engine::Json& value, const std::string& field) override {
            // Null and an empty array differ: null leaves no list at all, while [] gives a list
            // that is present with no entries.
            if (value.is_null()) {
                list.reset();
                return;
            }
            std::vector<Engine::TemplateRef<T>> items;
            // The inner resolver refers to the local `items` but lives only until the end of this
            // statement, so it never outlasts them.
            TemplateListReference(items)->Resolve(value, field);
            list = std::move(items);
        }
        std::optional<std::vector<Engine::TemplateRef<T>>>& list;
    };
    return std::make_shared<Resolver>(list);
}

} // namespace

void DebuggerScreenData::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Reference("staticScreenTemplates", TemplateListReference(staticScreenTemplates))
        .Reference("customScreenTemplates", OptionalTemplateListReference(customScreenTemplates))
        .Reference("_defaultScreenTemplate", Engine::TemplateReference(_defaultScreenTemplate));
}

void WidgetCollectionData::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Reference("widgetTemplates", TemplateListReference(widgetTemplates));
}

void DebuggerRemoteConfigOverride::AddOrUpdateEntry(const std::string& key, const std::string& value) {
    // Only the key is checked; an empty value is stored like any other.
    if (key.empty()) {
        TessorinMeta::Log("Invalid empty key", "warning");
        return;
    }
    for (auto& entry : _overrideEntries) {
        // The entry keeps its place: with a=1 and b=2, setting a to 3 gives a=3, b=2, while
        // setting c appends it at the end.
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    }
    _overrideEntries.push_back({key, value});
}

} // namespace TessorinSDK::Debugger
