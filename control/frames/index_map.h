#pragma once
// A growable array of integer {key, value} pairs with a default value for a missing key: maps
// the frame indices of a document being inserted to their new indices, and renumbers z-orders.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlk {

class CIndexMap {
public:
    struct Pair {
        int32_t key = 0;
        int32_t value = 0;
    };

    // The most pairs a map holds.
    static constexpr int32_t kMaxPairs = (1 << 29) - 1;

    explicit CIndexMap(int32_t defaultValue = -1) : default_(defaultValue) {}

    // Room for n pairs, keeping those held; false when n is below the count or too large.
    [[nodiscard]] bool Reserve(int32_t n);
    // Appends a pair; false when the map is full or memory runs out.
    [[nodiscard]] bool Add(int32_t key, int32_t value);
    // Orders the pairs by key, pairs with equal keys keeping their order; nothing when sorted.
    void Sort();
    // The value of the first pair with the key; the default value when there is none.
    int32_t Lookup(int32_t key) const;
    // Empties the map; it stays usable.
    void Clear();

    int32_t GetCount() const { return static_cast<int32_t>(pairs_.size()); }
    const Pair& At(int32_t i) const { return pairs_[static_cast<size_t>(i)]; }
    int32_t GetDefault() const { return default_; }
    bool IsSorted() const { return sorted_; }

private:
    std::vector<Pair> pairs_;
    int32_t default_;
    bool sorted_ = false;
};

}  // namespace vlk
