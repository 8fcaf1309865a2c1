#pragma once

#include <cstdint>
#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "core/ui/UIGameEvent.h"

namespace TessorinSDK {

enum class PanelType : int32_t { Full = 0, Popup = 1, PopupModal = 2 };

// Base of every panel controller: the manager's calls, all empty here.
class UIPanelController : public Engine::Behaviour {
public:
    // Once per opening, after the panel is active; data may be absent.
    virtual void Init(std::shared_ptr<UIPanelData> data) {}
    // New data for the panel by name, open or not.
    virtual void SetData(std::shared_ptr<UIPanelData> data) {}
    // Again, or still, the top of the stack after a close.
    virtual void OnFront() {}
    // Another panel is being opened.
    virtual void OnBehind() {}
};

// The kind and flags of a panel, on its root object; forwards the manager's calls to its controller.
class UIPanel : public Engine::Behaviour {
public:
    PanelType containerType = PanelType::Full;
    // Shown and hidden in place; otherwise a template copied on each opening.
    bool IsReused = true;
    // Wants the darkening back cover behind it.
    bool HasBack = false;
    Engine::Ref<UIPanelController> controller;

    void Init(std::shared_ptr<UIPanelData> data) {
        if (auto* c = controller.Get()) c->Init(std::move(data));
    }
    void SetData(std::shared_ptr<UIPanelData> data) {
        if (auto* c = controller.Get()) c->SetData(std::move(data));
    }
    void OnFront() {
        if (auto* c = controller.Get()) c->OnFront();
    }
    void OnBehind() {
        if (auto* c = controller.Get()) c->OnBehind();
    }
};

} // namespace TessorinSDK
