// Every shipped level under the game window's own controls, on the game's 1080x1920 screen: the
// board's sockets, bolts and lamps stay wholly clear of the timer, the top buttons, the booster
// row and the platform's top coin bar, so every tap the level needs reaches the board.

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Resources.h"
#include "Engine/SpriteRenderer.h"
#include "Engine/UI/EventSystem.h"
#include "SceneTesting.h"
#include "e2e/ClickPlan.h"
#include "kit/core/Helper.h"
#include "kit/core/UIRaycaster.h"
#include "meta/MetaPanels.h"
#include "puzzle/items/Bolt.h"
#include "puzzle/items/PowerSocketView.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/LevelBuilder.h"

namespace {

using namespace SceneTesting;
using Engine::Rect;

struct Control {
    std::string name;
    Rect rect;
};

// Screen pixels, y up, as the UI's screen rectangles.
Rect ScreenBox(Engine::Camera* camera, Engine::Vector3 min, Engine::Vector3 max) {
    const Engine::Vector3 a = camera->WorldToScreenPoint(min);
    const Engine::Vector3 b = camera->WorldToScreenPoint(max);
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}
bool Overlap(const Rect& a, const Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}
// Its whole area, as when it has grown in: a hidden button waits at scale 0.
Control ControlOf(const std::string& name, Engine::Component* control) {
    EXPECT_NE(control, nullptr) << name;
    if (!control) return {name, {}};
    Engine::Transform* transform = control->GetTransform();
    const Engine::Vector3 scale = transform->GetLocalScale();
    transform->SetLocalScale({1, 1, 1});
    const Rect rect = Engine::UI::RectTransformUtility::ScreenRect(
        control->GetGameObject()->GetComponent<Engine::UI::RectTransform>());
    transform->SetLocalScale(scale);
    return {name, rect};
}

class LevelClearanceTest : public SceneTest {
protected:
    // As the program sets up: the board's pointer-over-UI test asks the UI's event system.
    LevelClearanceTest() {
        Utils::UIRaycaster::RaycastAll = &Engine::UI::EventSystem::RaycastCountAt;
        Utils::UIRaycaster::PointerPosition = &Engine::UI::EventSystem::PointerScreenPosition;
    }
    ~LevelClearanceTest() override {
        app.reset();
        Utils::UIRaycaster::RaycastAll = nullptr;
        Utils::UIRaycaster::PointerPosition = nullptr;
    }

    // Every control of the game window that covers the board, shown or not: the restart mode
    // decides which top buttons a level shows, and the timer comes with the tap to play.
    static std::vector<Control> Controls() {
        auto* window = SceneUI()->GameWindow();
        std::vector<Control> controls = {
            ControlOf("timer", window->_timerContainer.Get()),
            ControlOf("menu button", window->MenuButton()),
            ControlOf("restart button", window->RestartButton()),
            ControlOf("settings button", window->SettingsButton()),
        };
        // Only a development build keeps the game window's continue button.
        if (window->ContinueButton())
            controls.push_back(ControlOf("continue button", window->ContinueButton()));
        for (const auto& [kind, button] : window->GetBoosterButtonMap())
            controls.push_back(ControlOf(Infrastructure::ToString(kind) + " button", button.Get()));
        // The coin bar spans the top of the screen when the platform turns it on.
        const float width = static_cast<float>(Engine::Screen::Width());
        const float height = static_cast<float>(Engine::Screen::Height());
        const float bar = TessorinSDK::kTopBarHeight * height / 1920.0f;
        controls.push_back({"top coin bar", Rect::MinMax(0, height - bar, width, height)});
        return controls;
    }

