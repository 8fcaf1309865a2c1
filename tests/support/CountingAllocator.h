#pragma once

// Counts the heap allocations that one thread makes while it asks for counting. Linking
// CountingAllocator.cpp replaces the program's operator new and delete with ones on malloc.
namespace CountingAllocator {

// Allocations this thread makes while `run` runs; other threads are not counted.
template <class F> long Count(F&& run);

// Turns counting on or off for the calling thread.
void SetCounting(bool on);
// Allocations counted so far, on every thread that counted.
long Counted();

template <class F> long Count(F&& run) {
    const long before = Counted();
    SetCounting(true);
    run();
    SetCounting(false);
    return Counted() - before;
}

} // namespace CountingAllocator
