#pragma once

#include "Engine/Transform.h"
#include "ui/RewardPurchaseBanner.h"

namespace Infrastructure {

// The shop's and the bonus calendar's popup templates, the calendar's day button and the
// banner's flying coin.
class ShopTemplates {
public:
    ShopTemplates() = delete;

    static constexpr const char* ShopPopup = "ShopPopup";
    static constexpr const char* CalendarPopup = "CalendarPopup";
    static constexpr const char* DayButton = "DayButton";
    static constexpr const char* FlyingCoin = "FlyingCoin";

    static void Register();
    // The coin banner across `parent` near its top; Init gives it the coin counter.
    static UI::RewardPurchaseBanner* MakeRewardPurchaseBanner(Engine::Transform* parent);
};

} // namespace Infrastructure
