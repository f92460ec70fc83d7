// The line cursor's questions about items, pages, boxes and the geometry of its current line.
#include <algorithm>
#include <cmath>

#include "control/areas/area_geometry.h"
#include "control/editing/caret_geometry.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/line_text_span.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_line_search.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/object_context.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The size of an item that does not exist: a full cell wide, two thick.
constexpr CParaItemSize kMissingRowSize{176, 352};

}  // namespace

// The item is looked up at half the line's extent, rounded down: an extent of 701 asks for
// coordinate 350. A miss there gives the last item, through ClampLine.
int32_t CParaCursor::GetSpanMidLine() {
    const int32_t item = ClampLine(GetParaThickness() / 2, coordinate_mode::kInside);
    return item == -1 ? GetLastLineIndex() : item;
}

// Half-cell mode has to be in force before the last index is read, as the index is then split in
// two: 7 gives pairs 3 and half 1. An index of -1 gives pairs 0 and half -1, since the division
// truncates toward zero.
void CParaCursor::GetHalfLineCount(int32_t& pairs, int32_t& half) {
    ScopedItemMode halfCells(state_, CLineQueryState::kHalfCellMode);
    const int32_t last = GetLastLineIndex();
    pairs = last / 2;
    half = last % 2;
}

int CParaCursor::GetTextLineOrigin(int32_t item, CALayoutPoint& out) {
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    return GetLineOrigin(item, out, false);
}

// A positive line advance decides first: 40 gives half cell 79, doubled in 64 bits so that a huge
// advance saturates instead of overflowing. Without an area, a current line or a positive advance,
// the last item's index is converted instead.
int32_t CParaCursor::GetLastHalfCell() {
    const int32_t advance = area_ != nullptr && current_ >= 0 ? area_->Lines().GetLineAdvanceAt(current_) : 0;
    if (advance > 0) return plat::SaturateInt32(2 * int64_t{advance} - 1);
    return LastGridHalfCell(GetLastLineIndex());
}

// Rounds to the nearest step, so 3.6 becomes 4, then limits the result to the line's half cells.
// Infinite, NaN or huge step values become 0 before the conversion to an integer. The inner max
// keeps the upper bound of the clamp from falling below 0, which std::clamp does not allow.
int32_t CParaCursor::NearestHalfCell(int32_t x) {
    CAAreaLayout* area = current_ >= 0 ? GetAreaLayoutOf(current_) : nullptr;
    const double steps = area != nullptr ? area->Lines().OffsetToHalfPitch(current_, x) : 0.0;
    const int32_t nearest = std::isfinite(steps) && std::fabs(steps) < 1e9 ? static_cast<int32_t>(std::lround(steps)) : 0;
    return std::clamp(nearest, 0, std::max(GetLastHalfCell(), 0));
}

CParaItemSize CParaCursor::GetRowSize(int32_t item) {
    const CALineItem* row = table_.GetRow(item, current_, false);
    return row != nullptr ? CParaItemSize{row->Width, row->Height} : kMissingRowSize;
}

// A missing item counts as 0 here, whereas GetRowSize gives it the size of a full cell.
int32_t CParaCursor::GetRowWord0(int32_t item) {
    const CALineItem* row = table_.GetRow(item, current_, false);
    return row != nullptr ? row->Width : 0;
}

int CParaCursor::IsParaSkippedAt(int32_t index) {
    return table_.IsSkipped(table_.FindPara(index, current_));
}

// Answers 1 for a line that has no usable layout at all: no area, an index outside the laid-out
// lines, or no record. The relayout flag is read only once the line is known to exist.
int CParaCursor::NeedsLayout(int32_t n) {
    if (area_ == nullptr || n < 0 || n > area_->GetLastLaidOutLine() || area_->GetLine(n) == nullptr) return 1;
    return area_->IsLineFlaggedForRelayout(n) != 0 ? 1 : 0;
}

// The layout test comes first, so the table is not asked about a line whose layout is out of date.
int CParaCursor::IsParaShown(int32_t n) {
    return NeedsLayout(n) == 0 && table_.IsShown(n, state_.IsDraftView()) != 0 ? 1 : 0;
}

