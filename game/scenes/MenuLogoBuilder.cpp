// The menu's logo: the title slides down into place with a bolt, a plank and a nut beside it,
// which then keep turning, tipping and bobbing.
#include "scenes/SceneBuilders.h"
#include "scenes/UiBuilders.h"
#include "ui/logo/NewLogoAnimation.h"

namespace Infrastructure::SceneBuilders {

namespace EUI = Engine::UI;
using Engine::Easing;
using Engine::GameObject;
using namespace UiBuilders;

namespace {

// Passing one anchor as both corners pins the part to a single point of its parent, so it keeps
// its size while its place follows the parent's: the bolt at {0.07, 0.75} sits 7% in from the left
// and three quarters up.
Engine::Transform* MakePart(Engine::Transform* parent, const char* name, Engine::Vector2 anchor,
                            Engine::Vector2 size, Engine::Color color) {
    GameObject* part = EUI::CreateUIObject(name, parent);
    Place(part, anchor, anchor, size);
    auto* image = part->AddComponent<EUI::Image>();
    image->SetColor(color);
    image->raycastTarget = false;
    return part->GetTransform();
}

} // namespace

GameObject* MakeMenuLogo(Engine::Transform* parent) {
    GameObject* root = EUI::CreateUIObject("Logo", parent);
    // Stays inactive until the fields below are filled, so the animation isn't switched on with
    // null parts.
    root->SetActive(false);
    Stretch(root);
    Engine::Transform* at = root->GetTransform();
    EUI::Text* title = MakeText(at, "Title", "Bolts and Planks", 96, {0.5f, 0.75f}, {1000, 160});
    // A holder stretched like the root, so the parts' anchors are fractions of the same area as
    // the title's, and one offset on it carries all three together.
    GameObject* others = EUI::CreateUIObject("OtherParts", at);
    Stretch(others);
    Engine::Transform* parts = others->GetTransform();
    const Engine::Color steel{0.78f, 0.8f, 0.84f, 1};
    Engine::Transform* bolt = MakePart(parts, "Bolt", {0.07f, 0.75f}, {70, 70}, steel);
    Engine::Transform* plank = MakePart(parts, "Plank", {0.93f, 0.735f}, {110, 26}, {0.72f, 0.5f, 0.28f, 1});
    Engine::Transform* nut = MakePart(parts, "Nut", {0.93f, 0.775f}, {44, 44}, steel);

    auto* logo = root->AddComponent<NewLogoAnimation>();
    logo->_hasAppearAnimation = true;
    logo->_mainLogo = title->GetTransform();
    logo->_mainLogoAppearDelay = 0.1f;
    logo->_mainLogoAppearCurve = Easing::OutBack;
    // Both slides begin 700 above the resting place; with delays of 0.1 and 0.3, the parts set off
    // 0.2 after the title.
    logo->_mainLogoStartOffset = {0, 700, 0};
    logo->_otherParts = parts;
    logo->_otherPartsAppearDelay = 0.3f;
    logo->_otherPartsAppearCurve = Easing::OutQuad;
    logo->_otherPartsStartOffset = {0, 700, 0};
    // Values are matched by position, so they must follow the struct's field order.
    logo->_rotatingParts = {RotatingPart{bolt, 1.5f, 0.9f}};
    logo->_pinnedMovingParts = {PinnedMovingPart{plank, 12, 0.4f, 0.6f, Easing::InOutSine}};
    logo->_upDownMovingParts = {UpDownMovingPart{nut, {0, 24, 0}, 0.2f, 0.5f, Easing::OutQuad}};
    root->SetActive(true);
    return root;
}

} // namespace Infrastructure::SceneBuilders
