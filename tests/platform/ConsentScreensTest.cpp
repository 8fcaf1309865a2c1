// The privacy corner's components: the region buttons wait for the user service, the GDPR
// panel's pages, the policy link and the support text by company name, and the links.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/UI.h"
#include "Externals/AppInfo.h"
#include "Externals/ConsentManager.h"
#include "Externals/IdentifierPlugin.h"
#include "Externals/SystemUrl.h"
#include "api/APIService.h"
#include "api/UserService.h"
#include "api/consent/ConsentScreens.h"
#include "api/consent/UserCentricsController.h"
#include "api/identifiers/UserIdController.h"

namespace {

using Externals::ConsentManager;
using Consent = Externals::ConsentServiceConsent;
namespace EUI = Engine::UI;

// The second field is the grant. The region tests script this as their single consent.
const Consent kTessorinGranted{"", true, "Tessorin GmbH", false};

// Takes the place of the API service that the user service points to, so that consent handling
// starts no region request from these tests.
class QuietApiService : public TessorinSDK::APIService {
public:
    void CheckConsentRegion(Engine::Behaviour*) override {}
};

// Holds one running Application and, once a test calls MakeService, one user service. Tests create
// their UI objects inside that Application, step it with Frames, and read the results from the
// consent manager's and the system URL's static records.
class ConsentScreensTest : public ::testing::Test {
protected:
    ConsentScreensTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        // The list of opened addresses is static, so it is emptied for tests that compare its
        // whole content.
        Externals::SystemUrl::Reset();
    }
    ~ConsentScreensTest() override {
        // The service goes first because its serviceObject was created in this Application and
        // must not be left pointing into one that is gone.
        service.reset();
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // Configures a user service but does not initialize it, so a test can look at the time before.
    // The script is installed first, ahead of any later Initialize, and the ruleset goes into the
    // default settings before the empty remote config is applied. Call it again only after the old
    // service has been released.
    void MakeService(ConsentManager::Script script) {
        ConsentManager::SetScript(std::move(script));
        service = Engine::ScriptableObject::CreateInstance<TessorinSDK::UserService>();
        service->_apiService = Engine::ScriptableObject::CreateInstance<QuietApiService>();
        service->_default_settings.RulesetIDAndroid = "rules-a";
        service->serviceObject = Engine::GameObject::Create("UserService_Instance");
        service->serviceObject->AddComponent<TessorinSDK::UserIdController>();
        service->UpdateFromRemoteConfig("");
    }
    // Builds a button object with its separate panel, which starts hidden and is handed back
    // through the reference. T must have the panel and _userService members. Both are assigned
    // after AddComponent returns and before any frame is stepped. The service pointer is borrowed,
    // so MakeService has to come first.
    template <class T> T* MakeRegionButton(const std::string& name, Engine::GameObject*& panel) {
        auto* object = EUI::CreateUIObject(name);
        object->AddComponent<EUI::Button>();
        panel = EUI::CreateUIObject(name + "Panel");
        panel->SetActive(false);
        auto* button = object->AddComponent<T>();
        button->panel = panel;
        button->_userService = service.get();
        return button;
    }
    // Each frame advances the Application by 0.1 s, so the loops below that allow 500 frames give
    // up after about 50 s of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(0.1f);
    }
    // Fires the button's click event directly, without pointer input. The object must carry a
    // Button, since the lookup result is used unchecked.
    static void Click(Engine::GameObject* object) { object->GetComponent<EUI::Button>()->onClick.Invoke(); }

    std::unique_ptr<Engine::Application> app;
    std::shared_ptr<TessorinSDK::UserService> service;
};

