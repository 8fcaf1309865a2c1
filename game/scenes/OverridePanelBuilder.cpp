// The override panel of the remote values, opened from the debug panel: the master switch, a
// row per key of the hosted service (a JSON key folds out a row per field), search, save, clear.
#include "scenes/SceneBuilders.h"

#include "Engine/GameObject.h"
#include "Engine/UI/UI.h"
#include "kit/remoteconfig/RcOverridePanel.h"
#include "scenes/UiBuilders.h"

namespace Infrastructure::SceneBuilders {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
namespace Rc = FelsorSDK::RemoteConfigOverride;
using namespace UiBuilders;

// Each row builder is registered under one of these names, and the panel's template references
// look it up by the same name. Sharing the constant keeps the two sides equal; a name changed on
// one side only would leave a reference with no template.
constexpr const char* kPlainRow = "RcOverrideRow";
constexpr const char* kJsonRow = "RcJsonOverrideRow";
constexpr const char* kFieldRow = "RcJsonFieldRow";
const Color kField{0.2f, 0.23f, 0.32f, 1};
const Color kCheck{0.3f, 0.8f, 0.35f, 1};

// Wraps MakeText only to set the alignment. The default puts text at the left edge of its box, so
// the keys and values of stacked rows start at the same x. Rows pass an empty text here and keep
// the returned pointer to fill it later.
EUI::Text* Label(Engine::Transform* parent, const std::string& name, const std::string& text, float size,
                 Vector2 anchor, Vector2 box, EUI::TextAnchor align = EUI::TextAnchor::MiddleLeft) {
    EUI::Text* label = MakeText(parent, name, text, size, anchor, box);
    label->SetAlignment(align);
    return label;
}

// The outer object is the box and carries the Toggle; its child is the mark, which the Toggle
// shows and hides as its graphic. The mark is 16 smaller than the box both ways, so a {60, 60}
// toggle has a {44, 44} mark with 8 units around it. A size of 16 or less would leave no mark.
EUI::Toggle* MakeToggle(Engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 size) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Place(object, anchor, anchor, size);
    object->AddComponent<EUI::Image>()->SetColor(kField);
    GameObject* mark = EUI::CreateUIObject("Checkmark", object->GetTransform());
    Place(mark, {0.5f, 0.5f}, {0.5f, 0.5f}, {size.x - 16, size.y - 16});
    auto* image = mark->AddComponent<EUI::Image>();
    image->SetColor(kCheck);
    // The mark lies over the box, so it gives up raycasts and the tap lands on the box that
    // carries the Toggle.
    image->raycastTarget = false;
    auto* toggle = object->AddComponent<EUI::Toggle>();
    toggle->graphic = image;
    // Sets the starting state without telling listeners, so building a toggle cannot count as the
    // user switching it.
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

// The text is a child of the field, 16 narrower than it: a 460 wide field holds text 444 wide,
// with 8 units free on each side. The caller only gets the InputField and reaches the text through
// textComponent.
EUI::InputField* MakeInput(Engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 size,
                           float fontSize = 28) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Place(object, anchor, anchor, size);
    object->AddComponent<EUI::Image>()->SetColor(kField);
    auto* input = object->AddComponent<EUI::InputField>();
    input->textComponent =
        Label(object->GetTransform(), "Text", "", fontSize, {0.5f, 0.5f}, {size.x - 16, size.y});
    return input;
}

// The size is given twice on purpose. The parent list controls heights but not widths, so it takes
// a row's height from preferredHeight and leaves the width at the size delta. Without the
// LayoutElement the row would have no preferred height of its own.
GameObject* RowRoot(GameObject* root, Vector2 size) {
    EUI::RequireRectTransform(root)->SetSizeDelta(size);
    root->AddComponent<EUI::Image>()->SetColor(kSolidPanel);
    auto* element = root->AddComponent<EUI::LayoutElement>();
    element->preferredHeight = size.y;
    element->preferredWidth = size.x;
    return root;
}

void BuildPlainRow(GameObject* root) {
    RowRoot(root, {1000, 80});
    Engine::Transform* at = root->GetTransform();
    // The root is off while the component is added and wired, so the component wakes at the last
    // line, with its references filled. Added to an active root, it would wake with them still
    // empty.
    root->SetActive(false);
    auto* row = root->AddComponent<Rc::RcOverrideRow>();
    row->keyText = Label(at, "Key", "", 28, {0.22f, 0.5f}, {420, 70});
    row->overrideToggle = MakeToggle(at, "OverrideToggle", {0.48f, 0.5f}, {60, 60});
    row->valueField = MakeInput(at, "Value", {0.76f, 0.5f}, {460, 64});
    // Takes the same anchor and size as the value field above, so the two are alternatives for one
    // place and overlap if both are visible.
    row->configValueText = Label(at, "ConfigValue", "", 26, {0.76f, 0.5f}, {460, 64});
    root->SetActive(true);
}

