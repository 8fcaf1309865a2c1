#include <memory>
#include <string>
#include <vector>

#include "Engine/UI/UI.h"
#include "ads/AdService.h"
#include "core/ui/TextWidthResizer.h"
#include "core/ui/UISafeArea.h"
#include "meta/MetaService.h"
#include "platform/core/SdkTesting.h"

using namespace TessorinSDK;

namespace {

// Services that are up at once, with the banner and the top bar the test sets.
class ReadyAds : public AdService {
public:
    float height = 0;
    void Initialize() override { OnInitializationSuccess(); }
    float GetBannerHeight() override { return height; }
};
class ReadyMeta : public MetaService {
public:
    bool hold = false;
    void Initialize() override {
        if (!hold) OnInitializationSuccess();
    }
    void Release() { OnInitializationSuccess(); }
};

class SafeAreaTest : public SdkTesting::SdkTest {
protected:
    SafeAreaTest() {
        Engine::Screen::SetSize(1080, 2400);
        Engine::Screen::SetSafeArea({0, 80, 1080, 2200});
        canvas = Engine::UI::CreateUIObject("Canvas")->AddComponent<Engine::UI::Canvas>();
    }
    UISafeArea* MakeArea(bool ignoreTopUI) {
        auto* object = Engine::UI::CreateUIObject("TopButtons", canvas->GetTransform());
        object->SetActive(false);
        Engine::UI::StretchToParent(object);
        auto* area = object->AddComponent<UISafeArea>();
        area->_ignoreTopUI = ignoreTopUI;
        area->OnSafeAreaChanged += [this] { ++applied; };
        object->SetActive(true);
        return area;
    }
    static Engine::UI::RectTransform* Rect(UISafeArea* area) {
        return area->GetGameObject()->GetComponent<Engine::UI::RectTransform>();
    }
    static void ExpectAnchors(UISafeArea* area, Engine::Vector2 min, Engine::Vector2 max) {
        EXPECT_NEAR(Rect(area)->GetAnchorMin().x, min.x, 1e-4f);
        EXPECT_NEAR(Rect(area)->GetAnchorMin().y, min.y, 1e-4f);
        EXPECT_NEAR(Rect(area)->GetAnchorMax().x, max.x, 1e-4f);
        EXPECT_NEAR(Rect(area)->GetAnchorMax().y, max.y, 1e-4f);
    }

