#include "scenes/GameScenes.h"

#include "scenes/SceneBuilders.h"

#include "Engine/Screen.h"
#include "Engine/SortingLayer.h"
#include "flow/config/MyBuildSettings.h"
#include "flow/data/RateUsData.h"
#include "flow/economy/EconomyManager.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/rewards/RewardShowService.h"
#include "flow/rewards/RewardsConfig.h"
#include "kit/booster/TessoMetaTemplates.h"
#include "kit/localization/KitLocalizationSource.h"
#include "kit/remoteconfig/RemoteGameConfig.h"
#include "kit/variables/KitAssetTypes.h"
#include "puzzle/boosters/BoosterHandler.h"
#include "puzzle/boosters/BoosterServices.h"
#include "puzzle/items/RewardOffers.h"
#include "puzzle/level/LevelBuilder.h"
#include "puzzle/resources/RewardVideo.h"
#include "scenes/ShopTemplates.h"
#include "scenes/UiBuilders.h"
#include "ui/SceneUI.h"
#include "ui/buttons/TimerButtons.h"
#include "ui/popups/CalendarPopup.h"
#include "ui/popups/CoinOfferPopup.h"
#include "ui/popups/PrefabProvider.h"
#include "ui/popups/RewardOfferPopup.h"
#include "ui/tutorials/BoosterTutorial.h"

namespace Infrastructure {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
using namespace UiBuilders;
using namespace SceneBuilders;

// The board's reward locks open through the game's offer services.
class BoardRewardOffers final : public Gameplay::IRewardOffers {
public:
    // The return type is written with its namespace because inside this class the plain name means
    // the method. The model is asked for at each call and not stored, so the board follows the
    // economy manager.
    Infrastructure::EconomyModel EconomyModel() override { return EconomyManager::EconomyModel(); }
    // The callback is moved on to the service, which from then on is the one to report the result;
    // nothing is called back from here.
    void ShowCoinOffer(RewardType type, ResultCallback callback, bool immediate) override {
        Rewards::CoinOfferService::ShowCoinOffer(type, std::move(callback), immediate);
    }
    void ShowOffer(RewardType type, ResultCallback callback, int paidValue, bool immediate) override {
        Rewards::RewardShowService::ShowOffer(type, std::move(callback), paidValue, immediate);
    }
};

} // namespace

namespace SceneBuilders {

// The screens are laid out for a 1080-pixel-wide portrait screen.
constexpr float kReferenceWidth = 1080.0f;

// A full-screen window object: its own canvas at `order`, a group, inactive until filled.
GameObject* MakeWindowObject(const std::string& name, int order, Engine::Transform* parent) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    // Switched off before any component is added. The caller fills the window and must then
    // activate it, or it never shows.
    object->SetActive(false);
    Stretch(object);
    auto* canvas = object->AddComponent<EUI::Canvas>();
    canvas->sortingOrder = order;
    // Only the width counts: a screen 1080 wide gives 1, 1440 gives 1.33 and 720 gives 0.67. The
    // division is done in float, as whole numbers would turn 720 / 1080 into 0. The width is read
    // once, when the window is made.
    canvas->scaleFactor = static_cast<float>(Engine::Screen::Width()) / kReferenceWidth;
    // Builders fetch this group again with GetComponent, as the tutorial hand and the splash
    // screen do, so every window needs to have one.
    object->AddComponent<EUI::CanvasGroup>();
    return object;
}

} // namespace SceneBuilders

