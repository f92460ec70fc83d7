/*
 * Breaks a row's line grid into drawable pieces. Build makes one pass for the vertical halves and
 * one for each horizontal edge, filling two lists that NextVertical and NextRun then hand out
 * through separate read indexes, so the two can be read in any interleaving. The pieces hold
 * copied values, so the grid entries may go once Build returns. Each new build drops the old
 * pieces and starts both indexes at 0.
 */
#include "control/tablerows/keisen_piece_enumerator.h"

#include <new>

namespace vlk {

namespace {

// Byte offset in the record of the back colours, one byte per segment, indexed by the segment
// number.
constexpr size_t kBackOffset = 8;
constexpr size_t kTopMarks = 12;     // start and end mark bytes of the top edge
constexpr size_t kBottomMarks = 14;  // and of the bottom edge
constexpr uint16_t kTopStartCorner = keisen_flag::kCorner1;
constexpr uint16_t kTopEndCorner = keisen_flag::kCorner2;
constexpr uint16_t kBottomStartCorner = keisen_flag::kCorner3;
constexpr uint16_t kBottomEndCorner = keisen_flag::kCorner4;
constexpr int16_t kKind1Code = 16;

uint32_t Back(const LineGridEntry& entry, int32_t segment) { return entry.Record[kBackOffset + static_cast<size_t>(segment)]; }

// Compares only what a run stores once for its whole length. The kind bits are left out, so a
// change in them alone does not split a run.
bool SameLooks(const LineGridEntry& a, const LineGridEntry& b, int32_t segment) {
    return LineSegmentStyle(a, segment) == LineSegmentStyle(b, segment) &&
           LineSegmentColor(a, segment) == LineSegmentColor(b, segment) && Back(a, segment) == Back(b, segment);
}

}  // namespace

void CKeisenPieceEnumerator::Clear() {
    verticals_.clear();
    runs_.clear();
    nextVertical_ = nextRun_ = 0;
}

int CKeisenPieceEnumerator::Build(std::span<const LineGridEntry> entries) {
    Clear();
    try {
        AddVerticals(entries);
        // Top edge runs come before all bottom edge runs in the list, whatever their positions.
        AddRuns(entries, false);
        AddRuns(entries, true);
    } catch (const std::bad_alloc&) {
        // Memory may run out after some pieces were added; clearing keeps a reader from taking
        // half a row for a whole one.
        Clear();
        return 0;
    }
    return 1;
}

int CKeisenPieceEnumerator::BuildForParagraph(CTextStore& store, int32_t paraStart) {
    // Cleared before the read as well, because a failed read returns without reaching Build and
    // would leave the previous row's pieces in place.
    Clear();
    std::vector<LineGridEntry> entries;
    try {
        if (!ReadLineGridItem(store, paraStart, -1, entries)) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return Build(entries);
}

void CKeisenPieceEnumerator::AddVerticals(std::span<const LineGridEntry> entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const LineGridEntry& entry = entries[i];
        const uint16_t flags = entry.Flags;
        // The first kind bit wins when both are set; with neither the code is 0.
        const int16_t code = (flags & keisen_flag::kKind1) != 0 ? kKind1Code : static_cast<int16_t>(flags & keisen_flag::kKind2);
        const auto add = [&](int16_t type, int32_t segment) {
            verticals_.push_back({type, static_cast<int32_t>(i), LineSegmentStyle(entry, segment),
                                  LineSegmentColor(entry, segment), Back(entry, segment), code});
        };
        // A position with both halves gives two pieces, the upper one first, so the list is
        // ordered by position and then from top to bottom.
        if ((flags & keisen_flag::kUpperVertical) != 0) add(KeisenVerticalPiece::kUpperHalf, kUpperVerticalSegment);
        if ((flags & keisen_flag::kLowerVertical) != 0) add(KeisenVerticalPiece::kLowerHalf, kLowerVerticalSegment);
    }
}

void CKeisenPieceEnumerator::AddRuns(std::span<const LineGridEntry> entries, bool bottom) {
    const uint16_t line = bottom ? keisen_flag::kBottomLine : keisen_flag::kTopLine;
    const uint16_t startCorner = bottom ? kBottomStartCorner : kTopStartCorner;
    const uint16_t endCorner = bottom ? kBottomEndCorner : kTopEndCorner;
    const uint16_t corners = startCorner | endCorner;
    const int32_t segment = bottom ? kBottomSegment : kTopSegment;
    const size_t marks = bottom ? kBottomMarks : kTopMarks;
    for (size_t i = 0; i < entries.size(); ++i) {
        if ((entries[i].Flags & line) == 0) continue;
        // The run goes on while the next position has the line in the same looks and no corner
        // closes it between the two.
        size_t last = i;
        // Comparing neighbours is enough, as equal looks carry along the run. Example: positions 2
        // to 6 have the line in the same looks and position 4 has the end corner; the runs are
        // then 2 up to 5 and 5 up to 7, the end being exclusive.
        while (last + 1 < entries.size() && (entries[last + 1].Flags & line) != 0 &&
               SameLooks(entries[last + 1], entries[last], segment) && (entries[last].Flags & endCorner) == 0 &&
               (entries[last + 1].Flags & startCorner) == 0) {
            ++last;
        }
        const LineGridEntry& first = entries[i];
        // In a run of several positions the first cannot carry the end corner nor the last the
        // start corner, or the loop would have split it there. Both bits are masked in because a
        // run of one position takes its start and end from the same entry.
        runs_.push_back({bottom ? KeisenHorizontalRun::kBottomEdge : KeisenHorizontalRun::kTopEdge,
                         static_cast<int32_t>(i), static_cast<int32_t>(last + 1), LineSegmentStyle(first, segment),
                         LineSegmentColor(first, segment), Back(first, segment),
                         static_cast<uint16_t>(first.Flags & corners), static_cast<uint16_t>(entries[last].Flags & corners),
                         first.Record[marks], entries[last].Record[marks + 1]});
        // The loop's increment then moves to the first position after the run, so no position
        // falls into two runs of an edge.
        i = last;
    }
}

int CKeisenPieceEnumerator::NextVertical(KeisenVerticalPiece& out) {
    if (!HasNextVertical()) return 0;
    out = verticals_[nextVertical_++];
    return 1;
}

int CKeisenPieceEnumerator::NextRun(KeisenHorizontalRun& out) {
    if (!HasNextRun()) return 0;
    out = runs_[nextRun_++];
    return 1;
}

}  // namespace vlk
