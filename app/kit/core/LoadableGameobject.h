#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/TypeName.h"

namespace FelsorSDK::TessoMeta {

// A scene component made from its template on first use: an existing one in the scenes, else the
// template registered as "<Type>/<Type>" or "<Type>", else a loaded object of the type, else a new
// bare object of that name.
template <class T> class LoadableGameobject : public Engine::Behaviour {
public:
    static T* Load(bool keep) {
        const std::string& name = Engine::SimpleTypeNameOf<T>();
        if (T* existing = Engine::GameObject::FindObjectOfType<T>()) return existing;
        T* source = Engine::Templates::Load<T>(name + "/" + name);
        if (!source) source = Engine::Templates::Load<T>(name);
        if (!source) {
            for (T* loaded : Engine::GameObject::FindObjectsOfTypeAll<T>()) {
                source = loaded;
                break;
            }
        }
        Engine::GameObject* object = nullptr;
        if (source) {
            object = Engine::Instantiate(source->GetGameObject());
        } else {
            object = Engine::GameObject::Create(name);
            object->template AddComponent<T>();
            object->GetTransform()->SetLocalPosition({0, 0, 0});
            object->GetTransform()->SetLocalScale({1, 1, 1});
        }
        if (keep) Engine::Object::DontDestroyOnLoad(object);
        object->SetName(name);
        return object->template GetComponent<T>();
    }

    void Dispose() { Engine::Object::Destroy(this->GetGameObject()); }
};

} // namespace FelsorSDK::TessoMeta
