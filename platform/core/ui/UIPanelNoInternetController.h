#pragma once

#include <functional>
#include <memory>

#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIPanel.h"
#include "core/ui/UIPanelNoInternetData.h"

namespace TessorinSDK {

class CoreService;

// The panel shown while the device is offline: it closes itself once the core service
// answers online, on the retry button or, when asked, by checking every few seconds.
class UIPanelNoInternetController : public UIPanelController {
public:
    static constexpr float CHECK_INTERVAL = 5.0f;

    struct CancellationSource {
        bool cancelled = false;
        void Cancel() { cancelled = true; }
    };

    std::shared_ptr<UIGameEvent> _uiEvent;
    Engine::Ref<CoreService> _coreEvent;
    std::shared_ptr<UIPanelNoInternetData> _data;
    std::shared_ptr<CancellationSource> _cancellationTokenSource;

    void Init(std::shared_ptr<UIPanelData> data) override;
    void OnRetryButtonClicked();

protected:
    void OnDisable() override;

private:
    struct CheckResult {
        bool answered = false;
        bool dismissed = false;
        bool failed = false;
    };
    // One connection query; the result fills in when the core service answers.
    std::shared_ptr<CheckResult> CheckAndDismiss();
    static Engine::Routine CheckLoop(Engine::Ref<UIPanelNoInternetController> self,
                                     std::shared_ptr<CancellationSource> token);
};

} // namespace TessorinSDK
