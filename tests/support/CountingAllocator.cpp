#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Only the thread that counts: workers keep their own pace.
thread_local bool t_counting = false;
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
    if (t_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
} // namespace

namespace CountingAllocator {
void SetCounting(bool on) {
    t_counting = on;
}
long Counted() {
    return g_allocations.load();
}
} // namespace CountingAllocator

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
