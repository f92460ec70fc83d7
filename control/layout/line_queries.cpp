// Line and segment queries and the draft-view positions of the line table (see line_services.h).

#include <algorithm>

#include "control/areas/area_geometry.h"
#include "control/layout/line_record_queries.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The last segment that text may flow in; the last segment when none may.
int32_t LastTextSegment(const CALayoutLine& line) {
    // A line without segments yields -1, so callers have to check for an empty list before they
    // index with the result.
    for (int32_t i = line.SegmentCount() - 1; i >= 0; --i) {
        if (!line.Segments[i].IsSkipped()) return i;
    }
    return line.SegmentCount() - 1;
}

}  // namespace

// The last record is no text line but marks the end. An empty table gives -1.
int32_t CALineServices::EndMarkIndex() const { return table_.LineCount() - 1; }

// The gate for the queries below: a negative index, the end mark and anything behind it give null,
// and each query then answers with its own default.
CALayoutLine* CALineServices::LaidOutLine(int32_t line) const {
    if (line < 0 || line >= EndMarkIndex()) return nullptr;
    return table_.GetLine(line);
}

int32_t CALineServices::GetLineHeightOrDefault(int32_t line) {
    if (const CALayoutLine* laidOut = LaidOutLine(line)) return laidOut->Height;
    // A line that is not laid out has no stored height, so the standard text height of the area
    // context stands in; without a context the answer is 0.
    ScopedLineContext scope(*this, line, ScopedLineContext::How::IfFree);
    return scope.Get() != nullptr ? scope.Get()->GetStdTextHeight() : 0;
}

int32_t CALineServices::GetLineSpaceBefore(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr ? laidOut->SpaceBefore : 0;
}

int32_t CALineServices::GetLineSpaceAfter(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr ? laidOut->SpaceAfter : 0;
}

int32_t CALineServices::GetLineAdvanceOrDefault(int32_t line) {
    if (const CALayoutLine* laidOut = LaidOutLine(line)) return laidOut->GetAdvance();
    return GetLineSpacingOrDefault(line);
}

// For a laid-out line this is its stored spacing term. Otherwise the term is built from the
// context's standard height, clearance and spaces above and below, summed in 64 bits and
// saturated.
int32_t CALineServices::GetLineSpacingOrDefault(int32_t line) {
    if (const CALayoutLine* laidOut = LaidOutLine(line)) return laidOut->GetSpacingTerm();
    ScopedLineContext scope(*this, line, ScopedLineContext::How::IfFree);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return 0;
    return plat::SaturateInt32(int64_t{context->GetStdTextHeight()} + context->GetClearance() +
                           context->GetSpaceAboveLines() + context->GetSpaceBelowLines());
}

int32_t CALineServices::GetLineSpacingTermAt(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr ? laidOut->GetSpacingTerm() : 0;
}

int32_t CALineServices::GetBaselineMode(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr ? laidOut->BaselineMode : 0;
}

// The answer 255 says that no line is laid out there; value is then left untouched.
int32_t CALineServices::GetSpacingMode(int32_t line, int32_t& value) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr) return 255;
    value = laidOut->SpacingValue;
    return laidOut->SpacingMode;
}

int32_t CALineServices::GetContextSetting2(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr ? laidOut->ContextSetting2 : 0;
}

int32_t CALineServices::GetContextSetting3(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr ? laidOut->ContextSetting3 : 0;
}

int CALineServices::IsZeroHeightLine(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr && (laidOut->Flags & line_flag::kNoHeight) != 0 ? 1 : 0;
}

int CALineServices::IsDraftHiddenLine(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr && (laidOut->Flags & line_flag::kDraftHidden) != 0 ? 1 : 0;
}

int CALineServices::LineHasBreakOrKind7(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr && (laidOut->Flags & (line_flag::kHasPair7 | line_flag::kEndsAtCode13)) != 0 ? 1 : 0;
}