// Row for one field inside a JSON row. It is 960 wide against the 1000 of a key's row, the same
// width as the "Fields" column that holds it, and is wired while inactive like the plain row.
void BuildFieldRow(GameObject* root) {
    RowRoot(root, {960, 70});
    Engine::Transform* at = root->GetTransform();
    // Replaces the colour RowRoot has just given, so this has to come after that call.
    root->GetComponent<EUI::Image>()->SetColor({0.14f, 0.16f, 0.24f, 1});
    root->SetActive(false);
    auto* row = root->AddComponent<Rc::RcJsonFieldRow>();
    row->fieldNameText = Label(at, "FieldName", "", 26, {0.14f, 0.5f}, {250, 60});
    row->fieldTypeText = Label(at, "FieldType", "", 22, {0.33f, 0.5f}, {110, 60});
    row->overrideToggle = MakeToggle(at, "OverrideToggle", {0.44f, 0.5f}, {54, 54});
    row->originalValueText = Label(at, "OriginalValue", "", 24, {0.74f, 0.5f}, {480, 60});
    // The three inputs share a container laid exactly over the original value's text. Hiding the
    // container hides whichever input is in use, with no need to know the field's type.
    GameObject* inputs = EUI::CreateUIObject("Inputs", at);
    Place(inputs, {0.74f, 0.5f}, {0.74f, 0.5f}, {480, 60});
    row->inputContainer = inputs;
    // Anchors count within the 480 wide container: 0.08 puts the centre about 38 units from its
    // left edge, so the 54 wide toggle starts near 11, not in the middle as the text inputs do.
    row->boolInput = MakeToggle(inputs->GetTransform(), "BoolInput", {0.08f, 0.5f}, {54, 54});
    row->stringInput = MakeInput(inputs->GetTransform(), "StringInput", {0.5f, 0.5f}, {470, 56}, 24);
    row->numberInput = MakeInput(inputs->GetTransform(), "NumberInput", {0.5f, 0.5f}, {470, 56}, 24);
    root->SetActive(true);
}

// Does not use RowRoot, because this row has no fixed height: a vertical group stacks the header
// over the fields, and the fitter sets the root to their total. The header gives 80; two field
// rows give 70 + 4 + 70 = 144 more.
void BuildJsonRow(GameObject* root) {
    EUI::RequireRectTransform(root)->SetSizeDelta({1000, 80});
    root->AddComponent<EUI::Image>()->SetColor(kSolidPanel);
    auto* layout = root->AddComponent<EUI::VerticalLayoutGroup>();
    layout->childControlHeight = true;
    layout->childControlWidth = false;
    layout->childForceExpandHeight = false;
    layout->childForceExpandWidth = false;
    layout->childAlignment = EUI::TextAnchor::UpperCenter;
    root->AddComponent<EUI::ContentSizeFitter>()->verticalFit =
        EUI::ContentSizeFitter::FitMode::PreferredSize;
    // Only the width is stated. A preferred height here, as RowRoot sets, would compete with the
    // one the layout group works out from its children.
    root->AddComponent<EUI::LayoutElement>()->preferredWidth = 1000;
    root->SetActive(false);
    auto* row = root->AddComponent<Rc::RcJsonOverrideRow>();

    GameObject* header = EUI::CreateUIObject("Header", root->GetTransform());
    EUI::RequireRectTransform(header)->SetSizeDelta({1000, 80});
    // The root's group controls its children's heights, and the header has no layout of its own to
    // report one. This keeps it at 80.
    header->AddComponent<EUI::LayoutElement>()->preferredHeight = 80;
    Engine::Transform* at = header->GetTransform();
    row->keyText = Label(at, "Key", "", 28, {0.22f, 0.5f}, {420, 70});
    row->overrideToggle = MakeToggle(at, "OverrideToggle", {0.48f, 0.5f}, {60, 60});
    row->overrideCountText = Label(at, "OverrideCount", "", 24, {0.66f, 0.5f}, {240, 60});
    EUI::Button* expand = MakeButton(at, "Expand", ">", {0.9f, 0.5f}, {90, 60});
    row->expandButton = expand;
    // The caption is handed over along with its button, so the row can change the sign when it
    // folds or unfolds. The argument true also finds inactive children.
    row->expandButtonText = expand->GetGameObject()->GetComponentInChildren<EUI::Text>(true);
    row->collapsedView = Label(at, "Collapsed", "JSON", 22, {0.8f, 0.5f}, {80, 60})->GetGameObject();

    GameObject* fields = EUI::CreateUIObject("Fields", root->GetTransform());
    // Starts with no height: the parent group sets it from the field rows, so a row without fields
    // takes up only its header.
    EUI::RequireRectTransform(fields)->SetSizeDelta({960, 0});
    auto* fieldLayout = fields->AddComponent<EUI::VerticalLayoutGroup>();
    fieldLayout->childControlHeight = true;
    fieldLayout->childControlWidth = false;
    fieldLayout->childForceExpandHeight = false;
    fieldLayout->spacing = 4;
    fields->AddComponent<EUI::LayoutElement>()->preferredWidth = 960;
    row->fieldsContainer = fields->GetTransform();
    row->fieldRowTemplate = Engine::TemplateRef<Rc::RcJsonFieldRow>(kFieldRow);
    root->SetActive(true);
}

} // namespace

