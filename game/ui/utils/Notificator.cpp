/*
 * Works out reminder texts and due times without delivering any: CreateNotification has an empty
 * body, and a pause writes no more than a log line. The daily coroutine passes each message to
 * that virtual method, so an override would receive them. The object is kept across scene loads.
 */
#include "ui/utils/Notificator.h"

#include <cstdio>
#include <ctime>
#include <locale>
#include <sstream>

#include "Engine/Clock.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Externals/AppInfo.h"
#include "puzzle/resources/HealthTimer.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Utils {

namespace {

// A date and time as the invariant culture writes one: "MM/dd/yyyy HH:mm:ss".
std::string InvariantDateTime(Engine::Clock::TimePoint local) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(local);
    std::tm parts{};
    // The time point already carries local time, so it is split as if it were UTC; a local
    // conversion here would apply the zone offset a second time.
    gmtime_r(&seconds, &parts);
    char text[64]; // room for any int the parts can hold
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string InvariantNumber(float value) {
    std::ostringstream out;
    // Keeps the decimal point a dot whatever the global locale is.
    out.imbue(std::locale::classic());
    out.precision(7);
    out << value;
    return out.str();
}

} // namespace

std::string Notificator::Title() {
    return Externals::AppInfo::ProductName();
}

void Notificator::CreateNotification(const std::string&, const std::string&, Engine::Clock::TimePoint) {}

Engine::Routine Notificator::CreateDailyNotifications(Engine::Ref<Notificator> self) {
    const auto apart = std::make_shared<const Engine::WaitForSeconds>(1.0f);
    const auto today = std::chrono::floor<std::chrono::days>(Engine::Clock::Current().Now());
    for (int i = 1;; ++i) {
        // Fetched anew on each pass, because the object may be destroyed during the wait; the
        // series then ends.
        Notificator* notificator = self.Get();
        if (!notificator || i > notificator->_notificationsCount) co_return;
        // Without texts there is nothing to remind of.
        if (notificator->_messages.empty()) co_return;
        const auto due = today + std::chrono::days(i) + notificator->_deliveryTime;
        // With three messages, i = 1, 2, 3, 4 picks entries 1, 2, 0, 1, so the first reminder
        // carries the second message.
        const std::string& text =
            notificator->_messages[static_cast<size_t>(i) % notificator->_messages.size()];
        notificator->CreateNotification(Title(), text, due);
        co_yield apart;
    }
}

void Notificator::Awake() {
    Engine::Object::DontDestroyOnLoad(GetGameObject());
}

void Notificator::OnApplicationPause(bool paused) {
    if (!paused) return;
    using Gameplay::HealthTimer;
    // With endless or full lives there is no refill to wait for.
    if (Gameplay::ResourceHandler::IsInfinity(Gameplay::ResourceType::Health)) return;
    if (HealthTimer::HealthCount() >= HealthTimer::MaxHealth()) return;
    const float seconds = HealthTimer::TimeForHealth();
    const auto due =
        Engine::Clock::Current().Now() + std::chrono::duration_cast<Engine::Clock::TimePoint::duration>(
                                             std::chrono::duration<double>(seconds));
    Engine::Debug::Log("[Notificator] Health notification created " + InvariantDateTime(due) +
                       " HealthTimer.TimeForHealth " + InvariantNumber(seconds));
}

} // namespace Utils
