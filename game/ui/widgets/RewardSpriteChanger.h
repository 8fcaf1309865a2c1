#pragma once

#include <memory>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Material.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace UI {

// An image's picture in the available and the unavailable look.
struct ImageSpriteMap {
    Engine::Ref<Engine::UI::Image> _targetImage;
    Engine::UI::SpriteRef _interactableSprite;
    Engine::UI::SpriteRef _nonInteractableSprite;

    Engine::UI::Image* TargetImage() const { return _targetImage.Get(); }
    const Engine::UI::SpriteRef& InteractableSprite() const { return _interactableSprite; }
    const Engine::UI::SpriteRef& NonInteractableSprite() const { return _nonInteractableSprite; }
};

// A sprite renderer's picture; the renderer draws a picture by its name.
struct SpriteRendererMap {
    Engine::Ref<Engine::SpriteRenderer> _targetSpriteRenderer;
    Engine::UI::SpriteRef _interactableSprite;
    Engine::UI::SpriteRef _nonInteractableSprite;

    Engine::SpriteRenderer* TargetSpriteRenderer() const { return _targetSpriteRenderer.Get(); }
    const Engine::UI::SpriteRef& InteractableSprite() const { return _interactableSprite; }
    const Engine::UI::SpriteRef& NonInteractableSprite() const { return _nonInteractableSprite; }
};

// Two objects of which one shows at a time.
struct SceneObjectMap {
    Engine::Ref<Engine::GameObject> _interactableObject;
    Engine::Ref<Engine::GameObject> _nonInteractableObject;

    Engine::GameObject* InteractableObject() const { return _interactableObject.Get(); }
    Engine::GameObject* NonInteractableObject() const { return _nonInteractableObject.Get(); }
};

// A label's font material.
struct FontMap {
    Engine::Ref<Engine::UI::Text> _targetText;
    std::shared_ptr<const Engine::Material> _interactableFontMaterial;
    std::shared_ptr<const Engine::Material> _nonInteractableFontMaterial;

    Engine::UI::Text* TargetText() const { return _targetText.Get(); }
    const std::shared_ptr<const Engine::Material>& InteractableFontMaterial() const {
        return _interactableFontMaterial;
    }
    const std::shared_ptr<const Engine::Material>& NonInteractableFontMaterial() const {
        return _nonInteractableFontMaterial;
    }
};

// Switches pictures, objects and text materials between an available and an unavailable look;
// the available one each time it is enabled.
class RewardSpriteChanger : public Engine::Behaviour {
public:
    // Scene data.
    std::vector<ImageSpriteMap> _imageSpriteData;
    std::vector<SpriteRendererMap> _spriteRendererData;
    std::vector<SceneObjectMap> _sceneObjectData;
    std::vector<FontMap> _fontData;

    void SetInteractableSprites(bool interactable);

protected:
    void OnEnable() override { SetInteractableSprites(true); }
};

} // namespace UI