TEST_F(ConsentScreensTest, ARegionButtonWaitsForTheUserServiceAndShowsItsPanelOnlyInItsRegion) {
    struct Case {
        const char* name;
        std::string country;
        bool usPrivacy;
        std::vector<std::string> initErrors;
        bool gdprShown;
        bool ccpaShown;
    };
    // The last row carries both region signals, country DE and US privacy data, and still expects
    // both panels hidden: three scripted initialization errors outweigh them.
    const Case cases[] = {
        {"GDPR region", "DE", false, {}, true, false},
        {"CCPA region", "US", true, {}, false, true},
        {"neither", "BR", false, {}, false, false},
        {"offline consent", "DE", true, {"down", "down", "down"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts in a fresh Application, so buttons and panels of the previous row
        // cannot react to this one. The service is released before the Application here too.
        service.reset();
        app.reset();
        app = std::make_unique<Engine::Application>();
        app->Start();
        ConsentManager::Script script;
        script.ready.location = Externals::ConsentLocation{c.country, ""};
        script.ready.consents = {kTessorinGranted};
        if (c.usPrivacy) script.usPrivacy = Externals::UsPrivacyData{false, "1YNN"};
        script.initErrors = c.initErrors;
        MakeService(script);
        Engine::GameObject* gdprPanel = nullptr;
        Engine::GameObject* ccpaPanel = nullptr;
        auto* gdpr = MakeRegionButton<TessorinSDK::GDPRButton>("GDPR", gdprPanel);
        auto* ccpa = MakeRegionButton<TessorinSDK::CPPAButton>("CPPA", ccpaPanel);
        // The helper leaves the panels hidden. Switching both on makes a later hide visible and
        // shows that the buttons leave them alone until the service is ready.
        gdprPanel->SetActive(true);
        ccpaPanel->SetActive(true);
        Frames(3);
        EXPECT_FALSE(gdpr->IsSetUp()) << "made before the user service is initialized";
        EXPECT_TRUE(gdprPanel->ActiveSelf()) << "nothing changes before";
        Click(gdpr->GetGameObject());
        EXPECT_EQ(ConsentManager::FirstLayerShownCount(), 0) << "no listener yet";

        service->Initialize();
        // The limit turns a service that does not become ready into a failed assertion below
        // instead of an endless loop.
        for (int i = 0; i < 500 && !service->IsInitialized; ++i)
            Frames(1);
        ASSERT_TRUE(service->IsInitialized);
        // The buttons get frames of their own after the flag has been set, because they notice it
        // while the Application steps.
        Frames(2);
        EXPECT_TRUE(gdpr->IsSetUp());
        EXPECT_TRUE(ccpa->IsSetUp());
        EXPECT_EQ(gdprPanel->ActiveSelf(), c.gdprShown);
        EXPECT_EQ(ccpaPanel->ActiveSelf(), c.ccpaShown);
    }
}

TEST_F(ConsentScreensTest, AClickOnARegionButtonShowsTheFirstLayer) {
    ConsentManager::Script script;
    script.ready.location = Externals::ConsentLocation{"DE", ""};
    script.ready.consents = {kTessorinGranted};
    MakeService(script);
    Engine::GameObject* panel = nullptr;
    auto* gdpr = MakeRegionButton<TessorinSDK::GDPRButton>("GDPR", panel);
    service->Initialize();
    // Waits for the button rather than the service, since the click listener is in place only once
    // the button is set up.
    for (int i = 0; i < 500 && !gdpr->IsSetUp(); ++i)
        Frames(1);
    ASSERT_TRUE(gdpr->IsSetUp());
    // Compared as a difference, so the test does not depend on whether startup has already shown
    // the layer.
    const int before = ConsentManager::FirstLayerShownCount();
    Click(gdpr->GetGameObject());
    EXPECT_EQ(ConsentManager::FirstLayerShownCount(), before + 1);
}

TEST_F(ConsentScreensTest, TheGdprPanelFindsItsPagesByNameAndSetPageKeepsToItsSlots) {
    auto* object = EUI::CreateUIObject("GDPRPanel");
    // The panel stays inactive while its children and component are added. Activating it then runs
    // the search for pages with all the children in place.
    object->SetActive(false);
    std::vector<Engine::GameObject*> children;
    // The order counts: "PageDetails2" comes after "PageDetails" and so takes slot 1. "Details"
    // and "PageOther" end up in no slot, which the checks after SetPage rely on.
    for (const char* name :
         {"PageToggles", "Details", "PageDetails", "PageOther", "PageLinks", "PageDetails2"})
        children.push_back(EUI::CreateUIObject(name, object->GetTransform()));
    auto* panel = object->AddComponent<TessorinSDK::GDPRPanel>();
    object->SetActive(true);
    EXPECT_EQ(panel->Page(0), children[0]);
    EXPECT_EQ(panel->Page(1), children[5]) << "a later child of the same kind replaces an earlier one";
    EXPECT_EQ(panel->Page(2), children[4]);

    // Only the three slots are touched: slot 2 is shown, and slots 0 and 1 are hidden.
    panel->SetPage(2);
    EXPECT_EQ(panel->CurrentPage(), 2);
    EXPECT_FALSE(children[0]->ActiveSelf());
    EXPECT_FALSE(children[5]->ActiveSelf());
    EXPECT_TRUE(children[4]->ActiveSelf());
    EXPECT_TRUE(children[1]->ActiveSelf()) << "not a page";
    EXPECT_TRUE(children[3]->ActiveSelf()) << "a page of no known kind is skipped";
    EXPECT_TRUE(children[2]->ActiveSelf()) << "replaced in its slot, so left alone";
    // One past the last slot and one before the first. Both calls are ignored, leaving page 2
    // current and visible.
    for (int outside : {3, -1}) {
        panel->SetPage(outside);
        EXPECT_EQ(panel->CurrentPage(), 2);
        EXPECT_TRUE(children[4]->ActiveSelf());
    }

    // Accepting closes the whole panel object, not just the current page.
    panel->Accept();
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(ConsentScreensTest, TheCompanyNameChoosesThePolicyPageAndTheSupportText) {
    struct Case {
        const char* company;
        const char* url;
        const char* text;
    };
    // The match ignores case and accepts the word anywhere in the name: "FELSOR" and "the
    // felsorish studio" both pick the first page and text. A name without it falls to the second
    // pair.
    const Case cases[] = {
        {"Felsor Games", "https://www.felsor.com/privacy-policy", "mail felsor"},
        {"FELSOR", "https://www.felsor.com/privacy-policy", "mail felsor"},
        {"the felsorish studio", "https://www.felsor.com/privacy-policy", "mail felsor"},
        {"Other Soft", "https://www.felsorsoft.com/privacy-policy", "mail soft"},
        {"", "https://www.felsorsoft.com/privacy-policy", "mail soft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        // Has to precede the component: on an active object the link has already chosen its
        // address when AddComponent returns, and the check below runs without a frame in between.
        Externals::AppInfo::SetCompanyName(c.company);
        Externals::SystemUrl::Reset();
        auto* link = EUI::CreateUIObject("Policy");
        link->AddComponent<EUI::Button>();
        auto* policy = link->AddComponent<TessorinSDK::PrivacyPolicyClickable>();
        EXPECT_EQ(policy->policyUrl, c.url);
        Click(link);
        EXPECT_EQ(Externals::SystemUrl::Opened(), std::vector<std::string>{c.url});
        // An emptied choice falls back to the page the company name picks.
        policy->policyUrl.clear();
        Click(link);
        // Two clicks, two equal entries: the second click worked out the address again from the
        // company name.
        EXPECT_EQ(Externals::SystemUrl::Opened(), (std::vector<std::string>{c.url, c.url}));

        auto* mailObject = EUI::CreateUIObject("Support");
        auto* label = mailObject->AddComponent<EUI::Text>();
        label->SetText("before");
        // Deactivated so that both texts can be filled in before the component wakes; activation
        // then writes the chosen one over "before".
        mailObject->SetActive(false);
        auto* mail = mailObject->AddComponent<TessorinSDK::TextMail>();
        mail->tFelsor = "mail felsor";
        mail->tSoft = "mail soft";
        mailObject->SetActive(true);
        EXPECT_EQ(label->GetText(), c.text);
        // With both texts cleared, whichever the company name picks is empty, and UpdateText must
        // keep what the label already shows.
        mail->tFelsor.clear();
        mail->tSoft.clear();
        mail->UpdateText();
        EXPECT_EQ(label->GetText(), c.text) << "an empty pick leaves the label";
    }
    EXPECT_EQ(Externals::AppInfo::CompanyName(), "") << "the last case's";
    // The old Application is destroyed before the next one is made, so two never exist at the same
    // time.
    app.reset();
    app = std::make_unique<Engine::Application>();
    EXPECT_EQ(Externals::AppInfo::CompanyName(), "Felsor Games")
        << "a new Application starts from the default";
}

TEST_F(ConsentScreensTest, ThePolicyPagesAreSettingsReadBeforeTheLinkChooses) {
    const auto defaults = Engine::ScriptableObject::CreateInstance<TessorinSDK::PrivacyPolicySettings>();
    EXPECT_EQ(defaults->felsorPolicyUrl, "https://www.felsor.com/privacy-policy");
    EXPECT_EQ(defaults->softPolicyUrl, "https://www.felsorsoft.com/privacy-policy");
    for (const char* company : {"Felsor Games", "Other Soft"}) {
        SCOPED_TRACE(company);
        Externals::AppInfo::SetCompanyName(company);
        auto* object = EUI::CreateUIObject("Policy");
        // Kept inactive, unlike the link in the previous test, so that the addresses can be
        // replaced before activation makes the choice. On an active object the defaults would
        // already have been used.
        object->SetActive(false);
        object->AddComponent<EUI::Button>();
        auto* policy = object->AddComponent<TessorinSDK::PrivacyPolicyClickable>();
        policy->felsorPolicyUrl = "https://studio.example/privacy-policy";
        policy->softPolicyUrl = "https://soft.example/privacy-policy";
        object->SetActive(true);
        EXPECT_EQ(policy->policyUrl, std::string(company) == "Felsor Games"
                                         ? "https://studio.example/privacy-policy"
                                         : "https://soft.example/privacy-policy");
    }
}

TEST_F(ConsentScreensTest, LinksOpenTheirAddressOnlyWhenTheyHaveOne) {
    auto* object = EUI::CreateUIObject("Link");
    object->AddComponent<EUI::Button>();
    // The label sits on a child, so SetText on the prefab has to search below its own object to
    // find it.
    auto* caption = EUI::CreateUIObject("Caption", object->GetTransform())->AddComponent<EUI::Text>();
    auto* prefab = object->AddComponent<TessorinSDK::TextClickablePrefab>();
    prefab->SetText("Read more");
    EXPECT_EQ(caption->GetText(), "Read more") << "the first label among its children";
    Click(object);
    EXPECT_TRUE(Externals::SystemUrl::Opened().empty()) << "no address yet";
    prefab->SetUrl("https://example.org/terms");
    Click(object);
    EXPECT_EQ(Externals::SystemUrl::Opened(), std::vector<std::string>{"https://example.org/terms"});

    auto* gdprLink = EUI::CreateUIObject("GdprLink")->AddComponent<TessorinSDK::GdprClickableLink>();
    // This object has no Button, so the handler is called directly. The list still holds the one
    // address opened above, and a size of 1 therefore means that the empty link added nothing.
    gdprLink->OnClick();
    EXPECT_EQ(Externals::SystemUrl::Opened().size(), 1u);
    gdprLink->url = "https://example.org/vendors";
    gdprLink->OnClick();
    EXPECT_EQ(Externals::SystemUrl::Opened().back(), "https://example.org/vendors");
}

} // namespace
