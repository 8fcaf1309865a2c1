/*
 * Follows pointer input from the ray cast to the callbacks: which objects a point hits, how groups
 * and masks limit that, and how presses become clicks or drags. Input is injected and takes effect
 * when a frame runs, while Hits asks the event system directly. Two probe components write what
 * they hear to the log shared with the fixture, so the tests can compare whole sequences. The last
 * test puts the same steps to work on a scroll rect with a button inside it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITesting.h"

using namespace UITesting;

namespace {

// Logs every pointer callback it hears as "<name>.<event>".
class PointerProbe : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    // The count goes into the entry, so a second quick click reads "click2".
    void OnPointerClick(PointerEventData& e) override { Note("click" + std::to_string(e.clickCount)); }

private:
    // Has to name the namespace: this member hides the free function and takes the same argument.
    void Note(const std::string& what) { EngineTesting::Note(GetName() + "." + what); }
};

class DragProbe : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<Vector2> deltas;
    void OnBeginDrag(PointerEventData& e) override { EngineTesting::Note(GetName() + ".begin"); }
    void OnDrag(PointerEventData& e) override {
        EngineTesting::Note(GetName() + ".drag");
        // Movement since the last drag callback, kept in order so that the tests can add it up.
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { EngineTesting::Note(GetName() + ".end"); }
};

class EventSystemTest : public UITest {
protected:
    EventSystemTest() {
        events = MakeEventSystem();
        canvas = MakeCanvas();
    }
    // The names under a screen point, in the order the event system reports them. No frame is
    // needed in between, so changes to the tree can be checked at once.
    std::vector<std::string> Hits(Vector2 at) {
        std::vector<RaycastResult> results;
        events->RaycastAll(at, results);
        std::vector<std::string> names;
        for (auto& r : results)
            names.push_back(r.gameObject->GetName());
        return names;
    }
    using Names = std::vector<std::string>;
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, RaycastsListWhatTakesThePointerFrontFirst) {
    MakeImage("back", canvas->GetTransform(), {0, 0, 500, 500});
    MakeImage("front", canvas->GetTransform(), {100, 100, 100, 100});
    // This image and the two after it lie on the tested point as well, and must be left out for
    // three different reasons.
    MakeImage("off", canvas->GetTransform(), {100, 100, 100, 100})->raycastTarget = false;
    MakeImage("disabled", canvas->GetTransform(), {100, 100, 100, 100})->SetEnabled(false);
    MakeImage("inactive", canvas->GetTransform(), {100, 100, 100, 100})->GetGameObject()->SetActive(false);
    Canvas* top = MakeCanvas("top", 5);
    MakeImage("on top", top->GetTransform(), {150, 150, 100, 100});
    Canvas* bottom = MakeCanvas("bottom", -1);
    MakeImage("below", bottom->GetTransform(), {0, 0, 1000, 1000});
    auto* nested = MakeRect("nested", canvas->GetTransform(), {0, 0, 1000, 2000})
                       ->GetGameObject()
                       ->AddComponent<Canvas>();
    // Sorts for itself at 3, so it goes in front of the whole parent canvas but stays behind "top"
    // at 5.
    nested->overrideSorting = true;
    nested->sortingOrder = 3;
    MakeImage("nested image", nested->GetTransform(), {0, 0, 1000, 1000});
    auto* plainNested = MakeRect("plain nested", canvas->GetTransform(), {0, 0, 1000, 2000})
                            ->GetGameObject()
                            ->AddComponent<Canvas>();
    // This nested canvas does not override sorting, so it keeps its place in the parent: a later
    // sibling, and thus in front of "front".
    MakeImage("plain nested image", plainNested->GetTransform(), {0, 0, 200, 200});

    EXPECT_EQ(Hits({160, 160}),
              (Names{"on top", "nested image", "plain nested image", "front", "back", "below"}));
    // Here just the two images of size 1000 are left. The plain rectangles under the canvases have
    // nothing to hit, so (900, 1900) finds none.
    EXPECT_EQ(Hits({600, 600}), (Names{"nested image", "below"}));
    EXPECT_EQ(Hits({900, 1900}), Names{});

    top->SetEnabled(false);
    nested->SetEnabled(false);
    EXPECT_EQ(Hits({160, 160}), (Names{"plain nested image", "front", "back", "below"}))
        << "a disabled canvas hides its tree";
    // The plain nested canvas is still enabled itself, but it goes with the parent it belongs to.
    canvas->SetEnabled(false);
    EXPECT_EQ(Hits({160, 160}), (Names{"below"}));
}

struct GroupCase {
    std::string name;
    GroupState outer;
    GroupState inner;
    // When set, the groups further out no longer count for the inner one and what is below it.
    bool innerIgnoresParents;
    bool innerEnabled;
    GroupState expected;
};

TEST_F(EventSystemTest, CanvasGroupsMultiplyAlphaAndAllGateInteractionAndRaycasts) {
    // In the first case 0.5 x 0.5 gives 0.25. When the parents are ignored the result is 0.8 alone
    // and not 0.4. In the last case 2 becomes 1 and -1 becomes 0 before they are multiplied.
    const std::vector<GroupCase> cases = {
        {"alphas multiply", {0.5f, true, true}, {0.5f, true, true}, false, true, {0.25f, true, true}},
        {"an outer group turns interaction off",
         {1, false, true},
         {1, true, true},
         false,
         true,
         {1, false, true}},
        {"an inner group turns raycasts off",
         {1, true, true},
         {1, true, false},
         false,
         true,
         {1, true, false}},
        {"ignoring the parents starts again",
         {0.5f, false, false},
         {0.8f, true, true},
         true,
         true,
         {0.8f, true, true}},
        {"a disabled group counts for nothing",
         {0.5f, true, true},
         {0, false, false},
         false,
         false,
         {0.5f, true, true}},
        {"alpha is clamped", {2, true, true}, {-1, true, true}, false, true, {0, true, true}},
    };
    for (const auto& c : cases) {
        auto* outer = CreateUIObject("outer " + c.name, canvas->GetTransform());
        RequireRectTransform(outer)->SetSizeDelta({0, 0});
        auto* og = outer->AddComponent<CanvasGroup>();
        og->alpha = c.outer.alpha;
        og->interactable = c.outer.interactable;
        og->blocksRaycasts = c.outer.blocksRaycasts;
        // An object without a group, to show that the state is passed on across such a gap.
        auto* middle = CreateUIObject("middle", outer->GetTransform());
        auto* inner = CreateUIObject("inner", middle->GetTransform());
        auto* ig = inner->AddComponent<CanvasGroup>();
        ig->alpha = c.inner.alpha;
        ig->interactable = c.inner.interactable;
        ig->blocksRaycasts = c.inner.blocksRaycasts;
        ig->ignoreParentGroups = c.innerIgnoresParents;
        ig->SetEnabled(c.innerEnabled);
        auto* leaf = CreateUIObject("leaf", inner->GetTransform());
        // The leaf has no group of its own either, so all it reports comes from its ancestors.
        GroupState s = CanvasGroup::StateOf(leaf);
        EXPECT_FLOAT_EQ(s.alpha, c.expected.alpha) << c.name;
        EXPECT_EQ(s.interactable, c.expected.interactable) << c.name;
        EXPECT_EQ(s.blocksRaycasts, c.expected.blocksRaycasts) << c.name;
        // The finished tree stays under the canvas but is switched off for the cases that follow.
        outer->SetActive(false);
    }

    // What the groups allow reaches the controls and the ray casts.
    auto* group = MakeRect("group", canvas->GetTransform(), {0, 0, 1000, 2000})
                      ->GetGameObject()
                      ->AddComponent<CanvasGroup>();
    Button* button = MakeButton("button", group->GetTransform(), {0, 0, 100, 100});
    EXPECT_TRUE(button->IsInteractable());
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    // Not being interactable does not take the button out of ray casts, so it still covers what
    // lies behind it. Turning off blocksRaycasts does that.
    EXPECT_EQ(Hits({50, 50}), Names{"button"});
    group->blocksRaycasts = false;
    EXPECT_EQ(Hits({50, 50}), Names{});
}

TEST_F(EventSystemTest, MasksClipRaycastsAndNest) {
    auto* outer = MakeRect("outer", canvas->GetTransform(), {0, 0, 300, 300});
    outer->GetGameObject()->AddComponent<RectMask2D>();
    auto* inner = MakeImage("inner", outer, {100, 100, 400, 400});
    inner->GetGameObject()->AddComponent<Mask>();
    // Reaches from (0, 0) to (1000, 1000) on the canvas, so whatever misses it below was stopped
    // by a mask. The outer mask lets 0 to 300 through and the inner one 100 to 500.
    MakeImage("content", inner->GetTransform(), {-100, -100, 1000, 1000});

    EXPECT_EQ(Hits({150, 150}), (Names{"content", "inner"})) << "inside both";
    EXPECT_EQ(Hits({50, 50}), Names{}) << "outside the inner mask, though the content covers it";
    EXPECT_EQ(Hits({350, 350}), Names{}) << "outside the outer mask";

    inner->GetGameObject()->GetComponent<Mask>()->inverted = true;
    // A mask does not cut its own image, so "inner" is still hit where its content no longer is.
    EXPECT_EQ(Hits({150, 150}), (Names{"inner"})) << "an inverted mask lets the content through only outside";
    EXPECT_EQ(Hits({50, 50}), (Names{"content"}));
    // With the inner mask off, the content is limited by the outer one alone.
    inner->GetGameObject()->GetComponent<Mask>()->SetEnabled(false);
    EXPECT_EQ(Hits({150, 150}), (Names{"content", "inner"}));
}

TEST_F(EventSystemTest, AClickIsADownAndAnUpOnTheSameObject) {
    auto* parent = MakeRect("parent", canvas->GetTransform(), {0, 0, 1000, 1000});
    // The parent has no image and is never hit itself. It hears enter and exit because the pointer
    // is over its children.
    parent->GetGameObject()->AddComponent<PointerProbe>();
    Button* a = MakeButton("a", parent, {0, 0, 100, 100});
    Button* b = MakeButton("b", parent, {500, 0, 100, 100});
    a->GetGameObject()->AddComponent<PointerProbe>();
    int clicksA = 0, clicksB = 0;
    a->onClick.Add([&] { ++clicksA; });
    b->onClick.Add([&] { ++clicksB; });

    Tap(50, 50);
    EXPECT_EQ(clicksA, 1);
    // Enter reaches the child and the parent, while down, up and click stop at the first object
    // that handles them, though the parent's probe would take them too.
    EXPECT_EQ(log, (Names{"a.enter", "parent.enter", "a.down", "a.up", "a.click1"}))
        << "entered innermost first";
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_EQ(events->GetCurrentSelectedGameObject(), a->GetGameObject());

    log.clear();
    Input::InjectPointerDown(50, 50);
    Frame();
    Input::InjectPointerMove(550, 50);
    Input::InjectPointerUp(550, 50);
    Frame();
    EXPECT_EQ(clicksA, 1) << "released elsewhere";
    EXPECT_EQ(clicksB, 0) << "not pressed here";
    // The release goes to the object that was pressed, after it has heard the exit. The parent
    // hears nothing, as the pointer only moved to another of its children.
    EXPECT_EQ(log, (Names{"a.down", "a.exit", "a.up"}));

    Input::InjectPointerDown(550, 50);
    // Both events are in the queue for one frame and must be handled in turn; looking just at the
    // final state would miss the click.
    Input::InjectPointerUp(550, 50);
    Frame();
    EXPECT_EQ(clicksB, 1) << "a press and a release within one frame";

    log.clear();
    Input::InjectPointerMove(900, 1500);
    Frame();
    // Button a was left earlier, so the parent is the last probe still entered.
    EXPECT_EQ(log, (Names{"parent.exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject());

    b->SetInteractable(false);
    Tap(550, 50);
    EXPECT_EQ(clicksB, 1) << "not interactable";
}

TEST_F(EventSystemTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    Button* button = MakeButton("button", canvas->GetTransform(), {0, 0, 100, 100});
    // The button and the probe sit on the same object. The exception must stop neither the probe's
    // click nor the frame.
    button->onClick.Add([] { throw std::runtime_error("broken listener"); });
    button->GetGameObject()->AddComponent<PointerProbe>();
    Tap(50, 50);
    EXPECT_TRUE(logs.Contains(LogLevel::Exception, "broken listener"));
    EXPECT_EQ(log.back(), "button.click1");
    // The broken listener throws again here, and the click count still goes up.
    Tap(50, 50);
    EXPECT_EQ(log.back(), "button.click2") << "a second click soon after counts on";
}

TEST_F(EventSystemTest, DragsStartPastTheThresholdAndTakeThePress) {
    auto* area = MakeRect("area", canvas->GetTransform(), {0, 0, 1000, 1000});
    auto* drag = area->GetGameObject()->AddComponent<DragProbe>();
    Button* button = MakeButton("button", area, {0, 0, 200, 200});
    button->GetGameObject()->AddComponent<PointerProbe>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    // About 7 pixels of movement, which is too little to start a drag.
    Drag({100, 100}, {{105, 105}});
    EXPECT_EQ(clicks, 1) << "within the threshold it is still a tap";
    EXPECT_EQ(std::count(log.begin(), log.end(), "area.begin"), 0);

    log.clear();
    Drag({100, 100}, {{100, 130}, {100, 180}, {100, 170}});
    EXPECT_EQ(clicks, 1);
    // The area takes over as the drag begins: the button gets its up at that moment, without a
    // click, and not when the pointer is released.
    EXPECT_EQ(log, (Names{"button.down", "area.begin", "button.up", "area.drag", "area.drag", "area.drag",
                          "area.end"}));
    // The step that passes the threshold counts in full. The sum 30 + 50 - 10 = 70 is the whole
    // way from 100 to 170.
    EXPECT_EQ(drag->deltas, (std::vector<Vector2>{{0, 30}, {0, 50}, {0, -10}}));
}

TEST_F(EventSystemTest, DraggingAScrollRectMovesItsContentWithinTheViewport) {
    auto* view = MakeImage("view", canvas->GetTransform(), {100, 100, 200, 200});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    view->GetGameObject()->AddComponent<RectMask2D>();
    auto* content = RequireRectTransform(CreateUIObject("content", view->GetTransform()));
    // Anchored and pivoted at the view's top edge, as wide as the view and 600 high. The
    // position's y is then how far the content has been scrolled up, from 0 to 600 - 200 = 400.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 600});
    scroll->content = content;
    scroll->horizontal = false;
    // The top third of the content, which fills the view at the start, so the drags below begin
    // with a press on this button.
    Button* item = MakeButton("item", content, {0, 400, 200, 200});
    int clicks = 0;
    item->onClick.Add([&] { ++clicks; });
    std::vector<Vector2> changes;
    scroll->onValueChanged.Add([&](Vector2 v) { changes.push_back(v); });
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1) << "content's top at the view's top";

    // The drag starts where the threshold is passed; the content follows from there.
    Drag({200, 150}, {{200, 170}, {210, 270}});
    EXPECT_EQ(clicks, 0);
    // The first step to 170 just starts the drag; from there to 270 makes 100. The 10 pixels
    // sideways are ignored.
    EXPECT_EQ(content->GetAnchoredPosition(), Vector2(0, 100)) << "vertical only";
    // 1 is the top and 0 the bottom: 1 - 100 / 400 = 0.75.
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0.75f);
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back().y, 0.75f);

    // From 130 to -400 would pull the content 530 down from 100, so it stops at 0.
    Drag({200, 150}, {{200, 130}, {200, -400}});
    EXPECT_EQ(content->GetAnchoredPosition(), Vector2(0, 0)) << "clamped at the top";
    // 1330 upwards from 0 is cut at 400, where the content's lower edge meets the view's.
    Drag({200, 150}, {{200, 170}, {200, 1500}});
    EXPECT_EQ(content->GetAnchoredPosition(), Vector2(0, 400)) << "clamped at the bottom";

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 200, 1e-3f);
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    Drag({200, 150}, {{200, 170}, {200, 1170}});
    // Without limits the drag adds its full 1000 to the 200 set above, far past the 400 where it
    // stopped before.
    EXPECT_NEAR(content->GetAnchoredPosition().y, 1200, 1e-3f);

    EXPECT_EQ(Hits({150, 50}), Names{}) << "the masked content outside the view is not hit";
}

} // namespace
