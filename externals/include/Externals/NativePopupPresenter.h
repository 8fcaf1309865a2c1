#pragma once

#include <cstdint>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"

namespace Externals {

// Draws the newest open native popup as a dialog on its own canvas: a dim back, a box
// with the title and the message, and one button per answer; a click answers the popup.
class NativePopupPresenter : public Engine::Behaviour {
public:
    // A persistent root object with a canvas sorted at `sortingOrder` and the presenter.
    static NativePopupPresenter* Create(int sortingOrder);

    // The shown popup's id, or 0.
    int ShownId() const { return _shownId; }
    // Redraws now when popups changed since the last drawing.
    void Refresh();

protected:
    void Update() override { Refresh(); }

private:
    void Build();

    uint64_t _drawnVersion = UINT64_MAX;
    int _shownId = 0;
    Engine::Ref<Engine::GameObject> _dialog;
};

} // namespace Externals
