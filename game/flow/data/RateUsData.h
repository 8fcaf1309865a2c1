#pragma once

#include <string>

#include "Engine/GameObject.h"
#include "Engine/ScriptableObject.h"

namespace Tindalwick::GameData {

// Where a rating goes: the store page, or the platform's review check.
enum class RateUsShowType { URL = 0, NativeWindow = 1, NativeOrURL = 2 };

// When the studio's rate-us prompt asks, and with which popup.
class RateUsData : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "RateUsData";
    static constexpr const char* AssetPath = "game/RateUsData";

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();

    // The popup's template; its root holds the popup component.
    Engine::TemplateRef<Engine::GameObject> _rateUsPopUpPrefab;
    bool _showAtLevelComplete = false;
    int _numberOfSessionsToShow = 0;
    int _numberOfSessionsAfterDecline = 0;
    bool _showAfterTime = false;
    // Seconds of game time after start-up before the first offer.
    float _timePeriodToShow = 0;
    // Seconds of game time after each offer before the next.
    int _timePeriodAfterDecline = 0;
    // Carried in the data; nothing reads them.
    std::string _directMethod;
    int _maxOfferNumber = 0;
    int _minStarCountToCallbackStore = 0;
    RateUsShowType _showType = RateUsShowType::URL;
};

} // namespace Tindalwick::GameData
