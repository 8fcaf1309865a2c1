/*
 * Checks a resource bar and the weekly star reset against the static ResourceHandler store, with
 * an application stepped by hand. The first fixture builds the bar's object tree and prefabs in
 * code. Its tests then change the store and read counter texts, flying icons and icon scales after
 * a number of fixed steps. Amounts added before MakeView reach the counters through loading, later
 * ones through the store's events. The second fixture swaps in a manual clock, writes a last-check
 * time to PlayerPrefs and compares what the reset leaves in the store.
 */
#include "puzzle/resources/ResourceView.h"

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Tween.h"
#include "Engine/UI/UI.h"
#include "engine/EngineTesting.h"
#include "flow/state/GameUtils.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/resources/WeeklyStarResetter.h"

using namespace Gameplay;
using Engine::UI::Image;
using Engine::UI::Text;

namespace {

constexpr float kStep = 0.02f;

// A bar that shows coins and tickets, with a counter template per kind and a flying-icon template.
class ResourceViewTest : public EngineTesting::EngineTest {
protected:
    // One object serves both the counter's template and the bar's list of shown kinds, so the two
    // agree on type and sprite.
    std::shared_ptr<ResourceData> coinData = std::make_shared<ResourceData>(
        ResourceData{ResourceType::Coin, Engine::UI::Sprite::Create("coin", {32, 32})});
    std::shared_ptr<ResourceData> ticketData = std::make_shared<ResourceData>(
        ResourceData{ResourceType::Ticket, Engine::UI::Sprite::Create("ticket", {32, 32})});
    // Null until MakeView runs. Counter, CountText and ActiveFlyIcons dereference view or
    // flyParent unchecked, so a test has to build the bar first.
    ResourceView* view = nullptr;
    Engine::Transform* flyParent = nullptr;

    // Only the application starts here. The bar comes later, so a test can fill the store or the
    // preferences before anything displays them.
    void SetUp() override { app->Start(); }

    // Registers a builder under the given name, then fetches the template and returns its element
    // component, which the bar uses as its prefab for that kind.
    static ResourceViewElement* CounterTemplate(const std::string& name, std::shared_ptr<ResourceData> data,
                                                bool autoHide, bool shrink) {
        // Captures by value, since the registered builder can run after this call has returned and
        // references to the parameters would dangle.
        Engine::Templates::Register(name, [data, autoHide, shrink](Engine::GameObject* root) {
            Engine::UI::RequireRectTransform(root);
            auto* count = Engine::UI::CreateUIObject("Count", root->GetTransform())->AddComponent<Text>();
            auto* infinity =
                Engine::UI::CreateUIObject("Infinity", root->GetTransform())->AddComponent<Text>();
            infinity->SetText("∞");
            auto* icon = Engine::UI::CreateUIObject("Icon", root->GetTransform())->AddComponent<Image>();
            auto* element = root->AddComponent<ResourceViewElement>();
            element->_resourceData = data;
            element->_resourceCountText = count;
            element->_infinityText = infinity;
            element->_resourceIcon = icon;
            element->_autoHide = autoHide;
            element->_shrink = shrink;
        });
        return Engine::Templates::Get(name)->GetComponent<ResourceViewElement>();
    }

    // Builds canvas, bar, counter parent and icon parent, wires the view and runs one step.
    // Afterwards the counters exist and can be looked up.
    void MakeView(bool autoHide = false, bool shrink = false, bool fly = true) {
        auto* canvas = Engine::UI::CreateUIObject("Canvas")->AddComponent<Engine::UI::Canvas>();
        auto* bar = Engine::UI::CreateUIObject("Bar", canvas->GetTransform());
        auto* elements = Engine::UI::CreateUIObject("Elements", bar->GetTransform());
        // Left over from the scene's layout: the bar clears it when it wakes.
        Engine::UI::CreateUIObject("Placeholder", elements->GetTransform());
        flyParent = Engine::UI::CreateUIObject("Fly", bar->GetTransform())->GetTransform();
        Engine::Templates::Register("FlyIcon", [](Engine::GameObject* root) {
            Engine::UI::RequireRectTransform(root);
            root->AddComponent<Image>();
        });

        // Kept inactive while the component is added and its fields are filled, so that its
        // wake-up code first runs at SetActive(true) with parents, prefabs and shown kinds in
        // place.
        bar->SetActive(false);
        view = bar->AddComponent<ResourceView>();
        view->_resourceViewElementParent = elements->GetTransform();
        view->_resourceParent = flyParent;
        view->_resourceFly = fly;
        view->_resourceViewPrefab = Engine::Templates::Get("FlyIcon")->GetComponent<Image>();
        view->_resourceViewElementPrefabMap[ResourceType::Coin] =
            CounterTemplate("CoinCounter", coinData, autoHide, shrink);
        view->_resourceViewElementPrefabMap[ResourceType::Ticket] =
            CounterTemplate("TicketCounter", ticketData, autoHide, shrink);
        // The loading test expects the counters in this order: coin as child 0, ticket as child 1.
        view->_showResourceData = {coinData, ticketData};
        bar->SetActive(true);
        app->Step(kStep); // Start loads the store, which creates the counters
    }

