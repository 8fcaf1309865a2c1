/*
 * Collects the pulses requested during a frame and plays a single one when the frame ends.
 * AddVibration only queues; a coroutine started on enable calls TryPlayVibration, which picks the
 * highest ranked request, plays it through the current haptics facility and discards the rest. One
 * shared instance is found or created on demand.
 */
#include "flow/state/VibrationHandler.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/GameObject.h"

namespace Infrastructure {

namespace {
const bool g_resetRegistered = (Engine::RegisterStaticReset([] { VibrationHandler::ResetStatics(); }), true);
} // namespace

void VibrationHandler::ResetStatics() {
    _instance = nullptr;
}

VibrationHandler::VibrationHandler()
    : _orderHaptic{MyHapticTypes::LightImpact, MyHapticTypes::MediumImpact, MyHapticTypes::HeavyImpact,
                   MyHapticTypes::RigidImpact, MyHapticTypes::SoftImpact,   MyHapticTypes::Selection,
                   MyHapticTypes::Failure,     MyHapticTypes::Success,      MyHapticTypes::Warning} {
    // The two enumerations number their members differently: LightImpact is 0 in one and 4 in the
    // other. A plain cast would therefore play the wrong preset.
    _overrideHapticsType = {
        {MyHapticTypes::LightImpact, HapticPreset::LightImpact},
        {MyHapticTypes::MediumImpact, HapticPreset::MediumImpact},
        {MyHapticTypes::HeavyImpact, HapticPreset::HeavyImpact},
        {MyHapticTypes::RigidImpact, HapticPreset::RigidImpact},
        {MyHapticTypes::SoftImpact, HapticPreset::SoftImpact},
        {MyHapticTypes::Selection, HapticPreset::Selection},
        {MyHapticTypes::Failure, HapticPreset::Failure},
        {MyHapticTypes::Success, HapticPreset::Success},
        {MyHapticTypes::Warning, HapticPreset::Warning},
    };
}

VibrationHandler* VibrationHandler::Instance() {
    // The reference is tested again on each call, so a missing handler is looked up or created
    // anew.
    if (_instance == nullptr) _instance = Engine::GameObject::FindObjectOfType<VibrationHandler>();
    if (_instance == nullptr) {
        auto* object = Engine::GameObject::Create("[Vibration Handler]");
        Engine::Object::DontDestroyOnLoad(object);
        _instance = object->AddComponent<VibrationHandler>();
    }
    return _instance.Get();
}

void VibrationHandler::Awake() {
    // The first handler to wake keeps the role; a later one does not take it over.
    if (_instance == nullptr) _instance = this;
}

void VibrationHandler::OnEnable() {
    StartCoroutine(EndOfFrameLoop(this));
}

void VibrationHandler::OnDestroy() {
    // Only the shared handler clears the reference, so destroying a duplicate leaves the real one
    // in place.
    if (_instance == this) _instance = nullptr;
}

Engine::Routine VibrationHandler::EndOfFrameLoop(VibrationHandler* self) {
    for (;;) {
        // Waiting before playing lets requests from the whole frame compete with each other.
        co_yield Engine::WaitForEndOfFrame();
        self->TryPlayVibration();
    }
}

void VibrationHandler::AddVibration(MyHapticTypes type) {
    _addedVibrationPerFrame.push_back(type);
    _isCanPlayVibro = true;
}

// Needs a non-empty queue, which TryPlayVibration checks first. With LightImpact, Success and
// Selection queued, the ranks are 0, 7 and 5, so Success is chosen.
MyHapticTypes VibrationHandler::ChooseType() const {
    auto rank = [this](MyHapticTypes type) {
        auto it = std::find(_orderHaptic.begin(), _orderHaptic.end(), type);
        // A type missing from the order ranks -1 and loses to any listed one.
        return it == _orderHaptic.end() ? -1 : static_cast<int>(it - _orderHaptic.begin());
    };
    MyHapticTypes chosen = _addedVibrationPerFrame.front();
    for (MyHapticTypes type : _addedVibrationPerFrame)
        if (rank(type) > rank(chosen)) chosen = type;
    return chosen;
}

void VibrationHandler::TryPlayVibration() {
    if (!_isCanPlayVibro) return;
    _isCanPlayVibro = false;
    if (!_addedVibrationPerFrame.empty()) {
        const MyHapticTypes type = ChooseType();
        if (type == MyHapticTypes::Selection) {
            Haptics::Current().PlayPreset(HapticPreset::Selection);
        } else if (auto it = _overrideHapticsType.find(type); it != _overrideHapticsType.end()) {
            Haptics::Current().PlayPreset(it->second);
        }
    }
    // The losing requests are dropped too; otherwise they would compete again in a later frame.
    _addedVibrationPerFrame.clear();
}

} // namespace Infrastructure
