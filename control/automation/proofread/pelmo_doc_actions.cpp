// The document actions of the proofreading interface (see pelmo_doc_actions.h).

#include "control/automation/proofread/pelmo_doc_actions.h"

#include <algorithm>
#include <new>

#include "control/automation/proofread/pelmo_paragraph.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_rects.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/ruby_handler.h"
#include "control/find/text_replacer.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_range_table.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The spaces a replacement may take in behind its span: the ordinary and the ideographic one.
bool IsSwallowedSpace(char16_t unit) { return unit == 0x0020 || unit == 0x3000; }
constexpr int32_t kRangeTableIfMade = 0;

// Gives null both when the document has no text stores and when none of them has this id, so
// callers test one pointer for either case.
CTextStore* StoreOf(CEditPublic& root, uint16_t textId) {
    CDocTextStores* stores = root.GetTextStores();
    CTextStore* store = nullptr;
    return stores != nullptr && stores->FindStore(textId, store) ? store : nullptr;
}

}  // namespace

CPelmoDocActions::CPelmoDocActions(CVireonControl& control) : control_(control) {}

// The highlight goes while control_ can still be asked for its edit root, which HideHighlight
// needs to decide whether the view can be repainted.
CPelmoDocActions::~CPelmoDocActions() { HideHighlight(); }

bool CPelmoDocActions::IsCorrectionMode() {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return false;
    CParaCursor cursor(root->GetLayoutState());
    // Without an edit root the answer is false as well, so a caller that must tell "no document"
    // from "not in correction mode" has to check the root itself, as TestExecutable does.
    return (cursor.DocumentStateWord() & IEditDocumentSite::kCorrectionModeBit) != 0;
}

bool CPelmoDocActions::IsInRuledTable(uint16_t textId, int32_t position) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return false;
    CParaCursor cursor(root->GetLayoutState());
    // The order matters: the seek works in the selected text, and IsKeisenPara speaks of the
    // paragraph the seek landed on. The first step that fails ends the chain with false.
    return cursor.SelectText(textId) != 0 && cursor.SeekCharIndex(position) >= 0 && cursor.IsKeisenPara() != 0;
}

// With a store of 10 units the last legal end is 9, the index of the end mark. An empty span, a
// reversed one and an end of -1 all fail on end > start or start >= 0.
bool CPelmoDocActions::IsLiveSpan(uint16_t textId, int32_t start, int32_t end) {
    CEditPublic* root = GetEditRoot(control_);
    CTextStore* store = root != nullptr ? StoreOf(*root, textId) : nullptr;
    // The text's last unit is its end mark: a span ends at it at the latest.
    return store != nullptr && start >= 0 && end > start && end < store->GetCount();
}

// The return value says whether the position could be reached, code whether it is shown. The
// cursor must already have its text selected, and code is left untouched when the seek fails.
bool CPelmoDocActions::IsPositionShown(CParaCursor& cursor, int32_t position, bool isEnd, Visibility& code) {
    const int32_t line = cursor.SeekCharIndex(position);
    if (line < 0) return false;
    // A line the lazy layout has not reached yet is laid out before it is judged.
    if (cursor.NeedsLayout(line) != 0) static_cast<void>(cursor.RelayoutParas(line, line));
    code = kShown;
    // An end is judged by the span's last unit.
    const int32_t at = isEnd ? std::max(position - 1, 0) : position;
    if (cursor.IsParaShown(line) == 0) {
        // kStartHidden stands here for "this position is not shown", whichever end is asked about;
        // CheckShown turns it into kEndHidden for the end.
        code = kStartHidden;
    } else if (position != cursor.GetParaStart() && cursor.FindLine(at, false, true) < 0) {
        code = kStartHidden;
    } else if (cursor.IsKeisenPara() != 0 && IsClippedInLine(cursor, line, at)) {
        // A ruled-line paragraph can have a laid-out line that holds the unit and still not show
        // it, so the cell is asked separately once the line test has passed.
        code = kStartHidden;
    }
    return true;
}

bool CPelmoDocActions::IsClippedInLine(CParaCursor& cursor, int32_t line, int32_t position) {
    CAAreaLayout* area = cursor.GetAreaLayoutOf(line);
    // With no area layout for the line there are no cells to ask, and the position counts as not
    // clipped.
    return area != nullptr && area->CellsAt(line).IsInCellPadding(line, position) != 0;
}

