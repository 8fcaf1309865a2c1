// The kit's hidden debug panel: ten quick taps on the settings menu's title open it while
// development mode allows; it shows the debug, identifier, frame-rate and remote-value texts
// with their copy buttons and the testers' ad switch, and leads to the override panel.
#include "scenes/SceneBuilders.h"

#include "Engine/Object.h"
#include "core/root/TessorinMeta.h"
#include "debugger/AdInterstitialsToggle.h"
#include "kit/cheats/DebugPanel.h"
#include "kit/cheats/DebugPanelTapDetector.h"
#include "kit/cheats/DevelopmentMode.h"
#include "scenes/UiBuilders.h"

namespace Infrastructure::SceneBuilders {

namespace {

using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
namespace Cheats = FelsorSDK::Cheats;
using namespace UiBuilders;

// The override panel is made one order higher, at 21, so it comes up over this window.
constexpr int kDebugOrder = 20;

// Makes two objects, a solid box named after the text with "Box" added, and the text inside it.
// The returned text belongs to the inner object, and that is where callers add the component that
// feeds it. The text is 20 narrower and 10 lower than its box: a box of 1000 by 600 holds a text
// of 980 by 590.
EUI::Text* InfoText(Engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 box,
                    float size) {
    GameObject* back = EUI::CreateUIObject(name + "Box", parent);
    Place(back, anchor, anchor, box);
    back->AddComponent<EUI::Image>()->SetColor(kSolidPanel);
    EUI::Text* text = MakeText(back->GetTransform(), name, "", size, {0.5f, 0.5f}, {box.x - 20, box.y - 10});
    text->SetAlignment(EUI::TextAnchor::UpperLeft);
    text->SetWordWrapping(true);
    return text;
}

EUI::Button* SmallButton(Engine::Transform* parent, const std::string& name, const std::string& caption,
                         Vector2 anchor, Vector2 size = {180, 64}) {
    EUI::Button* button = MakeButton(parent, name, caption, anchor, size);
    // The search includes inactive objects because the window is still switched off while it is
    // being filled. A button without a label is returned all the same.
    if (auto* label = button->GetGameObject()->GetComponentInChildren<EUI::Text>(true))
        label->SetFontSize(28);
    return button;
}

void Show(EUI::Text* label, const std::string& text) {
    label->SetText(text);
}

// Builds the whole window and returns it still inactive; the opener below shows it. Each block
// follows one pattern: a text, a component that raises an event with new content, and a handler
// that writes this content to the text. The window is off meanwhile, so the handlers are attached
// before its components become active.
GameObject* MakeDebugWindow(GameObject* overrides) {
    GameObject* window = MakeWindowObject("DebugPanel", kDebugOrder);
    Engine::Transform* at = window->GetTransform();
    GameObject* back = EUI::CreateUIObject("Background", at);
    Stretch(back);
    back->AddComponent<EUI::Image>()->SetColor({0.05f, 0.06f, 0.1f, 0.96f});
    MakeText(at, "Title", "Debug panel", 56, {0.5f, 0.96f}, {800, 90});
    EUI::Button* close = SmallButton(at, "CloseDebugPanel", "Close", {0.85f, 0.96f});
    // Closing only hides the window; its texts and subscriptions stay for the next opening.
    close->onClick.Add([window] { window->SetActive(false); });

    // The build and device facts.
    EUI::Text* info = InfoText(at, "DebugInfo", {0.5f, 0.76f}, {1000, 600}, 26);
    auto* panel = info->GetGameObject()->AddComponent<Cheats::DebugPanel>();
    panel->onDebugInfoContentChanged += [info](std::string text) { Show(info, text); };
    SmallButton(at, "CopyDebugInfo", "Copy", {0.85f, 0.6f})->onClick.Add([panel] {
        panel->CopyDebugInfoToClipboard();
    });

    // The identifiers, each with its copy button.
    GameObject* idsObject = EUI::CreateUIObject("UserIds", at);
    Stretch(idsObject);
    auto* ids = idsObject->AddComponent<Cheats::DebugUserIds>();
    // One row ties together a name, a height, the event that reports the value and the method that
    // copies it. A further identifier needs only a further row. The event pointers lead into the
    // component made just above.
    const struct {
        const char* name;
        float y;
        Engine::UI::ListenerEvent<std::string>* event;
        void (Cheats::DebugUserIds::*copy)();
    } rows[] = {
        {"Idfv", 0.55f, &ids->onIdfvUpdated, &Cheats::DebugUserIds::CopyIdfv},
        {"Idfa", 0.5f, &ids->onIdfaUpdated, &Cheats::DebugUserIds::CopyIdfa},
        {"UserId", 0.45f, &ids->onUserIdUpdated, &Cheats::DebugUserIds::CopyUserId},
    };
    for (const auto& row : rows) {
        EUI::Text* label = InfoText(at, row.name, {0.4f, row.y}, {800, 76}, 26);
        // For the row "Idfv" the caption is "Idfv: ", so a reported value abc shows as "Idfv:
        // abc". The handler keeps its own copy of the caption, as this string ends with the loop's
        // turn.
        const std::string caption = std::string(row.name) + ": ";
        *row.event += [label, caption](std::string value) { Show(label, caption + value); };
        // The member pointer is copied out of the row because the click comes long after the table
        // is gone. The handler calls it on the shared ids component.
        auto copy = row.copy;
        SmallButton(at, std::string("Copy") + row.name, "Copy", {0.9f, row.y})->onClick.Add([ids, copy] {
            (ids->*copy)();
        });
    }

    // Frame rate and memory.
    EUI::Text* performance = InfoText(at, "Performance", {0.3f, 0.385f}, {560, 90}, 26);
    auto* monitor = performance->GetGameObject()->AddComponent<Cheats::PerformanceMonitor>();
    monitor->onPerformanceUpdated += [performance](std::string text) { Show(performance, text); };

    // The remote values.
    EUI::Text* report = InfoText(at, "RemoteConfigReport", {0.5f, 0.2f}, {1000, 520}, 22);
    // The provider gets its remote service just below, once, while the panel is built. With no
    // TessorinMeta object found, that field keeps its initial value.
    auto* provider = report->GetGameObject()->AddComponent<Cheats::RemoteConfigReportProvider>();
    // Looked up, not made: building the panel never starts an SDK of its own.
    if (auto* root = Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true))
        provider->tnRemoteConfig = root->_remoteConfigService;
    provider->onPrint += [report](std::string text) { Show(report, text); };
    SmallButton(at, "CopyRemoteConfig", "Copy", {0.85f, 0.03f})->onClick.Add([provider] {
        provider->CopyToClipboard();
    });

