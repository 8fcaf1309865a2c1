#pragma once

// One level file played headless through the real game: a camera and a tap handler as
// the game scene has them, the level built from its file, taps fed in as pointer presses.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "flow/state/PauseManager.h"
#include "puzzle/board/ClickHandler.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/RewardOffers.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/Level.h"
#include "puzzle/level/LevelBuilder.h"
#include "puzzle/level/LevelTimer.h"
#include "puzzle/resources/LevelDurationConfig.h"

namespace LevelTesting {

// A bolt taken out of one socket and put into another: two taps. Without a `from`, one tap that
// buys the reward lock of socket `to` open.
struct Move {
    int from = -1;
    int to = -1;
    bool Buys() const { return from < 0; }
};

inline std::string ToString(const std::vector<Move>& moves) {
    std::string text;
    for (const Move& m : moves)
        text += (text.empty() ? "" : " ") +
                (m.Buys() ? "$" + std::to_string(m.to) : std::to_string(m.from) + ">" + std::to_string(m.to));
    return text.empty() ? "(none)" : text;
}

// The game flow's offers as a player who pays: every offer answers at once with `result`.
class ScriptedOffers : public Gameplay::IRewardOffers {
public:
    UI::RewardResult result = UI::RewardResult::Rewarded;
    Infrastructure::EconomyModel model = Infrastructure::EconomyModel::OnlyTickets;
    int coinOffers = 0;
    int offers = 0;

    Infrastructure::EconomyModel EconomyModel() override { return model; }
    void ShowCoinOffer(Infrastructure::RewardType, ResultCallback callback, bool) override {
        ++coinOffers;
        if (callback) callback(result);
    }
    void ShowOffer(Infrastructure::RewardType, ResultCallback callback, int, bool) override {
        ++offers;
        if (callback) callback(result);
    }
};

class LevelSession {
public:
    static constexpr float kFrame = 0.02f;
    // A plank this slow, for this many frames in a row, has come to rest.
    static constexpr float kRestSpeed = 0.02f;
    static constexpr float kRestSpin = 1.0f; // degrees per second
    static constexpr int kRestFrames = 5;
    // Swinging planks never rest; the board counts as settled after this long.
    static constexpr int kSettleCap = 150;
    static constexpr int kWaitCap = 150;
    static constexpr int kCompletionCap = 150;

    explicit LevelSession(const std::string& id) {
        Engine::Debug::SetStderrEnabled(false);
        _app = std::make_unique<Engine::Application>();
        _app->Start();
        Gameplay::RewardOffers::Set(&_offers);

        auto* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        _camera = cameraObject->AddComponent<Engine::Camera>();
        _camera->SetOrthographic(true);
        _camera->SetOrthographicSize(5.0f);
        Engine::GameObject::Create("Click Handler")->AddComponent<Gameplay::ClickHandler>();

        auto& container = Engine::DiContainer::Project();
        container.BindInstance(std::make_shared<Infrastructure::PauseManager>());
        container.BindInstance(std::make_shared<Gameplay::LevelDurationConfig>());

        Engine::GameObject* root = Gameplay::LevelBuilder::Load(id);
        if (!root) return;
        Engine::GameObject* copy = container.InstantiateAndInject(root);
        _level = copy->GetComponent<Gameplay::Level>();
        if (!_level) return;
        _level->OnLevelCompleted += Engine::Delegate<void()>(this, [this] { ++_completions; });
        _level->OnLevelLosing += Engine::Delegate<void()>(this, [this] { ++_losses; });

        for (auto* socket : copy->GetComponentsInChildren<Gameplay::Socket>())
            _sockets.emplace_back(socket);
        for (auto* plank : copy->GetComponentsInChildren<Gameplay::Plank>())
            _planks.emplace_back(plank);

        // The game flow starts play once the level has loaded; by then the board has settled its start-up.
        for (int i = 0; i < 60 && !_level->GetPlankHolder()->IsSubscribed(); ++i)
            Step();
        _level->StartGameProcess();
        _startFrame = _frames;
        Settle();
    }