// Walks back from the last line that is both in the table and laid out; -1 when no line on the way
// is shown.
int32_t CParaCursor::GetLastVisiblePara() {
    if (area_ == nullptr) return -1;
    int32_t n = std::min(table_.GetLastParaIndex(), area_->GetLastLaidOutLine());
    while (n >= 0 && IsParaShown(n) == 0) --n;
    return n;
}

int32_t CParaCursor::FindParaAtDraftOffset(int32_t offset) {
    return table_.FindParaAtDraft(offset, 0, state_.ShowsHiddenParas());
}

int32_t CParaCursor::LastParaOfPage(int32_t page) {
    if (page < 0) return -1;
    return state_.GetLayoutManager().LastLineOfPage(page);
}

int32_t CParaCursor::PageRelativeToAbsolute(int32_t a, int32_t page) {
    const int32_t first = FirstParaOfPage(page);
    if (first < 0) return -1;
    const int32_t last = LastParaOfPage(page);
    const int32_t line = plat::SaturateInt32(int64_t{first} + a);
    return last >= 0 ? std::min(last, line) : line;
}

// The rectangle comes in with the box's local coordinates and goes out in page coordinates; on a 0
// result it is left as it was.
int CParaCursor::GetBoxRect(CALayoutRect& rect) {
    CALayoutKey key;
    int32_t page = -1;
    if (current_ < 0 || GetParaKeyOf(current_, key, page) == 0) return 0;
    CALayoutObjectContext* anchor = access_.BindViewAnchor(key, page);
    if (anchor == nullptr) return 0;
    const CALayoutPoint topLeft = anchor->LocalToPage(rect.Left, rect.Top);
    const CALayoutPoint bottomRight = anchor->LocalToPage(rect.Right, rect.Bottom);
    // The mapping may swap the corners, so the edges are sorted again to keep left and top the
    // smaller ones.
    rect = {std::min(topLeft.X, bottomRight.X), std::min(topLeft.Y, bottomRight.Y),
            std::max(topLeft.X, bottomRight.X), std::max(topLeft.Y, bottomRight.Y)};
    return 1;
}

// Only the lines before are tested: when the one just before is not a ruled line, the current
// index comes back, whatever the current line is.
int32_t CParaCursor::FirstParaOfKeisenRun() {
    int32_t n = current_;
    while (n > 0 && table_.IsKeisenPara(n - 1) != 0) --n;
    return n;
}

// Narrows the point down to a page, then to a box on it, and seeks that box's key. A miss at
// either step sets the same error and no seek is made.
int CParaCursor::SeekPoint(int32_t paper, int32_t x, int32_t y) {
    const int32_t page = PageAtPoint(access_, paper, x, y);
    CALayoutKey key;
    if (page < 0 || BoxKeyAtPoint(access_, page, x, y, key) == 0) {
        error_ = kErrorNoBox;
        return 0;
    }
    return SeekLayoutKey(key, page);
}

int32_t CParaCursor::AreaLineQuery(int32_t p, int32_t b) {
    CAAreaLayout* area = GetAreaLayoutOf(p);
    return area != nullptr ? area->Lines().HalfPitchToOffset(p, b) : 0;
}

// Item 3 with half 0 asks for half step 7, with half 1 for step 8; the step becomes an offset, and
// the offset an item whose text position is returned. ClampLine holds offsets past the end at the
// last item, so -1 is left for a cursor or line without any.
int32_t CParaCursor::GetHalfLinePos(int32_t item, int32_t half) {
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    if (current_ < 0) return -1;
    const int32_t x = AreaLineQuery(current_, plat::SaturateInt32(int64_t{item} * 2 + 1 + half));
    const int32_t found = ClampLine(x, coordinate_mode::kInside);
    if (found < 0 || found > GetLastLineIndex()) return -1;
    return GetPosInLine(found, 0, false);
}