    // The testers' ad switch: a veto on every ad type through the ad manager while it is off.
    GameObject* adsObject = EUI::CreateUIObject("AdInterstitialsToggle", at);
    auto* adsToggle = adsObject->AddComponent<AdInterstitialsToggle>();
    // The switch is handed its button, the button's label and the status text, all of which must
    // exist before the window is first shown. "Turn Off" is only the starting caption.
    adsToggle->toggleButton = SmallButton(at, "AdsToggle", "Turn Off", {0.17f, 0.03f}, {260, 64});
    adsToggle->toggleButtonText =
        adsToggle->toggleButton->GetGameObject()->GetComponentInChildren<EUI::Text>(true);
    adsToggle->statusText = MakeText(at, "AdsStatus", "", 28, {0.45f, 0.03f}, {300, 64});

    EUI::Button* toOverrides = SmallButton(at, "OpenOverrides", "Overrides", {0.78f, 0.385f}, {300, 76});
    // The debug window stays open underneath. Without an override panel the button does nothing.
    toOverrides->onClick.Add([overrides] {
        if (overrides) overrides->SetActive(true);
    });
    return window;
}

} // namespace

// Joins the parts into one path: the checker on the title writes the permission, the tap detector
// on the same title is given it together with the open event, and the event's listener shows the
// window. The override panel comes first because the window's button keeps its pointer.
void MakeDebugPanelOpener(GameObject* title) {
    GameObject* overrides = MakeOverridePanel(kDebugOrder + 1);
    GameObject* window = MakeDebugWindow(overrides);

    // The permission and the open event are new instances for each call, so two openers would not
    // share their state.
    auto allowed = Engine::ScriptableObject::CreateInstance<FelsorSDK::Variables::BoolVariable>();
    auto open = Engine::ScriptableObject::CreateInstance<FelsorSDK::Events::Game_Events::GameEventBase<>>();
    // The listener reaches the window through a reference and checks it at each call, so an event
    // that finds no window does nothing.
    Engine::Ref<GameObject> target = window;
    open->AddListener(FelsorSDK::Events::Game_Events::GameEventBase<>::Callback(window, [target] {
        if (GameObject* shown = target.Get()) shown->SetActive(true);
    }));

    // The title is switched off while the two components are added and wired, so they do not
    // become active half set up. Its own earlier state is put back at the end: a title that came
    // in hidden stays hidden.
    const bool wasActive = title->ActiveSelf();
    title->SetActive(false);
    auto* detector = title->AddComponent<Cheats::DebugPanelTapDetector>();
    detector->openDebugPanel = open;
    // The detector and the checker's handler hold the same variable, so a later change of
    // development mode reaches the detector without further wiring.
    detector->isDebugPanelAllowed = allowed;
    auto* checker = title->AddComponent<Cheats::DevelopmentModeChecker>();
    checker->onDevelopmentModeDetected += [allowed](bool on) { allowed->SetValue(on); };
    title->SetActive(wasActive);
}

} // namespace Infrastructure::SceneBuilders
