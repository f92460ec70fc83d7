// A range unit's mark: its character span kept as an entry of the document's range table, which
// follows every edit of the text, and the unit's ends re-derived from it; the anchors a range may
// begin at in range selection.
#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/range_rects.h"
#include "control/editing/range_unit.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_range_table.h"

namespace vlk {

namespace {

// Control function mode 4 (range selection) checks where a range begins.
constexpr int32_t kRangeSelectionMode = 4;

}  // namespace

CTextRangeTable* CRangeUnit::RangeTable(bool create) const {
    if (owner_ == nullptr || !owner_->HasControl()) return nullptr;
    ITextDocument* document = owner_->GetLayoutState().GetTextStores().GetTextDocument();
    return document != nullptr ? document->GetRangeTable(create ? 1 : 0) : nullptr;
}

void CRangeUnit::ClearMarks() {
    if (mark_.id == kNoMark) return;
    if (CTextRangeTable* table = RangeTable(false)) static_cast<void>(table->RemoveAndDelete(mark_.id));
    mark_.id = kNoMark;
}

bool CRangeUnit::MarkedSpan(TextRange& out) const {
    const CTextRangeTable* table = mark_.id != kNoMark ? RangeTable(false) : nullptr;
    return table != nullptr && table->CopyEntry(mark_.id, out);
}

int CRangeUnit::MergeAndMark() {
    if (type_ == kTypeRectangle) return 1;
    const uint16_t textId = start_.TextId;
    int32_t start = start_.CharIndex;
    int32_t end = end_.CharIndex;
    // A unit that makes no range (listed outside range selection) has no span to keep.
    if (!open_ || start < 0 || end <= start) return 1;
    if (owner_ != nullptr && owner_->GetRanges().TakeOverlapping(textId, start, end) &&
        ResolveSpan(start, end) == 0) {
        return 0;
    }
    MarkSpan(start, end);
    return 1;
}

void CRangeUnit::MarkUnmerged() {
    if (type_ == kTypeRectangle || !open_ || start_.CharIndex < 0 || end_.CharIndex <= start_.CharIndex) return;
    MarkSpan(start_.CharIndex, end_.CharIndex);
}

void CRangeUnit::MarkSpan(int32_t start, int32_t end) {
    ClearMarks();
    CTextRangeTable* table = RangeTable(true);
    uint16_t id = kNoMark;
    if (table != nullptr && !table->AddRange(start_.TextId, start, end, id)) id = kNoMark;
    mark_.id = id;
    anchor_.CharIndex = start;
    extent_.CharIndex = end;
}

int CRangeUnit::RestoreFromMark(bool followShift, CRangeEndLines* lines) {
    // Without a reader the unit reads its end lines through its own cursor (without a cursor it
    // has no highlight, and no end lines to read).
    if (lines == nullptr && cursor_ != nullptr) {
        CRangeEndLines own(*cursor_);
        return RestoreFromMark(followShift, &own);
    }
    if (KeepsOwnEnds()) return 1;
    TextRange span;
    const bool marked = MarkedSpan(span);
    if (followShift && marked && lines != nullptr && (FollowShiftedMark(span, *lines) || FollowLineEdit(span, *lines))) {
        return 1;
    }
    const bool resolved = ResolveMarkedEnds(marked, span);
    RefreshHighlight();
    if (resolved && lines != nullptr) RememberResolution(span, *lines);
    return resolved ? 1 : 0;
}

int CRangeUnit::RestoreEndsFromMark() {
    if (KeepsOwnEnds()) return 1;
    TextRange span;
    const bool marked = MarkedSpan(span);
    if (!ResolveMarkedEnds(marked, span)) {
        RefreshHighlight();
        return 0;
    }
    highlightOwed_ = cursor_ != nullptr && owner_ != nullptr;
    return 1;
}

void CRangeUnit::RefreshOwedHighlight() {
    if (highlightOwed_) RefreshHighlight();
}

bool CRangeUnit::KeepsOwnEnds() {
    if (type_ == kTypeRectangle) {
        anchor_ = start_;
        extent_ = end_;
        return true;
    }
    // A unit that could not be marked (no range table) keeps its own ends.
    return mark_.id == kNoMark && open_;
}

bool CRangeUnit::ResolveMarkedEnds(bool marked, const TextRange& span) {
    resolution_.valid = false;
    if (rects_ != nullptr) rects_->Reset();
    if (!marked) {
        mark_.id = kNoMark;
        open_ = false;
        return false;
    }
    anchor_.TextId = extent_.TextId = span.storeId;
    anchor_.CharIndex = span.start;
    extent_.CharIndex = span.end;
    open_ = ResolvePositions();
    if (open_ && markedPage_ != kNoPage) start_.Page = end_.Page = anchor_.Page = extent_.Page = markedPage_;
    return open_;
}

bool CRangeUnit::ReadsAs(CRangeEndLines& lines, const CTextPos& end, const RangeEndLine& before, int32_t shift,
                         RangeEndLine& now) const {
    const uint16_t textId = start_.TextId;
    if (!lines.ReadPlace(textId, end.Line, now) || now.start != before.start + shift || now.length != before.length ||
        now.page != before.page) {
        return false;
    }
    // A line not built again since, at the same tops and read in the same views, holds the same
    // items at the same places.
    if (now.version != 0 && now.version == before.version && now.top == before.top && now.draftTop == before.draftTop &&
        now.draftView == before.draftView && now.printView == before.printView) {
        now.items = before.items;
        now.origin = before.origin;
        return true;
    }
    return lines.Read(textId, end.Line, end.Item, now) && now.items == before.items && now.origin == before.origin;
}

void CRangeUnit::RememberResolution(const TextRange& span, CRangeEndLines& lines) {
    resolution_.valid = false;
    // Ranges to the text's end and box ranges draw over lines the ends do not tell of, and a
    // range of a page-bound box keeps its page apart from its lines.
    if (type_ == kTypeRectangle || type_ == kTypeToTextEnd || type_ == kTypeWholeText || markedPage_ != kNoPage ||
        rects_ == nullptr || !rects_->IsHandedOver() ||
        !lines.Read(start_.TextId, start_.Line, start_.Item, resolution_.first) ||
        !lines.Read(start_.TextId, end_.Line, end_.Item, resolution_.last)) {
        return;
    }
    resolution_.storeId = span.storeId;
    resolution_.spanStart = span.start;
    resolution_.spanEnd = span.end;
    resolution_.type = type_;
    resolution_.flags = flags_;
    resolution_.start = start_;
    resolution_.end = end_;
    resolution_.valid = true;
}

bool CRangeUnit::ResolutionHolds(const TextRange& span) const {
    const Resolution& was = resolution_;
    return was.valid && open_ && state_ == kSetUp && type_ == was.type && flags_ == was.flags && start_ == was.start &&
           end_ == was.end && anchor_ == start_ && extent_ == end_ && span.storeId == was.storeId && rects_ != nullptr &&
           rects_->IsHandedOver();
}

bool CRangeUnit::FollowShiftedMark(const TextRange& span, CRangeEndLines& lines) {
    Resolution& was = resolution_;
    if (!ResolutionHolds(span)) return false;
    // The edit lay wholly before the range: both ends moved by the same count. An unmoved mark
    // may hide an edit of the same length or of the attributes, and takes the full way.
    const int32_t shift = span.start - was.spanStart;
    if (shift == 0 || span.end - was.spanEnd != shift) return false;
    // The lines at both ends hold the same characters, moved by that count, at the same place:
    // the lines between follow them unchanged, and so do the items and the highlight.
    RangeEndLine first;
    RangeEndLine last;
    if (!ReadsAs(lines, start_, was.first, shift, first) || !ReadsAs(lines, end_, was.last, shift, last)) return false;
    // Lines elsewhere may have changed: their item counts are counted again.
    rects_->ForgetItemCounts();
    rects_->ShiftLineStarts(start_.Line, shift);
    start_.CharIndex += shift;
    end_.CharIndex += shift;
    anchor_ = start_;
    extent_ = end_;
    was.spanStart = span.start;
    was.spanEnd = span.end;
    was.start = start_;
    was.end = end_;
    was.first = first;
    was.last = last;
    return true;
}

bool CRangeUnit::FollowLineEdit(const TextRange& span, CRangeEndLines& lines) {
    Resolution& was = resolution_;
    if (!ResolutionHolds(span) || owner_ == nullptr || type_ == kTypeRectangle) return false;
    // The start stayed and the end moved by the edit's length: an edit inside the range.
    const int32_t delta = span.end - was.spanEnd;
    if (span.start != was.spanStart || delta == 0 || !SelectText(start_.TextId)) return false;
    // The edit ran at the caret, on a line strictly between the range's end lines.
    const CEditCaret& caret = owner_->GetCaret();
    const int32_t line = caret.GetParaIndex();
    if (caret.GetTextId() != start_.TextId || line <= start_.Line || line >= end_.Line) return false;
    RangeEndLine first;
    RangeEndLine last;
    if (!ReadsAs(lines, start_, was.first, 0, first) || !ReadsAs(lines, end_, was.last, delta, last)) return false;
    // The line starts where it did and the next one where it did plus the edit's length, at the
    // same place: the edit stayed on the line, and every line after it moved along unchanged.
    CParaTable& table = cursor_->GetTable();
    if (table.GetParaStart(line) != rects_->GetLineStartOf(line) ||
        table.GetParaStart(line + 1) != rects_->GetLineStartOf(line + 1) + delta) {
        return false;
    }
    rects_->ShiftLineStarts(line + 1, delta);
    if (!rects_->IsLineRectCurrent(line + 1) || rects_->UpdateLineRect(HighlightKind(), start_, end_, line) == 0) {
        rects_->ShiftLineStarts(line + 1, -delta);
        return false;
    }
    end_.CharIndex += delta;
    extent_ = end_;
    was.spanEnd = span.end;
    was.end = end_;
    was.first = first;
    was.last = last;
    return true;
}

bool CRangeUnit::ResolvePositions() {
    const uint16_t textId = anchor_.TextId;
    const int32_t start = anchor_.CharIndex;
    const int32_t end = extent_.CharIndex;
    CTextPos first;
    CTextPos last;
    if (start < 0 || end <= start || !PositionOfIndex(textId, start, false, first) ||
        !PositionOfIndex(textId, end, true, last)) {
        return false;
    }
    anchor_ = start_ = first;
    extent_ = end_ = last;
    flags_ &= ~kFlagReversed;
    RecomputeLineFlags();
    static_cast<void>(RecomputeRuledLineFlag());
    return true;
}

bool CRangeUnit::IsHiddenAfterEdit(CRangeEndLines& lines) {
    if (type_ == kTypeWholeText || owner_ == nullptr || cursor_ == nullptr) return false;
    const bool draft = owner_->GetLayoutState().IsDraftView();
    const uint16_t textId = start_.TextId;
    return lines.IsHidden(textId, start_.Line, draft) || (type_ != kTypeToTextEnd && lines.IsHidden(textId, end_.Line, draft));
}

bool CRangeUnit::ValidateAnchor(int32_t type, const CTextPos& anchor) {
    if (owner_ == nullptr || owner_->GetControl().GetFunctionMode() != kRangeSelectionMode) return true;
    if (!SelectText(anchor.TextId) || anchor.Line < 0 || cursor_->GetTable().EnsurePara(anchor.Line) == 0 ||
        cursor_->SeekPara(anchor.Line) != anchor.Line) {
        return false;
    }
    if (type < 0 || type == kTypeRectangle || type > kLastType) return true;
    // The other types need the anchor's line laid out.
    return cursor_->NeedsLayout(anchor.Line) == 0;
}

}  // namespace vlk
