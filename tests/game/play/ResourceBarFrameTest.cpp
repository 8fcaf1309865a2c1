// Offscreen frame of the resource bar over a level.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/UI/UI.h"
#include "PlayTesting.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/resources/ResourceView.h"

namespace {

using namespace PlayTesting;
using Engine::Color32;

class ResourceBarFrameTest : public PlayTest {};

TEST_F(ResourceBarFrameTest, TheCoinCounterDrawsItsCount) {
    // With no font there are no glyphs to count, so the test skips instead of failing on such a
    // machine.
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    ASSERT_NE(OpenLevel("example_two_moves"), nullptr);
    Step(40);

    // The template's element and the view's list of resources to show hold this same object. The
    // lambda captures the shared pointer by value, so the registered template keeps the data
    // alive.
    auto coin =
        std::make_shared<Gameplay::ResourceData>(Gameplay::ResourceData{Gameplay::ResourceType::Coin, {}});
    Engine::Templates::Register("CoinCounterFrame", [coin](Engine::GameObject* root) {
        auto* rect = Engine::UI::RequireRectTransform(root);
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({240, 80});
        rect->SetAnchoredPosition({20, -20});
        auto* label = Engine::UI::CreateUIObject("Count", root->GetTransform());
        // Anchors at opposite corners with a zero size delta stretch the label over its parent, so
        // the text gets the root's whole 240 by 80 rectangle.
        auto* labelRect = Engine::UI::RequireRectTransform(label);
        labelRect->SetAnchorMin({0, 0});
        labelRect->SetAnchorMax({1, 1});
        labelRect->SetSizeDelta({0, 0});
        auto* text = label->AddComponent<Engine::UI::Text>();
        text->SetFontSize(48);
        text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
        auto* element = root->AddComponent<Gameplay::ResourceViewElement>();
        element->_resourceData = coin;
        element->_resourceCountText = text;
    });

    auto* canvas = Engine::UI::CreateUIObject("Canvas")->AddComponent<Engine::UI::Canvas>();
    auto* bar = Engine::UI::CreateUIObject("Bar", canvas->GetTransform());
    auto* barRect = Engine::UI::RequireRectTransform(bar);
    barRect->SetAnchorMin({0, 0});
    barRect->SetAnchorMax({1, 1});
    barRect->SetSizeDelta({0, 0});
    // The bar is inactive while its view is wired, so the view first becomes active with its
    // parents, prefab and list in place. Adding the view to an active bar would let it start with
    // those fields still empty.
    bar->SetActive(false);
    auto* view = bar->AddComponent<Gameplay::ResourceView>();
    view->_resourceViewElementParent = bar->GetTransform();
    view->_resourceParent = bar->GetTransform();
    view->_resourceViewElementPrefabMap[Gameplay::ResourceType::Coin] =
        Engine::Templates::Get("CoinCounterFrame")->GetComponent<Gameplay::ResourceViewElement>();
    view->_showResourceData = {coin};
    bar->SetActive(true);
    // The coins arrive after the bar is active, so the text checked below has to follow a change
    // in the count and not only the value read at start-up.
    Gameplay::ResourceHandler::AddResource(Gameplay::ResourceType::Coin, 1250, true, {}, false);
    Step(2);

    auto* counter = view->TryGetElement(Gameplay::ResourceType::Coin);
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->_resourceCountText->GetText(), "1250");
    // The text check above only proves the string is set. From here the test renders a frame and
    // looks for the digits in its pixels.
    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    const Color32 background = Color32::From(Engine::Renderer::Background());
    const Engine::Rect area =
        Engine::UI::RectTransformUtility::ScreenRect(counter->_resourceCountText->GetRectTransform());
    // Guards the scan below: a collapsed rectangle would leave few or no pixels to visit, and the
    // failure would look like missing text.
    ASSERT_GT(area.width, 100);
    int inked = 0;
    // Counts pixels in the label's rectangle that differ from the clear colour. Adding 0.5 samples
    // each pixel at its centre, away from the edge where rounding could pick a neighbour.
    for (int y = static_cast<int>(area.YMin()); y < static_cast<int>(area.YMax()); ++y)
        for (int x = static_cast<int>(area.XMin()); x < static_cast<int>(area.XMax()); ++x)
            if (!(frame.GetPixelAtScreen(x + 0.5f, y + 0.5f) == background)) ++inked;
    EXPECT_GT(inked, 100) << "the counter's rectangle holds its digits";
}

} // namespace
