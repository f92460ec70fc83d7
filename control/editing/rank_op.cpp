/*
 * Turns rank commands into paragraph writes and outline folds. The setters check a rank against
 * the style sheet, get a span of paragraphs from the caret or a range, and give StepParaRanks a
 * callback that answers the new rank and style for a paragraph. RankUp and RankDown work out their
 * target from the paragraph's rank and its style's own rank, then share WriteCaretRank. The
 * display level is kept by the view site; Collapse and Expand read it to find a shown line for the
 * caret once COutlineFold has changed the folds.
 */
#include "control/editing/rank_op.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/outline_fold.h"
#include "control/editing/para_attr_caret_place.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/layout/pages/layout_keys.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// The read code of the paragraph style at the caret.
constexpr int32_t kReadParaStyle = 144;
// A style without an outline rank.
constexpr uint8_t kNoStyleRank = 255;
// The caret's moves after a fold: the item at the caret's column, the search for a line that
// takes the caret.
constexpr int32_t kItemAtColumn = -1;
constexpr int32_t kSearchBack = 0;
constexpr int32_t kSearchForward = 1;

}  // namespace

// Looked up on each call rather than kept, so it follows the document the layout state holds now.
// Without a sheet GetHighestRank answers 0, which makes the range checks refuse every rank above
// 0.
CLayoutStyleSheet* CRankOp::StyleSheet() const {
    if (root_ == nullptr) return nullptr;
    ITextDocument* document = root_->GetLayoutState().GetTextStores().GetTextDocument();
    return document != nullptr ? document->GetStyleSheet() : nullptr;
}

int32_t CRankOp::GetHighestRank() const {
    const CLayoutStyleSheet* sheet = StyleSheet();
    return sheet != nullptr ? sheet->GetRankStyleCount() : 0;
}

bool CRankOp::HasHeadingStyle(int32_t n) const {
    CLayoutStyleSheet* sheet = StyleSheet();
    if (sheet == nullptr || n < 1 || n > sheet->GetRankStyleCount()) return false;
    // The heading styles of the ranks are built in: the sheet makes one on its first use.
    uint16_t id = 0;
    // The callers write IdOfRank(n), not the id returned here, so a style made under another id
    // must count as missing. The call can add a style to the sheet although this method is const.
    return sheet->AddBuiltinTextStyle(n, nullptr, &id, nullptr) != 0 && id == CLayoutStyleSheet::IdOfRank(n);
}

// A true answer also proves that root_ is set; GetRank, SetRank, RankUp and RankDown rely on that
// before they use it.
bool CRankOp::CaretInBody() const {
    if (root_ == nullptr) return false;
    const CTextPos& position = root_->GetCaret().GetPosition();
    return position.GetLayoutKey(root_->GetLayoutState()).Kind == layout_kind::kBody;
}

std::optional<int32_t> CRankOp::GetRank() const {
    if (!CaretInBody()) return std::nullopt;
    CStyleParaCursorEx cursor(root_->GetLayoutState());
    std::vector<char16_t> words;
    const int32_t state = cursor.GetParaEntryAtCaret(root_->GetCaret(), para_key::kRank, words);
    // Only a failed read without words counts as unreadable. A read that succeeds without words
    // means rank 0, and words that did arrive are used whatever the state. The cast keeps the
    // sign: 0xFFFF reads as -1, which the stepping code treats as no rank.
    if (state < 0 && words.empty()) return std::nullopt;
    return words.empty() ? 0 : static_cast<int16_t>(words[0]);
}

int32_t CRankOp::CaretStyleRank() const {
    const CLayoutStyleSheet* sheet = StyleSheet();
    if (sheet == nullptr) return kNoStyle;
    CStyleParaCursorEx cursor(root_->GetLayoutState());
    std::optional<CCharAttrValue> style;
    // A style that cannot be read counts as none.
    if (cursor.GetParaAttrAtCaret(root_->GetCaret(), kReadParaStyle, style) < 0 || !style) return kNoStyle;
    const CTextLayoutStyle* record = sheet->FindTextStyleRecord(static_cast<uint16_t>(style->value));
    if (record == nullptr) return kNoStyle;
    // The style's marker for no rank becomes 0, so callers can test for a real rank with own > 0
    // and still tell a missing style by kNoStyle.
    return record->RankLevel != kNoStyleRank ? record->RankLevel : 0;
}

