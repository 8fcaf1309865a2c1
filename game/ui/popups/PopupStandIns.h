#pragma once

#include "ui/popups/MyPopup.h"

namespace UI::Popups {

// Stand-in until the shop lands: a panel with its close button.
class ShopPopup : public MyPopup {};

} // namespace UI::Popups