    // Gives null for a kind the bar does not show, such as Star, so tests assert on it before
    // dereferencing.
    ResourceViewElement* Counter(ResourceType type) { return view->TryGetElement(type); }
    // A missing counter yields a text that matches no count, so the comparison fails with a
    // readable message instead of crashing on null.
    std::string CountText(ResourceType type) {
        ResourceViewElement* counter = Counter(type);
        return counter ? counter->_resourceCountText->GetText() : "(no counter)";
    }
    // Counts active children only, because icons that have landed stay under the parent, inactive,
    // until a later burst takes them again.
    int ActiveFlyIcons() const {
        int active = 0;
        for (auto* child : flyParent->Children())
            if (child->GetGameObject()->ActiveSelf()) ++active;
        return active;
    }
    // Runs whole steps until their sum reaches the given time, so waits round up: 0.05 s takes
    // three steps, at 0, 0.02 and 0.04. Float rounding in the sum can add one more.
    void StepFor(float seconds) {
        for (float t = 0; t < seconds; t += kStep)
            app->Step(kStep);
    }
};

TEST_F(ResourceViewTest, LoadingCreatesOneNamedCounterPerShownKind) {
    // Added before the bar exists, so 120 can reach the counter only through loading, not through
    // an event.
    ResourceHandler::AddResource(ResourceType::Coin, 120, true, {}, false);
    MakeView();
    auto* elements = view->_resourceViewElementParent.Get();
    ASSERT_EQ(elements->ChildCount(), 2) << "the placeholder is gone, a counter per shown kind";
    EXPECT_EQ(elements->GetChild(0)->GetGameObject()->GetName(), "Coin View Element");
    EXPECT_EQ(elements->GetChild(1)->GetGameObject()->GetName(), "Ticket View Element");
    EXPECT_EQ(CountText(ResourceType::Coin), "120");
    EXPECT_EQ(CountText(ResourceType::Ticket), "0");
    ASSERT_NE(Counter(ResourceType::Coin), nullptr);
    EXPECT_EQ(Counter(ResourceType::Coin)->_resourceIcon->GetSprite()->name, "coin");
    EXPECT_EQ(Counter(ResourceType::Star), nullptr) << "stars are not shown";
    // Two lookups give the same counter; a lookup does not build a new one.
    EXPECT_EQ(Counter(ResourceType::Coin), Counter(ResourceType::Coin));

    // Events for a kind the bar does not show are ignored.
    ResourceHandler::AddResource(ResourceType::Star, 30);
    // One frame passes before the children are counted, so anything the star event had put off
    // until the next frame would show up.
    app->Step(kStep);
    EXPECT_EQ(elements->ChildCount(), 2);
}

// With shrink on, counts from 10000 get a suffix and lose their fraction: 12345 reads 12K, while
// 9999 stays in full. Digits are cut, not rounded, so 999999 gives 999K and not 1000K.
TEST_F(ResourceViewTest, CountTextFollowsTheStoreAndShortForm) {
    MakeView(false, true);
    struct Case {
        int count;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0"}, Case{9999, "9999"}, Case{12345, "12K"}, Case{2500000, "2M"},
                          Case{2147483647, "2B"}}) {
        // The store is moved by the difference to the wanted count, for example 12345 - 9999 =
        // 2346. The cases ascend, so the difference is never negative and stays within int up to
        // the largest value. The text is read without a step, which requires the refresh to happen
        // inside the call.
        const int now = ResourceHandler::GetResourceCount(ResourceType::Coin).first;
        ResourceHandler::AddResource(ResourceType::Coin, c.count - now, true, {}, false);
        EXPECT_EQ(CountText(ResourceType::Coin), c.shown) << c.count;
    }
    EXPECT_EQ(WowExtensions::ToShortString(10000), "10K");
    EXPECT_EQ(WowExtensions::ToShortString(999999), "999K");
}

