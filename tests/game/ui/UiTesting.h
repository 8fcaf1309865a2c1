/*
 * Gives each UI test a running application of its own and ways to drive it and see what it did.
 * UiTest starts the application, wakes a sound manager holding two clips, and clears the playback
 * record; a test then moves time on with Step and reads back clip names, haptic presets and log
 * messages. PopupTest builds on that: it registers popup templates by name, points PrefabData at
 * the same names, and wakes a provider once its data, parent and injected container are in place.
 */
#pragma once

// Shared by the UI suites: a running Application with a sound manager and the haptics
// stand-in that record what plays, game buttons made in code, and a popup provider over
// small popup templates.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/UI.h"
#include "flow/state/Haptics.h"
#include "flow/state/PauseManager.h"
#include "flow/state/Settings.h"
#include "puzzle/sound/SoundManager.h"
#include "ui/buttons/MyButton.h"
#include "ui/popups/HealthPopup.h"
#include "ui/popups/PrefabProvider.h"
#include "ui/popups/RestartPopup.h"
#include "ui/popups/ShopPopup.h"
#include "ui/popups/SimplePopups.h"

namespace UiTesting {

// Length of one simulated frame in seconds, so Step(60) advances about one second.
constexpr float kFrame = 1.0f / 60.0f;

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        auto* sound = Engine::GameObject::Create("Sound");
        // Kept inactive while it is put together, so the manager wakes with its audio source and
        // clips already set.
        sound->SetActive(false);
        auto* manager = sound->AddComponent<SoundLogic::SoundManager>();
        manager->_audioSource = sound->AddComponent<Engine::AudioSource>();
        manager->_audioClips[SoundLogic::AudioClipType::ButtonClick] = {
            Engine::AudioClip::Create("click", 0.1f), 1.0f};
        manager->_audioClips[SoundLogic::AudioClipType::ShowPopup] = {
            Engine::AudioClip::Create("popup", 0.1f), 1.0f};
        sound->SetActive(true);
        // The record is reached statically rather than through the application, so it is emptied
        // here to keep earlier sounds out of this test's results.
        Engine::Audio::ClearPlayed();
    }
    ~UiTest() override {
        // Torn down before stderr comes back on, so messages logged during teardown stay quiet.
        // The log capture is a member and still exists at this point.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(kFrame);
    }

    static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& r : Engine::Audio::Played())
            out.push_back(r.clip);
        return out;
    }
    static std::vector<Infrastructure::HapticPreset> Haptics() {
        std::vector<Infrastructure::HapticPreset> out;
        if (auto* recording = Infrastructure::Haptics::Recording())
            for (const auto& r : recording->Played())
                out.push_back(r.preset);
        return out;
    }

    // A game button of class T on an object with an image and the engine's button.
    template <class T = UI::Buttons::MyButton>
    T* MakeButton(const std::string& name, Engine::Transform* parent = nullptr) {
        // T goes on last, when the image and the engine's button are already on the object.
        auto* object = Engine::UI::CreateUIObject(name, parent);
        object->AddComponent<Engine::UI::Image>();
        object->AddComponent<Engine::UI::Button>();
        return object->AddComponent<T>();
    }

    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture logs;
};

// A provider over templates of the health, restart and back-to-menu popups (each with a
// close button), with a pause manager in its container.
class PopupTest : public UiTest {
protected:
    PopupTest() {
        using namespace UI::Popups;
        // These names are the link to the PopupTemplate entries below, so both places must change
        // together.
        RegisterTemplate<HealthPopup>("Test.HealthPopup");
        RegisterTemplate<RestartPopup>("Test.RestartPopup");
        // Written out because this popup needs a menu button and a level text besides what Fill
        // provides.
        Engine::Templates::Register("Test.BackToMenuPopup", [](Engine::GameObject* root) {
            auto* popup = Fill<BackToMenuPopup>(root);
            auto* button = Engine::UI::CreateUIObject("BackToMenu", root->GetTransform());
            button->AddComponent<Engine::UI::Button>();
            popup->_backToMenuButton = button->AddComponent<UI::Buttons::MyButton>();
            auto* text = Engine::UI::CreateUIObject("Level", root->GetTransform());
            popup->_levelNumber = text->AddComponent<Engine::UI::Text>();
        });
        auto data = Engine::ScriptableObject::CreateInstance<PrefabData>();
        data->_healthPopup = PrefabData::PopupTemplate("Test.HealthPopup");
        data->_restartPopup = PrefabData::PopupTemplate("Test.RestartPopup");
        data->_backToMenuPopup = PrefabData::PopupTemplate("Test.BackToMenuPopup");
        data->_resourceData[Gameplay::ResourceType::Coin] = std::make_shared<Gameplay::ResourceData>(
            Gameplay::ResourceData{Gameplay::ResourceType::Coin, {}});
        pause = std::make_shared<Infrastructure::PauseManager>();
        // Bound before Inject runs on the provider's object, so the pause manager is there to be
        // resolved.
        container.BindInstance(pause);

        auto* object = Engine::UI::CreateUIObject("Popups");
        object->SetActive(false);
        object->AddComponent<Engine::UI::Canvas>();
        provider = object->AddComponent<PrefabProvider>();
        provider->_prefabData = data;
        provider->_popupsParent = object->GetTransform();
        container.Inject(object);
        object->SetActive(true);
    }

    // Works for a T that has _canvasGroup and _closeButtons; returns the popup so that a caller
    // can set its further fields.
    template <class T> static T* Fill(Engine::GameObject* root) {
        auto* group = root->AddComponent<Engine::UI::CanvasGroup>();
        auto* close = Engine::UI::CreateUIObject("Close", root->GetTransform());
        close->AddComponent<Engine::UI::Button>();
        auto* popup = root->AddComponent<T>();
        popup->_canvasGroup = group;
        popup->_closeButtons = {close->AddComponent<UI::Buttons::MyButton>()};
        return popup;
    }
    template <class T> static void RegisterTemplate(const std::string& name) {
        Engine::Templates::Register(name, [](Engine::GameObject* root) { Fill<T>(root); });
    }

    Engine::DiContainer container;
    // The same instance the container holds, so a test can look at the pause state the popups use.
    std::shared_ptr<Infrastructure::PauseManager> pause;
    UI::Popups::PrefabProvider* provider = nullptr;
};

} // namespace UiTesting
