// The spans of the character attribute commands (see char_attr_spans.h).

#include "control/editing/char_attr_spans.h"

#include <utility>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_item_codes.h"

namespace vlk::char_attr_span {

namespace {

// The caret's character: an ordinary character or a tab at the caret, or the one right after a
// field that starts there; -1 when there is none.
int32_t CaretCharIndex(CParaCursor& cursor, int32_t index) {
    int32_t length = 0;
    int32_t cls = 0;
    int32_t type = cursor.ClassifyItemAt(index, length, cls);
    if (type == item_type::kField && length > 0) {
        index += length;
        type = cursor.ClassifyItemAt(index, length, cls);
    }
    return type < 0 && (cls == 0 || cls == 2) ? index : -1;
}

// Whether the caret at the index stands at the end of its line: on a break or at the end of
// the text.
bool EndsLineAt(CParaCursor& cursor, int32_t index) {
    int32_t length = 0;
    int32_t cls = 0;
    const int32_t type = cursor.ClassifyItemAt(index, length, cls);
    return type < 0 && (cls == kCodeClassBreak || length == 0);
}

}  // namespace

bool SelectAt(CParaCursor& cursor, uint16_t textId, int32_t index) {
    return index >= 0 && cursor.SelectText(textId) != 0 && cursor.SeekCharIndex(index) >= 0;
}

bool RangeSpan(const CRangeUnit& range, Span& span) {
    if (!range.IsOpen()) return false;
    const CTextPos& start = range.GetStartPos();
    const CTextPos& end = range.GetEndPos();
    if (start.TextId != end.TextId || start.CharIndex < 0 || end.CharIndex <= start.CharIndex) return false;
    span = Span{start.TextId, start.CharIndex, end.CharIndex};
    return true;
}

bool SelectRangeSpan(CParaCursor& cursor, const CRangeUnit& range, Span& span) {
    return RangeSpan(range, span) && SelectAt(cursor, span.textId, span.first);
}

bool ReadsFirstChar(const CRangeUnit& range) {
    return range.GetRangeType() == CRangeUnit::kTypeToTextEnd || range.GetRangeType() == CRangeUnit::kTypeWholeText;
}

bool CaretSpan(CParaCursor& cursor, const CEditCaret& caret, Span& span) {
    if (caret.HasOpenRange() && caret.GetCurrentRange() != nullptr && RangeSpan(*caret.GetCurrentRange(), span)) {
        return SelectAt(cursor, span.textId, span.first);
    }
    const auto textId = static_cast<uint16_t>(caret.GetTextId());
    if (!SelectAt(cursor, textId, caret.GetCharIndex())) return false;
    const int32_t index = CaretCharIndex(cursor, caret.GetCharIndex());
    if (index < 0) return false;
    span = Span{textId, index, index + 1, false};
    return true;
}

bool CaretReadSpan(CParaCursor& cursor, const CEditCaret& caret, Span& span) {
    const auto textId = static_cast<uint16_t>(caret.GetTextId());
    const int32_t at = caret.GetCharIndex();
    const bool ranged = caret.HasOpenRange() && caret.GetCurrentRange() != nullptr &&
                        RangeSpan(*caret.GetCurrentRange(), span);
    if (ranged || !SelectAt(cursor, textId, at) || !EndsLineAt(cursor, at)) return CaretSpan(cursor, caret, span);
    const int32_t before = at - 1;
    if (before < cursor.GetParaStart() || CaretCharIndex(cursor, before) != before) return false;
    if (!SelectAt(cursor, textId, before)) return false;
    span = Span{textId, before, at};
    return true;
}

void RelayoutLines(CParaCursor& cursor, int32_t firstLine, int32_t lastLine) {
    static_cast<void>(cursor.RelayoutParas(firstLine, lastLine));
    if (CEditPublic* root = cursor.GetState().GetEditRoot()) {
        static_cast<void>(root->GetCaret().Reposition());  // a caret that cannot be placed stays
    }
}

int32_t LastCharBefore(CParaCursor& cursor, const Span& span, int32_t index) {
    int32_t last = -1;
    WalkChars(cursor, span.first, std::min(index, span.end), [&](int32_t start, int32_t n) {
        last = start + n - 1;
        return true;
    });
    return last;
}

CRestyledLines::CRestyledLines(CParaCursor& cursor)
    : cursor_(cursor), mainText_(cursor.GetAreaLayout() != nullptr && cursor.GetAreaLayout()->IsMainArea()) {}

bool CRestyledLines::Write(int32_t at, int32_t n, const CTextAttrRecord* records) {
    if (mainText_) {
        // No line is looked up here: a lookup would lay out the lines the earlier runs flagged.
        CTextAccessor* text = cursor_.GetTextAccessor();
        if (text == nullptr || text->SetCharAttrs(at, n, records) != n) return false;
    } else {
        if (cursor_.SeekCharIndex(at) < 0 || cursor_.SetCharAttrs(at, n, records, false) != n) return false;
        if (firstLine_ < 0) firstLine_ = cursor_.GetCurrentPara();
        lastLine_ = std::max(lastLine_, cursor_.GetTable().FindPara(at + n - 1, cursor_.GetCurrentPara()));
    }
    firstPos_ = firstPos_ < 0 ? at : std::min(firstPos_, at);
    lastPos_ = std::max(lastPos_, at + n - 1);
    return true;
}

void CRestyledLines::Finish() {
    if (!Any()) return;
    const int32_t first = std::exchange(firstPos_, -1);
    if (!mainText_) {
        RelayoutLines(cursor_, firstLine_, lastLine_);
        return;
    }
    CEditPublic* root = cursor_.GetState().GetEditRoot();
    CEditCaret* caret = root != nullptr ? &root->GetCaretAsPlaced() : nullptr;
    // A caret placed where it stands takes the changed styles while its line stands as it was
    // placed on; its placement waits for its next reader (a caret placed again at once would lay
    // out every page up to its own). Another caret is placed again after the layout.
    const bool deferred = caret != nullptr && caret->FollowChangedRecords();
    static_cast<void>(cursor_.RelayoutRestyledRange(first, lastPos_));  // a failed layout keeps the change
    if (deferred) {
        caret->DeferPlacement();
    } else if (caret != nullptr) {
        static_cast<void>(caret->Reposition());  // a caret that cannot be placed stays
    }
}

int RefreshSpan(CParaCursor& cursor, const Span& span) {
    if (cursor.SeekCharIndex(span.first) < 0) return 0;
    const int32_t firstLine = cursor.GetCurrentPara();
    const int32_t lastLine = std::max(firstLine, cursor.GetTable().FindPara(span.end - 1, firstLine));
    RelayoutLines(cursor, firstLine, lastLine);
    return 1;
}

}  // namespace vlk::char_attr_span
