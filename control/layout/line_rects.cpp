// Line rectangles, laid out or virtual, the gap above a line and the keep-with-next chain
// (see line_services.h).

#include <algorithm>
#include <limits>
#include <vector>

#include "control/layout/line_services.h"
#include "control/layout/line_table.h"

namespace vlk {

namespace {

// Intermediate sums are kept in 64 bits and tested here before they are narrowed, so a position
// past the int32 range stops the caller instead of wrapping round.
bool FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Saturates where FitsInt32 would refuse: a sum of 2147483650 becomes 2147483647, so a laid out
// line still gets a rectangle.
int32_t ClampRectValue(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Takes the wanted index in rect.Line. A laid out line is read from the table; for other lines the
// cursor is asked first and EstimateLineRect second. The work is done on a copy, so on a return of
// 0 the caller's rectangle is unchanged.
int CALineServices::LineRectOf(CALineRect& rect) {
    const int32_t index = rect.Line;
    if (index < 0 || EndMarkIndex() < 0) return 0;
    if (const CALayoutLine* line = LaidOutLine(index)) {
        CALineRect out = rect;
        out.Top = ClampRectValue(int64_t{line->Y} + line->SpaceBefore);
        out.Bottom = ClampRectValue(int64_t{out.Top} + line->Height);
        bool boxEdges = false;
        if (line->Cells != nullptr && !line->Cells->Cells.empty() && cursor_ != nullptr) {
            ScopedLineContext scope(*this, index, ScopedLineContext::How::IfFree);
            boxEdges = scope.Get() != nullptr && cursor_->CurrentBoxEdges(out.Left, out.Right) != 0;
        }
        // Without box edges the width runs from the first segment's left to the last one's right:
        // segments at 10 and 200, the last 50 wide, give 10 to 250. With no segments either, Left
        // and Right keep the values already in the copy.
        if (!boxEdges && !line->Segments.empty()) {
            out.Left = line->Segments.front().FrameLeft;
            const CALineSegment& last = line->Segments.back();
            out.Right = ClampRectValue(int64_t{last.FrameLeft} + last.FrameWidth);
        }
        out.DraftTop = line->DraftY;
        // The draft height is the distance to the next line's DraftY, so it takes in whatever
        // space the draft view puts between the two lines.
        out.DraftHeight = ClampRectValue(int64_t{table_.GetLine(index + 1)->DraftY} - line->DraftY);
        rect = out;
        return 1;
    }
    if (cursor_ == nullptr) return 0;
    ScopedLineContext scope(*this, index, ScopedLineContext::How::AlwaysAtLine);
    if (scope.Get() == nullptr) return 0;
    CALineRect out = rect;
    if (cursor_->GetLineMetrics(index, out) == 0 && EstimateLineRect(out) == 0) return 0;
    out.Line = index;
    rect = out;
    return 1;
}

// A result of 0 also stands for failure, in which case rect has not been filled.
int32_t CALineServices::GetLineRect(CALineRect& rect) { return LineRectOf(rect) != 0 ? rect.DraftHeight : 0; }

// Walks down from a known position, one band per line, until it reaches rect.Line. It serves only
// lines at or after the end mark, and writes to rect only when it succeeds.
int CALineServices::EstimateLineRect(CALineRect& rect) {
    const int32_t endMark = EndMarkIndex();
    if (cursor_ == nullptr || endMark < 0 || rect.Line < endMark) return 0;
    ScopedLineContext scope(*this, rect.Line, ScopedLineContext::How::IfFree);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return 0;
    const int64_t height = context->GetStdTextHeight();
    const int64_t clearance = context->GetClearance();
    const int64_t above = context->GetSpaceAboveLines();
    const int64_t below = context->GetSpaceBelowLines();
    // Bands that would not move down (bad settings) could never reach the wanted line.
    if (height + clearance <= 0 || above + height + below + clearance <= 0) return 0;
    const int64_t draftStep = height + kDraftGap;
    const CALayoutLine& terminal = *table_.GetLine(endMark);

    int32_t index = endMark;
    int64_t base = terminal.Y;
    int32_t cursorLine = -1;
    int32_t cursorTop = 0;
    const bool onCursorLine = cursor_->CurrentLine(cursorLine, cursorTop) != 0;
    // Starting at the cursor's own line saves walking the lines before it, and takes its real top
    // instead of a computed one. A cursor line before the end mark is ignored.
    if (onCursorLine && cursorLine >= endMark) {
        index = cursorLine;
        base = cursorTop;
    }
    const bool withClearance = cursor_->AsksClearance();
    while (index <= rect.Line) {
        const int64_t top = base + above;
        const int64_t bottom = top + height;
        // Draft positions depend on the line count alone, so bands skipped below do not shift
        // them. With a terminal DraftY of 50 and a step of 22, the third line after the end mark
        // gets 116.
        const int64_t draftTop = terminal.DraftY + int64_t{index - endMark} * draftStep;
        if (!FitsInt32(bottom + clearance) || !FitsInt32(top) || !FitsInt32(draftTop)) return 0;
        int32_t left = 0;
        int32_t right = 0;
        const int32_t stretches = cursor_->BandStretches(static_cast<int32_t>(top),
                                                         static_cast<int32_t>(bottom + (withClearance ? clearance : 0)),
                                                         left, right);
        if (stretches < 0) {
            // With a negative result only the line the cursor stands on still gets a rectangle,
            // and its Left and Right stay as the caller set them.
            if (index != rect.Line || !onCursorLine || index != cursorLine) return 0;
            rect.Top = static_cast<int32_t>(top);
            rect.Bottom = static_cast<int32_t>(bottom);
            rect.DraftTop = static_cast<int32_t>(draftTop);
            rect.DraftHeight = static_cast<int32_t>(draftStep);
            return 1;
        }
        // No stretch in this band: the same line is tried again further down, so index must not
        // advance. The step is above zero, so the walk either finds a band or runs out of the
        // int32 range.
        if (stretches == 0) {
            base += height + clearance;
            continue;
        }
        if (index == rect.Line) {
            rect.Left = left;
            rect.Right = right;
            rect.Top = static_cast<int32_t>(top);
            rect.Bottom = static_cast<int32_t>(bottom);
            rect.DraftTop = static_cast<int32_t>(draftTop);
            rect.DraftHeight = static_cast<int32_t>(draftStep);
            return 1;
        }
        // With above 2, height 20, below 3 and clearance 0, a line based at 100 has its text from
        // 102 to 122, and the next base is 125.
        base = bottom + below + clearance;
        ++index;
    }
    return 0;
}

// Appends rectangles for the lines of the cursor's current box from the end mark on, and returns
// how many were added. Entries already in out are kept.
int32_t CALineServices::GetVirtualLineRects(std::vector<CALineRect>& out) {
    const int32_t endMark = EndMarkIndex();
    if (cursor_ == nullptr || endMark < 0) return 0;
    ScopedLineContext scope(*this, endMark, ScopedLineContext::How::IfFree);
    ILineAreaContext* context = scope.Get();
    int32_t firstLine = 0;
    int32_t lastLine = 0;
    int32_t flowTop = 0;
    if (context == nullptr || cursor_->CurrentBoxLines(firstLine, lastLine, flowTop) == 0) return 0;
    const int64_t height = context->GetStdTextHeight();
    const int64_t clearance = context->GetClearance();
    const int64_t above = context->GetSpaceAboveLines();
    const int64_t below = context->GetSpaceBelowLines();
    if (height + clearance <= 0 || above + height + below + clearance <= 0) return 0;
    const CALayoutLine& terminal = *table_.GetLine(endMark);
    int32_t index = endMark;
    int64_t top = terminal.Y;
    // If the box begins after the end mark, its lines count from the box's flow top; otherwise
    // they continue from the end mark line's own Y.
    if (firstLine > endMark) {
        index = firstLine;
        top = flowTop;
    }
    const int32_t first = index;
    const int64_t fitExtra = cursor_->AsksClearance() ? clearance : 0;
    const int64_t draftStep = height + kDraftGap;
    int32_t produced = 0;
    // Paired with FreeObstacles after the loop, so the loop must be left with break and not with
    // return.
    cursor_->CollectObstacles();
    while (index <= lastLine) {
        const int64_t textTop = top + above;
        const int64_t textBottom = textTop + height;
        const int64_t draftTop = terminal.DraftY + int64_t{index - endMark} * draftStep;
        if (!FitsInt32(textBottom + fitExtra) || !FitsInt32(draftTop)) break;
        CALineRect rect{index, 0, static_cast<int32_t>(textTop), 0, static_cast<int32_t>(textBottom),
                        static_cast<int32_t>(draftTop), static_cast<int32_t>(draftStep)};
        const int32_t stretches = cursor_->BandStretches(rect.Top, static_cast<int32_t>(textBottom + fitExtra),
                                                         rect.Left, rect.Right);
        if (stretches < 0) {
            // The first line of the box still gets its rectangle, across the box.
            if (index == first && cursor_->CurrentBoxEdges(rect.Left, rect.Right) != 0) {
                out.push_back(rect);
                ++produced;
            }
            break;
        }
        if (stretches == 0) {
            top += height + clearance;
            continue;
        }
        out.push_back(rect);
        ++produced;
        top = textBottom + below + clearance;
        // Leaving before the increment keeps index from overflowing when lastLine is the largest
        // int32.
        if (index == lastLine) break;
        ++index;
    }
    cursor_->FreeObstacles();
    return produced;
}

int CALineServices::HasGapAbove(int32_t line) {
    if (line <= 0) return 0;
    if (const CALayoutLine* laidOut = LaidOutLine(line)) {
        if ((laidOut->Flags & line_flag::kBoxStart) != 0) return 0;
        // Strictly greater: a line that touches or overlaps the one before has no gap.
        return laidOut->Y > table_.GetLine(line - 1)->GetNextLineTop() ? 1 : 0;
    }
    CALineRect here;
    here.Line = line;
    CALineRect before;
    before.Line = line - 1;
    if (LineRectOf(here) == 0 || here.Top == 0 || LineRectOf(before) == 0) return 0;
    // Here a difference in either direction counts as a gap. The sum is made in 64 bits so that it
    // cannot overflow.
    return int64_t{here.Top} != int64_t{before.Top} + GetDraftLineHeight(line) ? 1 : 0;
}

int32_t CALineServices::KeepWithNextStart(int32_t line) {
    if (LaidOutLine(line) == nullptr) return line;
    // The box holding the line starts at boxStart; lines from there up to objectRunEnd are
    // object lines, and a walk that reaches them keeps the chain where it is.
    int32_t boxStart = line;
    while (boxStart > 0 && (table_.GetLine(boxStart)->Flags & line_flag::kBoxStart) == 0) --boxStart;
    const bool hasBoxStart = (table_.GetLine(boxStart)->Flags & line_flag::kBoxStart) != 0;
    int32_t objectRunEnd = boxStart;
    if (hasBoxStart) {
        while (objectRunEnd <= line && (table_.GetLine(objectRunEnd)->Flags & line_flag::kObjectLine) != 0) {
            ++objectRunEnd;
        }
    }
    for (int32_t i = line; i > 0; --i) {
        if (hasBoxStart && (i == boxStart || i < objectRunEnd)) return line;
        if ((table_.GetLine(i - 1)->Flags & line_flag::kKeepWithNext) != 0) continue;
        if (i == line) return line;
        table_.GetLine(i)->Flags |= line_flag::kMovedToNextBox;
        if (cursor_ != nullptr) cursor_->StopAt(i);
        return i;
    }
    return line;
}

// Finds the earliest line of an accepted sub kind in the unbroken run of object lines just before
// line, and restarts the cursor there. If none is found, line comes back and the cursor is not
// restarted.
int32_t CALineServices::ObjectRunStart(int32_t line) {
    if (cursor_ == nullptr || LaidOutLine(line) == nullptr || !cursor_->AllowsObjectRunRestart()) return line;
    int32_t candidate = line;
    for (int32_t i = line - 1; i >= 0; --i) {
        const CALayoutLine& before = *table_.GetLine(i);
        if ((before.Flags & line_flag::kObjectLine) == 0) break;
        // This drops a candidate already found: a run that reaches back to where the box begins is
        // not restarted.
        if ((before.Flags & line_flag::kBoxStart) != 0 && cursor_->BoxBeginsAt(i)) return line;
        int32_t subKind = -1;
        int32_t value = 0;
        if (GetObjectLineInfo(i, subKind, value) == 0) continue;
        if (subKind == 0 || subKind == 1 || subKind == 16 || subKind == 80 || subKind == 81) candidate = i;
    }
    if (candidate < line) cursor_->RestartAt(candidate);
    return candidate;
}

}  // namespace vlk
