#pragma once
// Pairs {old id, new id} that translate the font, style, grouping-file or comment ids of a
// merged document into the ids of this document.

#include <cstdint>
#include <memory>
#include <span>

namespace vlk {

class CIdRemapTable {
public:
    struct Pair {
        uint16_t oldId;
        uint16_t newId;
    };

    static constexpr uint32_t kMaxCapacity = 0x3FFFFFFF;

    // Empty, answering -1 for absent ids, growing by 8 pairs.
    CIdRemapTable() = default;
    CIdRemapTable(const CIdRemapTable&) = delete;
    CIdRemapTable& operator=(const CIdRemapTable&) = delete;

    // A new empty table on the heap answering defaultValue for absent ids and growing by 16
    // pairs; null when memory runs out.
    [[nodiscard]] static std::unique_ptr<CIdRemapTable> Create(int32_t defaultValue);

    // Frees the pairs: count and capacity 0.
    void Clear();
    // Capacity n pairs; refused (false) below the count or when memory runs out.
    [[nodiscard]] bool Reserve(uint32_t n);
    // Appends a pair (the table is no longer sorted); false when it cannot grow.
    [[nodiscard]] bool Add(uint16_t oldId, uint16_t newId);
    // Capacity exactly the count.
    void Shrink();
    // Orders the pairs by old id, keeping the order of equal old ids.
    void Sort();

    // The new id of the first pair with this old id, else the low 16 bits of the default.
    uint16_t Map(uint16_t oldId) const;
    // Ids with bit 15 set (defaults and slot references) unchanged, others through Map.
    uint16_t MapKeepTemp(uint16_t id) const;

    uint32_t GetCount() const { return count_; }
    uint32_t GetCapacity() const { return capacity_; }
    bool IsSorted() const { return sorted_; }
    int32_t GetDefault() const { return defaultValue_; }
    std::span<const Pair> Pairs() const { return {pairs_.get(), count_}; }

private:
    CIdRemapTable(int32_t defaultValue, uint32_t growthStep) : defaultValue_(defaultValue), growthStep_(growthStep) {}
    [[nodiscard]] bool Reallocate(uint32_t capacity);

    std::unique_ptr<Pair[]> pairs_;
    int32_t defaultValue_ = -1;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    uint32_t growthStep_ = 8;
    bool sorted_ = false;
};

// Replaces the table ids (bit 15 clear) among the four font ids of a format by their ids in
// this document.
void RemapFontIds(std::span<int16_t, 4> fontIds, const CIdRemapTable& remap);

}  // namespace vlk
