// ICursor: the members that move the caret by movement code, the page, row and column
// properties and the reposition. A row or column below 1 moves nothing.

#include <algorithm>
#include <optional>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/areas/area_geometry.h"
#include "control/core/shell/one_based_number.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Appear: the caret could not be placed; a pane jump: there is no such tile.
constexpr int32_t kAppearFailed = 502;

// Movement codes of EndOfParagraph: Mode 2 stops one position further.
constexpr int32_t kEndOfParagraph = 13;
constexpr int32_t kEndOfParagraphFurther = 38;

// Row's Method 2: rows count from the text's first paragraph.
constexpr int32_t kAbsoluteRows = 2;

// An argument's long value; a missing or empty one is 0.
int32_t LongOrZero(const CMacroValue& value) {
    return value.GetType() == kelto::macro_type::kEmpty ? 0 : value.ToLong();
}

// Unlike RepeatsArg, this reads a missing argument as 0, which none of the callers' special codes
// uses, so it selects their ordinary case.
int32_t LongOrZero(const CMacroArgs& args, uint32_t index) { return LongOrZero(*args.GetItem(index)); }

// A member called without its Repeats moves once, as the members without one do.
int32_t RepeatsArg(const CMacroArgs& args) {
    const CMacroValue& value = *args.GetItem(0);
    // Only a missing Repeats becomes 1. An explicit 0 or negative number passes through unchanged,
    // and RepeatMoveResult then moves nothing and reports success.
    return value.GetType() == kelto::macro_type::kEmpty ? 1 : value.ToLong();
}

}  // namespace

// Runs one movement code in single steps, so that each step can be checked. Only a refusal of the
// first step becomes the result: with a count of 5 and a refusal at the third step, the run ends
// there and the answer is still 0.
int32_t CEditCaret::RepeatMoveResult(int32_t code, int32_t count) {
    // Cleared first, because the result of a refused step is read back from the error word and
    // must not be one left by an earlier member.
    SetError(0);
    if (count <= 0) return 0;
    CMacroValue step;
    if (RepeatMove(code, 1, step) == 0) return ErrorToResult(GetError());
    // A refusal after the first step ends the run without being reported; so does a step that
    // leaves the caret where it stood (the next ones would too), so that a huge count ends.
    for (int32_t i = 1; i < count; ++i) {
        const CTextPos before = position_;
        // The same value receives every step's outcome, so it is emptied before it is passed
        // again.
        step.Clear();
        if (RepeatMove(code, 1, step) == 0 || position_ == before) break;
    }
    return 0;
}

// Each entry of the included list expands to one member definition: its name, its movement code
// and whether it reads a Repeats argument. The macro has to be defined before that include, and a
// new simple movement needs an entry there rather than a body here.
#define KELTO_CURSOR_MOVE(name, code, repeats)                                   \
    void CEditCaret::name(CMacroArgs& args, CMacroValue& result) {               \
        result.SetLong(RepeatMoveResult(code, (repeats) ? RepeatsArg(args) : 1)); \
    }
#include "control/editing/caret_cursor_moves.h"
#include "platform/util/saturate.h"
#undef KELTO_CURSOR_MOVE

void CEditCaret::CallEndOfParagraph(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(RepeatMoveResult(LongOrZero(args, 0) == 2 ? kEndOfParagraphFurther : kEndOfParagraph, 1));
}

void CEditCaret::CallAppear(CMacroArgs&, CMacroValue& result) { result.SetLong(Reposition() != 0 ? 0 : kAppearFailed); }

// A jump that is refused is not reported: the result is 0 whatever happens, also for a code other
// than 1 to 3, which moves nothing.
void CEditCaret::CallJumpField(CMacroArgs& args, CMacroValue& result) {
    SetError(0);
    switch (LongOrZero(args, 0)) {
        case 1: static_cast<void>(JumpFieldNext()); break;
        case 2: static_cast<void>(JumpFieldPrev()); break;
        case 3: static_cast<void>(JumpFieldLineEnd()); break;
        default: break;
    }
    result.SetLong(0);
}

// The left and right members step by a column block and the next and previous ones by a single
// column, with the sign as direction. All four clear the error word first, since JumpResult turns
// a move of 0 into whatever error stands there.
void CEditCaret::CallLeftColumns(CMacroArgs&, CMacroValue& result) {
    SetError(0);
    result.SetLong(JumpResult(MoveColumnBlock(-1)));
}

void CEditCaret::CallRightColumns(CMacroArgs&, CMacroValue& result) {
    SetError(0);
    result.SetLong(JumpResult(MoveColumnBlock(1)));
}

void CEditCaret::CallNextColumns(CMacroArgs&, CMacroValue& result) {
    SetError(0);
    result.SetLong(JumpResult(MoveColumn(1)));
}

void CEditCaret::CallPrevColumns(CMacroArgs&, CMacroValue& result) {
    SetError(0);
    result.SetLong(JumpResult(MoveColumn(-1)));
}

// Shared by the six pane members, which differ only in the direction they pass.
int32_t CEditCaret::JumpNeighbourPane(int32_t direction) {
    const int32_t tile = root_.ViewSite().FindNeighbourTile(direction);
    // With no tile in that direction the answer is 502 and the error word keeps its earlier value;
    // it is cleared only once there is a pane to try.
    if (tile < 0) return kAppearFailed;
    SetError(0);
    return JumpResult(JumpToPane(tile));
}

void CEditCaret::CallJumpUpperPane(CMacroArgs&, CMacroValue& result) {
    result.SetLong(JumpNeighbourPane(IEditViewSite::kTileAbove));
}

