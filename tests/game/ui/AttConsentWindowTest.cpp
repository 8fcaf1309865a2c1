// The tracking-consent window: its confirm button raises the event, when anyone listens, and
// destroys the window either way.
#include <gtest/gtest.h>

#include "UiTesting.h"
#include "ui/windows/AttConsentWindow.h"

namespace {

using namespace UiTesting;

// Builds the window by hand, with its confirm button wired before the object wakes.
class AttConsentWindowTest : public UiTest {
protected:
    TessorinSDK::AttConsentWindow* MakeWindow() {
        auto* object = Engine::UI::CreateUIObject("AttConsentWindow");
        object->SetActive(false);
        auto* window = object->AddComponent<TessorinSDK::AttConsentWindow>();
        window->_consentButton = MakeButton("Confirm", object->GetTransform());
        object->SetActive(true);
        return window;
    }
};

TEST_F(AttConsentWindowTest, ConfirmingRaisesTheEventAndDestroysTheWindowEvenWithoutListeners) {
    for (bool listened : {true, false}) {
        SCOPED_TRACE(listened ? "listened" : "nobody listens");
        auto* window = MakeWindow();
        // Taken before the click: the Ref reads false once its object is destroyed, whereas the
        // raw `window` pointer would dangle.
        Engine::Ref<Engine::GameObject> object = window->GetGameObject();
        int raised = 0;
        // In the second pass the event has no handler, so the click must cope with raising it to
        // nobody.
        if (listened) window->OnAttConsentEvent += [&raised] { ++raised; };
        window->_consentButton->ClickButton();
        // Destruction is given a frame to take effect.
        Step(1);
        EXPECT_EQ(raised, listened ? 1 : 0);
        EXPECT_FALSE(object) << "the window is gone";
    }
}

} // namespace
