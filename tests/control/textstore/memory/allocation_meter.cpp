/*
 * Replaces global operator new and delete so that a meter can tell how much memory the program
 * takes. Blocks pass through Take and Give, which keep process-wide counters of the bytes held,
 * their peak and the allocations made. A meter keeps only its starting figures and answers with
 * the difference. Starting one also sets the shared peak back, so meters whose lives overlap do
 * not have separate peaks.
 */
#include "tests/control/textstore/memory/allocation_meter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Every block carries its size in a header of the largest fundamental alignment.
constexpr size_t kHeader = alignof(std::max_align_t);

// Counts the bytes callers asked for, without the headers.
std::atomic<size_t> g_held{0};
std::atomic<size_t> g_peak{0};
std::atomic<size_t> g_allocations{0};

void* Take(size_t size) noexcept {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    g_allocations.fetch_add(1);
    // fetch_add returns the value before the addition, so the size is added once more to get this
    // thread's new total.
    const size_t held = g_held.fetch_add(size) + size;
    size_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has recorded one at least as high.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
    }
    return block + kHeader;
}

void Give(void* memory) noexcept {
    if (memory == nullptr) return;
    auto* block = static_cast<unsigned char*>(memory) - kHeader;
    // The size comes from the header, so unsized deletes subtract the right amount too.
    g_held.fetch_sub(*reinterpret_cast<size_t*>(block));
    std::free(block);
}

void* TakeOrThrow(size_t size) {
    void* memory = Take(size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

}  // namespace

void* operator new(size_t size) { return TakeOrThrow(size); }
void* operator new[](size_t size) { return TakeOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void operator delete(void* memory) noexcept { Give(memory); }
void operator delete[](void* memory) noexcept { Give(memory); }
void operator delete(void* memory, size_t) noexcept { Give(memory); }
void operator delete[](void* memory, size_t) noexcept { Give(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Give(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Give(memory); }

namespace vlk::test {

AllocationMeter::AllocationMeter() : start_(g_held.load()), startAllocations_(g_allocations.load()) {
    g_peak.store(start_);
}

size_t AllocationMeter::Allocations() const { return g_allocations.load() - startAllocations_; }

size_t AllocationMeter::PeakBytes() const {
    const size_t peak = g_peak.load();
    // Avoids an unsigned wrap: a later meter may have set the peak below this one's start.
    return peak > start_ ? peak - start_ : 0;
}

size_t AllocationMeter::HeldBytes() const {
    const size_t held = g_held.load();
    // Blocks older than the meter may have been freed: 300 held after a start at 500 gives 0.
    return held > start_ ? held - start_ : 0;
}

}  // namespace vlk::test