void CEditCaret::CallJumpLowerPane(CMacroArgs&, CMacroValue& result) {
    result.SetLong(JumpNeighbourPane(IEditViewSite::kTileBelow));
}

void CEditCaret::CallJumpLeftPane(CMacroArgs&, CMacroValue& result) {
    result.SetLong(JumpNeighbourPane(IEditViewSite::kTileLeft));
}

void CEditCaret::CallJumpRightPane(CMacroArgs&, CMacroValue& result) {
    result.SetLong(JumpNeighbourPane(IEditViewSite::kTileRight));
}

void CEditCaret::CallJumpNextPane(CMacroArgs&, CMacroValue& result) {
    result.SetLong(JumpNeighbourPane(IEditViewSite::kTileNext));
}

void CEditCaret::CallJumpPrevPane(CMacroArgs&, CMacroValue& result) {
    result.SetLong(JumpNeighbourPane(IEditViewSite::kTilePrevious));
}

// ---- page, row and column ----

int32_t CEditCaret::RowOnPage(int32_t line, bool absolute) {
    // Rows are counted per page only in the body text. Another text, or a caret paragraph that
    // cannot be sought, keeps the paragraph number as it is. The seek also has to come before the
    // cursor is asked about pages.
    if (absolute || position_.TextId != CTextPos::kBodyText || !SeekCaretPara()) return line;
    CParaCursor& cursor = GetCursor();
    const int32_t first = cursor.FirstParaOfPage(cursor.GetParaPage(line));
    // On a page whose first paragraph is 40, paragraph 45 gives 5, which the Row property shows as
    // 6. The check on first keeps the result from going negative.
    return first >= 0 && first <= line ? line - first : line;
}

// The inverse of RowOnPage, counted from the page of the caret's own paragraph: with that page
// starting at 40, row 5 gives paragraph 45. The row is not held to the page, so a larger one runs
// on into later paragraphs.
int32_t CEditCaret::RowToLine(int32_t row, bool absolute) {
    if (absolute || position_.TextId != CTextPos::kBodyText || !SeekCaretPara()) return row;
    CParaCursor& cursor = GetCursor();
    const int32_t first = cursor.FirstParaOfPage(cursor.GetParaPage(position_.Line));
    // Added in 64 bits and saturated, because a script may pass a row near the 32-bit maximum.
    return first >= 0 ? plat::SaturateInt32(int64_t{first} + row) : row;
}

void CEditCaret::GetPageProp(CMacroArgs&, CMacroValue& result) { result.SetLong(position_.Page + 1); }

void CEditCaret::GetRowProp(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(RowOnPage(position_.Line, LongOrZero(args, 0) == kAbsoluteRows) + 1);
}

void CEditCaret::PutRowProp(CMacroArgs& args, CMacroValue&) {
    // With a single argument, item 0 is the new value itself, so without the count check setting
    // Row to 2 would be taken as Method 2.
    const bool absolute = args.GetCount() >= 2 && LongOrZero(args, 0) == kAbsoluteRows;
    const std::optional<int32_t> row = ZeroBasedIndex(LongOrZero(*args.GetPutValue()));
    // A row of 0 or an empty value comes out as -1. The jumps read that as keeping the caret's
    // row, but here it must stop before RowToLine adds it to the page's first paragraph.
    if (!row || *row < 0) return;
    const int32_t line = RowToLine(*row, absolute);
    bool openBefore = false;
    // The move is bracketed by OpenPlacement and ClosePlacement, which gets back the state found
    // on opening. A refused opening returns at once, with nothing moved and nothing to close.
    if (!OpenPlacement(openBefore)) return;
    static_cast<void>(MoveTo(position_.Item, line, -1, -1, 0, 1));
    ClosePlacement(0, openBefore);
}

void CEditCaret::GetColumnProp(CMacroArgs&, CMacroValue& result) { result.SetLong(position_.Item + 1); }

void CEditCaret::PutColumnProp(CMacroArgs& args, CMacroValue&) {
    const std::optional<int32_t> item = ZeroBasedIndex(LongOrZero(*args.GetPutValue()));
    if (!item || *item < 0) return;
    bool openBefore = false;
    if (!OpenPlacement(openBefore)) return;
    static_cast<void>(MoveTo(*item, position_.Line, -1, -1, 0, 1));
    ClosePlacement(0, openBefore);
}

// The next paragraph is counted on its own page, so a caret in the last paragraph before a page
// break gets 1.
void CEditCaret::GetNextRowProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(RowOnPage(position_.Line + 1, false) + 1);
}

void CEditCaret::GetNextRowPageProp(CMacroArgs&, CMacroValue& result) {
    if (position_.TextId != CTextPos::kBodyText || !SeekCaretPara()) {
        result.SetLong(position_.Page + 1);
        return;
    }
    const int32_t page = GetCursor().GetParaPage(position_.Line + 1);
    // A negative page means none was found for the next paragraph, and the caret's page is given
    // instead.
    result.SetLong((page >= 0 ? page : position_.Page) + 1);
}

void CEditCaret::GetOutOfDocumentProp(CMacroArgs&, CMacroValue& result) {
    const bool sought = SeekCaretPara();
    // The seek runs first because NeedsLayout asks the cursor it positions. A failed seek counts
    // as outside the document.
    result.SetBool(!sought || GetCursor().NeedsLayout(position_.Line) != 0 ? 1 : 0);
}

// A paragraph that cannot be sought answers 1, the same as an ordinary one.
void CEditCaret::GetLineKindProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(SeekCaretPara() && GetCursor().IsKeisenPara() != 0 ? 2 : 1);
}

}  // namespace vlk
