#pragma once

#include <memory>

#include "Engine/Object.h"
#include "Engine/ScriptableObject.h"
#include "Engine/Tween.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "ui/buttons/MyButton.h"

namespace UI {

// The pictures shared by the bonus calendar's day buttons.
class DayButtonConfig : public Engine::ScriptableObject {
public:
    Engine::UI::SpriteRef _pastDaySprite;
    Engine::UI::SpriteRef _presentlyDaySprite;
    Engine::UI::SpriteRef _featureDaySprite;

    Engine::UI::SpriteRef PastDaySprite() const { return _pastDaySprite; }
    Engine::UI::SpriteRef PresentlyDaySprite() const { return _presentlyDaySprite; }
    Engine::UI::SpriteRef FeatureDaySprite() const { return _featureDaySprite; }

    void DeclareFields(Engine::FieldRegistry&) override {}
};

} // namespace UI

namespace UI::Buttons {

enum class DayState : int { Past = 0, Presently = 1, Feature = 2 };

// One day of the bonus calendar.
class DayButton : public MyButton {
public:
    // Scene data.
    std::shared_ptr<DayButtonConfig> _dayButtonConfig;
    Engine::Ref<Engine::UI::Text> _dayNumberText;
    Engine::Ref<Engine::UI::Image> _completeMark;
    bool useMaterial = true;
    // The text looks of days to come and of the others; the UI draws text in one colour, so
    // a "material" here is the colour it gives.
    Engine::Color _lightText{1, 1, 1, 1};
    Engine::Color _darkText{0.2f, 0.2f, 0.2f, 1};
    Engine::Color _solidColor{1, 1, 1, 1};
    Engine::Color _transparentColor{1, 1, 1, 0.5f};

    void Initialize(int buttonIndex);
    void Select();
    void Deselect();

    int ButtonNumber() const { return _buttonNumber; }
    bool IsSelected() const { return _isSelected; }
    DayState State() const;

private:
    void SetSelected(bool selected);
    int _buttonNumber = 0;
    bool _isSelected = false;
};

} // namespace UI::Buttons
