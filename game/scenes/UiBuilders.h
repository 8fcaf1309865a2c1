#pragma once

#include <string>

#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/UI/UI.h"
#include "ui/buttons/MyButton.h"

// The small pieces the scene and template builders lay their screens out with.
namespace Infrastructure::UiBuilders {

inline const Engine::Color kPanel{0.1f, 0.12f, 0.18f, 0.92f};
// The windows' and popups' panels hide the board behind their text.
inline const Engine::Color kSolidPanel{0.1f, 0.12f, 0.18f, 1.0f};
inline const Engine::Color kButton{0.95f, 0.62f, 0.18f, 1.0f};
inline const Engine::Color kText{1, 1, 1, 1};

Engine::UI::RectTransform* Place(Engine::GameObject* object, Engine::Vector2 anchorMin,
                                 Engine::Vector2 anchorMax, Engine::Vector2 size = {0, 0},
                                 Engine::Vector2 position = {0, 0});
Engine::UI::RectTransform* Stretch(Engine::GameObject* object);
Engine::UI::Text* MakeText(Engine::Transform* parent, const std::string& name, const std::string& text,
                           float size, Engine::Vector2 anchor, Engine::Vector2 box);
Engine::UI::Button* MakeButton(Engine::Transform* parent, const std::string& name, const std::string& caption,
                               Engine::Vector2 anchor, Engine::Vector2 size);
// A centred panel with its title, for the windows and popups.
Engine::GameObject* MakePanel(Engine::Transform* parent, const std::string& title, Engine::Vector2 size,
                              float titleY);

// A game button: the engine's button with the game's click, sound, haptic and animations on top.
template <class T = UI::Buttons::MyButton>
T* MakeMyButton(Engine::Transform* parent, const std::string& name, const std::string& caption,
                Engine::Vector2 anchor, Engine::Vector2 size, float fontSize = 0) {
    Engine::UI::Button* button = MakeButton(parent, name, caption, anchor, size);
    if (fontSize > 0)
        if (auto* label = button->GetGameObject()->GetComponentInChildren<Engine::UI::Text>(true))
            label->SetFontSize(fontSize);
    return button->GetGameObject()->AddComponent<T>();
}

} // namespace Infrastructure::UiBuilders
