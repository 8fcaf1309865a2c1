#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/Serialization.h"

namespace Engine {

// A configuration asset: an engine object that lives outside every scene and whose
// declared fields come from a data file under the data folder's "assets/".
class ScriptableObject : public Object, public Serializable {
public:
    template <class T> static std::shared_ptr<T> CreateInstance() {
        static_assert(std::is_base_of_v<ScriptableObject, T>);
        auto asset = std::make_shared<T>();
        static_cast<ScriptableObject&>(*asset).OnEnable();
        return asset;
    }
    // Runs once the asset is made: after its fields were read from its file when loaded.
    virtual void OnEnable() {}
};

// A named template (Templates) holding a T on its root, written in asset files as its name.
template <class T> class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    bool IsSet() const { return !_name.empty(); }
    // The T on the template's root; nullptr for no name, an unknown name or no T.
    T* Get() const {
        if (_name.empty() || !Templates::Has(_name)) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return Templates::Get(_name);
        else
            return Templates::Load<T>(_name);
    }

private:
    std::string _name;
};

// Asset files: "assets/<path>.json" under the data folder, an object with "$type"
// (a registered asset type) and the asset's fields. Each path loads once per
// application, so assets that name the same file share one object.
class Assets {
public:
    using Factory = std::function<std::shared_ptr<ScriptableObject>()>;
    static void RegisterType(const std::string& typeName, Factory factory);
    template <class T> static void RegisterType(const std::string& typeName) {
        RegisterType(typeName,
                     [] { return std::static_pointer_cast<ScriptableObject>(std::make_shared<T>()); });
    }
    static bool HasType(const std::string& typeName);

    // The asset, or nullptr (logged with the file and the field) when the file is
    // missing, is not JSON, names an unknown type or holds a value of the wrong type.
    static std::shared_ptr<ScriptableObject> Load(const std::string& path);
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        auto asset = Load(path);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (asset && !typed) LogWrongType(path, typeid(T).name());
        return typed;
    }
    // Applies the fields of an asset file (its "$type" is not checked) to an existing
    // object, such as a scene component's data; false (logged) on a missing or bad file.
    static bool Populate(const std::string& path, Serializable& target);
    // Forgets loaded assets (the next Load reads the file again).
    static void Unload();

private:
    static void LogWrongType(const std::string& path, const char* typeName);
};

// Reference resolvers for asset files.
template <class T> std::shared_ptr<ReferenceResolver> TemplateReference(TemplateRef<T>& ref) {
    struct Resolver : ReferenceResolver {
        explicit Resolver(TemplateRef<T>& r) : ref(r) {}
        void Resolve(const Json& value, const std::string& field) override {
            if (value.is_null()) {
                ref = TemplateRef<T>();
                return;
            }
            if (!value.is_string()) detail::ThrowFieldType("a template name", value);
            ref = TemplateRef<T>(value.get<std::string>());
        }
        TemplateRef<T>& ref;
    };
    return std::make_shared<Resolver>(ref);
}

template <class T> std::shared_ptr<ReferenceResolver> AssetReference(std::shared_ptr<T>& ref) {
    struct Resolver : ReferenceResolver {
        explicit Resolver(std::shared_ptr<T>& r) : ref(r) {}
        void Resolve(const Json& value, const std::string& field) override {
            if (value.is_null()) {
                ref.reset();
                return;
            }
            if (!value.is_string()) detail::ThrowFieldType("an asset path", value);
            auto asset = Assets::Load<T>(value.get<std::string>());
            if (!asset)
                throw JsonOverlayError("asset '" + value.get<std::string>() + "' could not be loaded");
            ref = std::move(asset);
        }
        std::shared_ptr<T>& ref;
    };
    return std::make_shared<Resolver>(ref);
}

// A list of asset paths; a null entry stays a null entry.
template <class T>
std::shared_ptr<ReferenceResolver> AssetListReference(std::vector<std::shared_ptr<T>>& list) {
    struct Resolver : ReferenceResolver {
        explicit Resolver(std::vector<std::shared_ptr<T>>& l) : list(l) {}
        void Resolve(const Json& value, const std::string& field) override {
            if (!value.is_array()) detail::ThrowFieldType("an array of asset paths", value);
            std::vector<std::shared_ptr<T>> items;
            for (const auto& entry : value) {
                std::shared_ptr<T> item;
                AssetReference(item)->Resolve(entry, field);
                items.push_back(std::move(item));
            }
            list = std::move(items);
        }
        std::vector<std::shared_ptr<T>>& list;
    };
    return std::make_shared<Resolver>(list);
}

} // namespace Engine
