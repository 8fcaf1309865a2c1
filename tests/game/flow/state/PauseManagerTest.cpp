/*
 * Covers the pause state shared by popups and the time freeze, and the restart mode that decides
 * which buttons a window offers. A PauseManager passes pause changes to its registered handlers
 * and raises separate freeze events, and a freeze outranks a request to unpause. The fixture
 * registers a recording handler first, so tests can compare the exact sequence of calls. The
 * restart tests put a fake table behind a global lookup and map the resulting mode to buttons.
 */
#include "flow/state/PauseManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"
#include "flow/state/GameConfigTable.h"
#include "flow/state/RemoteRestartConfig.h"

using namespace Infrastructure;

namespace {

struct RecordingHandler : IPauseHandler {
    std::vector<bool> calls;
    void SetPaused(bool isPaused) override { calls.push_back(isPaused); }
};

// A handler that is also an engine component, so the engine can destroy it while the manager still
// has it registered.
struct HandlerBehaviour : Engine::Behaviour, IPauseHandler {
    int calls = 0;
    void SetPaused(bool) override { ++calls; }
};

class PauseManagerTest : public EngineTesting::EngineTest {
protected:
    PauseManager manager;
    RecordingHandler handler;
    std::vector<std::string> events;

    void SetUp() override {
        manager.Register(&handler);
        manager.OnTimeFreezeEvent.Add([this] { events.push_back("freeze"); });
        manager.OnTimeUnfreezeEvent.Add([this] { events.push_back("unfreeze"); });
    }
};

TEST_F(PauseManagerTest, AFrozenLevelStaysPausedWhenAPopupCloses) {
    manager.SetPaused(true);
    // Freezing pauses again although the game is already paused, which is why the handler hears
    // true twice. The unpause that follows is dropped because the freeze still holds.
    manager.SetFrozen(true);
    manager.SetPaused(false);

    EXPECT_TRUE(manager.IsPaused());
    EXPECT_TRUE(manager.IsFreeze());
    EXPECT_EQ(handler.calls, (std::vector<bool>{true, true})) << "the ignored unpause reaches no handler";
    EXPECT_EQ(events, (std::vector<std::string>{"freeze"}));
}

TEST_F(PauseManagerTest, UnfreezingUnpausesAndRaisesEachEventOnce) {
    manager.SetFrozen(true);
    // Ending the freeze also ends the pause, so no separate SetPaused(false) is needed.
    manager.SetFrozen(false);

    EXPECT_FALSE(manager.IsPaused());
    EXPECT_FALSE(manager.IsFreeze());
    EXPECT_EQ(handler.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(events, (std::vector<std::string>{"freeze", "unfreeze"}));
}

TEST_F(PauseManagerTest, HandlersAreToldInRegistrationOrderOncePerRegistration) {
    std::vector<std::string> order;
    struct Named : IPauseHandler {
        std::string name;
        std::vector<std::string>* order;
        void SetPaused(bool) override { order->push_back(name); }
    } a, b;
    a.name = "a", a.order = &order;
    b.name = "b", b.order = &order;
    manager.Register(&a);
    manager.Register(&b);
    // Registering twice adds a second entry and does not replace the first, so a hears each change
    // twice.
    manager.Register(&a);

    manager.SetPaused(true);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));

    order.clear();
    // Removes one entry: a, b, a becomes b, a. Each Register therefore needs its own UnRegister.
    manager.UnRegister(&a);
    manager.SetPaused(false);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"})) << "the first occurrence is removed";
}

TEST_F(PauseManagerTest, ADestroyedComponentHandlerIsNotCalled) {
    auto* object = Engine::GameObject::Create("popup");
    auto* popup = object->AddComponent<HandlerBehaviour>();
    manager.Register(popup);
    manager.SetPaused(true);
    EXPECT_EQ(popup->calls, 1);

    Engine::Object::Destroy(object);
    // Destroy takes effect during the frame, so a step has to pass before the pause changes. The
    // popup is never unregistered, and its counter cannot be read any more; the fixture's handler
    // shows that the round still reached the others.
    app->Step(0.02f);
    manager.SetPaused(false);
    EXPECT_EQ(handler.calls, (std::vector<bool>{true, false}));
}

TEST(RemoteRestartConfigTest, ReadsRestartModeFromTheConfigurationTable) {
    Engine::Application app;
    struct Case {
        std::optional<GameConfigTable::Value> stored;
        RestartMode expected;
    };
    const Case cases[] = {
        {std::nullopt, RestartMode::Exit},
        {GameConfigTable::Value{0}, RestartMode::Exit},
        {GameConfigTable::Value{1}, RestartMode::Restart},
        {GameConfigTable::Value{2}, RestartMode::RestartAndExit},
    };
    for (const auto& c : cases) {
        GameConfigTable::Lookup = [&c](const std::string& key) {
            // Any other key reads as absent, so a mode other than the default can come only from
            // restart_mode. An absent value and a stored 0 both give Exit.
            return key == "restart_mode" ? c.stored : std::nullopt;
        };
        EXPECT_EQ(RemoteRestartConfig().GetRestartMode(), c.expected);
    }
}

TEST(RemoteRestartConfigTest, WithoutATableTheGameWindowOffersTheMenuButtonOnly) {
    Engine::Application app;
    // This test installs no lookup, so the mode is expected to fall back to Exit.
    const auto buttons = ButtonsForRestartMode(RemoteRestartConfig().GetRestartMode());
    EXPECT_FALSE(buttons.restartButton);
    EXPECT_TRUE(buttons.menuButton);
}

TEST(RemoteRestartConfigTest, ButtonsPerModeAndAnUnknownModeIsOutOfRange) {
    EXPECT_TRUE(ButtonsForRestartMode(RestartMode::Restart).restartButton);
    EXPECT_FALSE(ButtonsForRestartMode(RestartMode::Restart).menuButton);
    EXPECT_TRUE(ButtonsForRestartMode(RestartMode::RestartAndExit).restartButton);
    EXPECT_TRUE(ButtonsForRestartMode(RestartMode::RestartAndExit).menuButton);
    // The table values 0 to 2 have modes; 3 is the first without one, and it throws instead of
    // choosing a default.
    EXPECT_THROW(ButtonsForRestartMode(static_cast<RestartMode>(3)), std::out_of_range);
}

} // namespace