// Runs the step count of GetHalfLinePos backwards: 8 steps give v = 7, hence pairs 3 and half 1.
// No area, or a step value that cannot be converted, gives v = -1, hence pairs 0 and half -1.
void CParaCursor::GetHalfUnitPos(int32_t p, int32_t b, int32_t& pairs, int32_t& half) {
    CAAreaLayout* area = GetAreaLayoutOf(p);
    const double steps = area != nullptr ? area->Lines().OffsetToHalfPitch(p, b) : 0.0;
    const int32_t v = std::isfinite(steps) && std::fabs(steps) < 1e9 ? static_cast<int32_t>(steps) - 1 : -1;
    pairs = v / 2;
    half = v % 2;
}

int32_t CParaCursor::GetParaThickness() {
    return table_.GetParaExtent(current_, state_.IsDraftView());
}

int32_t CParaCursor::GetParaSpanValue() {
    return table_.GetSpanOffset(current_, state_.IsDraftView());
}

// Both a miss and an item past the end give the last item: with last 9, found items of -1 and 12
// both return 9. The result is negative only when the last index is.
int32_t CParaCursor::ClampLine(int32_t x, int32_t mode) {
    const int32_t last = GetLastLineIndex();
    const int32_t item = LineAtCoordinate(table_, current_, x, mode);
    return item < 0 ? last : std::min(last, item);
}

// Without a laid-out current line every point counts as outside. Otherwise the span starts from
// the line's edges and is narrowed by its stops when it has some.
int CParaCursor::IsOutsideText(const CALayoutPoint& point) {
    const CALayoutLine* line = current_ >= 0 && area_ != nullptr ? table_.GetParaLine(current_) : nullptr;
    if (line == nullptr) return 1;
    LineTextSpan span;
    // An edge that cannot be found leaves its end of the span marked as open, not at whatever the
    // failed call wrote.
    if (area_->Lines().GetLineLeftEdge(current_, span.Start) == 0) span.Start = LineTextSpan::kNoStart;
    if (area_->Lines().GetLineRightEdge(current_, span.End) == 0) span.End = LineTextSpan::kNoEnd;
    const std::vector<int32_t> stops = LineStopPositions(*line);
    CALayoutPoint first;
    CALayoutPoint pastLast;
    const bool draft = state_.IsDraftView();
    // The origin one past the last item serves as the end of the text; both origins must be found
    // before the span is narrowed.
    if (!stops.empty() && table_.GetLineOrigin(0, current_, first, draft) != 0 &&
        table_.GetLineOrigin(table_.GetLastLineIndex(current_, false) + 1, current_, pastLast, draft) != 0) {
        span = NarrowByStops(span, stops, first.X, pastLast.X, area_->Lines().GetDoublePitch(current_) / 2);
    }
    return IsOutsideSpan(span, point.X) ? 1 : 0;
}

int CParaCursor::IsPointOnLine(int32_t line, int32_t coordinate, int32_t limit) {
    const bool draft = state_.IsDraftView();
    if (!draft) {
        CALayoutKey key;
        int32_t page = -1;
        if (GetParaKeyOf(line, key, page) == 0) return 0;
        const int32_t boxLast = access_.GetBoxLastPara(key, page);
        // Applies from the box's last line on: with offset 900 and extent 200 the line ends at
        // 1100, so a limit of 1200 rejects it. The draft view skips this test.
        if (boxLast >= 0 && line >= boxLast &&
            table_.GetSpanOffset(line, false) + table_.GetParaExtent(line, false) < limit) {
            return 0;
        }
    }
    // The raw hit is tested rather than ClampLine's, which would turn a miss into the last item.
    const int32_t hit = LineAtCoordinate(table_, line, coordinate, coordinate_mode::kInside);
    return hit >= 0 && hit <= table_.GetLastLineIndex(line, false) ? 1 : 0;
}

int32_t CParaCursor::GetLineKind(int32_t item) {
    const CALineItem* row = table_.GetRow(item, current_, false);
    return row != nullptr ? row->Code : 0;
}

// The vlk:: prefix is needed: inside the class the member's name hides the free function.
int32_t CParaCursor::GetLineExtentEnd(int32_t item) { return vlk::GetLineExtentEnd(table_, item, current_); }

}  // namespace vlk