// The caller must have checked root_, here through CaretInBody. A rank above the highest is
// refused by HasHeadingStyle, so RankUp and RankDown need no check of their own.
int CRankOp::WriteCaretRank(int32_t n) {
    if (n != 0 && !HasHeadingStyle(n)) return 0;
    CEditCaret& caret = root_->GetCaret();
    CStyleParaCursorEx cursor(root_->GetLayoutState());
    CParaSpan span;
    if (!cursor.CaretParaSpan(caret, span)) return 0;
    // The place is taken before the ranks are written and restored after, also when the write
    // answers 0. Taken later, it would describe the caret after the change.
    CParaCaretPlace place(cursor, caret);
    const uint16_t style = n != 0 ? CLayoutStyleSheet::IdOfRank(n) : 0;
    const int done = cursor.StepParaRanks(span.first, span.last, [n, style](int32_t) {
        return std::optional<std::pair<int32_t, uint16_t>>({n, style});
    });
    place.Restore(cursor);
    static_cast<void>(caret.RefreshCaret());
    return done;
}

int CRankOp::SetRank(int32_t n) {
    if (n < 0 || n > GetHighestRank() || !CaretInBody()) return 0;
    return WriteCaretRank(n);
}

// Whether the range lies in the body text is not tested here; CheckRangeInBody answers that
// separately. The heading style is checked up front because this path does not go through
// WriteCaretRank.
int CRankOp::SetRangeRank(const CRangeUnit& unit, int32_t n) {
    if (root_ == nullptr || n < 0 || n > GetHighestRank() || (n != 0 && !HasHeadingStyle(n))) return 0;
    CStyleParaCursorEx cursor(root_->GetLayoutState());
    CParaSpan span;
    if (!cursor.RangeParaSpan(unit, span)) return 0;
    const uint16_t style = n != 0 ? CLayoutStyleSheet::IdOfRank(n) : 0;
    const int done = cursor.StepParaRanks(span.first, span.last, [n, style](int32_t) {
        return std::optional<std::pair<int32_t, uint16_t>>({n, style});
    });
    static_cast<void>(root_->GetCaret().RefreshCaret());
    return done;
}

int CRankOp::ShiftRangeRank(const CRangeUnit& unit, int32_t s) {
    const int32_t highest = GetHighestRank();
    // Widened before abs, since the lowest int32_t has no positive counterpart. Bounding s by the
    // highest rank also keeps the sum in the callback small.
    if (root_ == nullptr || s == 0 || std::abs(static_cast<int64_t>(s)) > highest) return 0;
    CStyleParaCursorEx cursor(root_->GetLayoutState());
    CParaSpan span;
    if (!cursor.RangeParaSpan(unit, span)) return 0;
    const int done = cursor.StepParaRanks(span.first, span.last, [&](int32_t rank) -> std::optional<std::pair<int32_t, uint16_t>> {
        // Only ranked paragraphs move; below rank 1 they stay at 1, past the highest they lose it.
        if (rank <= 0) return std::nullopt;
        // With a highest rank of 9, rank 4 moved by 2 becomes 6, rank 2 moved by -3 becomes 1, and
        // rank 8 moved by 3 becomes 0, which is written with style 0.
        const int32_t next = rank + s < 1 ? 1 : (rank + s > highest ? 0 : rank + s);
        if (next != 0 && !HasHeadingStyle(next)) return std::nullopt;
        return std::pair<int32_t, uint16_t>{next, next != 0 ? CLayoutStyleSheet::IdOfRank(next) : uint16_t{0}};
    });
    static_cast<void>(root_->GetCaret().RefreshCaret());
    return done;
}

int CRankOp::RankUp() {
    if (!CaretInBody()) return 0;
    const std::optional<int32_t> rank = GetRank();
    if (!rank) return 0;
    int32_t next = *rank - 1;
    if (*rank <= 0) {
        const int32_t own = CaretStyleRank();
        // A paragraph without a rank under a style of rank 3 gets 2, and under a style of rank 1
        // gets 0. With no rank in the style either, it enters at the highest rank.
        next = own > 0 ? own - 1 : GetHighestRank();
    }
    return WriteCaretRank(std::max(next, 0));
}

int CRankOp::RankDown() {
    if (!CaretInBody()) return 0;
    const std::optional<int32_t> rank = GetRank();
    if (!rank) return 0;
    const int32_t highest = GetHighestRank();
    const int32_t own = CaretStyleRank();
    int32_t next = 1;
    // With a highest rank of 9, rank 4 becomes 5, and rank 9 goes to the style's own rank. An
    // unranked paragraph under a style of rank 3 gets 4, and under a style of rank 9 stays at 9; a
    // style without a rank gives 1.
    if (*rank > 0 || own == kNoStyle) {
        // Past the highest rank it wraps to the style's own rank (0 without one).
        next = *rank + 1 <= highest ? *rank + 1 : std::max(own, 0);
    } else if (own > 0) {
        next = std::min(own + 1, highest);
    }
    return WriteCaretRank(next);
}