TEST_F(ResourceViewTest, NegativeStoredCountShowsAsZero) {
    // Written straight to the key the store loads from, bypassing its methods, and before MakeView
    // so that loading picks it up.
    Engine::PlayerPrefs::SetInt("IntDataValue Coin", -40);
    MakeView();
    EXPECT_EQ(CountText(ResourceType::Coin), "0");
}

TEST_F(ResourceViewTest, InfinityHidesTheCountWhichIsNotRefreshedMeanwhile) {
    ResourceHandler::AddResource(ResourceType::Ticket, 5, true, {}, false);
    MakeView();
    auto* counter = Counter(ResourceType::Ticket);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(Counter(ResourceType::Coin), nullptr);
    ResourceHandler::SetInfinity(ResourceType::Ticket, true);
    EXPECT_TRUE(counter->_infinityText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(counter->_resourceCountText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Counter(ResourceType::Coin)->_infinityText->GetGameObject()->ActiveSelf())
        << "own kind only";

    // Taking 0 and then loading a stored 9 give the counter two chances to refresh. The store now
    // differs from the label, so the 9 that appears once infinity ends proves a refresh at that
    // moment.
    ResourceHandler::TrySubtractResource(ResourceType::Ticket, 0);
    Engine::PlayerPrefs::SetInt("IntDataValue Ticket", 9);
    ResourceHandler::LoadAllData();
    EXPECT_EQ(counter->_resourceCountText->GetText(), "5") << "the last count stays behind the infinity text";

    ResourceHandler::SetInfinity(ResourceType::Ticket, false);
    EXPECT_FALSE(counter->_infinityText->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(counter->_resourceCountText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(counter->_resourceCountText->GetText(), "9");
}

TEST_F(ResourceViewTest, AutoHiddenCounterShowsDuringABurstAndHidesAtZero) {
    MakeView(true);
    // The object is held directly, so its active state can still be read while the counter is
    // hidden.
    auto* coin = Counter(ResourceType::Coin)->GetGameObject();
    EXPECT_FALSE(coin->ActiveSelf()) << "a counter at 0 is hidden";
    // Heard after the bar: the burst has shown the counter while the count still reads 0.
    bool shownForBurst = false;
    // The event is raised before the amount is booked: the listener sees the counter on and the
    // count at 0. Only then does the count become 20, which keeps the counter visible until the
    // subtraction brings it back to 0.
    ResourceHandler::OnValueAdded.Add([&](ResourceType, int, Engine::Vector3, bool) {
        shownForBurst =
            coin->ActiveSelf() && ResourceHandler::GetResourceCount(ResourceType::Coin).first == 0;
    });
    ResourceHandler::AddResource(ResourceType::Coin, 20);
    EXPECT_TRUE(shownForBurst);
    EXPECT_TRUE(coin->ActiveSelf());
    ResourceHandler::TrySubtractResource(ResourceType::Coin, 20);
    EXPECT_FALSE(coin->ActiveSelf()) << "hidden again at its next refresh";
}

TEST_F(ResourceViewTest, IconsPerAdditionAreCeilingOfAmountCappedAndNoneWithoutAnAmountPerIcon) {
    MakeView();
    struct Case {
        int perIcon;
        int value;
        int icons;
    };
    // With 10 per icon, 25 needs 3 icons, 10 needs exactly 1, and 500 would need 50 but stops at
    // 15. An amount per icon of 0 gives no icons, so the division must not be reached.
    for (const Case& c :
         {Case{10, 25, 3}, Case{10, 500, 15}, Case{10, 0, 0}, Case{10, 10, 1}, Case{0, 25, 0}}) {
        view->_minAddedValueAtOneTime = c.perIcon;
        EXPECT_EQ(view->FlyCount(c.value), c.icons) << c.value << " by " << c.perIcon;
    }
}

TEST_F(ResourceViewTest, FlyingIconsPulseTheCounterAndReturnToThePool) {
    MakeView();
    ASSERT_NE(Counter(ResourceType::Coin), nullptr);
    auto* icon = Counter(ResourceType::Coin)->_resourceIcon->GetTransform();
    // Uses the view's own default amount per icon, which has to give 3 icons for 25 and 2 for the
    // later 15, as 10 per icon does.
    ResourceHandler::AddResource(ResourceType::Coin, 25);
    EXPECT_EQ(CountText(ResourceType::Coin), "25") << "the count does not wait for the icons";
    EXPECT_EQ(ActiveFlyIcons(), 0) << "the burst starts a frame later";
    app->Step(kStep);
    ASSERT_EQ(ActiveFlyIcons(), 3);
    for (auto* child : flyParent->Children()) {
        EXPECT_LT(child->GetLocalScale().x, 1.0f) << "still scaling in";
        EXPECT_LE(child->GetLocalPosition().Magnitude(), view->_randomRadius + 0.01f) << "around the origin";
        EXPECT_EQ(child->GetGameObject()->GetComponent<Image>()->GetSprite()->name, "coin");
    }
    // The first icon lands after 0.2 s and pulses the counter's icon.
    StepFor(0.26f);
    // One step ran before this wait, so the scale is read at about 0.28 s: after the first
    // landing, yet still within a pulse.
    EXPECT_GT(icon->GetLocalScale().x, 1.0f);
    StepFor(1.0f);
    EXPECT_EQ(ActiveFlyIcons(), 0);
    EXPECT_EQ(view->PooledIconCount(), 3u);
    EXPECT_NEAR(icon->GetLocalScale().x, 1.0f, 1e-4f) << "the pulse ends at the default scale";

    // A second burst reuses the pool.
    ResourceHandler::AddResource(ResourceType::Coin, 15);
    // Shorter than the 0.2 s flight, so neither new icon has landed. Two of the three pooled icons
    // are out, one is left, and the child count stays at 3 because none was created.
    StepFor(0.1f);
    EXPECT_EQ(flyParent->ChildCount(), 3);
    EXPECT_EQ(ActiveFlyIcons(), 2);
    EXPECT_EQ(view->PooledIconCount(), 1u);
}

TEST_F(ResourceViewTest, WithoutFlyingTheCounterPulsesOnTheNextFrame) {
    MakeView(false, false, false);
    ASSERT_NE(Counter(ResourceType::Coin), nullptr);
    auto* icon = Counter(ResourceType::Coin)->_resourceIcon->GetTransform();
    ResourceHandler::AddResource(ResourceType::Coin, 25);
    // This step lets the delayed pulse begin; the short wait after it lands inside the pulse,
    // before the scale returns to 1.
    app->Step(kStep);
    StepFor(0.06f);
    EXPECT_GT(icon->GetLocalScale().x, 1.0f);
    // Counts all children, not just active ones, so even an icon created and pooled would be
    // noticed.
    EXPECT_EQ(flyParent->ChildCount(), 0);
}

TEST_F(ResourceViewTest, SubtractionPulsesTheCounter) {
    ResourceHandler::AddResource(ResourceType::Coin, 30, true, {}, false);
    MakeView();
    ASSERT_NE(Counter(ResourceType::Coin), nullptr);
    auto* icon = Counter(ResourceType::Coin)->_resourceIcon->GetTransform();
    // The text must read 30 - 10 = 20 as soon as the call returns, while the pulse needs a few
    // frames before the scale shows it.
    ResourceHandler::TrySubtractResource(ResourceType::Coin, 10);
    EXPECT_EQ(CountText(ResourceType::Coin), "20");
    StepFor(0.06f);
    EXPECT_GT(icon->GetLocalScale().x, 1.0f);
}

// Weekly reset, on the manual wall clock.
class WeeklyStarResetterTest : public EngineTesting::EngineTest {
protected:
    // Shared with Engine::Clock, so Set and Advance in a test move the time the resetter reads.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    void SetUp() override {
        app->Start();
        Engine::Clock::SetCurrent(clock);
    }
    // The current clock is static and would outlive this fixture, leaving later tests on manual
    // time.
    void TearDown() override { Engine::Clock::SetCurrent(nullptr); }
    // Dereferences the parse result unchecked, so the text must be well formed, like "2026-01-05
    // 10:00:00Z".
    static Engine::Clock::TimePoint At(const char* text) {
        return *Infrastructure::GameUtils::ParseUniversalSortable(text);
    }
};

TEST_F(WeeklyStarResetterTest, NewWeekTable) {
    struct Case {
        const char* last;
        const char* now;
        bool newWeek;
    };
    // 2026-01-05 and 2026-01-12 are Mondays.
    for (const Case& c : {Case{"2026-01-05 10:00:00Z", "2026-01-12 09:00:00Z", false},
                          Case{"2026-01-05 10:00:00Z", "2026-01-12 10:00:00Z", true},
                          Case{"2026-01-05 10:00:00Z", "2026-01-12 11:00:00Z", true},
                          Case{"2026-01-09 10:00:00Z", "2026-01-12 00:30:00Z", true},
                          Case{"2026-01-09 10:00:00Z", "2026-01-11 23:30:00Z", false},
                          Case{"2026-01-05 10:00:00Z", "2026-01-05 18:00:00Z", false},
                          Case{"2026-01-06 10:00:00Z", "2026-01-13 10:00:00Z", true}}) {
        // IsNewWeek takes only the present time and reads the last check from storage, so each row
        // overwrites it first. Seven full days always count: Monday 10:00 to the next Monday is
        // false at 09:00 and true at 10:00. A Friday check gives true at Monday 00:30, after under
        // three days, but false on Sunday 23:30.
        Infrastructure::GameUtils::SetDateTime(WeeklyStarResetter::LAST_CHECK_KEY, At(c.last));
        EXPECT_EQ(WeeklyStarResetter::IsNewWeek(At(c.now)), c.newWeek) << c.last << " -> " << c.now;
    }
}

TEST_F(WeeklyStarResetterTest, ResetTakesEveryWeeklyStarAndStoresTheCheck) {
    ResourceHandler::AddResource(ResourceType::WeeklyStar, 42);
    ResourceHandler::AddResource(ResourceType::Star, 7);
    clock->Set(At("2026-01-07 12:00:00Z")); // a Wednesday
    // Nothing stored: the last check reads as now, so no reset.
    WeeklyStarResetter::CheckWeeklyReset();
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::WeeklyStar).first, 42);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(WeeklyStarResetter::LAST_CHECK_KEY));

    // From Wednesday noon to Monday 08:00 is under five days, so the reset that follows comes from
    // reaching Monday, not from seven elapsed days.
    Infrastructure::GameUtils::SetDateTime(WeeklyStarResetter::LAST_CHECK_KEY, At("2026-01-07 12:00:00Z"));
    clock->Set(At("2026-01-12 08:00:00Z")); // the next Monday
    WeeklyStarResetter::CheckWeeklyReset();
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::WeeklyStar).first, 0);
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Star).first, 7);
    // The stored time is the clock's present time, which becomes the starting point for the next
    // check.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(WeeklyStarResetter::LAST_CHECK_KEY), "2026-01-12 08:00:00Z");

    // Later the same Monday: already checked.
    ResourceHandler::AddResource(ResourceType::WeeklyStar, 3);
    // It is now 13:00, five hours after the stored check, so the 3 new stars must survive.
    clock->Advance(std::chrono::hours(5));
    WeeklyStarResetter::CheckWeeklyReset();
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::WeeklyStar).first, 3);
}

TEST_F(WeeklyStarResetterTest, NegativeStoredCountDoesNotThrow) {
    Engine::PlayerPrefs::SetInt("IntDataValue WeeklyStar", -5);
    // The application has already started, so the value written to the preferences has to be
    // loaded into the store explicitly.
    ResourceHandler::LoadAllData();
    Infrastructure::GameUtils::SetDateTime(WeeklyStarResetter::LAST_CHECK_KEY, At("2026-01-01 12:00:00Z"));
    clock->Set(At("2026-01-12 08:00:00Z"));
    EXPECT_NO_THROW(WeeklyStarResetter::CheckWeeklyReset());
    // More than ten days have passed, so a reset is due. The new timestamp shows that the check
    // was recorded although there were no stars to take.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(WeeklyStarResetter::LAST_CHECK_KEY), "2026-01-12 08:00:00Z");
}

} // namespace