int CALineServices::LineHasKind5(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr && (laidOut->Flags & line_flag::kHasPageRef) != 0 ? 1 : 0;
}

int32_t CALineServices::GetSegmentAlign(int32_t line, int32_t segment) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    const CALineSegment* s = laidOut != nullptr ? laidOut->GetSegment(segment) : nullptr;
    return s != nullptr && !s->IsSkipped() ? s->Align : 0;
}

// x is filled for any segment that takes text, also when the result is 0. The result tells whether
// the alignment, 1 or 2, is one that shifts the text.
int CALineServices::GetSegmentTextLeft(int32_t line, int32_t segment, int32_t& x) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    const CALineSegment* s = laidOut != nullptr ? laidOut->GetSegment(segment) : nullptr;
    if (s == nullptr || s->IsSkipped()) return 0;
    x = s->TextLeft;
    return s->Align == 1 || s->Align == 2 ? 1 : 0;
}

// The result tells whether the edge was moved away from the frame: with FrameLeft 100 and
// FrameWidth 900, a Right of 950 gives 1 and a Right of 1000 gives 0. x is set in both cases.
int CALineServices::GetLineRightEdge(int32_t line, int32_t& x) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr || laidOut->Segments.empty()) return 0;
    const CALineSegment& s = laidOut->Segments[LastTextSegment(*laidOut)];
    x = s.Right;
    return int64_t{s.Right} != int64_t{s.FrameLeft} + s.FrameWidth ? 1 : 0;
}

int CALineServices::GetLineLeftEdge(int32_t line, int32_t& x) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr || laidOut->Segments.empty()) return 0;
    const CALineSegment& s = laidOut->Segments[FirstUsableSegment(*laidOut)];
    x = s.Left;
    // As for the right edge, x is valid even when the result is 0, which means that the segment
    // starts at its frame.
    return s.Left != s.FrameLeft ? 1 : 0;
}

int32_t CALineServices::FindLineOfPosition(int32_t line, int32_t position, bool backward) const {
    const int32_t endMark = EndMarkIndex();
    if (endMark < 0) return -1;
    if (backward) {
        for (int32_t i = std::min(line, endMark); i >= 0; --i) {
            if (table_.GetLine(i)->StartPos() <= position) return i;
        }
        return -1;
    }
    for (int32_t i = std::clamp(line, 0, endMark) + 1; i <= endMark; ++i) {
        if (table_.GetLine(i)->StartPos() > position) return i - 1;
    }
    // No later start lies behind the position, so it belongs to the end mark.
    return endMark;
}

int CALineServices::EndsParagraph(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr) return 0;
    // A table row counts as a paragraph's end whatever its segments' flags say.
    if (laidOut->Cells != nullptr && !laidOut->Cells->Cells.empty()) return 1;
    for (const CALineSegment& s : laidOut->Segments) {
        if ((s.Flags & segment_flag::kEndsParagraph) != 0) return 1;
    }
    return 0;
}

int CALineServices::KeepsWithNext(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr && (laidOut->Flags & line_flag::kKeepWithNext) != 0 ? 1 : 0;
}

int32_t CALineServices::GetObjectLineValue(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    return laidOut != nullptr && (laidOut->Flags & line_flag::kObjectLine) != 0 ? laidOut->ObjectValue : kNone16;
}

int CALineServices::IsFieldBound(int32_t line) const {
    const CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr) return 0;
    constexpr uint32_t kBoundFlags = line_flag::kHasPair8 | line_flag::kEndsAtCode13 | line_flag::kObjectLine;
    if (laidOut->Depth != 0 || (laidOut->Flags & kBoundFlags) != 0) return 1;
    // The next record may be the end mark. A depth there means that what surrounds it was already
    // open at the end of this line, so this line is bound as well.
    const CALayoutLine* next = table_.GetLine(line + 1);
    return next != nullptr && next->Depth != 0 ? 1 : 0;
}

