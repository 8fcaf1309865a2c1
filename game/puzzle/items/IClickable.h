#pragma once

namespace Gameplay {

// Anything the tap handler can tap.
class IClickable {
public:
    virtual ~IClickable() = default;
    virtual void OnClick() = 0;
};

} // namespace Gameplay
