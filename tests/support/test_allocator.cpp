/*
 * Routes the program's operator new and delete through malloc and free. Every form of new passes
 * the failure countdown first and then adds its block to process-wide counters, and every form of
 * delete takes the block off the held bytes again. A meter keeps the counter values from its start
 * and reports differences. The counters are relaxed atomics, since each stands for itself and
 * orders no other memory.
 */
#include "tests/support/test_allocator.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace alloc_test {
namespace {

std::atomic<uint64_t> allocationsLeft{0};  // 0: disarmed
std::atomic<bool> failureHappened{false};
std::atomic<size_t> heldBytes{0};
std::atomic<size_t> peakBytes{0};
std::atomic<size_t> allocationCount{0};

// True when this allocation is the armed one.
bool ShouldFail() {
    uint64_t left = allocationsLeft.load(std::memory_order_relaxed);
    while (left != 0) {
        if (allocationsLeft.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
            // Here left is the value before the decrement. Armed with 3, calls see 3 and 2 and
            // pass, and the third sees 1, fails and leaves 0, which is disarmed.
            if (left != 1) return false;
            failureHappened.store(true, std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

// Counts the usable size, not the requested one, because Free can only ask malloc for that size;
// both must agree for the held bytes to balance.
void Count(void* block) {
    const size_t size = malloc_usable_size(block);
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const size_t held = heldBytes.fetch_add(size, std::memory_order_relaxed) + size;
    size_t peak = peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a peak at
    // least as high.
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}

void* Allocate(std::size_t size, std::size_t alignment) noexcept {
    if (ShouldFail()) return nullptr;
    // malloc(0) may return null, which callers would take for a failure.
    if (size == 0) size = 1;
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        block = std::malloc(size);
    } else {
        // The size is rounded up to a multiple of the alignment: 100 bytes at 64 become 128.
        block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    if (block != nullptr) Count(block);
    return block;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    void* block = Allocate(size, alignment);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void Free(void* block) noexcept {
    if (block == nullptr) return;
    // The size must be read while the block is still allocated.
    heldBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

void FailAllocationNumber(uint64_t n) {
    // Clears the flag before arming, so a failure of the new count is not wiped out. Disarming
    // clears it too, so read the result first.
    failureHappened.store(false, std::memory_order_relaxed);
    allocationsLeft.store(n, std::memory_order_relaxed);
}

bool AllocationFailureHappened() { return failureHappened.load(std::memory_order_relaxed); }

AllocationMeter::AllocationMeter()
    : start_(heldBytes.load(std::memory_order_relaxed)), startAllocations_(allocationCount.load(std::memory_order_relaxed)) {
    // Drops any higher peak from before this meter.
    peakBytes.store(start_, std::memory_order_relaxed);
}

size_t AllocationMeter::PeakBytes() const {
    const size_t peak = peakBytes.load(std::memory_order_relaxed);
    return peak > start_ ? peak - start_ : 0;
}

size_t AllocationMeter::HeldBytes() const {
    const size_t held = heldBytes.load(std::memory_order_relaxed);
    // Freeing blocks older than the meter can bring held below start_, where the unsigned
    // difference would wrap.
    return held > start_ ? held - start_ : 0;
}

size_t AllocationMeter::Allocations() const { return allocationCount.load(std::memory_order_relaxed) - startAllocations_; }

}  // namespace alloc_test

using alloc_test::Allocate;
using alloc_test::AllocateOrThrow;
using alloc_test::Free;

// Alignment 0 selects plain malloc.
void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
// Blocks from aligned_alloc also go back through free, so the alignment is not needed.
void operator delete(void* block, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { Free(block); }
