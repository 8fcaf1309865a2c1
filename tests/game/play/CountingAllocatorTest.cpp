// The frame tests' counting allocator sees every way a library asks the heap for memory, and
// only on the thread that counts.
#include <malloc.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "CountingAllocator.h"

namespace {

// Through a volatile pointer, so the compiler cannot drop a block it sees freed at once.
void Keep(void* p) {
    void* volatile kept = p;
    std::free(kept);
}

struct Call {
    const char* name;
    std::function<void()> run;
};

// Each call allocates once and frees what it got.
const Call kCalls[] = {
    {"malloc", [] { Keep(std::malloc(24)); }},
    {"calloc", [] { Keep(std::calloc(3, 8)); }},
    {"realloc of null", [] { Keep(std::realloc(nullptr, 40)); }},
    {"posix_memalign",
     [] {
         void* p = nullptr;
         ASSERT_EQ(posix_memalign(&p, 64, 100), 0);
         Keep(p);
     }},
    {"aligned_alloc", [] { Keep(std::aligned_alloc(64, 128)); }},
    {"memalign", [] { Keep(memalign(32, 48)); }},
    {"strdup", [] { Keep(strdup("a text the C library copies")); }},
    {"operator new",
     [] {
         int* volatile p = new int(3);
         delete p;
     }},
};

TEST(CountingAllocatorTest, EveryCallOfTheMallocFamilyCounts) {
    for (const Call& call : kCalls)
        EXPECT_EQ(CountingAllocator::Count(call.run), 1) << call.name;
    // A C library's own allocations, which never pass through operator new.
    sqlite3* db = nullptr;
    const long opened =
        CountingAllocator::Count([&] { ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK); });
    EXPECT_GT(opened, 0) << "SQLite's allocations";
    sqlite3_close(db);
}

TEST(CountingAllocatorTest, OnlyTheCountingThreadCounts) {
    long other = -1;
    const long mine = CountingAllocator::Count([&] {
        // Another thread allocates while this one counts: it is not this thread's.
        std::thread worker([&] { other = CountingAllocator::Count([] {}); });
        worker.join();
        for (int i = 0; i < 3; ++i)
            Keep(std::malloc(16));
    });
    EXPECT_EQ(other, 0);
    // The thread's own start-up and the three blocks; the worker's frees and allocations stay out.
    EXPECT_GE(mine, 3);
    std::thread idle([] {
        for (int i = 0; i < 100; ++i)
            Keep(std::malloc(16));
    });
    EXPECT_EQ(CountingAllocator::Count([&] { idle.join(); }), 0) << "a worker's allocations";
}

} // namespace
