#pragma once
// The global allocator of test and benchmark executables that link it: it replaces every form
// of operator new and delete with malloc and free (so the leak checker still sees every block),
// counts the bytes held, and on request makes the Nth allocation fail as allocation does
// (std::bad_alloc, or a null pointer from the nothrow forms). Disarmed, it fails nothing.

#include <cstddef>
#include <cstdint>

namespace alloc_test {

// Arms the allocator: allocation number n from now on fails (1 is the next one); 0 disarms.
void FailAllocationNumber(uint64_t n);
// True when the armed failure has happened since it was armed.
[[nodiscard]] bool AllocationFailureHappened();

// Runs `attempt` with allocation 1, 2, ... failing, until an attempt runs without reaching the
// failing allocation; `check(failed)` runs after each attempt, disarmed, with whether the
// failure happened. Returns the number of attempts in which an allocation failed.
template <class Attempt, class Check>
[[nodiscard]] uint64_t ForEachFailingAllocation(Attempt&& attempt, Check&& check) {
    for (uint64_t n = 1;; ++n) {
        FailAllocationNumber(n);
        attempt();
        const bool failed = AllocationFailureHappened();
        FailAllocationNumber(0);
        check(failed);
        if (!failed) return n - 1;
    }
}

// Measures what the program takes through operator new while the meter lives (blocks as the
// C library sizes them).
class AllocationMeter {
public:
    AllocationMeter();
    // The most bytes held at once since the meter started, beyond those held at its start.
    size_t PeakBytes() const;
    // Bytes held now beyond those held at the start (0 when fewer are held).
    size_t HeldBytes() const;
    // Allocations made since the meter started.
    size_t Allocations() const;

private:
    size_t start_;
    size_t startAllocations_;
};

}  // namespace alloc_test
