// The board generator's scene, a design tool: the board built from a drawing, the drawing's
// preview, and buttons for the generator's operations and for saving the board as a level file.
#include "scenes/GameScenes.h"
#include "scenes/SceneBuilders.h"

#include <string>

#include "Engine/Application.h"
#include "Engine/Camera.h"
#include "Engine/GridLayout3D.h"
#include "Engine/UI/UI.h"
#include "Engine/UI/UILine.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/generator/GeneratorView.h"
#include "puzzle/generator/LevelGenerator.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/LevelBuilder.h"
#include "scenes/UiBuilders.h"

namespace Infrastructure {

namespace {

using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
namespace Gen = LevelGeneratorLogic;
using namespace UiBuilders;

// Each name is used twice: RegisterTemplates stores a builder under it, and a TemplateRef made
// further down asks for it by the same string. The shared prefix groups these entries within the
// one registry.
constexpr const char* kFreeSocket = "Generator/FreeSocket";
constexpr const char* kLockedSocket = "Generator/LockedSocket";
constexpr const char* kPlank = "Generator/Plank";
constexpr const char* kDotView = "Generator/DotView";
constexpr const char* kLine = "Generator/Line";

// The five templates are registered together, so finding the first name is enough to know that all
// are there. A second build of the scene returns at once. It has to run before the scene's objects
// are filled, as their references name these templates.
void RegisterTemplates() {
    if (Engine::Templates::Has(kFreeSocket)) return;
    Engine::Templates::Register(kFreeSocket, [](GameObject* root) {
        Gameplay::LevelBuilder::BuildSocketObject(Gameplay::SocketSpec{}, root);
    });
    Engine::Templates::Register(kLockedSocket, [](GameObject* root) {
        // A default socket spec with only the bolt switched on; the free socket above uses the
        // same spec untouched, so any other change to the default reaches both.
        Gameplay::SocketSpec locked;
        locked.bolt = true;
        Gameplay::LevelBuilder::BuildSocketObject(locked, root);
    });
    Engine::Templates::Register(kPlank, [](GameObject* root) {
        Gameplay::PlankSpec plank;
        plank.size = {1, 0.45f};
        Gameplay::LevelBuilder::BuildPlankObject(plank, root);
    });
    Engine::Templates::Register(kDotView, [](GameObject* root) {
        // The dot is as large as one cell of the preview grid, 60 by 60. The 44 by 44 icon sits at
        // its centre and leaves a margin of 8 on every side. Change this size together with
        // cellSize in MakePreview.
        EUI::RequireRectTransform(root)->SetSizeDelta({60, 60});
        GameObject* icon = EUI::CreateUIObject("Icon", root->GetTransform());
        Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {44, 44});
        auto* view = root->AddComponent<Generator::DotView>();
        view->Icon = icon->AddComponent<EUI::Image>();
    });
    Engine::Templates::Register(kLine, [](GameObject* root) {
        EUI::RequireRectTransform(root);
        // A line must not take the pointer, so its image is left out of raycasts.
        root->AddComponent<EUI::Image>()->raycastTarget = false;
        root->AddComponent<EUI::UILine>();
        // Unlike the other four templates, this one leaves its root inactive, so whoever uses a
        // line has to switch it on.
        root->SetActive(false);
    });
}

void MakeCamera() {
    // A main camera that is already there is kept as it is, with its own position and size; the
    // settings below apply only to a camera made here.
    if (Engine::Camera::Main()) return;
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    // The board's grid lies at z 0, so the camera stands ten units off that plane.
    object->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
}

// Builds the drawing's preview and returns its view, whose Generate the Preview button calls. The
// view is a component of the panel, so the pointer is good only as long as the panel lives.
Generator::GeneratorView* MakePreview(Engine::Transform* at) {
    GameObject* panel = EUI::CreateUIObject("Preview", at);
    Place(panel, {0.8f, 0.2f}, {0.8f, 0.2f}, {300, 480});
    panel->AddComponent<EUI::Image>()->SetColor(kSolidPanel);
    GameObject* gridObject = EUI::CreateUIObject("Grid", panel->GetTransform());
    // The width decides how many cells fit in a row: three take 3 * 60 + 2 * 10 = 200 of the 210,
    // while a fourth would need 270. In height, six rows take 6 * 60 + 5 * 10 = 410 of the 420.
    Place(gridObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {210, 420});
    auto* grid = gridObject->AddComponent<EUI::GridLayoutGroup>();
    grid->cellSize = {60, 60};
    grid->spacing = {10, 10};
    grid->childAlignment = EUI::TextAnchor::MiddleCenter;
    GameObject* lines = EUI::CreateUIObject("Lines", panel->GetTransform());
    Stretch(lines);

    // The panel is off while the view is added and its fields are set, so code of the view that
    // waits for activation finds the grid, templates, line root and colours in place.
    panel->SetActive(false);
    auto* view = panel->AddComponent<Generator::GeneratorView>();
    view->Grid = grid;
    view->DotViewTemplate = Engine::TemplateRef<Generator::DotView>(kDotView);
    view->_lineRender = Engine::TemplateRef<EUI::UILine>(kLine);
    view->LineRoot = lines->GetTransform();
    view->Colors = {{0.95f, 0.3f, 0.3f, 1},  {0.3f, 0.8f, 0.35f, 1}, {0.3f, 0.55f, 0.95f, 1},
                    {0.95f, 0.8f, 0.25f, 1}, {0.8f, 0.4f, 0.9f, 1},  {0, 0, 0, 1}};
    panel->SetActive(true);
    return view;
}

} // namespace