int32_t CRankOp::GetRankDisplay() const {
    if (root_ == nullptr) return 0;
    const int32_t level = root_->ViewSite().GetRankDisplayLevel();
    return level < 0 ? 0 : level;
}

void CRankOp::SetRankDisplay(int32_t n) {
    if (root_ == nullptr || n < 0 || n > GetHighestRank()) return;
    IEditViewSite& view = root_->ViewSite();
    // Read before the new level is stored, because it decides two later steps: going from no level
    // to 2 resets the view options, going from 2 to 4 does not, and the status flag is cleared
    // only if a level was in force.
    const bool levelInForce = view.GetRankDisplayLevel() != COutlineFold::kAllRanks;
    const int32_t level = n == 0 ? COutlineFold::kAllRanks : n;
    if (level != COutlineFold::kAllRanks) {
        view.SwitchImageToDraft();
        // An outline display starts without the footnote pane.
        if (!levelInForce) view.ResetViewOptionBits();
    }
    view.SetRankDisplayLevel(level);
    // After the panes took the level: their relayout recomputes the view flags of the control.
    if (level != COutlineFold::kAllRanks) {
        control_.SetStatusFlag(kFlagRankDisplay);
    } else if (levelInForce) {
        control_.ClearStatusFlag(kFlagRankDisplay);
    }
    root_->RefreshViewFlags();
    static_cast<void>(root_->GetCaret().RefreshCaret());
}

int32_t CRankOp::FoldableCaretPara(COutlineFold& fold) const {
    if (root_ == nullptr || !root_->GetLayoutState().IsDraftView() || !CaretInBody() || !fold.IsReady()) return -1;
    // Folds are addressed by a paragraph's first line, so the caret's line is taken back to it
    // before the bit test. The cursor must select the body text before its table is asked about
    // that line.
    const int32_t para = fold.ParaFirstLine(root_->GetCaret().GetParaIndex());
    CParaCursor cursor(root_->GetLayoutState());
    if (para < 0 || cursor.SelectText(CTextPos::kBodyText) == 0 || cursor.GetTable().TestParaBit3(para) != 0) return -1;
    return para;
}

int CRankOp::Collapse() {
    if (root_ == nullptr) return 0;
    COutlineFold fold(*root_);
    const int32_t para = FoldableCaretPara(fold);
    if (para < 0 || fold.CollapseAt(para) == 0) return 0;
    CEditCaret& caret = root_->GetCaret();
    const int32_t level = root_->ViewSite().GetRankDisplayLevel();
    if (!fold.IsParaShown(para, level)) {
        // The nearest earlier shown paragraph takes the caret, on its last line.
        int32_t line = para - 1;
        while (line >= 0 && !fold.IsParaShown(line, level)) line = fold.ParaFirstLine(line) - 1;
        if (line >= 0) static_cast<void>(caret.MoveTo(kItemAtColumn, fold.ParaLastLine(line), -1, -1, 0, kSearchBack));
    }
    static_cast<void>(caret.RefreshCaret());
    return 1;
}

int CRankOp::Expand() {
    if (root_ == nullptr) return 0;
    COutlineFold fold(*root_);
    const int32_t para = FoldableCaretPara(fold);
    const int32_t paraLast = para >= 0 ? fold.ParaLastLine(para) : -1;
    const int32_t textLast = fold.GetLastLine();
    // Refuses both a caret paragraph that cannot fold, where paraLast is -1, and the text's last
    // paragraph, which has nothing after it to unfold.
    if (paraLast < 0 || paraLast >= textLast) return 0;
    const int32_t level = root_->ViewSite().GetRankDisplayLevel();
    // The first line shown after the paragraph before it unfolds (past the text when none).
    int32_t nextShown = paraLast + 1;
    while (nextShown <= textLast && !fold.IsParaShown(nextShown, level)) nextShown = fold.ParaLastLine(nextShown) + 1;
    if (fold.ExpandAt(para) == 0) return 0;
    // Back from there to the first shown line: the caret goes to its paragraph's first line.
    int32_t line = nextShown - 1;
    while (line > paraLast && !fold.IsParaShown(line, level)) line = fold.ParaFirstLine(line) - 1;
    CEditCaret& caret = root_->GetCaret();
    static_cast<void>(caret.MoveTo(kItemAtColumn, fold.ParaFirstLine(line), -1, -1, 0, kSearchForward));
    static_cast<void>(caret.RefreshCaret());
    return 1;
}

// Only the start is looked at; the segment walk likewise takes the text of both ends from the
// start.
int32_t CRankOp::CheckRangeInBody(const CRangeUnit& unit) {
    return unit.GetStartPos().TextId == CTextPos::kBodyText ? 0 : kErrorNotInBody;
}

}  // namespace vlk
