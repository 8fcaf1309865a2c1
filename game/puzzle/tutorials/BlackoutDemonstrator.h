#pragma once

#include <vector>

#include "Engine/Object.h"
#include "Engine/UI/Image.h"

namespace Gameplay {
class ImageDemonstratorWithBlackout;
}

// Singles UI images out of a darkened screen; the demonstration is made on first use in a
// scene from the "BlackoutImageDemonstrator" template and reused while that scene lives.
class BlackoutDemonstrator {
public:
    BlackoutDemonstrator() = delete;

    static constexpr const char* TemplateName = "BlackoutImageDemonstrator";

    static void ShowBlackout(Engine::UI::Image* image, float scale, float appearTime,
                             Engine::UI::SpriteRef overrideSprite = nullptr);
    static void ShowBlackout(const std::vector<Engine::UI::Image*>& images, float scale, float appearTime);
    static void HideBlackout(float hideTime);
    static void ShowWithBlackout(Engine::UI::Image* image, float scale, float appearTime,
                                 Engine::UI::SpriteRef overrideSprite = nullptr);
    // The image is not used.
    static void HideBlackout(Engine::UI::Image* image, float hideTime);

    // The current demonstration, or none.
    static Gameplay::ImageDemonstratorWithBlackout* Current();
    // The template: a dark layer and an inverted mask image (done on first use).
    static void RegisterTemplate();
    static void ResetShared();

private:
    static Gameplay::ImageDemonstratorWithBlackout* Demonstrator();
    static inline Engine::Ref<Gameplay::ImageDemonstratorWithBlackout> _imageDemonstrator;
};
