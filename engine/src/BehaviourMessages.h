#pragma once

// Engine-side senders of the Behaviour callbacks that subsystems raise. Private to engine/.

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"

namespace Engine::detail {

struct BehaviourMessages {
    using Receivers = std::vector<std::pair<std::shared_ptr<ObjectCell>, Behaviour*>>;

    // Every live behaviour on the object, enabled or not, in component order.
    static void Collect(const GameObject* object, Receivers& out) {
        for (const auto& slot : object->ComponentSlots())
            if (auto* b = slot.component->AsBehaviour(); b && b->IsAlive()) out.emplace_back(b->Cell(), b);
    }

    static void TriggerEnter(Behaviour* b, Collider2D* other) {
        Send(b, [&] { b->OnTriggerEnter2D(other); });
    }
    static void TriggerExit(Behaviour* b, Collider2D* other) {
        Send(b, [&] { b->OnTriggerExit2D(other); });
    }
    static void CollisionEnter(Behaviour* b, const Collision2D& c) {
        Send(b, [&] { b->OnCollisionEnter2D(c); });
    }
    static void CollisionExit(Behaviour* b, const Collision2D& c) {
        Send(b, [&] { b->OnCollisionExit2D(c); });
    }
    static void BecameVisible(Behaviour* b) {
        Send(b, [&] { b->OnBecameVisible(); });
    }
    static void BecameInvisible(Behaviour* b) {
        Send(b, [&] { b->OnBecameInvisible(); });
    }

private:
    // A throwing callback is logged and does not stop the others.
    template <class F> static void Send(Behaviour* b, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Debug::LogException(e, b);
        } catch (...) {
            Debug::LogException(std::current_exception(), b);
        }
    }
};

} // namespace Engine::detail
