#pragma once
// The reference count of a heap object that implements its interfaces itself: one reference,
// its creator's, at the start; the release of the last one deletes the object.

#include <atomic>
#include <cstdint>

namespace plat {

class CRefCount {
public:
    // One reference more; the count.
    uint32_t Add() { return count_.fetch_add(1) + 1; }
    // One reference fewer; calls `destroy` (which deletes the object holding this count, from
    // inside it: its destructor may be private) when none is left. The count left.
    template <class Destroy>
    uint32_t Release(Destroy destroy) {
        const uint32_t left = count_.fetch_sub(1) - 1;
        if (left == 0) destroy();
        return left;
    }

private:
    std::atomic<uint32_t> count_{1};
};

}  // namespace plat
