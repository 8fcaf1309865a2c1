/*
 * Tests native popups on two levels: the static list that shows, answers and remembers them, and
 * the presenter that draws the newest open one on a canvas. Show returns an id, and Press or
 * Dismiss with that id runs the matching callback and takes the popup off the open list. The
 * presenter follows that list as frames are stepped, and its buttons answer the popup they belong
 * to.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "Externals/NativePopupPresenter.h"
#include "Externals/NativePopups.h"

namespace {

using Externals::NativePopupPresenter;
using Externals::NativePopups;

class NativePopupsTest : public ::testing::Test {
protected:
    NativePopupsTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    ~NativePopupsTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // Opens a popup whose three possible endings each log a different string, such as "First:yes",
    // "First:no" or "First:dismissed". The callbacks copy title because they run after the
    // reference has ended.
    int ShowDialog(const std::string& title) {
        return NativePopups::Show({title,
                                   "Message of " + title,
                                   {{"Yes", [this, title] { answers.push_back(title + ":yes"); }},
                                    {"No", [this, title] { answers.push_back(title + ":no"); }}},
                                   [this, title] { answers.push_back(title + ":dismissed"); }});
    }

    std::unique_ptr<Engine::Application> app;
    std::vector<std::string> answers;
};

TEST_F(NativePopupsTest, RecordsWhatIsShownAndAnswersEachPopupOnce) {
    const int first = ShowDialog("First");
    const int second = ShowDialog("Second");
    auto open = NativePopups::Open();
    ASSERT_EQ(open.size(), 2u);
    // Open lists the oldest popup first, so the newest is at the back.
    EXPECT_EQ(open[0].id, first);
    EXPECT_EQ(open[0].title, "First");
    EXPECT_EQ(open[0].message, "Message of First");
    EXPECT_EQ(open[0].buttons, (std::vector<std::string>{"Yes", "No"}));

    EXPECT_TRUE(NativePopups::Press(second, 1));
    EXPECT_FALSE(NativePopups::Press(second, 0)); // answered already
    EXPECT_FALSE(NativePopups::Dismiss(second));
    EXPECT_FALSE(NativePopups::Press(first, 2)); // no such button: stays open
    EXPECT_TRUE(NativePopups::Dismiss(first));
    EXPECT_FALSE(NativePopups::Dismiss(12345));
    // Two entries after six calls: the refused ones returned false and ran no callback.
    EXPECT_EQ(answers, (std::vector<std::string>{"Second:no", "First:dismissed"}));
    EXPECT_TRUE(NativePopups::Open().empty());
    // Answering removes a popup from Open but not from History.
    EXPECT_EQ(NativePopups::History().size(), 2u);
}

TEST_F(NativePopupsTest, AnAnswerMayShowTheNextPopupAndAResetForgetsAll) {
    // The button's callback shows another popup while Press is still running, so the list changes
    // during the call. "Quit?" must leave it and "Next" must stay.
    const int id = NativePopups::Show({"Quit?", "", {{"Yes", [this] { ShowDialog("Next"); }}}, nullptr});
    ASSERT_TRUE(NativePopups::Press(id, 0));
    ASSERT_EQ(NativePopups::Open().size(), 1u);
    EXPECT_EQ(NativePopups::Open()[0].title, "Next");
    // A popup without callbacks answers quietly.
    const int quiet = NativePopups::Show({"Quiet", "", {{"Ok", nullptr}}, nullptr});
    EXPECT_TRUE(NativePopups::Press(quiet, 0));
    // "Next" is still open here. Reset drops it without running its dismissed callback, which is
    // why answers stays empty.
    NativePopups::Reset();
    EXPECT_TRUE(NativePopups::Open().empty());
    EXPECT_TRUE(NativePopups::History().empty());
    EXPECT_TRUE(answers.empty());
}

TEST_F(NativePopupsTest, ThePresenterDrawsTheNewestPopupAndItsButtonsAnswerIt) {
    auto* presenter = NativePopupPresenter::Create(2000);
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->GetComponent<Engine::UI::Canvas>()->sortingOrder, 2000);
    presenter->Refresh();
    // An id of 0 means that nothing is shown.
    EXPECT_EQ(presenter->ShownId(), 0);
    EXPECT_EQ(presenter->GetTransform()->ChildCount(), 0);

    ShowDialog("Older");
    const int newest = ShowDialog("Newest");
    app->Step(0.02f);
    EXPECT_EQ(presenter->ShownId(), newest);
    auto* dialog = presenter->GetTransform()->Find("NativePopup");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Find("Box/Title")->GetGameObject()->GetComponent<Engine::UI::Text>()->GetText(),
              "Newest");
    EXPECT_EQ(dialog->Find("Box/Message")->GetGameObject()->GetComponent<Engine::UI::Text>()->GetText(),
              "Message of Newest");
    // Button objects are named by index, the same index that Press takes: Button0 is "Yes" and
    // Button1 is "No".
    EXPECT_EQ(dialog->Find("Box/Button1/Text")->GetGameObject()->GetComponent<Engine::UI::Text>()->GetText(),
              "No");
    dialog->Find("Box/Button0")->GetGameObject()->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    // The answer is logged during the click itself; only the redraw needs a frame.
    EXPECT_EQ(answers, (std::vector<std::string>{"Newest:yes"}));

    // The older one comes back into view.
    app->Step(0.02f);
    app->Step(0.02f);
    // A single child shows that the answered dialog has gone and is not lying under the new one.
    EXPECT_EQ(presenter->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(presenter->GetTransform()
                  ->Find("NativePopup/Box/Title")
                  ->GetGameObject()
                  ->GetComponent<Engine::UI::Text>()
                  ->GetText(),
              "Older");
    NativePopups::Dismiss(NativePopups::Open().at(0).id);
    app->Step(0.02f);
    app->Step(0.02f);
    EXPECT_EQ(presenter->ShownId(), 0);
    EXPECT_EQ(presenter->GetTransform()->ChildCount(), 0);
}

TEST_F(NativePopupsTest, TheDialogIsDrawnOverADimmedScreen) {
    Engine::Screen::SetSize(1080, 1920);
    Engine::Renderer::SetBackground(Engine::Color::White());
    NativePopupPresenter::Create(2000);
    ShowDialog("Drawn");
    app->Step(0.02f);
    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    // A corner pixel lies outside the dialog box, so only the dimming covers the white background:
    // 255 × 0.4 is about 102, below the limit of 160.
    const Engine::Color32 dim = frame.GetPixelAtScreen(40, 40);
    EXPECT_LT(dim.r, 160); // white under a 60 % black back
    // The screen's centre is (540, 960), so this samples (140, 960), inside the box but left of
    // its middle.
    const Engine::Color32 box = frame.GetPixelAtScreen(540 - 400, 960);
    EXPECT_GT(box.r, 230);
    const Engine::Color32 button = frame.GetPixelAtScreen(540 - 300, 960 - 220);
    // Compares blue with red rather than testing an exact colour, so the button's shade may change
    // as long as it stays clearly blue.
    EXPECT_GT(button.b, button.r + 80);
}

} // namespace