bool CPelmoDocActions::IsClippedInCell(uint16_t textId, int32_t position) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr || position < 0) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(textId) == 0) return false;
    const int32_t line = cursor.SeekCharIndex(position);
    return line >= 0 && cursor.IsKeisenPara() != 0 && IsClippedInLine(cursor, line, position);
}

bool CPelmoDocActions::IsEndHidden(uint16_t textId, int32_t end) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(textId) == 0) return false;
    // From here on the text is known to be reachable, so failures change their meaning: an end
    // that has no place in the text counts as hidden, while the earlier exits say false.
    if (end < 0) return true;
    // The end is exclusive, so the unit before it is judged: for an end of 8 that is unit 7, and
    // for an end of 0 the clamp keeps unit 0.
    const int32_t at = std::max(end - 1, 0);
    const int32_t line = cursor.SeekCharIndex(at);
    if (line < 0 || cursor.GetTable().EnsurePara(line) == 0) return true;
    return cursor.IsKeisenPara() != 0 && IsClippedInLine(cursor, line, at);
}

bool CPelmoDocActions::CheckShown(uint16_t textId, int32_t start, int32_t end, Visibility& code) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(textId) == 0) return false;
    Visibility atStart = kShown;
    if (!IsPositionShown(cursor, start, false, atStart)) return false;
    if (atStart != kShown) {
        // A hidden start settles the answer without a look at the end, so kEndHidden also tells
        // the caller that the start is shown.
        code = kStartHidden;
        return true;
    }
    Visibility atEnd = kShown;
    // A negative end means there is no end to judge: atEnd keeps kShown and the result rests on
    // the start alone.
    if (end >= 0 && !IsPositionShown(cursor, end, true, atEnd)) return false;
    code = atEnd == kShown ? kShown : kEndHidden;
    return true;
}

bool CPelmoDocActions::JumpToRange(const CPelmoTextRange& range, const CALayoutRect& avoid) {
    return JumpTo(range.textId, range.start, range.end, avoid);
}

bool CPelmoDocActions::JumpTo(uint16_t textId, int32_t start, int32_t end, const CALayoutRect& avoid) {
    Visibility code = kShown;
    if (!CheckShown(textId, start, end, code)) return false;
    // A hidden start is reported as success with neither the caret nor an earlier highlight
    // touched. A hidden end does not stop the jump.
    if (code == kStartHidden) return true;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return false;
    // With a negative end the caret moves without a new highlight, and one that is already on the
    // view stays there.
    if (end >= 0) {
        HideHighlight();
        try {
            // The cursor is made first because the range rectangles are built on a reference to
            // it. If either allocation fails both pointers are emptied, so no half-made pair is
            // left behind.
            highlightCursor_ = std::make_unique<CParaCursor>(root->GetLayoutState());
            highlight_ = std::make_unique<CRangeRects>(*root, *highlightCursor_);
        } catch (const std::bad_alloc&) {
            highlight_.reset();
            highlightCursor_.reset();
            return false;
        }
        constexpr int32_t kScrollIntoView = 1;
        static_cast<void>(highlight_->HighlightTextSpan(textId, start, end, kScrollIntoView,
                                                        avoid.Width() > 0 && avoid.Height() > 0 ? &avoid : nullptr));
        // Set whatever the highlighting call returned, because HideHighlight returns early without
        // this flag and would then keep the two objects.
        shown_ = true;
    }
    CEditCaret& caret = root->GetCaret();
    // The caret has to be in the right text before start means anything to it, so a failed switch
    // skips the move.
    return caret.SwitchText(textId) != 0 && caret.MoveToCharIndex(start, 0, 1) != 0;
}

void CPelmoDocActions::HideHighlight() {
    if (!shown_) return;
    // Hide is called while the document still has an edit root; without one the objects are simply
    // dropped. The rectangles are released before the cursor they refer to.
    if (highlight_ != nullptr && GetEditRoot(control_) != nullptr) highlight_->Hide();
    highlight_.reset();
    highlightCursor_.reset();
    shown_ = false;
}

bool CPelmoDocActions::CanReplace(uint16_t textId, int32_t start, int32_t end, bool& replaceable) {
    replaceable = false;
    Visibility code = kShown;
    // False means the question could not be answered. The later exits that return true with
    // replaceable still false mean a definite no.
    if (!IsLiveSpan(textId, start, end) || !CheckShown(textId, start, end, code)) return false;
    if (code != kShown) return true;
    const bool correction = IsCorrectionMode();
    if (correction && IsInRuledTable(textId, start)) return true;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return false;
    // The replacer takes the span with its last unit.
    const CTextReplacer replacer(*root, textId, start, end - 1, correction);
    replaceable = replacer.TestSpan() == CTextReplacer::kClean;
    return true;
}