void GameScenes::Install() {
    // A static local is initialised once, so the reset is registered a single time even if Install
    // runs again; the comma expression only supplies the value true. The reset empties onlyLevel,
    // so a level chosen for one run does not carry over to the next.
    static const bool registered = (Engine::RegisterStaticReset([] { onlyLevel.clear(); }), true);
    (void)registered;
    // The types are registered before any scene is built because the builders load such assets:
    // the bonus scene loads a PrefabsContainer and the losing window an AdditionalTime.
    FelsorSDK::RegisterKitAssetTypes();
    FelsorSDK::RemoteConfig::RemoteGameConfig::RegisterAssetType();
    PrefabsContainer::RegisterAssetType();
    // Texts looked up by term come from the kit's translation table.
    FelsorSDK::Localization::KitLocalizationSource::Install();
    // The level builder creates the object and this hook puts the tutorial on it, so the puzzle
    // code need not know the tutorial's type.
    Gameplay::LevelBuilder::BuildBoosterTutorial = [](GameObject* object, Gameplay::Level* level,
                                                      Gameplay::BoosterHandler* handler) {
        auto* tutorial = object->AddComponent<TutorialLogic::BoosterTutorial>();
        tutorial->_level = level;
        tutorial->_boosterHandler = handler;
    };
    Gameplay::BoosterPriceData::RegisterAssetType();
    Gameplay::HammerData::RegisterAssetType();
    RewardConfig::RewardsConfig::RegisterAssetType();
    Rewards::RewardViewConfig::RegisterAssetType();
    PrefabData::RegisterAssetType();
    AdditionalTime::RegisterAssetType();
    Tindalwick::GameData::RateUsData::RegisterAssetType();
    Tindalwick::Scripts::Settings::QualitySettingsData::RegisterAssetType();
    RegisterCounterTemplates();
    RegisterPopupTemplates();
    // The kit booster's container is drawn on the "UI" layer when it uses the camera.
    Engine::SortingLayer::SetLayers({{0, "Default"}, {1, "UI"}});
    FelsorSDK::TessoMeta::RegisterTessoMetaTemplates();
    RegisterRateUsTemplate();
    ShopTemplates::Register();
    // A scene's place in this list is its build index and must match the BuildIndex enum: Menu is
    // third here and 2 there. The level scenes look the menu up by that number, so a scene put in
    // between without changing the enum would lead them to the wrong one.
    Engine::SceneManager::SetBuildList({
        {"Loading", &GameScenes::BuildLoading},
        {kPreloaderScene, &GameScenes::BuildPreloader},
        {"Menu", &GameScenes::BuildMenu},
        {"Game", &GameScenes::BuildGame},
        {"Bonus", &GameScenes::BuildBonus},
        {"BoardGenerator", &GameScenes::BuildBoardGenerator},
    });
    LevelManagerBase::FadeOutLoadingScreen = [] { LoadingScreenController::FadeOut(); };
    // Gives null while there is no scene UI. The test comes before Instance, so the instance is
    // asked for only when there is one.
    LevelManagerBase::SplashScreen = []() -> ILevelSplashScreen* {
        UI::SceneUI* ui = UI::SceneUI::IsInitialized() ? UI::SceneUI::Instance() : nullptr;
        return ui ? ui->SplashScreen() : nullptr;
    };
    // The menu's way to the calendar: the provider's one instance, spawned on first use.
    ICalendarPopup::Lookup = []() -> ICalendarPopup* {
        // Without a provider there is nothing to spawn the calendar from, so the caller gets null.
        if (!UI::Popups::PrefabProvider::IsInitialized()) return nullptr;
        return UI::Popups::PrefabProvider::GetPopup<UI::Popups::CalendarPopup>();
    };
    // The scene's popups count as present only while the provider exists; otherwise the puzzle
    // code is told that there are none.
    Gameplay::GameWindowLink::SetPopupsLookup([]() -> Gameplay::ILevelPopups* {
        return UI::Popups::PrefabProvider::IsInitialized() ? &SceneBuilders::ScenePopups() : nullptr;
    });
    // Set receives a pointer, so the object is static and outlives this function. It has no
    // fields, so installing again can hand over the same one.
    static BoardRewardOffers boardOffers;
    Gameplay::RewardOffers::Set(&boardOffers);
    // The offers show the popups of the menu scene's provider; a scene without one (a bare
    // test scene) gets the headless ones.
    Rewards::OfferPopups::RewardOfferLookup = []() -> Rewards::IRewardOfferPopup* {
        if (!UI::Popups::PrefabProvider::IsInitialized()) return &Rewards::OfferPopupStandIns::RewardOffer();
        return UI::Popups::PrefabProvider::GetPopup<UI::Popups::RewardOfferPopup>();
    };
    Rewards::OfferPopups::CoinOfferLookup = []() -> Rewards::ICoinOfferPopup* {
        if (!UI::Popups::PrefabProvider::IsInitialized()) return &Rewards::OfferPopupStandIns::CoinOffer();
        return UI::Popups::PrefabProvider::GetPopup<UI::Popups::CoinOfferPopup>();
    };
    // The puzzle's rewarded videos go through the reward service.
    Gameplay::RewardVideo::ShowRewardHook = [](RewardType type, Gameplay::RewardVideo::Callback callback) {
        Rewards::RewardShowService::ShowReward(type, std::move(callback));
    };
    // The boosters' offers and prices come from the reward services and the economy.
    Gameplay::BoosterServices::ShowOfferHook = [](RewardType type,
                                                  Gameplay::BoosterServices::ResultCallback callback,
                                                  int paidValue, bool immediate) {
        // The popup is checked before the callback is moved. On false the service is not called
        // and this hook drops the callback without running it, so the caller has to deal with the
        // refusal itself.
        if (!Rewards::OfferPopups::GetRewardOfferPopup()) return false;
        Rewards::RewardShowService::ShowOffer(type, std::move(callback), paidValue, immediate);
        return true;
    };
    Gameplay::BoosterServices::ShowCoinOfferHook =
        [](RewardType type, Gameplay::BoosterServices::ResultCallback callback, bool immediate) {
            // The same check as for the reward offer, made against the coin popup.
            if (!Rewards::OfferPopups::GetCoinOfferPopup()) return false;
            Rewards::CoinOfferService::ShowCoinOffer(type, std::move(callback), immediate);
            return true;
        };
    Gameplay::BoosterServices::EconomyModelHook = [] { return EconomyManager::EconomyModel(); };
    // The return type is spelled out because a lambda would otherwise return a copy of the map,
    // and a reference bound to that copy would dangle. The map stays with the economy manager.
    Gameplay::BoosterServices::BoosterPriceMapHook = []() -> const Gameplay::BoosterPriceMap& {
        return EconomyManager::BoosterPriceMap();
    };
    Gameplay::BoosterServices::DefaultBoosterPriceMapHook = []() -> const Gameplay::BoosterPriceMap& {
        return EconomyManager::DefaultBoosterPriceMap();
    };
    // Found in the same way as the splash screen: null outside a scene with a scene UI, so the
    // window must be looked up again and not kept across scenes.
    Gameplay::GameWindowLink::SetWindowLookup([]() -> Gameplay::IGameWindow* {
        UI::SceneUI* ui = UI::SceneUI::IsInitialized() ? UI::SceneUI::Instance() : nullptr;
        return ui ? ui->GameWindow() : nullptr;
    });
}

} // namespace Infrastructure
