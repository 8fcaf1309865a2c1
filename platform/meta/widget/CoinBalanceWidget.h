#pragma once

#include "meta/widget/PanelWidgetItem.h"

namespace TessorinSDK {

// The coin balance item: its class marks the kind for the widget; what it shows comes from
// its template (a number display of the balance).
class CoinBalanceWidget : public PanelWidgetItem {};

} // namespace TessorinSDK