    ~LevelSession() {
        Gameplay::RewardOffers::Set(nullptr);
        _app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    bool Loaded() const { return _level.Get() != nullptr; }
    Gameplay::Level* GetLevel() const { return _level.Get(); }
    Engine::Camera* GetCamera() const { return _camera.Get(); }
    int SocketCount() const { return static_cast<int>(_sockets.size()); }
    Gameplay::Socket* SocketAt(int i) const { return _sockets[static_cast<size_t>(i)].Get(); }
    int PlankCount() const { return static_cast<int>(_planks.size()); }
    // Null once the plank is destroyed (a counted drop destroys it).
    Gameplay::Plank* PlankAt(int i) const { return _planks[static_cast<size_t>(i)].Get(); }
    bool OnBoard(int plank) const {
        Gameplay::Plank* p = PlankAt(plank);
        if (!p) return false;
        for (const auto& listed : _level->GetPlankHolder()->Planks())
            if (listed == p) return true;
        return false;
    }
    int Completions() const { return _completions; }
    int Losses() const { return _losses; }
    bool Won() const { return _completions > 0; }
    // Game seconds since play started.
    float PlayedSeconds() const { return static_cast<float>(_frames - _startFrame) * kFrame; }
    const Engine::LogCapture& Logs() const { return _logs; }
    ScriptedOffers& Offers() { return _offers; }

    void Step() {
        _app->Step(kFrame);
        ++_frames;
    }

    // A press and release on the socket, where the camera shows it.
    void Tap(int socket) {
        const Engine::Vector3 at =
            _camera->WorldToScreenPoint(SocketAt(socket)->GetTransform()->GetPosition());
        Engine::Input::InjectPointerDown(at.x, at.y);
        Step();
        Engine::Input::InjectPointerUp(at.x, at.y);
        Step();
    }

    // Both taps of a move, then frames until the board is still. A player waits with the bolt
    // in hand while a swinging plank covers the target; false when it never cleared.
    bool Play(const Move& move) {
        if (move.Buys()) {
            Tap(move.to);
            Settle();
            return !SocketAt(move.to)->_rewardLock;
        }
        Tap(move.from);
        for (int i = 0; i < kWaitCap && !Takes(move.to); ++i)
            Step();
        Tap(move.to);
        const bool moved = SocketAt(move.to)->Bolted() && !_level->GetSocketHolder()->CurrentBolt();
        Settle();
        return moved;
    }

    // Frames until every plank on the board rests (or the cap), and, once the board is
    // empty, until the completion has been reported.
    void Settle() {
        int still = 0;
        for (int i = 0; i < kSettleCap; ++i) {
            if (AllPlanksGone()) break;
            still = Resting() ? still + 1 : 0;
            if (still >= kRestFrames) return;
            Step();
        }
        for (int i = 0; i < kCompletionCap && AllPlanksGone() && !Won(); ++i)
            Step();
    }

    bool AllPlanksGone() const { return _level->GetPlankHolder()->Planks().empty(); }

    // Moves a player could make: a bolt to an empty socket that takes it now, or, while planks
    // still move, may take it once they have passed.
    std::vector<Move> LegalMoves() const {
        const bool moving = !Resting();
        std::vector<Move> moves;
        for (int to = 0; to < SocketCount(); ++to)
            if (SocketAt(to)->_rewardLock) moves.push_back({-1, to});
        for (int from = 0; from < SocketCount(); ++from) {
            if (!SocketAt(from)->Bolted()) continue;
            for (int to = 0; to < SocketCount(); ++to) {
                const Gameplay::Socket* s = SocketAt(to);
                if (to == from || s->Bolted() || s->_padlocked || s->_rewardLock) continue;
                if (moving || Takes(to)) moves.push_back({from, to});
            }
        }
        return moves;
    }
    bool Takes(int socket) const {
        const Gameplay::Socket* s = SocketAt(socket);
        return !s->IsObstructed() && !s->_padlocked;
    }

    // Which sockets hold bolts and which planks are still on the board.
    std::string Key() const {
        std::string key;
        for (int i = 0; i < SocketCount(); ++i) {
            const Gameplay::Socket* s = SocketAt(i);
            key += s->Bolted() ? 'b' : s->_padlocked ? 'p' : s->_rewardLock ? 'r' : '.';
        }
        key += '|';
        for (int i = 0; i < PlankCount(); ++i)
            key += OnBoard(i) ? 'p' : '.';
        return key;
    }

    // Every plank on the board is still, or turns only with the motor of a rotating socket.
    bool Resting() const {
        for (int i = 0; i < PlankCount(); ++i) {
            if (!OnBoard(i) || TurnedByMotor(i)) continue;
            Engine::Rigidbody2D* body = PlankAt(i)->GetRigidbody2D();
            if (body->GetVelocity().Magnitude() > kRestSpeed) return false;
            if (std::fabs(body->GetAngularVelocity()) > kRestSpin) return false;
        }
        return true;
    }

    // A locked rotating socket drives the plank: it never rests.
    bool TurnedByMotor(int plank) const {
        for (int k = 0; k < SocketCount(); ++k) {
            const Gameplay::Socket* s = SocketAt(k);
            if (s->_rotate && s->IsLocked() && s->JointFor(PlankAt(plank))) return true;
        }
        return false;
    }

private:
    Engine::LogCapture _logs;
    ScriptedOffers _offers;
    std::unique_ptr<Engine::Application> _app;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Gameplay::Level> _level;
    std::vector<Engine::Ref<Gameplay::Socket>> _sockets;
    std::vector<Engine::Ref<Gameplay::Plank>> _planks;
    int _frames = 0;
    int _startFrame = 0;
    int _completions = 0;
    int _losses = 0;
};

} // namespace LevelTesting
