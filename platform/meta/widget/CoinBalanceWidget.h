#pragma once

#include "meta/widget/PanelWidgetItem.h"

namespace TessorinSDK {

// The coin widget's balance item; its class marks the kind. What it shows is a number display
// bound to "widgetCoinBalance" in the panel's template.
class CoinBalanceWidget : public PanelWidgetItem {};

} // namespace TessorinSDK
