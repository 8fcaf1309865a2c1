/*
 * Declares the smart button component and the records that tell it how to draw its images and
 * texts. The settings are public fields, while state changes are meant to go through the three Set
 * methods, which keep the button, the visuals and the event in step.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace TessorinSDK {

class UIButtonManager;

// Colours for one image; an entry whose image is gone is skipped.
struct ImageColorInfo {
    Engine::Ref<Engine::UI::Image> image;
    Engine::Color colorNormal{1, 1, 1, 1};
    Engine::Color colorDisabled{0.5f, 0.5f, 0.5f, 1};
};

struct TextColorInfo {
    Engine::Ref<Engine::UI::Text> textField;
    Engine::Color colorNormal{1, 1, 1, 1};
    Engine::Color colorDisabled{0.5f, 0.5f, 0.5f, 1};
};

// Sprites for one image by state. A missing pressed or disabled sprite falls back to the next one
// that applies, and a missing normal sprite leaves the image as it is.
struct ImageStateInfo {
    Engine::Ref<Engine::UI::Image> image;
    Engine::UI::SpriteRef spriteNormal;
    Engine::UI::SpriteRef spritePressed;
    Engine::UI::SpriteRef spriteDisabled;
    // Added to the image's rest height while the pressed sprite shows: a rest y of 10 becomes 8.
    float yOffsetPressed = -2.0f;
};

// Takes over when a button clicks: on release inside it, repeatedly while held, or once after a long
// hold; keeps a loading state and recolours and re-sprites its images and texts by state.
class UIButtonExtension : public Engine::Behaviour,
                          public Engine::UI::IPointerDownHandler,
                          public Engine::UI::IPointerUpHandler {
public:
    // May be null, in which case the button works but joins no registry. It is read when the
    // component is enabled and disabled.
    std::shared_ptr<UIButtonManager> _buttonManager;
    // The button on the same object when left empty.
    Engine::Ref<Engine::UI::Button> button;
    bool IsContinuous = false;
    float _initialDelay = 0.5f;
    float _minInterval = 0.05f;
    float _maxInterval = 0.5f;
    // Seconds of repeating until the shortest interval is reached. It is a divisor, so keep it
    // above zero.
    float _easeTime = 1.0f;
    bool IsLongPress = false;
    // Seconds to hold before the click; also a divisor, to be kept above zero.
    float _longPressTime = 1.0f;
    // Long-press progress, 0 to 1.
    std::function<void(float)> OnPressing;
    // Seconds held so far, set back to zero when a long press begins.
    float _pressingTime = 0.0f;
    // Change it through SetLoading; writing it directly leaves the button and the indicator as
    // they were.
    bool IsLoading = false;
    bool IsPressed = false;
    std::vector<ImageColorInfo> _imageColorInfos;
    std::vector<TextColorInfo> _textColorInfos;
    std::vector<ImageStateInfo> _imageStateInfos;
    Engine::Ref<Engine::GameObject> _loadingIndicator;
    Engine::Event<bool> OnInteractableStateChanged;

    virtual void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    virtual void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

    void SetInteractableState(bool isInteractable);
    void SetDisabled(bool disabled);
    void SetLoading(bool loading);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Interactable() const;
    void CheckInteractableState();
    void ApplyStateVisuals();
    void Click();
    void StopRoutines();

    // Static and given a reference instead of `this`, so the coroutine can notice that its
    // component has been destroyed.
    static Engine::Routine RepeatRoutine(Engine::Ref<UIButtonExtension> self);
    static Engine::Routine LongPressRoutine(Engine::Ref<UIButtonExtension> self);

    Engine::Coroutine _repeatRoutine;
    Engine::Coroutine _longPressRoutine;
    // The button's own transition as Awake found it, put back when SetDisabled enables the button.
    Engine::UI::Selectable::Transition _transition = Engine::UI::Selectable::Transition::ColorTint;
    std::map<const Engine::UI::Image*, Engine::Vector2> _originalImagePositions;
    // Starts as true, so the first check raises the event only for a button that is not
    // interactable.
    bool _lastInteractableState = true;
};

} // namespace TessorinSDK
