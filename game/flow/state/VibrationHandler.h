#pragma once

#include <array>
#include <map>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "flow/state/Haptics.h"
#include "flow/state/MyVibration.h"

namespace Infrastructure {

// Plays at most one pulse per frame, at the end of the frame: the most important
// one requested since the last play.
class VibrationHandler : public Engine::Behaviour {
public:
    VibrationHandler();

    // The existing handler, else the first found in the loaded scenes, else a new
    // persistent object "[Vibration Handler]" with one.
    static VibrationHandler* Instance();

    void AddVibration(MyHapticTypes type);
    // Plays the pending request, if any; run at the end of every frame.
    void TryPlayVibration();

    static void ResetStatics();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static Engine::Routine EndOfFrameLoop(VibrationHandler* self);
    MyHapticTypes ChooseType() const;

    static inline Engine::Ref<VibrationHandler> _instance;

    std::vector<MyHapticTypes> _addedVibrationPerFrame;
    std::map<MyHapticTypes, HapticPreset> _overrideHapticsType;
    bool _isCanPlayVibro = false;
    // Priority order: later is more important.
    std::array<MyHapticTypes, 9> _orderHaptic;
};

} // namespace Infrastructure