    // What the board shows of each socket, bolt and lamp.
    static std::vector<Control> Outlines(Gameplay::Level* level, Engine::Camera* camera) {
        std::vector<Control> out;
        auto sprites = [&](const std::string& name, Engine::GameObject* object) {
            for (auto* sprite : object->GetComponentsInChildren<Engine::SpriteRenderer>())
                if (sprite->IsEnabled() && !sprite->GetSpriteName().empty()) {
                    const Engine::Bounds bounds = sprite->GetBounds();
                    out.push_back({name + " " + sprite->GetGameObject()->GetName(),
                                   ScreenBox(camera, bounds.Min(), bounds.Max())});
                }
        };
        int index = 0;
        for (auto* socket : level->GetGameObject()->GetComponentsInChildren<Gameplay::Socket>()) {
            const Engine::Vector3 at = socket->GetTransform()->GetPosition();
            std::ostringstream name;
            name << "socket " << index++ << " at (" << at.x << ", " << at.y << ")";
            sprites(name.str(), socket->GetGameObject());
        }
        for (auto* bolt : level->GetGameObject()->GetComponentsInChildren<Gameplay::Bolt>())
            sprites("bolt", bolt->GetGameObject());
        for (auto* view : level->GetGameObject()->GetComponentsInChildren<Gameplay::PowerSocketView>())
            for (Engine::SpriteRenderer* lamp : {view->_greenSprite.Get(), view->_redSprite.Get()}) {
                const Engine::Bounds bounds = lamp->GetBounds();
                out.push_back({"lamp " + lamp->GetGameObject()->GetName(),
                               ScreenBox(camera, bounds.Min(), bounds.Max())});
            }
        return out;
    }
};

TEST_F(LevelClearanceTest, EverySocketBoltAndLampOfEveryLevelIsClearOfTheScreensControls) {
    const auto format = Engine::Resources::Resolve("levels/FORMAT.md");
    ASSERT_TRUE(format);
    std::vector<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator(format->parent_path()))
        if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
    std::sort(ids.begin(), ids.end());
    ASSERT_GT(ids.size(), 20u);

    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        Restart(true);
        Engine::Screen::SetSize(1080, 1920);
        Infrastructure::GameScenes::onlyLevel = id;
        ASSERT_TRUE(BootToMenu());
        ASSERT_TRUE(PlayToLevel());
        ASSERT_TRUE(TapToPlay());
        Step(60);
        Gameplay::Level* level = LoadedLevel();
        Engine::Camera* camera = Utils::Helper::Camera();
        ASSERT_NE(camera, nullptr);
        const std::vector<Control> controls = Controls();
        const std::vector<Control> outlines = Outlines(level, camera);
        EXPECT_FALSE(outlines.empty());
        for (const Control& item : outlines)
            for (const Control& control : controls)
                EXPECT_FALSE(Overlap(item.rect, control.rect)) << item.name << " under the " << control.name;
        // The click scripts' tap to play lands on the overlay, not on a button under it.
        const Engine::Vector3 tap = camera->WorldToScreenPoint({E2e::kTapToPlay.x, E2e::kTapToPlay.y, 0});
        for (const Control& control : controls)
            EXPECT_FALSE(control.rect.Contains({tap.x, tap.y})) << "the tap to play on the " << control.name;
    }
}

// The first bonus level, won by presses where its sockets show on the game's screen, with the
// timer and the buttons up: each bolt to the free socket above the board, then into the socket
// the last one left.
TEST_F(LevelClearanceTest, TheBonusLevelIsWonByPressesOnItsSockets) {
    Engine::Screen::SetSize(1080, 1920);
    Infrastructure::GameScenes::onlyLevel = "bonus_01";
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    Step(60);
    Gameplay::Level* level = LoadedLevel();
    Engine::Camera* camera = Utils::Helper::Camera();
    ASSERT_NE(camera, nullptr);
    const auto sockets = level->GetGameObject()->GetComponentsInChildren<Gameplay::Socket>();
    ASSERT_EQ(sockets.size(), 4u);
    auto press = [&](Gameplay::Socket* socket) {
        const Engine::Vector3 at = camera->WorldToScreenPoint(socket->GetTransform()->GetPosition());
        Engine::Input::InjectPointerDown(at.x, at.y);
        Step(2);
        Engine::Input::InjectPointerUp(at.x, at.y);
        Step(2);
    };
    const std::pair<int, int> moves[] = {{0, 3}, {1, 0}, {2, 1}};
    for (const auto& [from, to] : moves) {
        SCOPED_TRACE(std::to_string(from) + ">" + std::to_string(to));
        press(sockets[static_cast<size_t>(from)]);
        Step(20);
        press(sockets[static_cast<size_t>(to)]);
        ASSERT_TRUE(StepUntil([&] { return sockets[static_cast<size_t>(to)]->Bolted(); }, 120));
        Step(60);
    }
    EXPECT_TRUE(StepUntil([] { return SceneUI()->VictoryWindow()->IsShown(); }, 600));
}

} // namespace
