// Line editing of a grid: clearing, copying and moving lines between half positions, their
// attributes, corner marks and the segments of a table merged into or cleared from the row.

#include <algorithm>

#include "control/tablerows/keisen_line_grid.h"

namespace vlk {

namespace {

// The record slot of a single named line (0 upper vertical .. 3 bottom line); -1 otherwise.
int SlotOfLine(uint16_t lines) {
    // Compares whole values, so a mask naming two lines at once gives -1 and callers then leave
    // the record's slots alone.
    switch (lines) {
        case keisen_flag::kUpperVertical:
            return 0;
        case keisen_flag::kLowerVertical:
            return 1;
        case keisen_flag::kTopLine:
            return 2;
        case keisen_flag::kBottomLine:
            return 3;
        default:
            return -1;
    }
}

// Corner marks are not part of a slot; callers that move a horizontal line handle them separately.
void CopySlot(KeisenLineRecord& to, int toSlot, const KeisenLineRecord& from, int fromSlot) {
    to.Style[toSlot] = from.Style[fromSlot];
    to.Color[toSlot] = from.Color[fromSlot];
    to.Back[toSlot] = from.Back[fromSlot];
}

void ClearSlot(KeisenLineRecord& record, int slot) {
    record.Style[slot] = 0;
    record.Color[slot] = 0;
    record.Back[slot] = 0;
}

// The corner-mark values a line's junction kinds give: kinds 4 and 8 the left mark's values 1
// and 2, kinds 1 and 2 the right mark's.
uint8_t LeftMarkOfKinds(int32_t kinds) { return static_cast<uint8_t>(((kinds & 4) != 0 ? 1 : 0) | ((kinds & 8) != 0 ? 2 : 0)); }
// Kinds 1 and 2 already equal the mark values, so masking is enough. Kinds 13 (8 + 4 + 1) give a
// left mark of 3 and a right mark of 1.
uint8_t RightMarkOfKinds(int32_t kinds) { return static_cast<uint8_t>(kinds & 3); }

bool IsHorizontal(uint16_t lines) { return (lines & (keisen_flag::kTopLine | keisen_flag::kBottomLine)) != 0; }

}  // namespace

// Tests the index before it is cast to size_t, where a negative position would turn into a huge
// one.
bool CKeisenLineGrid::Holds(int32_t i) const { return i >= 0 && i < count_; }

// The flag word repeats, as one bit per mark, which Corner bytes are nonzero. It is rebuilt from
// scratch, so it must run after a Corner byte is written directly. Corner values 2, 0, 0, 1 set
// kCorner1 and kCorner1 << 3. The index must be one the grid holds.
void CKeisenLineGrid::SyncCornerSummary(int32_t i) {
    uint16_t& flags = flags_[static_cast<size_t>(i)];
    const KeisenLineRecord& record = records_[static_cast<size_t>(i)];
    flags &= static_cast<uint16_t>(~keisen_flag::kCornerBits);
    for (int mark = 0; mark < 4; ++mark) {
        if (record.Corner[mark] != 0) flags |= static_cast<uint16_t>(keisen_flag::kCorner1 << mark);
    }
}

// A kind stays while an upper vertical, a lower vertical or a top line is left at the position; a
// bottom line alone does not keep it.
void CKeisenLineGrid::DropKindWithoutLine(int32_t i) {
    uint16_t& flags = flags_[static_cast<size_t>(i)];
    constexpr uint16_t kKindLines = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical | keisen_flag::kTopLine;
    if ((flags & kKindLines) == 0) flags &= static_cast<uint16_t>(~keisen_flag::kKindMask);
}

// Tells which verticals meet the ends of the horizontal line at i: 4 and 8 are the halves above
// and below its left end, 1 and 2 those at its right end, i + 1. A top line with an upper vertical
// at i and a lower one at i + 1 gives 4 + 2 = 6. Without the horizontal line the result is 0.
int32_t CKeisenLineGrid::GetJunction(int32_t i, int32_t type, const CKeisenLineGrid* below) const {
    if (!Holds(i) || !HasHorizontal(i, static_cast<uint16_t>(type))) return 0;
    const int32_t j = i + 1;
    bool d = false;
    bool c = false;
    bool e = false;
    bool f = false;
    if (type == 1) {
        d = HasVertical(i, 1);
        c = HasVertical(i, 2);
        e = HasVertical(j, 1);
        f = HasVertical(j, 2);
    } else {
        // For the bottom line, the half above is this row's lower vertical and the half below is
        // the upper vertical of the next grid. A null below counts as having none.
        d = HasVertical(i, 2);
        e = HasVertical(j, 2);
        c = below != nullptr && below->HasVertical(i, 1);
        f = below != nullptr && below->HasVertical(j, 1);
    }
    return (d ? 4 : 0) | (c ? 8 : 0) | (e ? 1 : 0) | (f ? 2 : 0);
}

// Packs the marks in GetJunction's layout, so the two can be combined bit by bit: a left mark of 2
// and a right mark of 1 give 9. With combine, marks whose vertical is no longer there are masked
// out, while the record keeps them.
int32_t CKeisenLineGrid::GetCornerBits(int32_t i, int32_t type, const CKeisenLineGrid* below, bool combine) const {
    if (!Holds(i)) return 0;
    const KeisenLineRecord& record = records_[static_cast<size_t>(i)];
    const int left = type == 1 ? 0 : 2;
    const int32_t bits = (record.Corner[left] & 3) * 4 + (record.Corner[left + 1] & 3);
    return combine ? bits & GetJunction(i, type, below) : bits;
}

// Takes marks in the junction layout and removes just the bits named: 12 clears both left values
// and leaves the right mark alone. Side 1 stands for Corner 0 and 1, side 2 for Corner 2 and 3.
void CKeisenLineGrid::ClearCornerMarks(int32_t i, uint16_t sides, int32_t marks) {
    if (!Holds(i)) return;
    KeisenLineRecord& record = records_[static_cast<size_t>(i)];
    for (const int left : {0, 2}) {
        if ((sides & (left == 0 ? 1 : 2)) == 0) continue;
        record.Corner[left] &= static_cast<uint8_t>(~LeftMarkOfKinds(marks));
        record.Corner[left + 1] &= static_cast<uint8_t>(~RightMarkOfKinds(marks));
    }
    SyncCornerSummary(i);
}

void CKeisenLineGrid::MergeSegments(std::span<const KeisenGridSegment> vertical, std::span<const KeisenGridSegment> horizontal) {
    const int32_t r = halfRow_;
    for (const KeisenGridSegment& s : vertical) {
        // The top is exclusive and the bottom inclusive: a segment from 2 to 6 crosses half rows 3
        // to 6, so it has no part in the row where it starts.
        if (s.Y1 < r && r <= s.Y2) SetVerticalAt({s.X1, s.X1, sides_, s.Style, s.Color, s.Back, s.Code});
    }
    for (const KeisenGridSegment& s : horizontal) {
        // A line from X1 4 to X2 7 fills positions 4, 5 and 6, since each position holds the
        // stretch to its right. The result is dropped, so a segment that could not be set does not
        // stop the others.
        if (s.Y1 == r && s.Y2 == r) static_cast<void>(SetHorizontalRange({s.X1, s.X2 - 1, sides_, s.Style, s.Color, s.Back, s.Code}));
    }
}

// The point at X1 is shared by two positions, as the left end of X1 and the right end of X1 - 1,
// so marks are cleared on both. For X1 0 the second call does nothing.
void CKeisenLineGrid::ClearSegmentCorners(std::span<const KeisenGridSegment> segments) {
    for (const KeisenGridSegment& s : segments) {
        if (s.Y1 != halfRow_) continue;
        ClearCornerMarks(s.X1, sides_, 4 | 8);
        ClearCornerMarks(s.X1 - 1, sides_, 1 | 2);
    }
}

// Uses the same row tests and ranges as MergeSegments, so the same segments address the same
// positions. The two must be changed together.
void CKeisenLineGrid::ClearSegments(std::span<const KeisenGridSegment> vertical, std::span<const KeisenGridSegment> horizontal) {
    const int32_t r = halfRow_;
    for (const KeisenGridSegment& s : vertical) {
        if (s.Y1 < r && r <= s.Y2) ClearVertical(s.X1, s.X1, sides_);
    }
    for (const KeisenGridSegment& s : horizontal) {
        if (s.Y1 == r && s.Y2 == r) ClearHorizontal(s.X1, s.X2 - 1, sides_);
    }
}

// Without a line bit in bits, this is a plain clearing of flags. With one, the line's record slot,
// its kind and, if asked for, the marks around it go as well.
void CKeisenLineGrid::ClearLine(int32_t p, uint16_t bits, bool withCorners) {
    if (!Holds(p)) return;
    uint16_t& flags = flags_[static_cast<size_t>(p)];
    const uint16_t lines = bits & keisen_flag::kLineBits;
    if (lines == 0) {
        flags &= static_cast<uint16_t>(~bits);
        return;
    }
    flags &= static_cast<uint16_t>(~lines);
    // The end flags are shared by both horizontal lines, so removing either one drops them.
    if (IsHorizontal(lines)) flags &= static_cast<uint16_t>(~(keisen_flag::kEndLeft | keisen_flag::kEndRight));
    const int slot = SlotOfLine(lines);
    if (slot >= 0) ClearSlot(records_[static_cast<size_t>(p)], slot);
    // Must come after the line bits are cleared, because the test looks at what is left.
    DropKindWithoutLine(p);
    if (!withCorners) return;
    // A vertical at p touches the left marks of p and the right marks of p - 1, so both are
    // cleared.
    if ((lines & keisen_flag::kUpperVertical) != 0) {
        ClearCorner(p, 1);
        ClearCorner(p - 1, 2);
    }
    if ((lines & keisen_flag::kLowerVertical) != 0) {
        ClearCorner(p, 3);
        ClearCorner(p - 1, 4);
    }
    // Clears the line's own two marks and those of its neighbours that meet its ends: for p 5, the
    // right mark of 4 and the left mark of 6.
    if ((lines & keisen_flag::kTopLine) != 0) {
        ClearCorner(p, 1);
        ClearCorner(p, 2);
        ClearCorner(p - 1, 2);
        ClearCorner(p + 1, 1);
    }
    if ((lines & keisen_flag::kBottomLine) != 0) {
        ClearCorner(p, 3);
        ClearCorner(p, 4);
        ClearCorner(p - 1, 4);
        ClearCorner(p + 1, 3);
    }
}

// Passes one line per call, because ClearLine empties a record slot just for a single named line.
void CKeisenLineGrid::ClearVertical(int32_t first, int32_t last, uint16_t sides) {
    if (!ClampRange(first, last)) return;
    for (int32_t p = first; p <= last; ++p) {
        if ((sides & 2) != 0) ClearLine(p, keisen_flag::kLowerVertical, true);
        if ((sides & 1) != 0) ClearLine(p, keisen_flag::kUpperVertical, true);
    }
}

void CKeisenLineGrid::ClearHorizontal(int32_t first, int32_t last, uint16_t sides) {
    if (!ClampRange(first, last)) return;
    for (int32_t p = first; p <= last; ++p) {
        if ((sides & 1) != 0) ClearLine(p, keisen_flag::kTopLine, true);
        if ((sides & 2) != 0) ClearLine(p, keisen_flag::kBottomLine, true);
    }
}

void CKeisenLineGrid::SetLineAttributes(int32_t first, int32_t last, uint16_t sides, bool vertical, const LineAttributeChange& change) {
    if (!ClampRange(first, last)) return;
    for (int32_t p = first; p <= last; ++p) {
        for (const uint16_t side : {uint16_t{1}, uint16_t{2}}) {
            if ((sides & side) == 0) continue;
            // Positions without the line are skipped, so this changes existing lines and never
            // creates one.
            if (vertical ? !HasVertical(p, side) : !HasHorizontal(p, side)) continue;
            KeisenLineRecord& record = records_[static_cast<size_t>(p)];
            // Verticals use slots 0 and 1, horizontals 2 and 3: a bottom line is 2 + 2 - 1 = 3.
            const int slot = (vertical ? 0 : 2) + side - 1;
            if (change.ChangeStyle) record.Style[slot] = change.Style;
            if (change.ChangeColor) {
                // The back value is looked at inside the colour change, so ChangeBack without
                // ChangeColor has no effect.
                record.Color[slot] = change.Color;
                if (change.ChangeBack) record.Back[slot] = change.Back;
            }
        }
    }
}

void CKeisenLineGrid::SetVerticalAttributes(int32_t first, int32_t last, uint16_t sides, const LineAttributeChange& change) {
    SetLineAttributes(first, last, sides, true, change);
}

void CKeisenLineGrid::SetHorizontalAttributes(int32_t first, int32_t last, uint16_t sides, const LineAttributeChange& change) {
    SetLineAttributes(first, last, sides, false, change);
}

// A side on which the template has no line leaves the range as it was instead of clearing it.
void CKeisenLineGrid::CopyHorizontalFrom(int32_t templatePos, int32_t first, int32_t last, uint16_t sides) {
    if (!Holds(templatePos) || !ClampRange(first, last)) return;
    const uint16_t source = flags_[static_cast<size_t>(templatePos)];
    const KeisenLineRecord templateRecord = records_[static_cast<size_t>(templatePos)];
    for (int32_t p = first; p <= last; ++p) {
        uint16_t& flags = flags_[static_cast<size_t>(p)];
        KeisenLineRecord& record = records_[static_cast<size_t>(p)];
        if ((sides & 1) != 0 && (source & keisen_flag::kTopLine) != 0) {
            // The kind travels with the top line and replaces the target's; the bottom line copied
            // below leaves the kind alone.
            flags = static_cast<uint16_t>((flags & ~keisen_flag::kKindMask) | keisen_flag::kTopLine | (source & keisen_flag::kKindMask));
            CopySlot(record, 2, templateRecord, 2);
        }
        if ((sides & 2) != 0 && (source & keisen_flag::kBottomLine) != 0) {
            flags |= keisen_flag::kBottomLine;
            CopySlot(record, 3, templateRecord, 3);
        }
    }
}

// Makes one half mirror the other: where the source half has no line, the target half is cleared
// along with its marks. Both halves share a flag word, so the kind needs no copying.
void CKeisenLineGrid::CopyVerticalHalf(int32_t first, int32_t last, bool upperToLower) {
    if (!ClampRange(first, last)) return;
    const uint16_t from = upperToLower ? keisen_flag::kUpperVertical : keisen_flag::kLowerVertical;
    const uint16_t to = upperToLower ? keisen_flag::kLowerVertical : keisen_flag::kUpperVertical;
    for (int32_t p = first; p <= last; ++p) {
        if ((flags_[static_cast<size_t>(p)] & from) != 0) {
            flags_[static_cast<size_t>(p)] |= to;
            KeisenLineRecord& record = records_[static_cast<size_t>(p)];
            CopySlot(record, SlotOfLine(to), record, SlotOfLine(from));
        } else {
            ClearLine(p, to, true);
        }
    }
}

void CKeisenLineGrid::CopyUpperToLower(int32_t first, int32_t last) { CopyVerticalHalf(first, last, true); }

void CKeisenLineGrid::CopyLowerToUpper(int32_t first, int32_t last) { CopyVerticalHalf(first, last, false); }

// Makes the bottom edge follow another row's data. Positions beyond the end of either span count
// as having no bottom line and are cleared.
void CKeisenLineGrid::TakeBottomLinesFrom(std::span<const uint16_t> flags, std::span<const KeisenLineRecord> records) {
    for (int32_t p = 0; p < count_; ++p) {
        const auto at = static_cast<size_t>(p);
        KeisenLineRecord& record = records_[at];
        if (at < flags.size() && at < records.size() && (flags[at] & keisen_flag::kBottomLine) != 0) {
            // The kind bits are added to those already present, not put in their place.
            flags_[at] |= static_cast<uint16_t>(keisen_flag::kBottomLine | (flags[at] & keisen_flag::kKindMask));
            CopySlot(record, 3, records[at], 3);
            // A mark is taken over just where this row's lower vertical meets that end of the
            // line. The last position keeps its right mark, having no neighbour in the grid to
            // test.
            record.Corner[2] = HasVertical(p, 2) ? records[at].Corner[2] : uint8_t{0};
            record.Corner[3] = p == count_ - 1 || HasVertical(p + 1, 2) ? records[at].Corner[3] : uint8_t{0};
        } else {
            // Corners are left out of this call because ClearLine would also reach the neighbours
            // and wipe the mark just taken over at p - 1.
            ClearLine(p, keisen_flag::kBottomLine, false);
            record.Corner[2] = 0;
            record.Corner[3] = 0;
        }
        SyncCornerSummary(p);
    }
}

// Adds no verticals: a position keeps its upper vertical if the other row has one too, taking that
// one's attributes, and loses it otherwise.
void CKeisenLineGrid::TakeUpperVerticalsFrom(std::span<const uint16_t> flags, std::span<const KeisenLineRecord> records) {
    for (int32_t p = 0; p < count_; ++p) {
        const auto at = static_cast<size_t>(p);
        if (!HasVertical(p, 1)) continue;
        if (at < flags.size() && at < records.size() && (flags[at] & keisen_flag::kUpperVertical) != 0) {
            CopySlot(records_[at], 0, records[at], 0);
        } else {
            ClearLine(p, keisen_flag::kUpperVertical, true);
        }
    }
}

// bits names both the lines to copy and the other flags to bring along. The target's end flags are
// dropped in either case.
void CKeisenLineGrid::CopyLine(int32_t to, int32_t from, uint16_t bits) {
    if (!Holds(to) || !Holds(from)) return;
    uint16_t& target = flags_[static_cast<size_t>(to)];
    const uint16_t source = flags_[static_cast<size_t>(from)];
    target &= static_cast<uint16_t>(~(keisen_flag::kEndLeft | keisen_flag::kEndRight));
    const uint16_t lines = bits & keisen_flag::kLineBits;
    if (lines == 0) {
        target |= static_cast<uint16_t>(source & bits);
        return;
    }
    // Lines are added, so one missing at the source does not clear the target's; MoveLine clears
    // the target first for this reason.
    target |= static_cast<uint16_t>(source & lines);
    constexpr uint16_t kKindLines = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical | keisen_flag::kTopLine;
    if ((source & lines & kKindLines) != 0) {
        // The kind is replaced, and just by the kind bits that bits names; if bits names none, the
        // target's kind is cleared.
        target = static_cast<uint16_t>((target & ~keisen_flag::kKindMask) | (source & bits & keisen_flag::kKindMask));
    }
    const int slot = SlotOfLine(lines);
    if (slot < 0) return;
    KeisenLineRecord& record = records_[static_cast<size_t>(to)];
    const KeisenLineRecord& sourceRecord = records_[static_cast<size_t>(from)];
    CopySlot(record, slot, sourceRecord, slot);
    if (slot < 2) return;
    // A horizontal line takes the corner marks of its edge that bits names.
    const int left = slot == 2 ? 0 : 2;
    // Both marks are zeroed first, so a mark whose summary bit is absent from bits ends up as 0.
    record.Corner[left] = 0;
    record.Corner[left + 1] = 0;
    for (const int mark : {left, left + 1}) {
        const auto summary = static_cast<uint16_t>(keisen_flag::kCorner1 << mark);
        if ((bits & summary) != 0) record.Corner[mark] = sourceRecord.Corner[mark];
    }
    SyncCornerSummary(to);
}

void CKeisenLineGrid::MoveLine(int32_t to, int32_t from, uint16_t bits) {
    if (!Holds(to) || !Holds(from)) return;
    const uint16_t lines = bits & keisen_flag::kLineBits;
    // Clears the target first because CopyLine only adds lines; a gap in the source thus moves as
    // a gap.
    flags_[static_cast<size_t>(to)] &= static_cast<uint16_t>(~lines);
    CopyLine(to, from, bits);
    if (to != from && lines != 0) {
        flags_[static_cast<size_t>(from)] &= static_cast<uint16_t>(~lines);
        KeisenLineRecord& record = records_[static_cast<size_t>(from)];
        const int slot = SlotOfLine(lines);
        if (slot >= 0) ClearSlot(record, slot);
        // The marks of that edge belong to the horizontal line and leave the source with it.
        // Verticals have no marks of their own, so ClearVacated deals with those.
        if (slot >= 2) {
            record.Corner[slot == 2 ? 0 : 2] = 0;
            record.Corner[slot == 2 ? 1 : 3] = 0;
            SyncCornerSummary(from);
        }
        DropKindWithoutLine(from);
    }
    // If the source had no line, the target may just have lost its last one, and its kind with it.
    DropKindWithoutLine(to);
}

void CKeisenLineGrid::ShiftRange(int32_t first, int32_t last, int32_t destination, uint16_t bits, bool move) {
    if (!ClampRange(first, last) || first > last) return;
    // What would run past the row's end is cut off: with count_ 20, moving 10-17 to 15 handles 5
    // positions, 10 to 14.
    const int32_t length = std::min(last - first + 1, count_ - destination);
    if (length <= 0) return;
    const auto step = [&](int32_t k) {
        if (move) {
            MoveLine(destination + k, first + k, bits);
        } else {
            CopyLine(destination + k, first + k, bits);
        }
    };
    // Copied in the direction that reads every source before it is overwritten.
    if (destination > first) {
        // Moving 3-5 to 5 goes 5 to 7, 4 to 6 and then 3 to 5; in the other order position 5 would
        // be overwritten before it was read.
        for (int32_t k = length - 1; k >= 0; --k) step(k);
    } else {
        for (int32_t k = 0; k < length; ++k) step(k);
    }
}

// A negative destination is raised to 0, so the block starts at the row's edge and none of its
// leading positions are dropped.
void CKeisenLineGrid::CopyRange(int32_t first, int32_t last, int32_t destination, uint16_t side) {
    ShiftRange(first, last, std::max(destination, 0), side == 1 ? 0x31 : 0x32, false);
}

void CKeisenLineGrid::MoveVerticalRange(int32_t first, int32_t last, int32_t destination, uint16_t side) {
    // Raised here as well as in CopyRange, so that ShiftRange and ClearVacated work with the same
    // destination.
    destination = std::max(destination, 0);
    ShiftRange(first, last, destination, side == 1 ? 0x31 : 0x32, true);
    // Catches what the move left behind. With count_ 20, moving 5-9 to 17 shifts just 5, 6 and 7;
    // the lines at 8 and 9, and the marks around the whole block, are cleared here.
    ClearVacated(first, last, destination, side, true);
}

void CKeisenLineGrid::MoveHorizontalRange(int32_t first, int32_t last, int32_t destination, uint16_t side) {
    // Unlike the vertical move, a destination outside the grid cancels the move instead of being
    // raised to 0.
    if (!Holds(destination)) return;
    ShiftRange(first, last, destination, side == 1 ? 0x334 : 0xC38, true);
    ClearVacated(first, last, destination, side, false);
}

void CKeisenLineGrid::ClearVacated(int32_t first, int32_t last, int32_t destination, uint16_t side, bool vertical) {
    if (!ClampRange(first, last) || first > last) return;
    const int32_t length = last - first + 1;
    for (int32_t p = first; p <= last; ++p) {
        // Positions covered by the block at its new place hold moved lines and must be spared:
        // moving 10-14 to 12 clears just 10 and 11.
        if (p >= destination && p < destination + length) continue;
        if (vertical) {
            ClearVertical(p, p, side);
        } else {
            ClearHorizontal(p, p, side);
        }
    }
}

// Marks are added just where a vertical meets the line. Kinds 15 on a junction of 6 leave 4 and 2,
// which become a left mark of 1 and a right mark of 2.
void CKeisenLineGrid::SetCornerMarks(int32_t p, uint16_t sides, int32_t kinds, const CKeisenLineGrid* below) {
    if (!Holds(p)) return;
    KeisenLineRecord& record = records_[static_cast<size_t>(p)];
    for (const int left : {0, 2}) {
        const int32_t type = left == 0 ? 1 : 2;
        if ((sides & type) == 0) continue;
        const int32_t allowed = kinds & GetJunction(p, type, below);
        record.Corner[left] |= LeftMarkOfKinds(allowed);
        record.Corner[left + 1] |= RightMarkOfKinds(allowed);
    }
    SyncCornerSummary(p);
}

// Works on one edge: the top one if upper is nonzero, else the bottom one. Calling it twice
// restores the marks as long as the junction has not changed in between.
void CKeisenLineGrid::ToggleCornerMarks(int32_t p, uint16_t upper, int32_t kinds, const CKeisenLineGrid* below) {
    if (!Holds(p)) return;
    const int32_t type = upper != 0 ? 1 : 2;
    const int left = upper != 0 ? 0 : 2;
    const int32_t allowed = kinds & GetJunction(p, type, below);
    KeisenLineRecord& record = records_[static_cast<size_t>(p)];
    record.Corner[left] ^= LeftMarkOfKinds(allowed);
    record.Corner[left + 1] ^= RightMarkOfKinds(allowed);
    SyncCornerSummary(p);
}

uint16_t CKeisenLineGrid::GetCornerSummary(int32_t p) const { return GetFlags(p) & keisen_flag::kCornerBits; }

}  // namespace vlk
