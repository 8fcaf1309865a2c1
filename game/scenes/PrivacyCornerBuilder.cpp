// The settings menu's privacy corner: the GDPR and CCPA buttons with the panels their regions
// show, the privacy-policy link and the support text.
#include "scenes/SceneBuilders.h"

#include "api/consent/ConsentScreens.h"
#include "scenes/UiBuilders.h"

namespace Infrastructure::SceneBuilders {

namespace {

using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
using namespace UiBuilders;

// The support text has two variants, as the policy link has two addresses. Both go to their
// component, and the choice between them is not made here.
constexpr const char* kSupportFelsor = "Support: support@felsor.com";
constexpr const char* kSupportSoft = "Support: support@felsorsoft.com";
constexpr const char* kConsentSettingsUrl = "https://www.felsor.com/privacy-policy#consent";

// The one anchor is used as both minimum and maximum, so the box keeps its given size and does not
// stretch with its parent.
GameObject* MakeBox(Engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 size) {
    GameObject* box = EUI::CreateUIObject(name, parent);
    Place(box, anchor, anchor, size);
    box->AddComponent<EUI::Image>()->SetColor(kSolidPanel);
    return box;
}

// MakeButton with a smaller caption, for buttons that share a row. A button without a text child
// is left as it is.
Engine::UI::Button* SmallButton(Engine::Transform* parent, const std::string& name,
                                const std::string& caption, Vector2 anchor, Vector2 size) {
    Engine::UI::Button* button = MakeButton(parent, name, caption, anchor, size);
    if (auto* label = button->GetGameObject()->GetComponentInChildren<EUI::Text>(true))
        label->SetFontSize(22);
    return button;
}

// Three pages over a row of page tabs and the accept button.
GameObject* MakeGdprPanel(Engine::Transform* parent, Vector2 anchor, Vector2 size) {
    GameObject* box = MakeBox(parent, "GDPRPanel", anchor, size);
    Engine::Transform* at = box->GetTransform();
    // The panel is split in two: the pages fill the upper half, centred at 0.75, and the tabs and
    // accept button sit in the lower one, at 0.25. The pages share one place, so only the first
    // starts active.
    const Vector2 page{size.x - 10, size.y / 2};
    GameObject* toggles = EUI::CreateUIObject("PageToggles", at);
    Place(toggles, {0.5f, 0.75f}, {0.5f, 0.75f}, page);
    MakeText(toggles->GetTransform(), "Text", "Analytics and ads consent", 20, {0.5f, 0.5f}, page);
    GameObject* details = EUI::CreateUIObject("PageDetails", at);
    Place(details, {0.5f, 0.75f}, {0.5f, 0.75f}, page);
    MakeText(details->GetTransform(), "Text", "We process device ids", 20, {0.5f, 0.5f}, page);
    details->SetActive(false);
    GameObject* links = EUI::CreateUIObject("PageLinks", at);
    Place(links, {0.5f, 0.75f}, {0.5f, 0.75f}, page);
    links->SetActive(false);
    Engine::UI::Button* link = SmallButton(links->GetTransform(), "ConsentLink", "Consent settings",
                                           {0.5f, 0.5f}, {page.x, page.y - 6});
    link->GetGameObject()->AddComponent<TessorinSDK::TextClickablePrefab>()->SetUrl(kConsentSettingsUrl);

    auto* panel = box->AddComponent<TessorinSDK::GDPRPanel>();
    // The lower half is cut into five equal parts, with 5 units free at each end: three for the
    // tabs and two for the accept button. With a width of 510 a part is 100; the tabs are 96 wide
    // and centred at 55, 155 and 255, and the accept button is 196 wide and centred at 405.
    // Dividing by the width turns these into anchors.
    const float tab = (size.x - 10) / 5;
    for (int i = 0; i < 3; ++i) {
        Engine::UI::Button* button =
            SmallButton(at, "Page" + std::to_string(i + 1) + "Tab", std::to_string(i + 1),
                        {(5 + tab * (i + 0.5f)) / size.x, 0.25f}, {tab - 4, size.y / 2 - 8});
        // The button is created as "Page1Tab" but ends up as "Tab1", and that is the name to
        // search for.
        button->GetGameObject()->SetName("Tab" + std::to_string(i + 1));
        // Pages count from 0 and captions from 1, so the tab marked "2" opens page 1. The index is
        // captured by value, since the loop's variable is gone by the time of a tap.
        button->onClick.Add([panel, i] { panel->SetPage(i); });
    }
    Engine::UI::Button* accept =
        SmallButton(at, "Accept", "OK", {(5 + tab * 4) / size.x, 0.25f}, {tab * 2 - 4, size.y / 2 - 8});
    accept->onClick.Add({panel, &TessorinSDK::GDPRPanel::Accept});
    return box;
}

GameObject* MakeCcpaPanel(Engine::Transform* parent, Vector2 anchor, Vector2 size) {
    GameObject* box = MakeBox(parent, "CPPAPanel", anchor, size);
    Engine::Transform* at = box->GetTransform();
    MakeText(at, "Text", "Do not sell my data", 20, {0.5f, 0.75f}, {size.x - 10, size.y / 2});
    // Simpler than the other region's panel: a single text over one button, with no pages to
    // switch.
    auto* panel = box->AddComponent<TessorinSDK::CPPAPanel>();
    Engine::UI::Button* accept = SmallButton(at, "Accept", "OK", {0.5f, 0.25f}, {size.x / 2, size.y / 2 - 8});
    accept->onClick.Add({panel, &TessorinSDK::CPPAPanel::Accept});
    return box;
}

} // namespace

// Takes four slots in a row from the caller's layout, first to first + 3: the region buttons,
// their panels, the policy link and the support text. The caller must keep all four free. The
// place function turns a slot's number into its anchor.
void MakePrivacyCorner(Engine::Transform* items, const std::function<Vector2(int)>& place, int first,
                       Vector2 item, float menuWidth) {
    // The two region buttons share a row; their panels share the next, as one region at most holds.
    const Vector2 half{item.x / 2 - 4, item.y};
    Vector2 row = place(first);
    GameObject* panelsRow = EUI::CreateUIObject("RegionPanels", items);
    // Both panels fill this one slot, so they would cover each other if shown together.
    Place(panelsRow, place(first + 1), place(first + 1), item);
    GameObject* gdprPanel = MakeGdprPanel(panelsRow->GetTransform(), {0.5f, 0.5f}, item);
    GameObject* ccpaPanel = MakeCcpaPanel(panelsRow->GetTransform(), {0.5f, 0.5f}, item);

    // Anchors are fractions of the menu; the row's halves sit a quarter of the item off centre.
    const float offset = (item.x / 4) / menuWidth;
    // With an item 400 wide in a menu of 1000 the offset is 0.1, which is 100 units. The two
    // buttons are 196 wide and their centres 200 apart, so 4 units stay free between them. The
    // width passed in must be that of the menu the anchors refer to.
    Engine::UI::Button* gdpr = SmallButton(items, "GDPRButton", "Privacy", {row.x - offset, row.y}, half);
    auto* gdprButton = gdpr->GetGameObject()->AddComponent<TessorinSDK::GDPRButton>();
    gdprButton->panel = gdprPanel;
    Engine::UI::Button* ccpa = SmallButton(items, "CPPAButton", "CCPA", {row.x + offset, row.y}, half);
    auto* ccpaButton = ccpa->GetGameObject()->AddComponent<TessorinSDK::CPPAButton>();
    ccpaButton->panel = ccpaPanel;
    // Hidden until the user service tells the region.
    gdprPanel->SetActive(false);
    // Only the panels are switched off. The row around them stays active, so either can be shown
    // by itself.
    ccpaPanel->SetActive(false);

    Engine::UI::Button* policy = MakeButton(items, "PrivacyPolicy", "Privacy policy", place(first + 2), item);
    if (auto* label = policy->GetGameObject()->GetComponentInChildren<EUI::Text>(true))
        label->SetFontSize(30);
    // The addresses are set before the link wakes and makes its choice.
    const auto pages = TessorinSDK::PrivacyPolicySettings::Load();
    policy->GetGameObject()->SetActive(false);
    auto* link = policy->GetGameObject()->AddComponent<TessorinSDK::PrivacyPolicyClickable>();
    link->felsorPolicyUrl = pages->felsorPolicyUrl;
    link->softPolicyUrl = pages->softPolicyUrl;
    policy->GetGameObject()->SetActive(true);

    // The label on its own object, so the support text finds it there.
    GameObject* support = EUI::CreateUIObject("SupportText", items);
    Place(support, place(first + 3), place(first + 3), item);
    auto* label = support->AddComponent<EUI::Text>();
    label->SetFontSize(20);
    label->SetAlignment(EUI::TextAnchor::MiddleCenter);
    label->SetColor(kText);
    label->SetWordWrapping(true);
    label->raycastTarget = false;
    // Switched off as the policy link was: the component is added and given both texts first, and
    // wakes when the object is switched on again, with the label already beside it.
    support->SetActive(false);
    auto* mail = support->AddComponent<TessorinSDK::TextMail>();
    mail->tFelsor = kSupportFelsor;
    mail->tSoft = kSupportSoft;
    support->SetActive(true);
}

} // namespace Infrastructure::SceneBuilders
