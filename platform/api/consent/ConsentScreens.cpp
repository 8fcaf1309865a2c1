/*
 * Runs the privacy buttons, panels, links and company-dependent texts of the consent screens. A
 * region button starts a coroutine that waits for the user service, then takes its consent
 * controller for the click action and the panel's visibility. The links work without that service
 * and open their addresses through one shared helper that ignores an empty one.
 */
#include "api/consent/ConsentScreens.h"

#include <algorithm>
#include <cctype>

#include "Engine/GameObject.h"
#include "Engine/Resources.h"
#include "Engine/Transform.h"
#include "Externals/AppInfo.h"
#include "Externals/SystemUrl.h"
#include "api/UserService.h"
#include "api/consent/UserCentricsController.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

// Each char passes through unsigned char because std::tolower is undefined for negative values,
// which bytes outside ASCII may have.
bool ContainsIgnoringCase(const std::string& text, const std::string& word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

void OpenUrl(const std::string& url) {
    if (!url.empty()) Externals::SystemUrl::Open(url);
}

} // namespace

bool IsFelsorCompany() {
    return ContainsIgnoringCase(Externals::AppInfo::CompanyName(), "felsor");
}

// --- the region buttons ---

UserService* ConsentRegionButton::FindService() const {
    // Null means no service yet, and the waiting coroutine asks again on its next poll.
    if (_userService) return _userService;
    TessorinMeta* root = TessorinMeta::Instance();
    return root ? root->GetService<UserService>(false) : nullptr;
}

void ConsentRegionButton::Start() {
    StartCoroutine(WaitForUserService());
}

Engine::Routine ConsentRegionButton::WaitForUserService() {
    // Looked up once found, then only its flag is read each frame; an SDK that came up without a
    // user service has none to wait for.
    auto service = std::make_shared<UserService*>(nullptr);
    auto ready = std::make_shared<Engine::WaitUntil>([this, service] {
        if (!*service) *service = FindService();
        return *service ? (*service)->IsInitialized : TessorinMeta::IsInitialized();
    });
    co_yield ready;
    // The controller is null when the SDK came up without a user service or the service has none.
    // The button then gets no listener, the panel keeps its state and IsSetUp stays false.
    UserCentricsController* controller = *service ? (*service)->UserCentrics() : nullptr;
    if (!controller) co_return;
    if (auto* button = GetComponent<Engine::UI::Button>())
        button->onClick.Add([this, controller] { OnClick(*controller); });
    if (Engine::GameObject* target = panel.Get()) target->SetActive(IsInRegion(*controller));
    _isSetUp = true;
}

void CPPAButton::OnClick(UserCentricsController& controller) {
    controller.OnClickCPPAButton();
}

bool CPPAButton::IsInRegion(const UserCentricsController& controller) const {
    return controller.IsCcpaRegion;
}

void GDPRButton::OnClick(UserCentricsController& controller) {
    controller.OnClickPrivacyButton();
}

bool GDPRButton::IsInRegion(const UserCentricsController& controller) const {
    return controller.IsGdprRegion;
}

// --- the panels ---

void CPPAPanel::Accept() {
    GetGameObject()->SetActive(false);
}

void GDPRPanel::Accept() {
    GetGameObject()->SetActive(false);
}

// Looks at direct children only. The name needs "Page" plus one keyword, tested in slot order:
// "PageDetailsLinks" would go to slot 1, and a second match for a slot replaces the first.
void GDPRPanel::Awake() {
    _pages = std::make_unique<std::array<Engine::Ref<Engine::GameObject>, 3>>();
    Engine::Transform* own = GetGameObject()->GetTransform();
    for (int i = 0; i < own->ChildCount(); ++i) {
        Engine::GameObject* child = own->GetChild(i)->GetGameObject();
        const std::string& name = child->GetName();
        if (name.find("Page") == std::string::npos) continue;
        if (name.find("Toggles") != std::string::npos)
            (*_pages)[0] = child;
        else if (name.find("Details") != std::string::npos)
            (*_pages)[1] = child;
        else if (name.find("Links") != std::string::npos)
            (*_pages)[2] = child;
    }
}

Engine::GameObject* GDPRPanel::Page(int slot) const {
    if (!_pages || slot < 0 || slot >= static_cast<int>(_pages->size())) return nullptr;
    return (*_pages)[slot].Get();
}

// An index out of range, or a call before Awake, leaves the shown page and _currentPage as they
// were. SetPage(1) switches slot 1 on and slots 0 and 2 off.
void GDPRPanel::SetPage(int pageIndex) {
    if (pageIndex < 0 || !_pages || pageIndex >= static_cast<int>(_pages->size())) return;
    for (int i = 0; i < static_cast<int>(_pages->size()); ++i)
        if (Engine::GameObject* page = (*_pages)[i].Get()) page->SetActive(i == pageIndex);
    _currentPage = pageIndex;
}

// --- links and texts ---

void PrivacyPolicySettings::RegisterAssetType() {
    // The type check lets Load call this every time without registering twice.
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<PrivacyPolicySettings>(TypeName);
}

std::shared_ptr<PrivacyPolicySettings> PrivacyPolicySettings::Load() {
    RegisterAssetType();
    // The file is looked for first, so a missing one goes straight to the defaults; a load that
    // returns null ends there too.
    if (Engine::Resources::Resolve("assets/" + std::string(AssetPath) + ".json"))
        if (auto loaded = Engine::Assets::Load<PrivacyPolicySettings>(AssetPath)) return loaded;
    return Engine::ScriptableObject::CreateInstance<PrivacyPolicySettings>();
}

void GdprClickableLink::OnClick() {
    OpenUrl(url);
}

void PrivacyPolicyClickable::Awake() {
    // Must come before ChosenUrl, which picks the address by this flag.
    IsFelsor = IsFelsorCompany();
    policyUrl = ChosenUrl();
    _btn = GetComponent<Engine::UI::Button>();
    if (auto* button = _btn.Get()) button->onClick.Add({this, &PrivacyPolicyClickable::OnClick});
}

void PrivacyPolicyClickable::OnClick() {
    // An empty policyUrl is replaced by a fresh choice from the two scene addresses.
    OpenUrl(policyUrl.empty() ? ChosenUrl() : policyUrl);
}

void TextClickablePrefab::Awake() {
    _button = GetComponent<Engine::UI::Button>();
    // A label assigned in the scene wins; the children are searched only without one.
    if (!_text) _text = GetGameObject()->GetComponentInChildren<Engine::UI::Text>(true);
    if (auto* button = _button.Get()) button->onClick.Add({this, &TextClickablePrefab::OnClick});
}

void TextClickablePrefab::OnClick() {
    OpenUrl(url);
}

void TextClickablePrefab::SetText(const std::string& text) {
    if (auto* label = _text.Get()) label->SetText(text);
}

void TextMail::Awake() {
    _text = GetComponent<Engine::UI::Text>();
    UpdateText();
}

void TextMail::UpdateText() {
    Engine::UI::Text* label = _text.Get();
    if (!label) return;
    const std::string& pick = IsFelsorCompany() ? tFelsor : tSoft;
    // An empty choice keeps the text the label already has.
    if (!pick.empty()) label->SetText(pick);
}

} // namespace TessorinSDK