// May be called any number of times. The three templates are registered together, so finding the
// first name means that all of them are there.
void RegisterOverridePanelTemplates() {
    if (Engine::Templates::Has(kPlainRow)) return;
    Engine::Templates::Register(kPlainRow, BuildPlainRow);
    Engine::Templates::Register(kFieldRow, BuildFieldRow);
    Engine::Templates::Register(kJsonRow, BuildJsonRow);
}

GameObject* MakeOverridePanel(int order) {
    RegisterOverridePanelTemplates();
    GameObject* window = MakeWindowObject("OverridePanel", order);
    Engine::Transform* at = window->GetTransform();
    GameObject* back = EUI::CreateUIObject("Background", at);
    // Made first, so that the later siblings draw over it.
    Stretch(back);
    back->AddComponent<EUI::Image>()->SetColor({0.05f, 0.06f, 0.1f, 1});
    MakeText(at, "Title", "Remote config overrides", 52, {0.45f, 0.96f}, {800, 90});
    EUI::Button* close = MakeButton(at, "CloseOverrides", "Close", {0.88f, 0.96f}, {180, 70});
    // Closing only hides the window, which keeps its panel and rows for the next opening. The
    // captured pointer is good as long as the button is, since the button is a child of that
    // window.
    close->onClick.Add([window] { window->SetActive(false); });
    Label(at, "EnableLabel", "Overrides on", 34, {0.3f, 0.9f}, {300, 70});
    EUI::Toggle* master = MakeToggle(at, "EnableOverrides", {0.5f, 0.9f}, {70, 70});

    // This view and the overrides view both fill the window, and the panel receives both to switch
    // between. The master toggle belongs to neither, so it stays reachable whichever one is shown.
    GameObject* textView = EUI::CreateUIObject("TextView", at);
    Stretch(textView);
    MakeText(textView->GetTransform(), "OffText", "Overrides are off: the remote values apply.", 32,
             {0.5f, 0.6f}, {900, 200});

    GameObject* overridesView = EUI::CreateUIObject("OverridesView", at);
    Stretch(overridesView);
    Engine::Transform* view = overridesView->GetTransform();
    EUI::InputField* search = MakeInput(view, "Search", {0.36f, 0.85f}, {700, 70});
    EUI::Button* clearSearch = MakeButton(view, "ClearSearch", "X", {0.75f, 0.85f}, {80, 70});
    EUI::Button* save = MakeButton(view, "Save", "Save", {0.3f, 0.04f}, {260, 80});
    EUI::Button* clear = MakeButton(view, "ClearOverrides", "Clear", {0.7f, 0.04f}, {260, 80});

    GameObject* viewport = EUI::CreateUIObject("Viewport", view);
    Place(viewport, {0.5f, 0.46f}, {0.5f, 0.46f}, {1020, 1380});
    viewport->AddComponent<EUI::RectMask2D>();
    GameObject* content = EUI::CreateUIObject("List", viewport->GetTransform());
    // Anchored to the whole top edge of the viewport, so the list takes the viewport's width, and
    // its height comes from the fitter below. With the pivot at the top, added rows extend it
    // downwards and the first row stays in place.
    auto* contentRect = Place(content, {0, 1}, {1, 1}, {0, 0});
    contentRect->SetPivot({0.5f, 1});
    auto* list = content->AddComponent<EUI::VerticalLayoutGroup>();
    list->childControlHeight = true;
    list->childControlWidth = false;
    list->childForceExpandHeight = false;
    list->childForceExpandWidth = false;
    list->childAlignment = EUI::TextAnchor::UpperCenter;
    list->spacing = 8;
    content->AddComponent<EUI::ContentSizeFitter>()->verticalFit =
        EUI::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->AddComponent<EUI::ScrollRect>();
    scroll->content = contentRect;
    scroll->horizontal = false;

    // The panel wakes, and reads the keys, when the window first opens.
    GameObject* holder = EUI::CreateUIObject("PanelHolder", at);
    // Kept off until each reference below is set. Switching it on does not wake the panel while
    // the window itself is inactive; that waits for the window to open.
    holder->SetActive(false);
    auto* panel = holder->AddComponent<Rc::RcOverridePanel>();
    panel->enableOverridesToggle = master;
    panel->textView = textView;
    panel->overridesView = overridesView;
    panel->searchField = search;
    panel->clearSearchButton = clearSearch;
    panel->saveButton = save;
    panel->clearButton = clear;
    panel->listRoot = content->GetTransform();
    panel->rowTemplate = Engine::TemplateRef<Rc::RcOverrideRow>(kPlainRow);
    panel->jsonRowTemplate = Engine::TemplateRef<Rc::RcJsonOverrideRow>(kJsonRow);
    holder->SetActive(true);
    return window;
}

} // namespace Infrastructure::SceneBuilders