    Engine::UI::Canvas* canvas = nullptr;
    int applied = 0;
};

TEST_F(SafeAreaTest, TheRectangleKeepsClearOfTheNotchesTheBannerAndTheTopBar) {
    auto* area = MakeArea(false);
    Frames(1);
    ExpectAnchors(area, {0, 80.0f / 2400}, {1, 2280.0f / 2400});
    EXPECT_EQ(applied, 1) << "applied on its first frame";

    area->OnBannerHeightChanged(150);
    area->SetTopUIHeight(120);
    ExpectAnchors(area, {0, 0.0958f}, {1, 0.9f});
    area->SetIgnoreTopUI(true);
    ExpectAnchors(area, {0, 0.0958f}, {1, 0.95f});
    EXPECT_EQ(applied, 4);

    // Every banner report re-applies, the same height too.
    area->OnBannerHeightChanged(150);
    area->OnBannerHeightChanged(150);
    EXPECT_EQ(applied, 6);
    // An unforced refresh with nothing changed does nothing; a new safe area applies.
    area->Refresh();
    EXPECT_EQ(applied, 6);
    Engine::Screen::SetSafeArea({40, 80, 1000, 2200});
    area->Refresh();
    EXPECT_EQ(applied, 7);
    ExpectAnchors(area, {40.0f / 1080, 0.0958f}, {1040.0f / 1080, 0.95f});
}

TEST_F(SafeAreaTest, OnceTheServicesAreUpTheBannerAndTheTopBarSettingsApply) {
    struct Case {
        bool topUIEnabled;
        bool ignoreTopUI;
        float top;
    };
    for (const Case c :
         {Case{true, false, 2160.0f}, Case{true, true, 2280.0f}, Case{false, false, 2280.0f}}) {
        SCOPED_TRACE(std::string(c.topUIEnabled ? "bar on" : "bar off") + (c.ignoreTopUI ? ", ignored" : ""));
        auto ads = Engine::ScriptableObject::CreateInstance<ReadyAds>();
        ads->height = 150;
        auto meta = Engine::ScriptableObject::CreateInstance<ReadyMeta>();
        meta->hold = true;
        meta->_default_settings.IsTopUIEnabled = c.topUIEnabled; // the live settings start from them
        meta->_default_settings.topUIHeight = 120;
        MakeRoot({ads, meta}, {});
        auto* area = MakeArea(c.ignoreTopUI);
        area->_topUIHeight = 500; // what it held before: the settings decide
        Frames(5);
        EXPECT_NEAR(Rect(area)->GetAnchorMin().y, 80.0f / 2400, 1e-4f) << "the services are not up yet";
        meta->Release();
        Frames(2);
        EXPECT_NEAR(Rect(area)->GetAnchorMin().y, 230.0f / 2400, 1e-4f) << "above the banner";
        if (!c.topUIEnabled) {
            EXPECT_TRUE(area->_ignoreTopUI) << "no bar: the top edge stays at the safe area";
        }
        EXPECT_NEAR(Rect(area)->GetAnchorMax().y, c.top / 2400, 1e-4f);

        // The ad service's banner reports reach it.
        ads->OnBannerHeightChanged.Invoke(0.0f);
        EXPECT_NEAR(Rect(area)->GetAnchorMin().y, 80.0f / 2400, 1e-4f);
        Engine::Object::DestroyImmediate(area->GetGameObject());
        ads->OnBannerHeightChanged.Invoke(10.0f); // no one left to hear it
        Engine::Object::DestroyImmediate(TessorinMeta::Instance()->GetGameObject());
        Frames(1);
    }
}

class TextWidthTest : public SdkTesting::SdkTest {
protected:
    TextWidthResizer* Make(const std::string& text, bool withElement = true) {
        object = Engine::UI::CreateUIObject("Label");
        object->SetActive(false);
        label = object->AddComponent<Engine::UI::Text>();
        label->SetFontSize(40);
        label->SetText(text);
        if (withElement) element = object->AddComponent<Engine::UI::LayoutElement>();
        auto* resizer = object->AddComponent<TextWidthResizer>();
        resizer->_minWidth = 50;
        resizer->_maxWidth = 200;
        object->SetActive(true);
        return resizer;
    }
    float Width() const { return object->GetComponent<Engine::UI::RectTransform>()->GetSizeDelta().x; }

    Engine::GameObject* object = nullptr;
    Engine::UI::Text* label = nullptr;
    Engine::UI::LayoutElement* element = nullptr;
};

TEST_F(TextWidthTest, TheWidthFollowsTheTextBetweenItsBoundsAndTheMaximumGoesToTheLayoutElement) {
    auto* resizer = Make("ab");
    resizer->ResizeText();
    const float narrow = label->GetPreferredWidth();
    EXPECT_EQ(Width(), std::max(50.0f, narrow));

    label->SetText("a much longer caption than the maximum allows");
    ASSERT_GT(label->GetPreferredWidth(), 200.0f);
    const float before = Width();
    resizer->ResizeText();
    EXPECT_EQ(Width(), before) << "the rectangle is not resized";
    EXPECT_TRUE(element->IsEnabled());
    EXPECT_EQ(element->preferredWidth, 200.0f);

    resizer->SetEnabled(false);
    EXPECT_FALSE(element->IsEnabled());
    EXPECT_EQ(element->preferredWidth, 0.0f);
}

TEST_F(TextWidthTest, ATextWithoutALayoutElementIsRemoved) {
    Make("ab", false);
    Engine::Ref<Engine::GameObject> gone(object);
    Frames(1);
    EXPECT_EQ(gone, nullptr);
}

} // namespace
