// The operations of one laid-out line: its segment array, its cells, the reset before a
// layout, position shifts and the vertical model.

#include <atomic>

#include "control/areas/area_geometry.h"
#include "control/layout/line_records.h"
#include "platform/util/saturate.h"

namespace vlk {

// The counter is shared by all lines and is atomic, so calls from several threads still get
// different numbers. The first value returned is 1.
uint64_t CALayoutLine::NewVersion() {
    static std::atomic<uint64_t> versions{0};
    return ++versions;
}

// Leaves one default segment, because SetSegmentCount relies on Segments.front() existing. The
// metrics are not touched; ResetMetrics clears those.
int CALayoutLine::Init() {
    Cells.reset();
    Segments.assign(1, CALineSegment{});
    return 1;
}

// Counts below 1 become 1. With an unchanged count each segment keeps its own StartPos and loses
// everything else; with a changed count, say 3 to 2, only the line's start survives, in the first
// segment.
int CALayoutLine::SetSegmentCount(int32_t n) {
    if (n < 1) n = 1;
    if (n == SegmentCount()) {
        for (CALineSegment& segment : Segments) segment = CALineSegment{.StartPos = segment.StartPos};
        return 1;
    }
    // Read before assign() replaces the segments that hold it.
    const int32_t firstStart = StartPos();
    Segments.assign(static_cast<size_t>(n), CALineSegment{});
    Segments.front().StartPos = firstStart;
    return 1;
}

// The pointer goes into the vector, so it must not be kept across Init or a SetSegmentCount that
// changes the count.
CALineSegment* CALayoutLine::GetSegment(int32_t i) {
    return i >= 0 && i < SegmentCount() ? &Segments[static_cast<size_t>(i)] : nullptr;
}

const CALineSegment* CALayoutLine::GetSegment(int32_t i) const {
    return i >= 0 && i < SegmentCount() ? &Segments[static_cast<size_t>(i)] : nullptr;
}

void CALayoutLine::ClearCells() { Cells.reset(); }

// Height, Y, DraftY, the segments and the cells keep their values, and Flags keeps the bits in
// kKeptOnReset.
void CALayoutLine::ResetMetrics() {
    NextStart = -1;
    SpacingMode = kNone16;
    ObjectValue = kNone16;
    ParagraphValue = kNone16;
    Flags &= line_flag::kKeptOnReset;
    PendingShift = 0;
    Leading = SpaceBefore = SpaceAfter = Ascent = NativeHeight = StdHeight = 0;
    DraftHeight = DraftAscent = 0;
    BaselineMode = 0;
    SpacingValue = 0;
    UsedWidth = 0;
    StretchMode = ContextSetting2 = ContextSetting3 = RepaintState = 0;
    PitchBase = PitchExtra = Pitch = PendingRowShift = 0;
}

// Starts and ends move by the same delta, so the cells' text lengths stay the same.
void CALayoutLine::Shift(int32_t delta) {
    for (CALineSegment& segment : Segments) segment.StartPos += delta;
    NextStart += delta;
    if (!Cells) return;
    for (auto& cell : Cells->Cells) {
        cell->TextStart += delta;
        cell->TextEnd += delta;
    }
}

// The metrics come from the document's values, which a damaged file may set to anything: the
// sums are taken in 64 bits and clamped to 32.
int32_t CALayoutLine::GetSpacingTerm() const {
    const int64_t s = StdHeight;
    const int64_t sl = s + Leading;
    // With StdHeight 100 and Leading 50, mode 2 gives 75, mode 5 gives 100, mode 6 gives 112 and
    // the default 150; mode 9 with SpacingValue 1200 gives 180.
    switch (SpacingMode) {
        case 1: return 0;
        case 2: return plat::SaturateInt32(sl / 2);
        case 3: return plat::SaturateInt32(sl / 3);
        case 4: return plat::SaturateInt32(sl / 4);
        case 5: return plat::SaturateInt32(2 * sl / 3);
        case 6: return plat::SaturateInt32(3 * sl / 4);
        case 7: return StdHeight;
        // Subtracting Height cancels the Height that GetAdvance adds, so unless a sum is clamped
        // the advance is SpacingValue plus the space before and after.
        case 8: return plat::SaturateInt32(s + SpacingValue - Height);
        case 9: return plat::SaturateInt32(sl * SpacingValue / 1000);
        default: return plat::SaturateInt32(sl);
    }
}

int32_t CALayoutLine::GetAdvance() const {
    // StdHeight is taken off because the default spacing term already contains it: Height 120,
    // StdHeight 100 and Leading 50 without extra space advance by 170.
    return plat::SaturateInt32(int64_t{Height} + SpaceBefore + SpaceAfter + GetSpacingTerm() - StdHeight);
}

int32_t CALayoutLine::GetNextLineTop() const {
    // Such lines take no vertical room, so the next line starts at the same Y.
    if (Flags & (line_flag::kObjectLine | line_flag::kNoHeight)) return Y;
    return plat::SaturateInt32(int64_t{Y} + GetAdvance());
}

int32_t CALayoutLine::GetDraftHeight() const {
    // Ruby adds half of StdHeight, so 100 adds 50.
    return plat::SaturateInt32(int64_t{DraftHeight} + ((Flags & line_flag::kHasRuby) ? StdHeight / 2 : 0));
}

int32_t CALayoutLine::GetNextDraftY() const {
    if (Flags & line_flag::kDraftHidden) return DraftY;
    // A fixed 50 units separate draft lines: DraftY 1000 and a draft height of 200 put the next at
    // 1250.
    return plat::SaturateInt32(int64_t{DraftY} + GetDraftHeight() + 50);
}

}  // namespace vlk
