#pragma once

// Counts the heap allocations that one thread makes while it asks for counting. Linking
// CountingAllocator.cpp replaces the program's malloc family (malloc, calloc, realloc,
// reallocarray, memalign, aligned_alloc, posix_memalign, valloc, pvalloc), so every library's
// allocations count, operator new's among them.
namespace CountingAllocator {

// Allocations this thread makes while `run` runs; other threads are not counted.
template <class F> long Count(F&& run);

// Turns counting on or off for the calling thread.
void SetCounting(bool on);
// Allocations counted so far on the calling thread.
long Counted();

template <class F> long Count(F&& run) {
    const long before = Counted();
    SetCounting(true);
    run();
    SetCounting(false);
    return Counted() - before;
}

} // namespace CountingAllocator
