#pragma once

#include "debugger/screens/Widget.h"

namespace TessorinSDK::Debugger {

// Present but idle: nothing feeds the log screen.
class LogEntryWidget : public Widget {
public:
    void Initialize(std::shared_ptr<InputData>) override {}
};

} // namespace TessorinSDK::Debugger
