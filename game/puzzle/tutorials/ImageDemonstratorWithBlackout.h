#pragma once

#include <deque>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

namespace Gameplay {

// Darkens the canvas of the first image and keeps each image cut out of the dark layer: the
// dark layer lies under a chain of masks, one copy of each image's shape, that let it draw
// only outside themselves.
class ImageDemonstratorWithBlackout : public Engine::Behaviour {
public:
    // Template data.
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::UI::Image> _blackout;
    Engine::Ref<Engine::UI::Image> _maskPrefab;

    void Show(Engine::UI::Image* image, float scale, float appearTime,
              Engine::UI::SpriteRef overrideSprite = nullptr);
    void Show(const std::vector<Engine::UI::Image*>& images, float scale, float appearTime);
    void Hide(float hideTime);

    void ResetState();
    void SetCanvas(Engine::UI::Image* image);
    static void SetFullStretch(Engine::UI::RectTransform* rectTransform, float delta);
    Engine::UI::Image* CreateMaskForImage(Engine::UI::Image* image, float scale,
                                          Engine::UI::SpriteRef overrideSprite);
    static void CopyRectTransform(Engine::UI::RectTransform* from, Engine::UI::RectTransform* to);
    Engine::UI::Image* GetMask();
    void ReturnMask(Engine::UI::Image* mask);

    // For tests.
    const std::vector<Engine::Ref<Engine::UI::Image>>& Masks() const { return _masks; }
    size_t PooledMasks() const { return _maskPool.size(); }

protected:
    void Awake() override;

private:
    // Moves the dark layer under `parent`, keeping the rectangle it has on screen.
    void MoveBlackoutUnder(Engine::Transform* parent);
    void FadeIn(float appearTime);

    Engine::Ref<Engine::UI::RectTransform> _rectTransform;
    std::vector<Engine::Ref<Engine::UI::Image>> _masks;
    std::deque<Engine::Ref<Engine::UI::Image>> _maskPool;
};

} // namespace Gameplay
