// Preloaded (LD_PRELOAD) into a program zarvo-bench watches: every malloc, calloc and realloc of
// the whole process, SDL's and Xlib's as much as ours, counted into a shared-memory word the
// benchmark reads while the program runs. The descriptor of that word is named by
// ZARVO_ALLOCATION_COUNTER_FD; without it the calls are counted nowhere the benchmark can see.
// The allocator itself is glibc's: these only count and pass the call on.
#include <sys/mman.h>

#include <atomic>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);
}

namespace {

// Until the shared word is mapped (the loader and libraries allocate before our constructor
// runs), the calls go to a word of our own, carried over once it is.
std::atomic<std::uint64_t> early{0};
std::atomic<std::atomic<std::uint64_t>*> counter{&early};

void Count() {
    counter.load(std::memory_order_relaxed)->fetch_add(1, std::memory_order_relaxed);
}

__attribute__((constructor)) void MapCounter() {
    const char* named = std::getenv("ZARVO_ALLOCATION_COUNTER_FD");
    if (named == nullptr) return;
    int fd = -1;
    const char* end = named + std::strlen(named);
    if (std::from_chars(named, end, fd).ptr != end || fd < 0) return;
    void* word = mmap(nullptr, sizeof(std::atomic<std::uint64_t>), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (word == MAP_FAILED) return;
    auto* shared = static_cast<std::atomic<std::uint64_t>*>(word);
    counter.store(shared, std::memory_order_relaxed);
    shared->fetch_add(early.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* old, std::size_t size) {
    Count();
    return __libc_realloc(old, size);
}

}  // extern "C"