// Only puts the path together: it makes no folder and does not look whether the file exists. The
// Save button asks for it at each press and shows the same path in the status line.
std::string GameScenes::GeneratedLevelPath() {
    return (Engine::Application::PersistentDataPath() / "generated_levels" / "generated.json").string();
}

void GameScenes::BuildBoardGenerator(Engine::Scene) {
    RegisterTemplates();
    MakeCamera();

    GameObject* grid = GameObject::Create("SocketGrid");
    grid->GetTransform()->SetPosition({0, 1.7f, 0});
    auto* layout = grid->AddComponent<Engine::GridLayout3D>();
    // Equal steps of 0.9 across and down; the zero in z keeps the sockets in one plane.
    layout->spacing = {0.9f, 0.9f, 0};
    GameObject* holder = GameObject::Create("PlankHolder");
    auto* plankHolder = holder->AddComponent<Gameplay::PlankHolder>();

    GameObject* generatorObject = GameObject::Create("LevelGenerator");
    // Switched off until the socket and plank templates, the grid, the holder and the sprites are
    // assigned, for the same reason as the preview panel.
    generatorObject->SetActive(false);
    auto* generator = generatorObject->AddComponent<Gen::LevelGenerator>();
    generator->_freeSocket = Engine::TemplateRef<Gameplay::Socket>(kFreeSocket);
    generator->_lockedSocket = Engine::TemplateRef<Gameplay::Socket>(kLockedSocket);
    generator->_customPlank = Engine::TemplateRef<Gameplay::Plank>(kPlank);
    generator->_socketGrid = layout;
    generator->_plankHolder = plankHolder;
    // The sprite set is made here instead of being loaded, and holds a single entry, the level
    // builder's own plank sprite.
    generator->_plankSprites = Engine::ScriptableObject::CreateInstance<Gen::PlankSprites>();
    generator->_plankSprites->_sprites = {Gameplay::LevelBuilder::PlankSprite};
    generatorObject->SetActive(true);

    GameObject* ui = SceneBuilders::MakeWindowObject("GeneratorUI", 1);
    Engine::Transform* at = ui->GetTransform();
    MakeText(at, "Title", "Board generator", 56, {0.5f, 0.96f}, {800, 90});
    Generator::GeneratorView* preview = MakePreview(at);
    EUI::Text* status = MakeText(at, "Status", "", 30, {0.5f, 0.9f}, {1000, 60});
    struct Operation {
        const char* name;
        const char* caption;
        std::function<void()> run;
    };
    // The order of the rows is the order of the buttons from top to bottom. The handlers hold
    // plain pointers to the generator, preview and status text, which are built before this table
    // and must live as long as the buttons.
    const Operation operations[] = {
        {"DrawButton", "New board", [generator] { generator->Regenerate(); }},
        {"SetupGridButton", "Setup grid", [generator] { generator->SetupGrid(); }},
        {"PlanksButton", "Planks", [generator] { generator->GeneratePlanks(); }},
        {"PreviewButton", "Preview", [preview] { preview->Generate(); }},
        {"SaveButton", "Save",
         [generator, status] {
             const std::string path = GameScenes::GeneratedLevelPath();
             status->SetText(generator->Save(path) ? "Saved " + path : "Not saved: see the log");
         }},
    };
    // Five rows step down from 0.34 by 0.075: 0.34, 0.265, 0.19, 0.115 and 0.04. A sixth would
    // land at -0.035, below the screen's bottom edge, so a new operation needs a higher start or a
    // smaller step.
    float y = 0.34f;
    for (const auto& operation : operations) {
        EUI::Button* button = MakeButton(at, operation.name, operation.caption, {0.28f, y}, {420, 90});
        // The click handler outlives this function, but the table does not, so the handler takes
        // its own copy of the operation; a reference to the row would dangle after the return.
        auto run = operation.run;
        button->onClick.Add([run] { run(); });
        y -= 0.075f;
    }
    ui->SetActive(true);
}

} // namespace Infrastructure
