// The walk over a range's segments: the runs of shown lines between its ends, forwards or
// backwards, as the operations that work on a range segment by segment take them.
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"

namespace vlk {

namespace {

// The first and the last line of the line unit of a line: the lines around it that start at
// the same element.
int32_t FirstLineOfUnit(CParaTable& table, int32_t line) {
    const int32_t element = table.GetParaStart(line);
    if (element < 0) return line;
    while (line > 0 && table.GetParaStart(line - 1) == element) --line;
    return line;
}

int32_t LastLineOfUnit(CParaTable& table, int32_t line) {
    const int32_t element = table.GetParaStart(line);
    if (element < 0) return line;
    // A line past the text's end has no start: the walk lays out as far as the unit goes.
    while (table.GetParaStart(line + 1) == element) ++line;
    return line;
}

}  // namespace

bool CRangeUnit::AdjustSegmentEnd(CTextPos& pos, bool isEnd, uint32_t flags) const {
    CParaTable& table = cursor_->GetTable();
    if ((flags & kSegmentLineUnits) != 0) {
        const bool moved = isEnd ? LineEndPos(pos.TextId, LastLineOfUnit(table, pos.Line), pos)
                                 : LineStartPos(pos.TextId, FirstLineOfUnit(table, pos.Line), pos);
        if (!moved) return false;
    }
    if ((flags & kSegmentUntrimmed) != 0) return true;
    const int32_t first = FirstLineOfUnit(table, pos.Line);
    if (first == pos.Line || pos.CharIndex != table.GetParaStart(pos.Line)) return true;
    return LineStartPos(pos.TextId, first, pos);
}

int32_t CRangeUnit::NextSegment(int32_t index, CTextPos& start, CTextPos& end, uint32_t flags) const {
    if (!IsOpen() || type_ == kTypeRectangle || owner_ == nullptr || !SelectText(start_.TextId)) return -1;
    const bool backwards = (flags & kSegmentBackwards) != 0;
    if (index == -1) {
        if ((flags_ & kFlagOneLine) != 0) {
            walkDone_ = true;
            start = start_;
            end = end_;
            return 0;
        }
        walkLine_ = backwards ? end_.Line : start_.Line;
        walkDone_ = false;
        index = 0;
    } else {
        if (walkDone_) return -1;
        ++index;
    }
    const bool draft = owner_->GetLayoutState().IsDraftView();
    CParaTable& table = cursor_->GetTable();
    const auto shown = [&](int32_t line) { return table.IsShown(line, draft) != 0; };
    const int32_t step = backwards ? -1 : 1;
    const int32_t last = backwards ? start_.Line : end_.Line;
    const auto within = [&](int32_t line) { return backwards ? line >= last : line <= last; };
    // The first shown line from the walk's line on, then the shown lines that follow it.
    int32_t first = walkLine_;
    while (within(first) && !shown(first)) first += step;
    if (!within(first)) {
        walkDone_ = true;
        return -1;
    }
    int32_t through = first;
    while (within(through + step) && shown(through + step)) through += step;
    walkLine_ = through + step;
    walkDone_ = through == last;
    const int32_t top = backwards ? through : first;
    const int32_t bottom = backwards ? first : through;
    if (top == start_.Line) {
        start = start_;
    } else if (!LineStartPos(start_.TextId, top, start)) {
        return -1;
    }
    if (bottom == end_.Line) {
        end = end_;
    } else if (!LineEndPos(start_.TextId, bottom, end)) {
        return -1;
    }
    if ((type_ == kTypeCharacters || type_ == kTypeWords) &&
        (!AdjustSegmentEnd(start, false, flags) || !AdjustSegmentEnd(end, true, flags))) {
        return -1;
    }
    return index;
}

}  // namespace vlk
