#pragma once

#include <algorithm>
#include <vector>

#include "Engine/Event.h"

// GlobalEvents<> is the common base of the channels; GlobalEvents<T> is the channel of T.
template <class T = void> class GlobalEvents;

// Every typed channel that ever had a subscriber, each once.
class GlobalEventsMaitenance {
public:
    static std::vector<GlobalEvents<>*>& globalEvents() {
        static std::vector<GlobalEvents<>*> list;
        return list;
    }
    static void RegisterNewEventSystem(GlobalEvents<>* eventSystem) {
        auto& list = globalEvents();
        if (std::find(list.begin(), list.end(), eventSystem) != list.end()) return;
        list.push_back(eventSystem);
    }
    // For tests: forgets the registry and every registered channel's subscribers.
    static void Reset();
};

template <> class GlobalEvents<void> {
public:
    GlobalEvents() = default;
    virtual ~GlobalEvents() = default;

protected:
    friend class GlobalEventsMaitenance;
    virtual void ClearSubscribers() = 0;
};

inline void GlobalEventsMaitenance::Reset() {
    for (auto* channel : globalEvents())
        channel->ClearSubscribers();
    globalEvents().clear();
}

// A process-wide channel per data type: publishers and subscribers never see each other.
template <class T> class GlobalEvents : public GlobalEvents<> {
public:
    using Handler = Engine::Delegate<void(T)>;

    // Subscribe with +=, unsubscribe with -= (the last occurrence).
    struct HappenedEvent {
        void operator+=(Handler handler) const {
            auto& channel = EventSystemInstance();
            if (channel.m_eventBackingDelegate.empty())
                GlobalEventsMaitenance::RegisterNewEventSystem(&channel);
            channel.m_eventBackingDelegate.push_back(std::move(handler));
        }
        void operator-=(const Handler& handler) const {
            auto& list = EventSystemInstance().m_eventBackingDelegate;
            for (auto i = list.size(); i-- > 0;)
                if (list[i] == handler) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
        }
    };
    static constexpr HappenedEvent Happened{};

    static void Call(T eventData) { EventSystemInstance().SafeCall(eventData); }

private:
    static GlobalEvents& EventSystemInstance() {
        // Made on first use and never replaced.
        static GlobalEvents s_eventSystemInstance;
        return s_eventSystemInstance;
    }
    void SafeCall(const T& eventData) {
        if (m_eventBackingDelegate.empty()) return;
        // The subscribers as they were when the call began.
        const auto subscribers = m_eventBackingDelegate;
        for (const auto& handler : subscribers)
            handler(eventData);
    }
    void ClearSubscribers() override { m_eventBackingDelegate.clear(); }

    std::vector<Handler> m_eventBackingDelegate;
};
