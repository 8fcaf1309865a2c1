/*
 * Lets a component answer with its GameObject's name, tag and transform, or with its own name,
 * "Untagged" and null when it has no object.
 */
#include "Engine/Component.h"

#include "Engine/GameObject.h"

namespace Engine {

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

const std::string& Component::GetName() const { return _gameObject ? _gameObject->GetName() : _name; }

void Component::SetName(std::string name) {
    // Naming an attached component renames its whole object.
    if (_gameObject) _gameObject->SetName(std::move(name));
    else _name = std::move(name);
}

const std::string& Component::GetTag() const {
    static const std::string untagged = "Untagged";
    return _gameObject ? _gameObject->GetTag() : untagged;
}

bool Component::CompareTag(const std::string& tag) const { return GetTag() == tag; }

} // namespace Engine
