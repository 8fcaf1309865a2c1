// Pushed in-game messages through the meta service's intake: parse, de-duplicate against the id
// window, apply the balance update (stored and published) and log, as the push channel hands them on.
// The store is a file in a folder of its own, as in the program; the run with the store in memory
// shows what the file costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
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
        // Five frames back: an id that was new when it came.
        const int id = (i % kRepeatEvery == kRepeatEvery - 1) ? i - 5 : i;
        message.set_id("message-" + std::to_string(id));
        message.set_body_text("+{CoinsAdded} coins!");
        total += 25;
        message.mutable_balance_update_payload()->set_coins(total);
        message.mutable_balance_update_payload()->set_coins_added(25);
        frames.push_back(message.SerializeAsString());
    }
    return frames;
}

// A fresh folder under the system's temporary folder, removed with this object.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "meta_bench.XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

void BM_PushedMessagesThroughTheIntake(benchmark::State& state) {
    const bool storeFile = state.range(0) != 0;
    Engine::Debug::SetStderrEnabled(false);
    Engine::Application app;
    app.Start();
    ScratchFolder folder;
    if (storeFile && folder.Path().empty()) {
        state.SkipWithError("no temporary folder for the store");
        return;
    }
    if (!Engine::PlayerPrefs::Open(storeFile ? folder.Path() / "prefs.sqlite3" : std::filesystem::path())) {
        state.SkipWithError("the store did not open");
        return;
    }
    state.SetLabel(storeFile ? "store file" : "store in memory");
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
BENCHMARK(BM_PushedMessagesThroughTheIntake)
    ->ArgName("store_file")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
