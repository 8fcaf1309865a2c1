#include "CountingAllocator.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// The whole malloc family is replaced in the program that links this file, so what SQLite,
// OpenSSL, libcurl, Box2D and the C++ library ask of the heap is counted alike; each call goes
// on to glibc's own allocator. Under a sanitizer, whose runtime owns malloc, only operator new
// is counted.
namespace {
// Per thread: the writer and worker threads keep their own pace and are not the frame's.
thread_local bool t_counting = false;
thread_local long t_allocations = 0;

inline void Note() {
    if (t_counting) ++t_allocations;
}
} // namespace

namespace CountingAllocator {
void SetCounting(bool on) {
    t_counting = on;
}
long Counted() {
    return t_allocations;
}
} // namespace CountingAllocator

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

namespace {
void* Allocate(std::size_t size) {
    Note();
    return std::malloc(size ? size : 1);
}
} // namespace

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

#else

// glibc's allocator under its own names; operator new and delete of the C++ library come here
// through malloc and free.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) noexcept {
    Note();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Note();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    // A realloc to nothing frees.
    if (size) Note();
    return __libc_realloc(p, size);
}
void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    if (bytes) Note();
    return __libc_realloc(p, bytes);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Note();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    Note();
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
    Note();
    return __libc_pvalloc(size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
}

#endif
