#pragma once
// The HTML model's map between its own positions (units of the body text as the parser gave it:
// "original" positions) and the positions of the document's text as it stands after the edits
// the reader reports (HteInsertText, HteDeleteText). Everything the model knows stays in
// original positions; each query maps through here in O(log n).
//
// The map holds one slot per original unit plus one trailing slot: each slot has the number of
// units inserted just before its unit (its gap), whether its unit is still alive, and the
// number of units inserted just behind it (its tail). An insertion joins the unit after it
// (the gap of that unit) unless it asks to join the unit before it (the tail). Two Fenwick
// trees sum the slots' weights (gap + alive + tail) and the alive units. Units inserted into
// one gap or tail are interchangeable: deleting some of them only lowers its count.

#include <cstdint>
#include <vector>

namespace plat::html {

class HtmlPositionMap {
public:
    // A map over `length` original units with no edits (length at most kMaxLength).
    void Reset(uint32_t length);

    static constexpr int64_t kMaxLength = 0x7FFF'FFFF;

    [[nodiscard]] uint32_t OriginalLength() const { return length_; }
    // Units of the current text.
    [[nodiscard]] int64_t CurrentLength() const { return total_.Sum(slotCount()); }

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
    [[nodiscard]] bool IsAlive(uint32_t original) const { return original < length_ && alive_[original] != 0; }
    // Alive original units in [first, last).
    [[nodiscard]] int64_t AliveCount(uint32_t first, uint32_t last) const;

private:
    class Fenwick {
    public:
        void Reset(const std::vector<int64_t>& weights);
        void Add(uint32_t index, int64_t delta);
        // Sum of the first count weights.
        [[nodiscard]] int64_t Sum(uint32_t count) const;
        // The smallest index whose inclusive prefix sum exceeds value (size() when none).
        [[nodiscard]] uint32_t Search(int64_t value) const;

    private:
        std::vector<int64_t> tree_;  // 1-based
    };

    [[nodiscard]] uint32_t slotCount() const { return length_ + 1; }

    uint32_t length_ = 0;
    std::vector<int64_t> gap_;    // inserted units before each slot's unit
    std::vector<int64_t> tail_;   // inserted units behind each slot's unit
    std::vector<uint8_t> alive_;  // per original unit
    Fenwick total_;               // gap + alive + tail per slot
    Fenwick aliveTree_;           // alive per slot
};

}  // namespace plat::html
