/*
 * Drives the top bar's controller through balance updates, taps and destruction, and checks what
 * it writes to its two numbers and which of its objects are active. The fixture builds a number
 * manager whose listeners record the values set, so a test can tell a single write from repeated
 * ones. Most cases assemble the bar by hand; the later ones open it through the panel manager and
 * read label text or rendered pixels. In both set-ups the service must be in place before the bar
 * becomes active, and a user must exist before that for the bar to listen at all.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Renderer.h"
#include "Externals/AndroidRuntime.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIManager.h"
#include "meta/MetaPanels.h"
#include "meta/UIPanelTopUIController.h"
#include "meta/numbers/GSUINumberManager.h"
#include "platform/meta/CoinPanelsTesting.h"

namespace {

using namespace TessorinSDK;
using VereRider::BigInteger;

// Larger than 2^32 (4,294,967,296), so a cut to 32 bits anywhere on the way would show up as
// 705,032,704 instead.
constexpr int64_t kAbove32Bits = 5'000'000'000LL;

class TopBarTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    // The resources are filled before Init, and the numbers are looked up after it. The entries
    // use the controller's key constants while the lookups use literal ids, so changing a
    // constant's text breaks this set-up until the literals follow.
    TopBarTest() {
        numbers = Engine::ScriptableObject::CreateInstance<VereRider::GSUINumberManager>();
        for (const char* id :
             {UIPanelTopUIController::NUMBER_KEY_COIN, UIPanelTopUIController::NUMBER_KEY_NEW_COIN}) {
            VereRider::Number number;
            number.id = id;
            numbers->resources.push_back(number);
        }
        numbers->Init();
        // Records the new value of each change and ignores the old one. The lambda holds the
        // fixture's pointer, so the number must not change after the fixture is gone.
        numbers->GetNumber("topUICoin")->OnChange.Add([this](const BigInteger&, const BigInteger& now) {
            coinSets.push_back(now);
        });
        numbers->GetNumber("topUINewCoin")->OnChange.Add([this](const BigInteger&, const BigInteger& now) {
            newCoinSets.push_back(now);
        });
    }

    // Builds a bar without the template. The root stays inactive while the component is added and
    // its fields are filled, so that activation finds the service, numbers and containers already
    // set. Init comes last, on an active object.
    UIPanelTopUIController* MakeBar() {
        auto* root = Engine::UI::CreateUIObject("PanelTopUI");
        root->SetActive(false);
        auto* controller = root->AddComponent<UIPanelTopUIController>();
        controller->_metaService = service.get();
        controller->_numberManager = numbers;
        controller->_coinContainer = Engine::UI::CreateUIObject("CoinContainer", root->GetTransform());
        controller->_newCoinAmountLabel = Engine::UI::CreateUIObject("NewCoinAmount", root->GetTransform());
        controller->_logoContainer = Engine::UI::CreateUIObject("Logo", root->GetTransform());
        controller->_logoCenterContainer = Engine::UI::CreateUIObject("LogoCenter", root->GetTransform());
        root->SetActive(true);
        controller->Init(nullptr);
        return controller;
    }
    // Overwrites the service's own balance object and raises the event with it. Total and added
    // are passed on as given, without a check that they agree, so a test can pair any two values.
    void Balance(int64_t total, int64_t added) {
        BalanceData* balance = service->CurrentBalance();
        balance->coinBalance = total;
        balance->coinAdded = added;
        service->OnBalanceUpdated.Invoke(balance);
    }
    static bool LabelShown(UIPanelTopUIController* bar) { return bar->_newCoinAmountLabel->ActiveSelf(); }

    std::shared_ptr<VereRider::GSUINumberManager> numbers;
    std::vector<BigInteger> coinSets;
    std::vector<BigInteger> newCoinSets;
};

// With nothing added there is no sum to hold back, so 1200 is written during the event itself and
// no time has to pass before the check.
TEST_F(TopBarTest, AChangeWithoutAddedCoinsMovesTheBalanceAtOnce) {
    MakeUser();
    auto* bar = MakeBar();
    EXPECT_TRUE(bar->_coinContainer->ActiveSelf());
    EXPECT_FALSE(bar->_logoContainer->ActiveSelf());
    EXPECT_FALSE(bar->_logoCenterContainer->ActiveSelf());
    EXPECT_FALSE(LabelShown(bar));

    Balance(1200, 0);
    EXPECT_EQ(coinSets, std::vector<BigInteger>{1200});
    EXPECT_TRUE(newCoinSets.empty());
    EXPECT_FALSE(LabelShown(bar));
}

TEST_F(TopBarTest, CloseUpdatesAddUpAndTheBalanceMovesOnceWhenTheHoldEnds) {
    MakeUser();
    auto* bar = MakeBar();
    // The updates come at 0 s, 1 s and 2.5 s. Each arrives within 2 s of the one before, so the
    // sums run 10, 20, 30 and neither 110 nor 120 reaches the balance number.
    Balance(110, 10);
    Seconds(1);
    Balance(120, 10);
    Seconds(1.5f);
    Balance(130, 10);
    EXPECT_EQ(newCoinSets, (std::vector<BigInteger>{10, 20, 30}));
    EXPECT_TRUE(LabelShown(bar));
    EXPECT_TRUE(coinSets.empty());

    // This stops at 4.375 s on the test's clock, just short of the end at 4.5 s; the next quarter
    // second passes it.
    Seconds(1.875f); // the hold restarted with the last update: it ends 2 s after it
    EXPECT_TRUE(coinSets.empty());
    EXPECT_TRUE(LabelShown(bar));
    Seconds(0.25f);
    EXPECT_EQ(coinSets, std::vector<BigInteger>{130});
    EXPECT_FALSE(LabelShown(bar));
    EXPECT_EQ(bar->AccumulatedCoinAmount(), 0);

    // The next update after the hold starts a new sum.
    Balance(135, 5);
    // Calling back() on an empty vector is undefined, so this has to stop the test rather than
    // just record a failure.
    ASSERT_FALSE(newCoinSets.empty());
    EXPECT_EQ(newCoinSets.back(), 5);
}

TEST_F(TopBarTest, AnUpdateThatCancelsTheSumMovesTheBalanceAndTheHoldStillEnds) {
    MakeUser();
    auto* bar = MakeBar();
    Balance(110, 10);
    Seconds(0.5f);
    // The sum returns to 10 - 10 = 0, and 100 is written immediately although the label is still
    // up.
    Balance(100, -10);
    EXPECT_EQ(coinSets, std::vector<BigInteger>{100});
    EXPECT_TRUE(LabelShown(bar));
    // Now 2.25 s after the first update but 1.75 s after the second. The hidden label shows that
    // the cancelling update did not restart the hold, and the hold's end writes 100 a second time.
    Seconds(1.75f);
    EXPECT_FALSE(LabelShown(bar));
    EXPECT_EQ(coinSets, (std::vector<BigInteger>{100, 100}));
}

TEST_F(TopBarTest, BalancesBeyond32BitsAreShownWhole) {
    MakeUser();
    auto* bar = MakeBar();
    Balance(kAbove32Bits, 0);
    EXPECT_EQ(coinSets, std::vector<BigInteger>{kAbove32Bits});

    // The added amount is itself above the signed 32-bit maximum of 2,147,483,647, so the sum is
    // tested for width as well as the total of 8,000,000,000.
    Balance(kAbove32Bits + 3'000'000'000LL, 3'000'000'000LL);
    EXPECT_EQ(newCoinSets, std::vector<BigInteger>{3'000'000'000LL});
    Seconds(2.25f);
    ASSERT_FALSE(coinSets.empty());
    EXPECT_EQ(coinSets.back(), kAbove32Bits + 3'000'000'000LL);
    EXPECT_EQ(bar->LatestCoinBalance(), kAbove32Bits + 3'000'000'000LL);
}

TEST_F(TopBarTest, ANonUsersBarHidesTheCoinsAndNeverListens) {
    // MakeUser is left out on purpose: the bar decides on its containers and its subscription
    // without a user, and the event below finds no listener.
    auto* bar = MakeBar();
    EXPECT_FALSE(bar->_coinContainer->ActiveSelf());
    Balance(500, 50);
    EXPECT_TRUE(coinSets.empty());
    EXPECT_TRUE(newCoinSets.empty());
    EXPECT_EQ(service->OnBalanceUpdated.Count(), 0u);
}

TEST_F(TopBarTest, ADestroyedBarStopsListeningAndItsHoldEnds) {
    MakeUser();
    auto* bar = MakeBar();
    Balance(110, 10);
    Engine::Object::Destroy(bar->GetGameObject());
    // A frame runs so that the destruction has taken effect before the next update. Three seconds
    // then outlast the 2 s hold; a hold that survived the bar would have written a balance by
    // then.
    app->Step(kFrame);
    Balance(120, 10);
    Seconds(3);
    EXPECT_TRUE(coinSets.empty());
    EXPECT_EQ(newCoinSets, std::vector<BigInteger>{10});
}

TEST_F(TopBarTest, ATapOpensTheCompanionAppWhenTheSettingsAllowIt) {
    MakeUser();
    auto* bar = MakeBar();
    auto* device = Externals::AndroidRuntime::Local();
    device->Install("com.tessorin.app");
    bar->OnTopUIClicked();
    ASSERT_EQ(device->Started().size(), 1u);
    EXPECT_EQ(device->Started()[0].package, "com.tessorin.app");
    // Then the tap's analytics event, which without analytics is only a warning.
    EXPECT_EQ(CountLines("warning: MetaService: Analytics is null, cannot log coin balance tap"), 1);

    // The count stays at the one start from the first tap, which shows that the setting is read at
    // each tap and not just once at Init.
    service->Settings()->ShouldOpenTnAppFromTopUI = false;
    bar->OnTopUIClicked();
    EXPECT_EQ(device->Started().size(), 1u);
}

// The bar as the SDK opens it: the "PanelTopUI" template copied by the panel manager, its
// labels fed by the kit's number displays.
TEST_F(TopBarTest, OpenedPanelShowsTheBalanceInItsLabel) {
    MakeUser();
    auto events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
    UIManager* manager = BuildPanelCanvas(events, nullptr);
    AddMetaPanels(manager, numbers);
    // The SDK's bar finds the service through the root; this one is handed it.
    Engine::Templates::Load<UIPanelTopUIController>("TessorinSDK/PanelTopUI")->_metaService = service.get();
    // The opened bar is a copy of the template, so the service has to be set on the template
    // before this call.
    events->OpenPanel("PanelTopUI");
    auto* bar = Engine::GameObject::FindObjectOfType<UIPanelTopUIController>();
    ASSERT_NE(bar, nullptr);
    Engine::UI::Text* label = bar->_coinAmountLabel.Get();
    ASSERT_NE(label, nullptr);

    Balance(kAbove32Bits, 0);
    Seconds(0.5f);
    EXPECT_EQ(label->GetText(), "5,000,000,000");
    Balance(kAbove32Bits + 25, 25);
    // Half a second lies well inside the 2 s hold, so the added amount can still be read; the two
    // further seconds below go past its end.
    Seconds(0.5f);
    auto* added = bar->_newCoinAmountLabel->GetComponent<Engine::UI::Text>();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(bar->_newCoinAmountLabel->ActiveInHierarchy());
    EXPECT_EQ(added->GetText(), "+25");
    Seconds(2);
    EXPECT_FALSE(bar->_newCoinAmountLabel->ActiveInHierarchy());
    EXPECT_EQ(label->GetText(), "5,000,000,025");

    // The bar's button runs the tap.
    Externals::AndroidRuntime::Local()->Install("com.tessorin.app");
    bar->_button->onClick.Invoke();
    EXPECT_EQ(Externals::AndroidRuntime::Local()->Started().size(), 1u);
}

} // namespace

namespace {

// White pixels in the top band of the frame, where the bar's balance label is drawn.
int WhiteInTopBand(const Engine::Bitmap& frame) {
    // The bar's height is given for a screen 1920 high and is scaled to the frame: a frame 960
    // high gets a band half as tall. The cast drops any fraction of a row.
    const int band = static_cast<int>(TessorinSDK::kTopBarHeight * frame.Height() / 1920.0f);
    int white = 0;
    for (int y = 0; y < band; ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const Engine::Color32 p = frame.GetPixel(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    }
    return white;
}

// The opened bar drawn headless: its label inks the balance in the band at the top of the frame.
TEST_F(TopBarTest, RenderedBarShowsTheBalance) {
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    MakeUser();
    auto events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
    AddMetaPanels(BuildPanelCanvas(events, nullptr), numbers);
    Engine::Templates::Load<UIPanelTopUIController>("TessorinSDK/PanelTopUI")->_metaService = service.get();
    events->OpenPanel("PanelTopUI");
    Seconds(0.5f);
    // The baseline counts whatever is white in the band before an update, so the later count is
    // judged against this same bar and not against a fixed number of pixels.
    const int zero = WhiteInTopBand(Engine::Renderer::RenderFrame());

    Balance(kAbove32Bits, 0);
    Seconds(0.5f);
    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    frame.SavePng(::testing::TempDir() + "top_bar_balance.png");
    const int balance = WhiteInTopBand(frame);
    EXPECT_GT(zero, 0) << "the bar shows 0 before any balance";
    // The text is ten digits and three narrow commas, so a factor of five leaves room for
    // differences in glyph width and smoothing.
    EXPECT_GT(balance, 5 * zero) << "thirteen characters ink far more than one";
}

} // namespace