// ---- draft view ----

int32_t CALineServices::GetLineDraftY(int32_t line) {
    if (line < 0) return 0;
    if (const CALayoutLine* laidOut = LaidOutLine(line)) return laidOut->DraftY;
    const int32_t endMark = EndMarkIndex();
    if (endMark < 0) return 0;
    const int32_t base = table_.GetLine(endMark)->DraftY;
    const int32_t step = GetLineDraftAdvance(endMark);
    return plat::SaturateInt32(int64_t{base} + int64_t{line - endMark} * step);
}

int32_t CALineServices::GetLineDraftAdvance(int32_t line) {
    if (const CALayoutLine* laidOut = LaidOutLine(line)) {
        // The advance is the distance to the next record, which exists for each laid-out line
        // because the end mark follows the last one.
        return plat::SaturateInt32(int64_t{table_.GetLine(line + 1)->DraftY} - laidOut->DraftY);
    }
    if (line < 0) return 0;
    ScopedLineContext scope(*this, line, ScopedLineContext::How::IfFree);
    const int32_t height = scope.Get() != nullptr ? scope.Get()->GetStdTextHeight() : 0;
    return plat::SaturateInt32(int64_t{height} + kDraftGap);
}

int32_t CALineServices::FindLineAtDraftY(int32_t y, int32_t start) {
    const int32_t endMark = EndMarkIndex();
    if (endMark < 0) return -1;
    int32_t i = std::clamp(start, 0, endMark);
    // Back while the band starts below y, then on while the next band starts at or above it.
    while (i > 0 && table_.GetLine(i)->DraftY > y) --i;
    while (i < endMark && table_.GetLine(i + 1)->DraftY <= y) ++i;
    if (i < endMark) return i;
    const int32_t step = GetLineDraftAdvance(endMark);
    const int64_t below = int64_t{y} - table_.GetLine(endMark)->DraftY;
    // A step of zero would divide by zero, and a y at the mark belongs to the mark itself.
    if (below <= 0 || step <= 0) return endMark;
    return plat::SaturateInt32(endMark + below / step);
}

int CALineServices::RecomputeDraftPositions() {
    const int32_t endMark = EndMarkIndex();
    if (cursor_ == nullptr || endMark < 0) return 0;
    // The cursor is told before the first record changes, while the old positions still stand.
    cursor_->DraftPositionsChanging();
    ScopedLineContext scope(*this, 0, ScopedLineContext::How::AlwaysAtLine);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return 0;
    for (int32_t i = 0; i < endMark; ++i) {
        CALayoutLine& line = *table_.GetLine(i);
        // A line awaiting relayout keeps its hidden flag, and the line after it keeps its
        // position, until the line is laid out.
        if ((line.Flags & line_flag::kRelayoutPending) != 0) continue;
        if (i > 0 && (line.Flags & line_flag::kParagraphStart) != 0) context->LoadParagraph(line.StartPos());
        if (context->IsDraftHidden()) {
            line.Flags |= line_flag::kDraftHidden;
        } else {
            line.Flags &= ~line_flag::kDraftHidden;
        }
        // The hidden flag has to be settled first, because the next position is computed from the
        // updated line.
        table_.GetLine(i + 1)->DraftY = line.GetNextDraftY();
    }
    // A hidden last line that holds only the end of the text keeps its height.
    if (endMark > 0) {
        CALayoutLine& last = *table_.GetLine(endMark - 1);
        if ((last.Flags & line_flag::kDraftHidden) != 0 && last.StartPos() == table_.TextEnd()) {
            last.Flags &= ~line_flag::kDraftHidden;
            // The end mark was placed while the last line counted as hidden, so its position is
            // computed again.
            table_.GetLine(endMark)->DraftY = last.GetNextDraftY();
        }
    }
    return 1;
}

}  // namespace vlk
