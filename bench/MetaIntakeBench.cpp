// Pushed in-game messages through the meta service's intake: parse, de-duplicate against the id
// window, apply the balance update (stored and published) and log, as the push channel hands them on.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/PlayerPrefs.h"
#include "meta/MetaService.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace {

constexpr int kMessages = 10'000;
// Every tenth frame repeats an id already taken, as a server that resends would.
constexpr int kRepeatEvery = 10;

std::vector<std::string> Frames() {
    std::vector<std::string> frames;
    frames.reserve(kMessages);
    int64_t total = 0;
    for (int i = 0; i < kMessages; ++i) {
        tessorin::gameapi::messaging::InGameMessage message;
        const int id = (i % kRepeatEvery == kRepeatEvery - 1) ? i / 2 : i;
        message.set_id("message-" + std::to_string(id));
        message.set_body_text("+{CoinsAdded} coins!");
        total += 25;
        message.mutable_balance_update_payload()->set_coins(total);
        message.mutable_balance_update_payload()->set_coins_added(25);
        frames.push_back(message.SerializeAsString());
    }
    return frames;
}

void BM_PushedMessagesThroughTheIntake(benchmark::State& state) {
    Engine::Debug::SetStderrEnabled(false);
    Engine::Application app;
    app.Start();
    Engine::PlayerPrefs::Open("");
    const std::vector<std::string> frames = Frames();
    size_t published = 0;
    for (auto _ : state) {
        auto meta = Engine::ScriptableObject::CreateInstance<TessorinSDK::MetaService>();
        meta->OnMessagesReceived.Add(
            [&](const TessorinSDK::MetaService::MessageList& list) { published += list.size(); });
        for (const std::string& frame : frames)
            meta->HandleWebSocketBinaryMessage(frame);
        benchmark::DoNotOptimize(meta->CurrentBalance()->coinBalance);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.counters["new_per_run"] = static_cast<double>(published) / static_cast<double>(state.iterations());
    Engine::PlayerPrefs::Close();
}
BENCHMARK(BM_PushedMessagesThroughTheIntake)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
