#pragma once

// Finds moves that win a level by searching over the real game: depth first, the moves
// that free planks first, each position reached by replaying its moves on a fresh level
// (the game is deterministic), positions seen before skipped.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/puzzle/levels/LevelSession.h"

namespace LevelTesting {

struct SolverLimits {
    int maxMoves = 16;
    // Fresh levels the search may build (the first one included).
    int maxSessions = 60;
};

struct SolverResult {
    std::optional<std::vector<Move>> moves;
    int sessions = 0;
    int positions = 0;
};

class LevelSolver {
public:
    LevelSolver(std::string id, SolverLimits limits) : _id(std::move(id)), _limits(limits) {}

    SolverResult Solve() {
        _result = {};
        _seen.clear();
        auto session = Open({});
        if (session && session->Loaded()) {
            std::vector<Move> path;
            if (Explore(std::move(session), path)) _result.moves = path;
        }
        return _result;
    }

    // Moves ranked by what they do to the planks: free one (from its last hinge, or from a pin
    // it rests on), loosen one, and not pin one again.
    static std::vector<Move> Ranked(const LevelSession& s) {
        std::vector<std::pair<int, Move>> scored;
        for (const Move& m : s.LegalMoves()) {
            // Opening a socket is worth trying once the planks have been freed as far as they go.
            if (m.Buys()) {
                scored.emplace_back(5, m);
                continue;
            }
            int score = 0;
            for (int p = 0; p < s.PlankCount(); ++p) {
                if (!s.OnBoard(p)) continue;
                const Gameplay::Plank* plank = s.PlankAt(p);
                int holders = 0;
                bool heldByFrom = false;
                for (int k = 0; k < s.SocketCount(); ++k) {
                    const Gameplay::Socket* socket = s.SocketAt(k);
                    if (!socket->IsLocked() || !socket->JointFor(plank)) continue;
                    ++holders;
                    heldByFrom |= k == m.from;
                }
                const bool pinnedByTo = s.SocketAt(m.to)->JointFor(plank) != nullptr;
                if (pinnedByTo) score -= 30;
                if (heldByFrom && !pinnedByTo) score += holders == 1 ? 100 : 10;
                if (holders == 0 && RestsOn(*plank, *s.SocketAt(m.from))) score += 100;
            }
            scored.emplace_back(score, m);
        }
        std::stable_sort(scored.begin(), scored.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<Move> moves;
        for (const auto& [score, m] : scored)
            moves.push_back(m);
        return moves;
    }

    // The socket's pin touches the plank's shape.
    static bool RestsOn(const Gameplay::Plank& plank, const Gameplay::Socket& socket) {
        const Engine::Vector3 local =
            plank.GetTransform()->InverseTransformPoint(socket.GetTransform()->GetPosition());
        const float reach = Gameplay::LevelBuilder::SocketPinRadius + 0.05f;
        for (const auto& collider : plank.Colliders2D()) {
            if (auto* box = dynamic_cast<const Engine::BoxCollider2D*>(collider.Get())) {
                const float dx = std::max(0.0f, std::fabs(local.x) - box->GetSize().x * 0.5f);
                const float dy = std::max(0.0f, std::fabs(local.y) - box->GetSize().y * 0.5f);
                if (std::hypot(dx, dy) <= reach) return true;
            } else if (auto* circle = dynamic_cast<const Engine::CircleCollider2D*>(collider.Get())) {
                if (std::hypot(local.x, local.y) <= circle->GetRadius() + reach) return true;
            }
        }
        return false;
    }

private:
    std::unique_ptr<LevelSession> Open(const std::vector<Move>& path) {
        if (_result.sessions >= _limits.maxSessions) return nullptr;
        ++_result.sessions;
        auto session = std::make_unique<LevelSession>(_id);
        if (!session->Loaded()) return session;
        for (const Move& m : path)
            session->Play(m);
        return session;
    }

    // The session stands at the end of path; its first move continues it, the others replay.
    bool Explore(std::unique_ptr<LevelSession> session, std::vector<Move>& path) {
        if (session->Won()) return true;
        if (session->AllPlanksGone() || static_cast<int>(path.size()) >= _limits.maxMoves) return false;
        if (!_seen.insert(session->Key()).second) return false;
        ++_result.positions;
        const std::vector<Move> moves = Ranked(*session);
        for (size_t i = 0; i < moves.size(); ++i) {
            std::unique_ptr<LevelSession> next = i == 0 ? std::move(session) : Open(path);
            if (!next) return false;
            if (!next->Play(moves[i])) continue;
            path.push_back(moves[i]);
            if (Explore(std::move(next), path)) return true;
            path.pop_back();
        }
        return false;
    }

    std::string _id;
    SolverLimits _limits;
    SolverResult _result;
    std::set<std::string> _seen;
};

} // namespace LevelTesting