template <class Change>
bool CPelmoDocActions::WithRangesFollowing(Change change) {
    // The bits are added to the behaviour already set, and that exact value is put back whether
    // change reports success or failure. With no range table, change runs just the same.
    CDocumentModel* model = GetDocumentModel(control_);
    CTextRangeTable* ranges = model != nullptr ? model->GetRangeTable(kRangeTableIfMade) : nullptr;
    const uint32_t behaviour = ranges != nullptr ? ranges->GetBehaviour() : 0;
    if (ranges != nullptr) {
        ranges->SetBehaviour(behaviour | CTextRangeTable::kInsertMovesStart | CTextRangeTable::kInsertMovesEnd);
    }
    const bool done = change();
    if (ranges != nullptr) ranges->SetBehaviour(behaviour);
    return done;
}

bool CPelmoDocActions::Replace(uint16_t textId, int32_t start, int32_t end, std::u16string_view text, bool show,
                               bool swallowSpace) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr || !IsLiveSpan(textId, start, end)) return false;
    CTextStore* store = StoreOf(*root, textId);
    if (swallowSpace && store != nullptr) {
        // Reading at end is within the store because IsLiveSpan has made sure that end is below
        // the count.
        const char16_t next = store->GetChar(end);
        // The end mark is never swallowed: the span stays inside the text.
        if (IsSwallowedSpace(next) && end + 1 < store->GetCount()) ++end;
    }
    // Built after the space has been taken in, so the clean test covers that unit too. Span [2, 6)
    // is passed as units 2 to 5.
    CTextReplacer replacer(*root, textId, start, end - 1, IsCorrectionMode());
    if (replacer.TestSpan() != CTextReplacer::kClean) return false;
    return WithRangesFollowing([&] {
        // The replacer requires somewhere to report its delta; nothing here uses it, and callers
        // walk the paragraph again instead.
        int32_t delta = 0;
        return replacer.Replace(text, delta, show);
    });
}

bool CPelmoDocActions::HasRubyBetween(uint16_t textId, int32_t start, int32_t end) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(textId) == 0 || cursor.SeekCharIndex(start) < 0) return false;
    CTextFieldAccess* fields = FieldsOf(cursor);
    if (fields == nullptr) return false;
    // A search forward from start would miss a ruby that opened earlier and still encloses start,
    // so the fields around it are looked at first.
    for (const FieldAround& around : FieldsAround(*fields, start, ParagraphStartOf(cursor))) {
        if (fields->GetFieldKind(around.start) == ruby_field::kKind) return true;
    }
    int32_t at = start;
    // The search takes the last unit, hence end - 1, and moves at to the field it finds; the final
    // comparison keeps a hit at or beyond end from counting.
    return end > start && fields->FindFieldOfKind(at, end - 1, ruby_field::kKind) != 0 && at < end;
}

bool CPelmoDocActions::SetRuby(uint16_t textId, int32_t start, int32_t end, std::u16string_view reading) {
    CEditPublic* root = GetEditRoot(control_);
    // IsLiveSpan comes first because HasRubyBetween also answers false for a text or position it
    // cannot reach, which here would read as "free for a ruby".
    if (root == nullptr || !IsLiveSpan(textId, start, end) || HasRubyBetween(textId, start, end)) return false;
    return WithRangesFollowing([&] {
        CTextPos at;
        at.TextId = textId;
        at.CharIndex = start;
        CRubyHandler handler(*root);
        return handler.SetOverSpan(at, end, reading, false, 1) != 0;
    });
}

int32_t CPelmoDocActions::TestExecutable(uint16_t textId, int32_t start, int32_t end, int32_t type) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr || IsCorrectionMode()) return -1;
    CParaCursor cursor(root->GetLayoutState());
    // Unlike SetRuby this does not demand a live span: the start alone must be reachable. With an
    // end at or before start, HasRubyBetween still looks at the fields around start.
    if (cursor.SelectText(textId) == 0 || start < 0 || cursor.SeekCharIndex(start) < 0) return -1;
    if (type != kRubyTest) return 0;
    return HasRubyBetween(textId, start, end) ? 1 : 0;
}

}  // namespace vlk
