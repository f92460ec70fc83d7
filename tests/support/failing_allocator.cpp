/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * can make one chosen allocation fail. A test arms a countdown, runs the code under test and then
 * asks whether the failure was reached. Each form of new passes through the same countdown,
 * whichever thread calls it. After the failure the countdown rests at zero and allocations go
 * through again.
 */
#include "tests/support/failing_allocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace alloc_test {
namespace {

std::atomic<uint64_t> allocationsLeft{0};  // 0: disarmed
std::atomic<bool> failureHappened{false};

// True when this allocation is the armed one.
bool ShouldFail() {
    uint64_t left = allocationsLeft.load(std::memory_order_relaxed);
    while (left != 0) {
        // A failed exchange reloads `left`, so the loop tests for zero again before subtracting
        // and the counter cannot wrap. `left` holds the value before the decrement: armed with 3,
        // the calls see 3, 2 and 1, and the third one fails.
        if (allocationsLeft.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
            if (left != 1) return false;
            failureHappened.store(true, std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

void* Allocate(std::size_t size, std::size_t alignment) {
    if (ShouldFail()) return nullptr;
    // malloc(0) may return null, which the callers would take for a failed allocation.
    if (size == 0) size = 1;
    // The forms of new without an alignment pass 0 and so take this path.
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // aligned_alloc is given a multiple of the alignment: 40 bytes at alignment 32 become 64.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    void* block = Allocate(size, alignment);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

// Counts from the next allocation, so 1 fails the very next one and 0 disarms. The flag of an
// earlier run is cleared as well.
void FailAllocationNumber(uint64_t n) {
    failureHappened.store(false, std::memory_order_relaxed);
    allocationsLeft.store(n, std::memory_order_relaxed);
}

// Stays true until the countdown is set again; false after a run means that the code made fewer
// allocations than the armed number.
bool AllocationFailureHappened() {
    return failureHappened.load(std::memory_order_relaxed);
}

}  // namespace alloc_test

void* operator new(std::size_t size) { return alloc_test::AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return alloc_test::AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return alloc_test::AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return alloc_test::AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
// The nothrow forms hand the null to the caller instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return alloc_test::Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return alloc_test::Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return alloc_test::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return alloc_test::Allocate(size, static_cast<std::size_t>(alignment));
}

// free accepts blocks from both malloc and aligned_alloc, so every form of delete can ignore the
// size and alignment it is given.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
