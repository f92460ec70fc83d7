#pragma once
// Measures the memory that the program takes through operator new while a meter lives: this
// test program replaces the global allocation functions and counts the bytes they hold.

#include <cstddef>

namespace vlk::test {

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

}  // namespace vlk::test
