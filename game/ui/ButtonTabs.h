#pragma once

#include "Engine/Behaviour.h"

namespace UI {

// The menu's tab bar. Its tabs (the shop and the calendar) and what they open are the tab bar's
// own work, which fills this class; until then the bar holds no tabs and does nothing.
class ButtonTabs : public Engine::Behaviour {};

} // namespace UI
