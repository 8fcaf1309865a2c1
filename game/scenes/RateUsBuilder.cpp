// The studio's rate-us prompt: its popup's template and the menu's manager.
#include "scenes/SceneBuilders.h"

#include "Engine/Resources.h"
#include "scenes/UiBuilders.h"
#include "ui/popups/RateUsManager.h"

namespace Infrastructure::SceneBuilders {

namespace {

using Engine::GameObject;
namespace EUI = Engine::UI;
using namespace UiBuilders;
using Tindalwick::GameData::RateUsData;
using Tindalwick::Scripts::RateUsPopUp::RateUsManager;
using Tindalwick::Scripts::RateUsPopUp::RateUsPopUp;

// Above the game's popups, so an offer that comes while one is up shows over it.
constexpr int kRateUsOrder = kPopupsOrder + 1;
constexpr int kStars = 5;
const Engine::Color kStarColor{1.0f, 0.82f, 0.2f, 1.0f};

std::shared_ptr<RateUsData> LoadRateUsData() {
    if (Engine::Resources::Resolve("assets/" + std::string(RateUsData::AssetPath) + ".json"))
        if (auto loaded = Engine::Assets::Load<RateUsData>(RateUsData::AssetPath)) return loaded;
    // Without its data the popup is known but never offered on a timer.
    auto data = Engine::ScriptableObject::CreateInstance<RateUsData>();
    data->_rateUsPopUpPrefab = Engine::TemplateRef<GameObject>(kRateUsPopUp);
    return data;
}

} // namespace

void RegisterRateUsTemplate() {
    Engine::Templates::Register(kRateUsPopUp, [](GameObject* root) {
        // The whole screen dimmed, taking the taps under it; the panel is what scales.
        Stretch(root);
        root->AddComponent<EUI::Image>()->SetColor({0, 0, 0, 0.55f});
        GameObject* content = EUI::CreateUIObject("Content", root->GetTransform());
        Place(content, {0.5f, 0.5f}, {0.5f, 0.5f}, {840, 760});
        Engine::Transform* at = content->GetTransform();
        MakePanel(at, "Enjoying the game?", {840, 760}, 0.83f);
        MakeText(at, "Body", "Tell us with five stars!", 44, {0.5f, 0.7f}, {760, 80});
        GameObject* stars = EUI::CreateUIObject("Stars", at);
        Place(stars, {0.5f, 0.52f}, {0.5f, 0.52f}, {kStars * 130.0f, 130});
        auto* scaler = stars->AddComponent<UI::ImageOrderScaler>();
        for (int i = 0; i < kStars; ++i) {
            const float x = (i + 0.5f) / kStars;
            auto* star = MakeText(stars->GetTransform(), "Star" + std::to_string(i + 1), "\u2605", 110, {x, 0.5f},
                                  {130, 130});
            star->SetColor(kStarColor);
            scaler->_images.emplace_back(star->GetTransform());
        }
        auto* popup = root->AddComponent<RateUsPopUp>();
        popup->_imageScaler = scaler;
        popup->_content = at;
        popup->_rateButton = MakeMyButton(at, "RateButton", "Rate", {0.5f, 0.3f}, {460, 130});
        popup->_closeButtons = {MakeMyButton(at, "CloseButton", "X", {0.945f, 0.945f}, {80, 80}),
                                MakeMyButton(at, "LaterButton", "Later", {0.5f, 0.13f}, {360, 100}, 40)};
    });
}

GameObject* MakeRateUsManager() {
    GameObject* object = MakeWindowObject("RateUsManager", kRateUsOrder);
    object->AddComponent<RateUsManager>()->_rateUsData = LoadRateUsData();
    object->SetActive(true);
    return object;
}

} // namespace Infrastructure::SceneBuilders
