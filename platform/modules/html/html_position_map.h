#pragma once
// The HTML model's map between its own positions (units of the body text as the parser gave it:
// "original" positions) and the positions of the document's text as it stands after the edits
// the reader reports (HteInsertText, HteDeleteText). Everything the model knows stays in
// original positions; each query maps through here in O(log n).
//
// The map holds one slot per original unit plus one trailing slot: each slot has the number of
// units inserted just before its unit (its gap), whether its unit is still alive, and the
// number of units inserted just behind it (its tail). An insertion joins the unit after it
// (the gap of that unit) unless it asks to join the unit before it (the tail). A Fenwick tree
// sums the slots' weights (gap + alive + tail); gaps and tails are kept only for the slots that
// have them. Units inserted into one gap or tail are interchangeable: deleting some of them
// only lowers its count. About 5 bytes a unit; a walk over consecutive positions without edits
// between steps slot by slot instead of searching.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace plat::html {

class HtmlPositionMap {
public:
    // A map over `length` original units with no edits (length at most kMaxLength).
    void Reset(uint32_t length);

    static constexpr int64_t kMaxLength = 0x7FFF'FFFF;

    [[nodiscard]] uint32_t OriginalLength() const { return length_; }
    // Units of the current text.
    [[nodiscard]] int64_t CurrentLength() const { return currentLength_; }

    // Which unit inserted units join: the one after them (they answer as it) or the one before.
    enum class Join : uint8_t { kNext, kPrevious };
    // Inserts count units before the unit now at position (position = CurrentLength() appends).
    // False, with nothing changed, for a position outside [0, CurrentLength()], a negative count
    // or a text that would grow past kMaxLength.
    [[nodiscard]] bool Insert(int64_t position, int64_t count, Join join = Join::kNext);
    // Deletes count units from position. False, with nothing changed, when [position,
    // position + count) is not inside the current text.
    [[nodiscard]] bool Delete(int64_t position, int64_t count);

    // What stands at a current position: the slot (original unit, or length for the trailing
    // slot) and the part of it: an inserted unit of its gap or tail, or the original unit.
    enum class Part : uint8_t { kGap, kUnit, kTail };
    struct Location {
        uint32_t slot = 0;
        Part part = Part::kUnit;
    };
    // The location of the unit at a current position; false for a position outside
    // [0, CurrentLength()).
    [[nodiscard]] bool Locate(int64_t position, Location& location) const;

    // The current position of the first unit of an original unit's gap (where text inserted
    // before it begins); original is at most OriginalLength().
    [[nodiscard]] int64_t GapStart(uint32_t original) const;
    // The current position of an original unit: behind its gap (where it stands, or would stand
    // when deleted).
    [[nodiscard]] int64_t UnitPosition(uint32_t original) const;
    [[nodiscard]] bool IsAlive(uint32_t original) const { return original < length_ && (flags_[original] & kAlive) != 0; }
    // Whether an original unit in [first, last) is alive (looks at units up to the first alive).
    [[nodiscard]] bool AnyAlive(uint32_t first, uint32_t last) const;

private:
    class Fenwick {
    public:
        void Reset(const std::vector<uint8_t>& flags, uint8_t weightFlag);
        void Add(uint32_t index, int32_t delta);
        // Sum of the first count weights.
        [[nodiscard]] int64_t Sum(uint32_t count) const;
        // The smallest index whose inclusive prefix sum exceeds value, with the sum of the
        // weights before it.
        [[nodiscard]] uint32_t Search(int64_t value, int64_t& before) const;

    private:
        std::vector<int32_t> tree_;  // 1-based; sums never pass kMaxLength
    };
    struct Inserted {
        int32_t gap = 0, tail = 0;
    };
    static constexpr uint8_t kAlive = 1, kHasInserted = 2;

    [[nodiscard]] uint32_t slotCount() const { return length_ + 1; }
    [[nodiscard]] Inserted InsertedAt(uint32_t slot) const;
    [[nodiscard]] Inserted& InsertedFor(uint32_t slot);
    [[nodiscard]] int64_t Weight(uint32_t slot) const;
    void Edited() { ++version_; }

    uint32_t length_ = 0;
    std::vector<uint8_t> flags_;  // per slot: kAlive, kHasInserted
    std::unordered_map<uint32_t, Inserted> inserted_;
    Fenwick total_;  // gap + alive + tail per slot
    int64_t currentLength_ = 0;
    uint64_t version_ = 0;
    // The last location found: the slot and where it begins, and what stands at the position,
    // valid while version matches.
    mutable struct {
        uint64_t version = ~uint64_t{0};
        int64_t position = -1;
        uint32_t slot = 0;
        int64_t slotStart = 0;
        Location location;
    } cursor_;
};

}  // namespace plat::html
