#pragma once
// Storage that hands out runs of objects which never move: the objects live in chunks that are
// allocated whole and never reallocated, so a pointer to one stays good until the pool goes.
// Objects are never taken back one by one; the pool destroys them all with itself.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace kelto {

template <class T>
class StablePool {
public:
    // n (at least 1) consecutive default-initialised objects.
    T* Add(size_t n) {
        if (n > Room()) Grow(std::max({n, allocated_, kSmallestChunk}));
        T* run = current_.items.get() + current_.used;
        current_.used += n;
        return run;
    }
    // Room for n more objects in one run, so that the next Add(n) allocates nothing.
    void Reserve(size_t n) {
        if (n > Room()) Grow(std::max(n, allocated_));
    }

    void Swap(StablePool& other) noexcept {
        std::swap(current_, other.current_);
        full_.swap(other.full_);
        std::swap(allocated_, other.allocated_);
    }

private:
    static constexpr size_t kSmallestChunk = 8;

    struct Chunk {
        std::unique_ptr<T[]> items;
        size_t capacity = 0;
        size_t used = 0;
    };

    size_t Room() const { return current_.capacity - current_.used; }

    // Continues in a new chunk (what is left of the current one stays unused).
    void Grow(size_t capacity) {
        std::unique_ptr<T[]> items(new T[capacity]);
        if (current_.items) full_.push_back(std::move(current_.items));
        current_ = Chunk{std::move(items), capacity, 0};
        allocated_ += capacity;
    }

    Chunk current_;
    std::vector<std::unique_ptr<T[]>> full_;
    size_t allocated_ = 0;
};

}  // namespace kelto
