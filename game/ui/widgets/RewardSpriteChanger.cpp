/*
 * Applies one available/unavailable flag to four independent lists of scene targets. Each pass
 * sets the look outright from the flag and keeps no state, and an entry whose target is gone is
 * skipped without stopping the rest.
 */
#include "ui/widgets/RewardSpriteChanger.h"

namespace UI {

void RewardSpriteChanger::SetInteractableSprites(bool interactable) {
    for (const ImageSpriteMap& entry : _imageSpriteData)
        if (Engine::UI::Image* image = entry.TargetImage())
            image->SetSprite(interactable ? entry.InteractableSprite() : entry.NonInteractableSprite());
    for (const SpriteRendererMap& entry : _spriteRendererData)
        if (Engine::SpriteRenderer* renderer = entry.TargetSpriteRenderer()) {
            const Engine::UI::SpriteRef& sprite =
                interactable ? entry.InteractableSprite() : entry.NonInteractableSprite();
            // The renderer takes a name, so an unset sprite gives an empty one instead of a read
            // through null.
            renderer->SetSpriteName(sprite ? sprite->name : std::string());
        }
    for (const SceneObjectMap& entry : _sceneObjectData) {
        // The two get opposite states and are checked separately, so a pair may have just one
        // object.
        if (Engine::GameObject* on = entry.InteractableObject()) on->SetActive(interactable);
        if (Engine::GameObject* off = entry.NonInteractableObject()) off->SetActive(!interactable);
    }
    for (const FontMap& entry : _fontData)
        if (Engine::UI::Text* text = entry.TargetText())
            text->SetFontMaterial(interactable ? entry.InteractableFontMaterial()
                                               : entry.NonInteractableFontMaterial());
}

} // namespace UI
