#pragma once

// The most memory one piece of work holds at once. Replaces the global allocation functions, so it is
// included by exactly one source file of a program.
//
// Allocations are counted, by their usable size, only while `tracking` is on: while the work runs.
// Blocks made before and freed during the work would count against it; the work measured frees none
// of those but its own. The address sanitizer keeps allocation to itself, so under it nothing is
// counted.

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)
namespace bench {
constexpr bool countsAllocations = true;
}

namespace bench::counting {
std::atomic<bool> tracking{false};
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void* counted(void* block)
{
    if (!block)
        throw std::bad_alloc();
    if (tracking.load(std::memory_order_relaxed)) {
        const auto size = std::int64_t(malloc_usable_size(block));
        const auto now = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
        auto peak = peakBytes.load(std::memory_order_relaxed);
        while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    return block;
}

void uncounted(void* block)
{
    if (!block)
        return;
    if (tracking.load(std::memory_order_relaxed))
        liveBytes.fetch_sub(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}
} // namespace bench::counting

void* operator new(std::size_t size) { return bench::counting::counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return bench::counting::counted(std::malloc(size ? size : 1)); }
void* operator new(std::size_t size, std::align_val_t align)
{
    return bench::counting::counted(std::aligned_alloc(
        std::size_t(align), (size + std::size_t(align) - 1) / std::size_t(align) * std::size_t(align)));
}
void operator delete(void* block) noexcept { bench::counting::uncounted(block); }
void operator delete[](void* block) noexcept { bench::counting::uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { bench::counting::uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { bench::counting::uncounted(block); }
void operator delete(void* block, std::align_val_t) noexcept { bench::counting::uncounted(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { bench::counting::uncounted(block); }
#else
namespace bench {
constexpr bool countsAllocations = false;
}
#endif

namespace bench {

/// The most bytes `work` held allocated at once, counted from nothing when it starts; 0 under the
/// address sanitizer.
template <typename Work>
std::int64_t peakBytesOf(Work&& work)
{
#if defined(__SANITIZE_ADDRESS__)
    work();
    return 0;
#else
    counting::liveBytes = 0;
    counting::peakBytes = 0;
    counting::tracking = true;
    work();
    counting::tracking = false;
    return counting::peakBytes.load();
#endif
}

} // namespace bench
