/*
 * Builds the SDK's panel canvas in code. BuildPanelCanvas creates the root with its tween and
 * manager, adds the covers and panels beneath it, and activates the root once the manager's fields
 * are filled. Each panel builder makes one object tree, attaches a controller and gives it the
 * texts, buttons and events it works with. The test panel differs: it is registered as a template
 * and handed to the manager as a prefab instead of being placed in the panel container.
 */
#include "core/ui/SdkPanels.h"

#include <string>

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Externals/NativePopupPresenter.h"
#include "core/startup/CoreService.h"
#include "core/ui/AnimationTween.h"
#include "core/ui/LoadingView.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIButtonExtension.h"
#include "core/ui/UIButtonManager.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPanelNoInternetController.h"
#include "core/ui/UIPanelPreAdLoadingController.h"
#include "core/ui/UITestPanelController.h"
#include "meta/UIPanelFraudCheckerController.h"

namespace TessorinSDK {

namespace {

using Engine::GameObject;
using Engine::Transform;
using PanelTemplates::AddPanel;

// Registered under a path so the template's root carries the panel's own name.
constexpr const char* kTestPanelTemplate = "TessorinSDK/PanelTest";

GameObject* Child(const std::string& name, Transform* parent) {
    return Engine::UI::CreateUIObject(name, parent);
}

Engine::UI::Image* Fill(GameObject* object, Engine::Color color) {
    auto* image = object->AddComponent<Engine::UI::Image>();
    image->SetColor(color);
    return image;
}

Engine::UI::Text* Label(const std::string& name, Transform* parent, const std::string& text, float size,
                        Engine::Color color, Engine::Vector2 position, Engine::Vector2 box) {
    auto* object = Child(name, parent);
    Engine::UI::PlaceCentered(object, position, box);
    return PanelTemplates::AddLabel(object, text, size, color);
}

Engine::UI::Button* TextButton(const std::string& name, Transform* parent, const std::string& text,
                               Engine::Vector2 position) {
    auto* object = Child(name, parent);
    Engine::UI::PlaceCentered(object, position, {420, 120});
    Fill(object, {0.16f, 0.47f, 0.85f, 1});
    auto* button = object->AddComponent<Engine::UI::Button>();
    // The label is created with a zero-sized box because stretching it to the button replaces that
    // size straight away.
    Engine::UI::StretchToParent(
        Label("Text", object->GetTransform(), text, 44, Engine::Color::White(), {0, 0}, {0, 0})
            ->GetGameObject());
    return button;
}

void BuildNoInternetPanel(Transform* container, const std::shared_ptr<UIButtonManager>& buttons,
                          const std::shared_ptr<UIGameEvent>& events, CoreService* core) {
    auto* object = Child("PanelNoInternet", container);
    Engine::UI::StretchToParent(object);
    auto* controller = object->AddComponent<UIPanelNoInternetController>();
    // Neither events nor core is checked here, so a null is passed on to the controller as it is.
    controller->_uiEvent = events;
    controller->_coreEvent = core;
    // The flags are reused and hasBack. This panel sets both; the pre-ad and fraud check panels
    // pass false for hasBack.
    AddPanel(object, PanelType::PopupModal, true, true, controller);

    auto* box = Child("Box", object->GetTransform());
    Engine::UI::PlaceCentered(box, {0, 0}, {880, 640});
    Fill(box, {0.97f, 0.97f, 0.97f, 1});
    Label("Title", box->GetTransform(), "No internet connection", 56, {0.1f, 0.1f, 0.1f, 1}, {0, 220},
          {800, 100});
    Label("Message", box->GetTransform(), "Please check your connection and try again.", 40,
          {0.25f, 0.25f, 0.25f, 1}, {0, 40}, {800, 200});
    auto* retry = TextButton("RetryButton", box->GetTransform(), "Retry", {0, -210});
    retry->onClick.Add({controller, &UIPanelNoInternetController::OnRetryButtonClicked});
    // A smart button: it clicks on release inside it, and the panel manager logs its clicks.
    retry->GetGameObject()->AddComponent<UIButtonExtension>()->_buttonManager = buttons;
}

void BuildPreAdPanel(Transform* container, const std::shared_ptr<UIGameEvent>& events) {
    // The name comes from the controller's constant, so the object and code that uses the constant
    // cannot drift apart.
    auto* object = Child(UIPanelPreAdLoadingController::DEFAULT_PANEL_NAME, container);
    Engine::UI::StretchToParent(object);
    Fill(object, {0, 0, 0, 0.75f});
    auto* controller = object->AddComponent<UIPanelPreAdLoadingController>();
    controller->_uiEvent = events;
    AddPanel(object, PanelType::Full, true, false, controller);

    Label("Title", object->GetTransform(), "Ad break", 64, Engine::Color::White(), {0, 220}, {900, 120});
    // Created empty and kept in the controller, which needs the reference to write the count.
    controller->_textCounter =
        Label("Counter", object->GetTransform(), "", 180, Engine::Color::White(), {0, -20}, {400, 260});
    auto* black = Child("PanelBlack", object->GetTransform());
    Engine::UI::StretchToParent(black);
    Fill(black, Engine::Color::Black());
    // Hidden from the start; the controller gets the object below so that it can be switched on
    // later.
    black->SetActive(false);
    controller->_panelBlack = black;
}

Engine::UI::Button* ColouredButton(const std::string& name, Transform* parent, const std::string& text,
                                   Engine::Vector2 position, Engine::Color color) {
    auto* button = TextButton(name, parent, text, position);
    // TextButton has already added a blue image, so that one is recoloured instead of adding a
    // second.
    if (auto* image = button->GetGameObject()->GetComponent<Engine::UI::Image>()) image->SetColor(color);
    return button;
}

// The human check: a countdown, then a green button placed at random in the play area and a
// red one under it.
void BuildFraudCheckerPanel(Transform* container) {
    auto* object = Child(UIPanelFraudCheckerController::PANEL_NAME, container);
    Engine::UI::StretchToParent(object);
    Fill(object, {0, 0, 0, 0.8f});
    auto* controller = object->AddComponent<UIPanelFraudCheckerController>();
    AddPanel(object, PanelType::PopupModal, true, false, controller);

    auto* box = Child("Box", object->GetTransform());
    Engine::UI::PlaceCentered(box, {0, 0}, {960, 1400});
    Fill(box, {0.97f, 0.97f, 0.97f, 1});
    // By offset and box height the title spans 535 to 645 and the message below 425 to 535, so
    // they meet without overlapping. Moving or enlarging one means adjusting the other.
    Label("Title", box->GetTransform(), "Are you still playing?", 60, {0.1f, 0.1f, 0.1f, 1}, {0, 590},
          {900, 110});
    Label("Message", box->GetTransform(), "Tap the green Continue button when it appears.", 40,
          {0.25f, 0.25f, 0.25f, 1}, {0, 480}, {900, 110});
    controller->_countdownText =
        Label("Countdown", box->GetTransform(), "", 200, {0.1f, 0.1f, 0.1f, 1}, {0, 80}, {400, 300});

    auto* area = Child("SpawnArea", box->GetTransform());
    Engine::UI::PlaceCentered(area, {0, 60}, {900, 700});
    // The correct button is a child of the spawn area, while the wrong one belongs to the box. The
    // area spans -290 to 410 vertically and the wrong button -620 to -500, so the two do not
    // overlap as laid out.
    auto* correct =
        ColouredButton("CorrectButton", area->GetTransform(), "Continue", {0, 0}, {0.18f, 0.62f, 0.27f, 1});
    auto* wrong =
        ColouredButton("WrongButton", box->GetTransform(), "I am a robot", {0, -560}, {0.78f, 0.2f, 0.2f, 1});
    controller->_correctButton = correct;
    controller->_wrongButton = wrong;
    auto* spawner = area->AddComponent<FraudDetectorButtonSpawner>();
    // The spawner gets the correct button as the one to place, and the wrong button's rectangle as
    // an area to keep clear.
    spawner->_transformButton = Engine::UI::RequireRectTransform(correct->GetGameObject());
    spawner->_noSpawnAreas.emplace_back(Engine::UI::RequireRectTransform(wrong->GetGameObject()));
}

// Unlike the other builders, this one receives its root from the template system and only fills it
// in. The panel is marked as not reused.
void BuildTestPanelTemplate(GameObject* root) {
    Engine::UI::StretchToParent(root);
    Fill(root, {0, 0, 0, 0.5f});
    auto* controller = root->AddComponent<UITestPanelController>();
    AddPanel(root, PanelType::Popup, false, false, controller);
    controller->_text =
        Label("Title", root->GetTransform(), "", 56, Engine::Color::White(), {0, 120}, {900, 120});
    // No click listener is added here; the controller receives the button and the empty title
    // through its fields.
    controller->_button = TextButton("Button", root->GetTransform(), "OK", {0, -120});
}

} // namespace

// Both events and buttons may be null: without events none are added to the manager, and without
// buttons a new UIButtonManager is created. The returned pointer refers to a component of the
// canvas root, so it is valid only while that object lives.
UIManager* BuildPanelCanvas(std::shared_ptr<UIGameEvent> events, CoreService* core,
                            std::shared_ptr<UIButtonManager> buttons) {
    auto* root = Engine::UI::CreateUIObject("TessorinSDKCanvas");
    // Woken as a whole once everything is wired, so the manager finds its panels.
    root->SetActive(false);
    Engine::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = kPanelCanvasSortingOrder;
    auto* tween = root->AddComponent<AnimationTween>();
    auto* manager = root->AddComponent<UIManager>();
    if (events) manager->eventItems.push_back(events);
    manager->_animationTween = tween;
    // The move leaves the buttons parameter empty, so code after this point has to read
    // manager->_uiButtonManager.
    manager->_uiButtonManager =
        buttons ? std::move(buttons) : Engine::ScriptableObject::CreateInstance<UIButtonManager>();

    auto* panels = Child("Panels", root->GetTransform());
    Engine::UI::StretchToParent(panels);
    manager->_panelContainer = panels->GetTransform();

    auto* back = Child("BackCover", panels->GetTransform());
    Engine::UI::StretchToParent(back);
    // Alpha 0 keeps the cover unseen while its button stretches over the whole panel container.
    // The transition is turned off below so that a press shows no effect either.
    Fill(back, {0, 0, 0, 0});
    auto* backButton = back->AddComponent<Engine::UI::Button>();
    backButton->transition = Engine::UI::Selectable::Transition::None;
    // The listener holds a weak pointer, so the button does not keep the events alive. If they are
    // gone, or were null from the start, a click does nothing.
    std::weak_ptr<UIGameEvent> weakEvents = events;
    backButton->onClick.Add([weakEvents] {
        if (auto live = weakEvents.lock()) live->ClosePanelFromBackgroud();
    });
    back->SetActive(false);
    manager->_backCover = back;

    BuildNoInternetPanel(panels->GetTransform(), manager->_uiButtonManager, events, core);
    BuildPreAdPanel(panels->GetTransform(), events);
    BuildFraudCheckerPanel(panels->GetTransform());

    // Blockers, the front cover and the loading cover are children of the root, not of the panel
    // container, so the container holds just the back cover and the panels built above.
    auto* blockers = Child("Blockers", root->GetTransform());
    Engine::UI::StretchToParent(blockers);
    manager->_blockerContainer = blockers->GetTransform();

    auto* front = Child("FrontCover", root->GetTransform());
    Engine::UI::StretchToParent(front);
    Fill(front, {0, 0, 0, 0});
    front->SetActive(false);
    manager->_frontCover = front;

    auto* loading = Child("LoadingCover", root->GetTransform());
    Engine::UI::StretchToParent(loading);
    auto* spinner = Child("Spinner", loading->GetTransform());
    Engine::UI::PlaceCentered(spinner, {0, 0}, {160, 160});
    Fill(spinner, Engine::Color::White());
    auto* view = loading->AddComponent<LoadingView>();
    // The spinner uses the same AnimationTween as the manager. Keys are shared across that
    // component, so another tween started under LoadingView::RotationKey would stop the rotation.
    view->_animationTween = tween;
    view->_loadingForeground = Engine::UI::RequireRectTransform(spinner);
    manager->_coverLoading = loading;

    // Templates are registered globally by path, so the check keeps a second call of this function
    // from registering the same one again.
    if (!Engine::Templates::Has(kTestPanelTemplate))
        Engine::Templates::Register(kTestPanelTemplate, BuildTestPanelTemplate);
    // When the template yields no UIPanel, the manager simply gets no test prefab and the rest of
    // the canvas still works.
    if (auto* testPanel = Engine::Templates::Load<UIPanel>(kTestPanelTemplate))
        manager->_containerPrefabs.emplace_back(testPanel);

    root->SetActive(true);
    // The native popup presenter is created apart from the canvas root and takes its own sorting
    // order.
    Externals::NativePopupPresenter::Create(kNativePopupSortingOrder);
    return manager;
}

} // namespace TessorinSDK
