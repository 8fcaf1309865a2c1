// The scene component that ties the icon ad to a rectangle of the game's UI: it finds the audio
// ads through the SDK root, waits for the SDK's start when needed, and links the icon at the
// position its own table reads.

#include <memory>

#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIBehaviour.h"
#include "Externals/AudioAdSdk.h"
#include "ads/AudioAds.h"
#include "platform/core/SdkTesting.h"

namespace {

using Externals::AudioAdSdk;

class UpdateAudioAdPositionTest : public SdkTesting::SdkTest {
protected:
    // The root is made with autoInit off, which leaves the moment of the ad SDK's start to each
    // test. AudioAdSdk is reached through static calls, so it is reset before and after, or one
    // test's placements and icons would show up in the next.
    UpdateAudioAdPositionTest() {
        AudioAdSdk::Reset();
        audio = Engine::ScriptableObject::CreateInstance<TessorinSDK::AudioAds>();
        audio->iconId = "icon-1";
        MakeRoot({}, {audio}, false);
    }
    ~UpdateAudioAdPositionTest() override { AudioAdSdk::Reset(); }

    // Builds a canvas with a slot beneath it and hands both to the component before a frame runs.
    TessorinSDK::UpdateAudioAdPosition* Place() {
        auto* canvasObject = Engine::UI::CreateUIObject("Canvas");
        auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        auto* slot = Engine::UI::CreateUIObject("IconSlot", canvasObject->GetTransform());
        auto* component = slot->AddComponent<TessorinSDK::UpdateAudioAdPosition>();
        component->rect = Engine::UI::RequireRectTransform(slot);
        component->canvas = canvas;
        return component;
    }

    std::shared_ptr<TessorinSDK::AudioAds> audio;
};

TEST_F(UpdateAudioAdPositionTest, TheIconIsLinkedOnceTheSdkHasStartedAtTheComponentsReading) {
    // A position name the component's table does not know; the link is still made, at TopLeft.
    audio->iconPosition = "Centered";
    AudioAdSdk::CreatePlacement(Externals::AudioPlacementType::AudioIconAd, "icon-1");
    Place();
    Frames(10);
    EXPECT_EQ(AudioAdSdk::Calls().icons.count("icon-1"), 0u) << "not before the SDK's start";
    AudioAdSdk::Initialize("key");
    // Two frames are only 0.04 s, too early for the link; the ten that follow bring the total to
    // 0.24 s.
    Frames(2);
    EXPECT_EQ(AudioAdSdk::Calls().icons.count("icon-1"), 0u) << "100 ms after it";
    Frames(10);
    ASSERT_EQ(AudioAdSdk::Calls().icons.count("icon-1"), 1u);
    const auto view = AudioAdSdk::Calls().icons.at("icon-1");
    EXPECT_TRUE(view.linked);
    EXPECT_EQ(view.linkedPosition, Externals::AudioIconPosition::TopLeft)
        << "\"Centered\" is not in its table";
}

TEST_F(UpdateAudioAdPositionTest, NothingIsLinkedWhenTheFeatureIsOff) {
    // Everything else a link needs is present below, a started SDK, a placement and a slot, so
    // this flag alone accounts for the missing icon after 0.4 s.
    audio->isFeatureEnabled = false;
    AudioAdSdk::Initialize("key");
    Frames(2);
    AudioAdSdk::CreatePlacement(Externals::AudioPlacementType::AudioIconAd, "icon-1");
    Place();
    Frames(20);
    EXPECT_EQ(AudioAdSdk::Calls().icons.count("icon-1"), 0u);
}

} // namespace
