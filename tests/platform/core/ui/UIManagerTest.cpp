/*
 * Tests the manager's panel stack, back cover, native popups and event handling with small probe
 * panels instead of real ones. The fixture builds a canvas with four reused scene panels and two
 * templates, and each probe controller writes what it is told into one shared call list. Commands
 * mostly go through the event object, and some tests call the manager directly. Results are read
 * from the opened stack, the sibling order, the cover's alpha and that call list. Most commands
 * take effect within the call, while fades and the destruction of copies need stepped frames.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIBehaviour.h"
#include "Externals/NativePopups.h"
#include "core/ui/AnimationTween.h"
#include "core/ui/UIManager.h"

namespace {

using namespace TessorinSDK;
using Externals::NativePopups;

// Records what the manager tells a panel, as "<panel>:<call>".
class ProbeController : public UIPanelController {
public:
    // Not owned: it points to the fixture's vector, which must outlive the controller. With null
    // nothing is recorded.
    std::vector<std::string>* calls = nullptr;
    std::shared_ptr<UIPanelData> lastData;

    void Init(std::shared_ptr<UIPanelData> data) override {
        // Data and no data stay distinguishable: a value of "second" gives "A:Init(second)", an
        // empty value gives "A:Init()", and null gives plain "A:Init". The note is made before the
        // move below empties data.
        Note("Init" + (data ? "(" + data->strValue + ")" : std::string()));
        lastData = std::move(data);
    }
    void SetData(std::shared_ptr<UIPanelData> data) override {
        Note("SetData");
        lastData = std::move(data);
    }
    void OnFront() override { Note("OnFront"); }
    void OnBehind() override { Note("OnBehind"); }

private:
    void Note(const std::string& what) {
        if (calls) calls->push_back(GetGameObject()->GetName() + ":" + what);
    }
};

// A listener that only notes what it hears and completes like the manager.
class ProbeListener : public GameEventListener {
public:
    int heard = 0;
    void OnEventRaised(std::shared_ptr<GameEventData> data, std::function<void()> OnComplete) override {
        ++heard;
        if (OnComplete) OnComplete();
    }
};

// Template builders run outside the fixture's reach and cannot capture its list, so MakePanel
// takes it from here. It has to be set before any panel is made.
std::vector<std::string>* gCalls = nullptr;

// Adds the controller and the panel to an existing object and links them. The object's name
// matters, since lookup by name and the notes both use it.
UIPanel* MakePanel(Engine::GameObject* object, PanelType type, bool reused, bool hasBack) {
    auto* controller = object->AddComponent<ProbeController>();
    controller->calls = gCalls;
    auto* panel = object->AddComponent<UIPanel>();
    panel->containerType = type;
    panel->IsReused = reused;
    panel->HasBack = hasBack;
    panel->controller = controller;
    return panel;
}

class UIManagerTest : public ::testing::Test {
protected:
    UIManagerTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        // Set before the first MakePanel call, as each controller copies the pointer when it is
        // made.
        gCalls = &calls;
        events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();

        auto* root = Engine::UI::CreateUIObject("Canvas");
        // The canvas stays inactive until the fields below are filled, so that the manager wakes
        // with its events, tween, container, cover and templates in place.
        root->SetActive(false);
        tween = root->AddComponent<AnimationTween>();
        manager = root->AddComponent<UIManager>();
        manager->eventItems = {events};
        manager->_animationTween = tween;
        auto* container = Engine::UI::CreateUIObject("Panels", root->GetTransform());
        manager->_panelContainer = container->GetTransform();
        // The cover shares a parent with the panels, because its place between them is a matter of
        // sibling order.
        back = Engine::UI::CreateUIObject("BackCover", container->GetTransform());
        backImage = back->AddComponent<Engine::UI::Image>();
        backImage->SetColor({0, 0, 0, 0});
        manager->_backCover = back;
        for (auto [name, type, hasBack] :
             {std::tuple{"A", PanelType::Full, false}, std::tuple{"B", PanelType::Popup, true},
              std::tuple{"M", PanelType::PopupModal, true}, std::tuple{"C", PanelType::Popup, false}}) {
            auto* object = Engine::UI::CreateUIObject(name, container->GetTransform());
            // A size other than the parent's makes it visible in the reopening test that opening
            // stretches the panel.
            Engine::UI::RequireRectTransform(object)->SetSizeDelta({300, 200});
            MakePanel(object, type, true, hasBack);
        }
        Engine::Templates::Register("Tpl", [](Engine::GameObject* object) {
            Engine::UI::RequireRectTransform(object);
            MakePanel(object, PanelType::Popup, false, false);
        });
        // A template with the name of a scene panel, which the scene panel shadows.
        Engine::Templates::Register("Shadow/A", [](Engine::GameObject* object) {
            MakePanel(object, PanelType::Popup, false, false);
        });
        // Index 0 is "Tpl"; the lookup test relies on that order.
        manager->_containerPrefabs = {Engine::Templates::Load<UIPanel>("Tpl"),
                                      Engine::Templates::Load<UIPanel>("Shadow/A")};
        root->SetActive(true);
        Frames(1);
        // Drops whatever the panels heard while the manager woke, so each test sees only the calls
        // it causes.
        calls.clear();
    }
    ~UIManagerTest() override {
        // The application goes first because the controllers hold a pointer to calls, which is
        // declared after app and would otherwise be destroyed before it.
        app.reset();
        gCalls = nullptr;
        Engine::Debug::SetStderrEnabled(true);
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            app->Step(dt);
    }
    UIPanel* Panel(const std::string& name) { return manager->GetPanelByName(name); }
    // Lists names from bottom to top. An entry whose panel was destroyed appears as "<gone>", so a
    // stale entry fails a comparison instead of crashing the test.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& p : manager->_openedContainers)
            names.push_back(p ? p->GetGameObject()->GetName() : "<gone>");
        return names;
    }
    // Siblings are drawn in index order, so a higher number lies in front.
    int Order(const Engine::GameObject* object) const { return object->GetTransform()->GetSiblingIndex(); }
    int Order(UIPanel* panel) const { return Order(panel->GetGameObject()); }
    float BackAlpha() const { return backImage->GetColor().a; }
    static std::shared_ptr<UIPanelData> Data(std::string name, std::string value = "") {
        auto data = std::make_shared<UIPanelData>();
        data->panelName = std::move(name);
        data->strValue = std::move(value);
        return data;
    }

    // The cover's fade is complete after five frames, 0.25 s in total. Tests step two frames to
    // look in the middle of it and six to be surely past it.
    static constexpr float kFrame = 0.05f;
    std::unique_ptr<Engine::Application> app;
    std::vector<std::string> calls;
    std::shared_ptr<UIGameEvent> events;
    AnimationTween* tween = nullptr;
    UIManager* manager = nullptr;
    Engine::GameObject* back = nullptr;
    Engine::UI::Image* backImage = nullptr;
};

TEST_F(UIManagerTest, WakeRegistersAndHidesTheScenePanelsAndLookupIsExact) {
    // Only the four scene panels are registered here: the cover, though a sibling, is not a panel,
    // and templates are kept in their own list.
    ASSERT_EQ(manager->_containers.size(), 4u);
    for (const char* name : {"A", "B", "M", "C"}) {
        ASSERT_NE(Panel(name), nullptr) << name;
        EXPECT_FALSE(Panel(name)->GetGameObject()->ActiveSelf()) << name;
    }
    // Closing the back panels at wake faded the cover out.
    Frames(5);
    EXPECT_FALSE(back->ActiveSelf());
    EXPECT_TRUE(Stack().empty());
    // The scene panel shadows the template of the same name; case matters.
    EXPECT_TRUE(Panel("A")->IsReused);
    EXPECT_EQ(Panel("Tpl"), manager->_containerPrefabs[0].Get());
    EXPECT_EQ(Panel("a"), nullptr);
    EXPECT_EQ(Panel(""), nullptr);
}

TEST_F(UIManagerTest, ABackPopupFadesTheCoverInAndOutInRealTimeWhileTheGameIsStopped) {
    // Stops game time, so any progress of the fade must come from real time.
    Engine::Time::SetTimeScale(0);
    events->OpenPanel("A");
    events->OpenPanel("B");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B"}));
    // Drawn between the two panels.
    EXPECT_TRUE(back->ActiveSelf());
    // B has a back, so the cover is moved just beneath it and darkens A as well as what lies under
    // A.
    EXPECT_LT(Order(Panel("A")), Order(back));
    EXPECT_LT(Order(back), Order(Panel("B")));
    Frames(2);
    EXPECT_GT(BackAlpha(), 0.0f);
    EXPECT_LT(BackAlpha(), UIManager::FADE_VALUE);
    Frames(3); // 0.25 s of real time since the start
    // Compared exactly: the fade has to end on the value itself, as later checks and the tap
    // depend on the cover being fully faded in.
    EXPECT_EQ(BackAlpha(), UIManager::FADE_VALUE);

    events->ClosePanel("B");
    // The stack changes at once, while the cover stays active until its fade-out ends. The state
    // of the cover therefore cannot tell whether a panel is open.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(back->ActiveSelf());
    Frames(2);
    EXPECT_GT(BackAlpha(), 0.0f);
    EXPECT_TRUE(back->ActiveSelf());
    Frames(3);
    EXPECT_EQ(BackAlpha(), 0.0f);
    EXPECT_FALSE(back->ActiveSelf());
}

TEST_F(UIManagerTest, APanelWithoutBackHidesTheCoverAtOnceAndItsCloseBringsItBackUnderTheTop) {
    events->OpenPanel("B");
    Frames(6);
    ASSERT_EQ(BackAlpha(), UIManager::FADE_VALUE);
    events->OpenPanel("C");
    // No frame is stepped here or after the close of C: the cover is switched off and on without a
    // fade when C, which has no back, comes and goes over B.
    EXPECT_FALSE(back->ActiveSelf());
    EXPECT_EQ(BackAlpha(), 0.0f);
    events->ClosePanel("C");
    EXPECT_TRUE(back->ActiveSelf());
    EXPECT_EQ(BackAlpha(), UIManager::FADE_VALUE);
    // The cover has to return directly under B and B has to be the last child; in any other place
    // it would darken B or leave something between them uncovered.
    EXPECT_EQ(Order(back) + 1, Order(Panel("B")));
    EXPECT_EQ(Order(Panel("B")), Panel("B")->GetTransform()->GetParent()->ChildCount() - 1);
}

TEST_F(UIManagerTest, AFadeOutStillRunningDoesNotHideTheCoverOfTheNewTop) {
    events->OpenPanel("B");
    Frames(6);
    events->OpenPanel("C");
    events->OpenPanel("M");
    // Starts a fade whose end would deactivate the cover. The next close needs that same cover for
    // B, so the running fade must be dropped.
    events->ClosePanel("M"); // fades out: C, the new top, has no back
    events->ClosePanel("C"); // B is top again: the cover at once
    // Half a second, twice the length of a fade, so an end step left over from the old one would
    // have hidden the cover by now.
    Frames(10);
    EXPECT_TRUE(back->ActiveSelf());
    EXPECT_EQ(BackAlpha(), UIManager::FADE_VALUE);
}

TEST_F(UIManagerTest, ReopeningAnOpenReusedPanelKeepsOneEntryAndInitsAgain) {
    events->OpenPanel(Data("A", "first"));
    events->OpenPanel("C");
    calls.clear();
    events->OpenPanel(Data("A", "second"));
    // The entry keeps its old place at the bottom although A is now drawn over C. Stack order and
    // sibling order can thus differ after a reopening.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "C"}));
    // OnBehind goes to the panels already in the stack, A included, because it is still listed
    // when it is opened again. Init with the new data comes last.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:OnBehind", "C:OnBehind", "A:Init(second)"}));
    EXPECT_GT(Order(Panel("A")), Order(Panel("C")));
    auto* rect = dynamic_cast<Engine::UI::RectTransform*>(Panel("A")->GetTransform());
    ASSERT_NE(rect, nullptr);
    // Anchors at 0 and 1 with zero offsets fill the parent, replacing the 300 by 200 size the
    // fixture gave.
    EXPECT_EQ(rect->GetAnchorMin(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(rect->GetAnchorMax(), (Engine::Vector2{1, 1}));
    EXPECT_EQ(rect->GetOffsetMin(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(rect->GetOffsetMax(), (Engine::Vector2{0, 0}));
}

TEST_F(UIManagerTest, EachOpeningOfATemplateMakesACopyAndEachCloseDestroysOne) {
    UIPanel* templatePanel = Panel("Tpl");
    // The return value is the copy, not the panel passed in. Keep it if this one copy is to be
    // closed later, since the name leads elsewhere.
    UIPanel* first = manager->OpenPanel(templatePanel);
    UIPanel* second = manager->OpenPanel(templatePanel);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, templatePanel);
    EXPECT_TRUE(first->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(first->GetTransform()->GetParent(), manager->_panelContainer.Get());
    EXPECT_EQ(manager->_openedContainers.size(), 2u);
    // Copies are never found by name; the lookup gives the template.
    EXPECT_EQ(Panel("Tpl"), templatePanel);

    // Raw pointers would dangle once the copies are destroyed, while an engine Ref then compares
    // equal to null.
    Engine::Ref<UIPanel> firstRef(first), secondRef(second);
    manager->ClosePanel(second);
    // One frame is stepped so that the destruction has taken effect before the reference is
    // checked.
    Frames(1);
    EXPECT_EQ(secondRef, nullptr);
    EXPECT_NE(firstRef, nullptr);
    // By the template's name: its open copy; the template itself stays untouched.
    events->ClosePanel("Tpl");
    // No copy is open any more, so this must do nothing. Closing the template as if it were a copy
    // would destroy it and break each later opening.
    manager->ClosePanel(templatePanel);
    Frames(1);
    EXPECT_EQ(firstRef, nullptr);
    EXPECT_TRUE(Stack().empty());
    ASSERT_EQ(Panel("Tpl"), templatePanel);
    EXPECT_TRUE(templatePanel->IsAlive());
    EXPECT_NE(manager->OpenPanel(templatePanel), nullptr);
}

TEST_F(UIManagerTest, TheBackCoverTapClosesOnlyAFadedInNonModalTop) {
    events->OpenPanel("B");
    // With the cover still fading in, the tap is ignored, which keeps the tap that opened the
    // popup from closing it again.
    events->ClosePanelFromBackgroud(); // still fading in
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
    Frames(6);
    events->OpenPanel("M");
    Frames(6);
    events->ClosePanelFromBackgroud(); // the modal refuses
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B", "M"}));
    events->ClosePanel("M");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
    // Works without waiting: M was closed over B, which has a back too, so the cover is already at
    // full strength for B.
    events->ClosePanelFromBackgroud();
    EXPECT_TRUE(Stack().empty());
}

TEST_F(UIManagerTest, AnEmptyOrUnknownNameClosesTheTopModalIncluded) {
    // Both names go the same way, to the top of the stack: the first close takes M, the second A.
    // A misspelled name therefore closes whatever is on top.
    for (const char* name : {"", "NoSuchPanel"}) {
        events->OpenPanel("A");
        events->OpenPanel("M");
        events->ClosePanel(name);
        EXPECT_EQ(Stack(), (std::vector<std::string>{"A"})) << name;
        EXPECT_FALSE(Panel("M")->GetGameObject()->ActiveSelf());
        events->ClosePanel(name);
        EXPECT_TRUE(Stack().empty()) << name;
    }
    events->ClosePanel(); // an empty stack: nothing
    EXPECT_TRUE(Stack().empty());
}

TEST_F(UIManagerTest, ClosingBelowTheTopTellsTheTopItIsInFront) {
    events->OpenPanel("A");
    events->OpenPanel("C");
    calls.clear();
    events->ClosePanel("A");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"C"}));
    // C was on top already, yet it is told so again. OnFront can come more than once without an
    // OnBehind between, and controllers have to bear that.
    EXPECT_EQ(calls, (std::vector<std::string>{"C:OnFront"}));
    EXPECT_FALSE(Panel("A")->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Panel("C")->GetGameObject()->ActiveSelf());
}

TEST_F(UIManagerTest, CloseAllClosesBottomFirstAndTheTopHearsOnFrontPerPanelBeneath) {
    events->OpenPanel("A");
    events->OpenPanel("B");
    events->OpenPanel("C");
    calls.clear();
    events->Raise(std::make_shared<UIEventData>(UIEventType::HideAllPanels, ""));
    EXPECT_TRUE(Stack().empty());
    // A closes first and then B, and each time C is still the top and hears OnFront. Its own close
    // leaves nobody to tell, so three panels give two calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"C:OnFront", "C:OnFront"}));
    for (const char* name : {"A", "B", "C"})
        EXPECT_FALSE(Panel(name)->GetGameObject()->ActiveSelf()) << name;
}

TEST_F(UIManagerTest, SetDataReachesAClosedPanelAndAnUnknownNameDoesNothing) {
    auto data = Data("C", "x");
    events->SetData(data);
    // The name argument picks the panel here, as the record itself carries an empty one.
    events->SetData("A", Data("", "y"));
    events->SetData("NoSuchPanel", Data(""));
    EXPECT_EQ(calls, (std::vector<std::string>{"C:SetData", "A:SetData"}));
    // The controller gets the very record that was sent, not a copy, so the sender and the panel
    // share it.
    EXPECT_EQ(static_cast<ProbeController*>(Panel("C")->controller.Get())->lastData, data);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(UIManagerTest, UnknownNamesOpenNothingAndForeignRecordsAreIgnored) {
    events->OpenPanel("NoSuchPanel");
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(calls.empty());

    int completions = 0;
    struct Other : GameEventData {};
    events->Raise(std::make_shared<Other>(), [&] { ++completions; });
    events->Raise(nullptr, [&] { ++completions; });
    // Completion is not reported for a record of another type or for null, so a sender that waits
    // for it gets no signal in these cases.
    EXPECT_EQ(completions, 0);
    events->Raise(std::make_shared<UIEventData>(UIEventType::ShowPanel, "A"), [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    // A panel opened without data gets Init with none.
    EXPECT_EQ(calls.back(), "A:Init");
}

TEST_F(UIManagerTest, TwoListenersEachHandleTheCommandAndEachCompletes) {
    auto* probe = Engine::GameObject::Create("Probe")->AddComponent<ProbeListener>();
    // Registration happens on enabling, with the items set at that time. The probe is switched
    // off, given its event and switched on again; otherwise it would have been enabled with an
    // empty list.
    probe->SetEnabled(false);
    probe->eventItems = {events};
    probe->SetEnabled(true);
    ASSERT_EQ(events->ListenerCount(), 2u);
    int completions = 0;
    events->Raise(std::make_shared<UIEventData>(UIEventType::ShowPanel, "A"), [&] { ++completions; });
    // One raise with two listeners runs the callback twice, so a sender must not treat it as
    // something that happens once.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(probe->heard, 1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));

    // A disabled manager hears nothing.
    manager->SetEnabled(false);
    events->OpenPanel("C");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
}

TEST_F(UIManagerTest, TopPanelQueryCanKeepToFullPanels) {
    EXPECT_EQ(manager->GetTopOpenedPanel(), nullptr);
    events->OpenPanel("A");
    events->OpenPanel("C");
    EXPECT_EQ(manager->GetTopOpenedPanel(), Panel("C"));
    // The search goes down past the popup C to the nearest panel of type Full.
    EXPECT_EQ(manager->GetTopOpenedPanel(true), Panel("A"));
}

TEST_F(UIManagerTest, NativePopupsGetTheirButtonsAndEachAnswerRunsTheSendersCallback) {
    std::vector<std::string> answers;
    events->ShowNativeMessagePopup("Title", "Text");
    events->ShowNativeDialogPopup(
        "Q", "Sure?", "Yes", "No", [&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); },
        [&] { answers.push_back("dismissed"); });
    events->ShowNativeCustomPopup("Pick", "One of three",
                                  {{"a", [&] { answers.push_back("a"); }}, {"b", nullptr}, {"c", nullptr}},
                                  [&] { answers.push_back("custom dismissed"); });
    // A snapshot taken while all three are open; its ids stay usable below as the popups close one
    // by one.
    auto open = NativePopups::Open();
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(open[0].title, "Title");
    EXPECT_EQ(open[0].message, "Text");
    EXPECT_EQ(open[0].buttons, (std::vector<std::string>{"Ok"}));
    EXPECT_EQ(open[1].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(open[2].buttons, (std::vector<std::string>{"a", "b", "c"}));

    // Set by hand to show that an answer clears it. The flag is static, so it is shared by all
    // managers and outlives the fixture.
    UIManager::isShowingNow = true;
    // Button indexes count from zero in display order, so 1 is "No" here and "b" in the custom
    // popup.
    EXPECT_TRUE(NativePopups::Press(open[1].id, 1));
    EXPECT_FALSE(UIManager::isShowingNow);
    EXPECT_EQ(manager->timeShow, Engine::Time::GameTime());
    EXPECT_TRUE(NativePopups::Press(open[0].id, 0)); // no callback given: only the hide step
    EXPECT_TRUE(NativePopups::Press(open[2].id, 1));
    // Each popup is answered once.
    EXPECT_FALSE(NativePopups::Dismiss(open[0].id));
    EXPECT_TRUE(NativePopups::Open().empty());
    // Button "b" has no callback and adds nothing, and a press does not run the dismiss callback
    // as well.
    EXPECT_EQ(answers, (std::vector<std::string>{"no"}));
}

TEST_F(UIManagerTest, TheDismissOfANativePopupRunsOnDismissAndTheQueueStaysQuiet) {
    int dismissed = 0;
    events->ShowNativeDialogPopup("Q", "Sure?", "Yes", "No", nullptr, nullptr, [&] { ++dismissed; });
    bool ran = false;
    // Put straight into the queue, since the senders above show their popups at once without
    // passing through it.
    manager->_msgQueue.push_back([&] { ran = true; });
    ASSERT_TRUE(NativePopups::Dismiss(NativePopups::Open().at(0).id));
    EXPECT_EQ(dismissed, 1);
    // The deferred queue waits more than 0.3 s of game time after the close.
    Frames(5);
    EXPECT_FALSE(ran);
    Frames(20);
    EXPECT_TRUE(ran);
    // The queued action does not touch the flag, so it is the manager that marks a popup as
    // showing when it runs one. The next answer or dismissal clears it.
    EXPECT_TRUE(UIManager::isShowingNow);
    EXPECT_TRUE(manager->_msgQueue.empty());
}

TEST_F(UIManagerTest, QueuedPopupsRunAtOnceOnASceneLoad) {
    std::vector<int> ran;
    manager->_msgQueue.push_back([&] { ran.push_back(1); });
    manager->_msgQueue.push_back([&] { ran.push_back(2); });
    // Raised by hand and without a frame, which shows that a scene load empties the whole queue in
    // order and does not wait for the pause.
    Engine::SceneManager::SceneLoaded().Invoke(Engine::SceneManager::GetActiveScene(),
                                               Engine::LoadSceneMode::Single);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(UIManagerTest, FrontCoversAreNamedInvisibleBlockers) {
    auto* blockers = Engine::UI::CreateUIObject("Blockers", manager->GetTransform());
    auto* front = Engine::UI::CreateUIObject("Front", manager->GetTransform());
    // Opaque and, on the next line, inactive, so the checks below prove that the blocker made from
    // it is turned transparent and active.
    front->AddComponent<Engine::UI::Image>()->SetColor({0, 0, 0, 1});
    front->SetActive(false);
    manager->_blockerContainer = blockers->GetTransform();
    manager->_frontCover = front;

    manager->ShowFrontCover(true, "purchase");
    // The name is the key: a second request with the same one adds no blocker, so a single hide is
    // enough to remove it.
    manager->ShowFrontCover(true, "purchase");
    ASSERT_EQ(blockers->GetTransform()->ChildCount(), 1);
    auto* blocker = blockers->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_EQ(blocker->GetName(), "purchase");
    EXPECT_TRUE(blocker->ActiveSelf());
    EXPECT_EQ(blocker->GetComponent<Engine::UI::Image>()->GetColor().a, 0.0f);
    manager->ShowFrontCover(false, "purchase");
    // The count is read after a frame, when the removed blocker has really left its parent.
    Frames(1);
    EXPECT_EQ(blockers->GetTransform()->ChildCount(), 0);

    manager->ShowBackCover(true);
    EXPECT_TRUE(back->ActiveSelf());
    // Shown directly, the cover is active but keeps alpha 0; only a fade darkens it.
    EXPECT_EQ(BackAlpha(), 0.0f);
    manager->ShowBackCover(false);
    EXPECT_FALSE(back->ActiveSelf());
}

TEST_F(UIManagerTest, AFadeWithoutAnImageOrDurationCompletesAtOnce) {
    // Has no Image, so there is no alpha to change: the object is only switched on or off, and the
    // callback runs inside the call.
    auto* plain = Engine::GameObject::Create("Plain");
    int completed = 0;
    manager->ShowFade(plain->GetTransform(), false, 1, 0.4f, [&] { ++completed; });
    EXPECT_FALSE(plain->ActiveSelf());
    manager->ShowFade(plain->GetTransform(), true, 1, 0.4f, [&] { ++completed; });
    EXPECT_TRUE(plain->ActiveSelf());
    EXPECT_EQ(completed, 2);

    // A zero duration sets the end value at once. The callback must still run, since callers rely
    // on it to go on after the fade.
    manager->ShowFade(back->GetTransform(), true, 0.7f, 0.0f, [&] { ++completed; });
    EXPECT_EQ(BackAlpha(), 0.7f);
    EXPECT_EQ(completed, 3);
}

} // namespace
