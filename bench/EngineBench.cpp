// Cost of one frame with many objects or many waiting routines.
#include <benchmark/benchmark.h>

#include "Engine/Engine.h"

namespace {

using namespace Engine;

class EmptyUpdate : public Behaviour {
protected:
    // Empty, so the time measured is the engine's own cost per object and not a script's work.
    void Update() override {}
};

class Waiter : public Behaviour {
public:
    static Routine WaitLong() {
        // A wait of 1000 s at 0.016 s a step spans 62,500 frames; the loop then waits again, so no
        // routine finishes and the count holds however long the run.
        while (true)
            co_yield WaitForSeconds(1000.0f);
    }
};

void BM_FrameWithObjects(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    Application app;
    app.Start();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        GameObject::Create("o")->AddComponent<EmptyUpdate>();
    // Stepped once untimed, so first-frame work for the new objects stays out of the result.
    app.Step(0.016f);
    for (auto _ : state)
        app.Step(0.016f);
    // The rate flag multiplies the count by the iterations and divides by the time; the invert
    // flag turns that into seconds per object: 1000 objects in a 50 us frame give 50 ns.
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    Application app;
    app.Start();
    const int count = static_cast<int>(state.range(0));
    // One owner holds every routine, so the count scales routines and not objects.
    auto* owner = GameObject::Create("owner")->AddComponent<Waiter>();
    for (int i = 0; i < count; ++i)
        owner->StartCoroutine(Waiter::WaitLong());
    app.Step(0.016f);
    for (auto _ : state)
        app.Step(0.016f);
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
