// The game raises the studio kit's three events in a real level: a game and its level number at
// the tap to play, a move when a bolt is screwed into a socket; the booster's holder, placed by
// the preloader, listens to the same assets.
#include <gtest/gtest.h>

#include <vector>

#include "SceneTesting.h"
#include "flow/controllers/KitGameEvents.h"
#include "kit/booster/TessoMetaBoosterHolder.h"
#include "puzzle/items/Socket.h"

namespace {

using namespace SceneTesting;
using Infrastructure::KitGameEvents;

Gameplay::Socket* SocketNear(Engine::Vector2 point) {
    Gameplay::Socket* best = nullptr;
    float bestDistance = 0.25f;
    for (auto* socket : Engine::GameObject::FindObjectsOfType<Gameplay::Socket>()) {
        const Engine::Vector3 p = socket->GetTransform()->GetPosition();
        const float d = (Engine::Vector2(p.x, p.y) - point).SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = socket;
        }
    }
    return best;
}

class KitGameEventsTest : public SceneTest {};

TEST_F(KitGameEventsTest, ALevelRaisesGameLevelAndMoveEvents) {
    Infrastructure::GameScenes::onlyLevel = "example_two_moves";
    MakeSdk();
    ASSERT_TRUE(BootToMenu());
    auto* holder = Engine::GameObject::FindObjectOfType<FelsorSDK::TessoMeta::TessoMetaBoosterHolder>();
    ASSERT_NE(holder, nullptr) << "placed by the preloader";
    EXPECT_EQ(holder->evGameStarted, KitGameEvents::GameStarted());
    EXPECT_EQ(holder->evLevelStarted, KitGameEvents::LevelStarted());
    EXPECT_EQ(holder->evMovePerformed, KitGameEvents::MovePerformed());
    EXPECT_NE(holder->gamec, nullptr);

    std::vector<std::string> heard;
    KitGameEvents::GameStarted()->AddListener(Engine::Delegate<void()>([&] { heard.push_back("game"); }));
    KitGameEvents::LevelStarted()->AddListener(Engine::Delegate<void(int32_t)>(
        [&](int32_t level) { heard.push_back("level " + std::to_string(level)); }));
    KitGameEvents::MovePerformed()->AddListener(Engine::Delegate<void()>([&] { heard.push_back("move"); }));

    ASSERT_TRUE(PlayToLevel());
    EXPECT_TRUE(heard.empty()) << "a loaded level is not yet a game";
    ASSERT_TRUE(TapToPlay());
    const int number = Controller()->CurrentLevelNumber();
    EXPECT_EQ(heard, (std::vector<std::string>{"game", "level " + std::to_string(number)}));

    // The left bolt to the empty socket above it: picking it up is not a move, screwing it in is.
    Gameplay::Socket* from = SocketNear({-1.5f, 1.5f});
    Gameplay::Socket* to = SocketNear({-1.5f, 3.3f});
    ASSERT_TRUE(from && to && from->Bolted() && !to->Bolted());
    Gameplay::Socket::OnClickEvent.Invoke(from);
    EXPECT_EQ(heard.size(), 2u);
    Gameplay::Socket::OnClickEvent.Invoke(to);
    EXPECT_EQ(heard.back(), "move");
    EXPECT_EQ(heard.size(), 3u);
}

} // namespace
