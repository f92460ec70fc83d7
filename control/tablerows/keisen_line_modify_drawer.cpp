/*
 * Inserts or removes whole text lines at a line edge and carries the table's ruled lines over to
 * the rows that stay. Each way in reduces its input to two half points, binds the drawer and ends
 * in ModifyLines, where y / 2 is a line and an odd y sets middle_. There the checks come first,
 * then PrepareLines opens the manager's bracket, the text changes, and Refresh closes the bracket.
 * draw_ chooses insertion or removal and, like middle_, must be settled before these steps,
 * because the overrides read it. The grids work through the drawer's cursor_, which helpers move,
 * so later steps seek again.
 */
#include "control/tablerows/keisen_line_modify_drawer.h"

#include <algorithm>
#include <vector>

#include "control/clipboard/transfer_op.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/keisen/keisen_manager.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/keisen_manager_access.h"
#include "control/tablerows/keisen_modify_operation.h"
#include "control/tablerows/table_para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kBothSides = 3;
constexpr char16_t kRowParagraphMark = 10;

// y + by half rows, or false when the sum leaves the half rows a text can have.
bool AddHalfRows(int32_t y, int64_t by, int32_t& out) {
    const int64_t sum = int64_t{y} + by;
    if (sum < 0 || sum > CKeisenDrawer::kUnsetStart) return false;
    out = static_cast<int32_t>(sum);
    return true;
}

}  // namespace

int CKeisenLineModifyDrawer::Init(CVireonControl& control, IKeisenDrawOperation* operation) {
    control_ = &control;
    return InitModify(control, operation, modify_);
}

int CKeisenLineModifyDrawer::Execute(CVireonControl& control, IKeisenDrawOperation* operation) {
    if (Init(control, operation) == 0) return 0;
    if (modify_ == nullptr) {
        error_ = kErrorBind;
        return 0;
    }
    std::vector<CTextPos> points;
    int32_t kind = 0;
    if (modify_->GetExecutionPoints(kind, points) == 0) {
        error_ = kErrorMemory;
        return 0;
    }
    CKeisenHalfPoint p;
    CKeisenHalfPoint q;
    if (points.size() < 2 || !CKeisenHalfPoint::FromPos(points[0], p) || !CKeisenHalfPoint::FromPos(points[1], q)) {
        error_ = kErrorBind;
        return 0;
    }
    // The end keeps the start's side of its line.
    if ((p.y % 2) != (q.y % 2)) q.y += (p.y % 2) != 0 ? 1 : -1;
    // Both points now share one parity (4 and 9 became 4 and 8), so p alone can decide middle_.
    // Their order says nothing about the direction here; that is left to the draw flag.
    if (q.y < p.y) std::swap(p, q);
    if (q.y < 0 || BindAtStart() == 0) {
        if (error_ == 0) error_ = kErrorBind;
        return 0;
    }
    return ModifyLines(p, q);
}

int CKeisenLineModifyDrawer::MoveRowEdge(CVireonControl& control, const CTextPos& from, const CTextPos& to,
                                         const CALayoutKey& key, int32_t page) {
    if (from.Line == to.Line && from.LineHalf == to.LineHalf) return 1;
    if (CUndoJournal* journal = control.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    CKeisenHalfPoint p;
    CKeisenHalfPoint q;
    int result = 0;
    if (Init(control, nullptr) != 0) {
        if (!CKeisenHalfPoint::FromPos(from, p) || !CKeisenHalfPoint::FromPos(to, q)) {
            error_ = kErrorBind;
        } else {
            // The direction has to be read before the swap, which puts the upper edge in p.
            SetDrawFlag(p.y < q.y);
            if (q.y < p.y) std::swap(p, q);
            // The second point one line higher: the lines between the two edges change.
            if (!AddHalfRows(q.y, -2, q.y) || q.y < p.y) {
                q.y = p.y;
            }
            result = BindAt(key, page) != 0 ? ModifyLines(p, q) : 0;
        }
    }
    if (result != 0) return 1;
    if (error_ != 0) static_cast<void>(control.ConfirmInstruction(CKeisenOperation::ErrorToLastError(error_), 1));
    return 0;
}

int CKeisenLineModifyDrawer::RowActionSet(CVireonControl& control, int32_t line, int32_t sideFlag, int32_t count,
                                          const CALayoutKey& key, int32_t page) {
    return RowAction(control, true, line, sideFlag, count, key, page);
}

int CKeisenLineModifyDrawer::RowActionClear(CVireonControl& control, int32_t line, int32_t sideFlag, int32_t count,
                                            const CALayoutKey& key, int32_t page) {
    return RowAction(control, false, line, sideFlag, count, key, page);
}

int CKeisenLineModifyDrawer::RowAction(CVireonControl& control, bool insert, int32_t line, int32_t sideFlag,
                                       int32_t count, const CALayoutKey& key, int32_t page) {
    if (Init(control, nullptr) == 0) return 0;
    CKeisenHalfPoint p{0, 0};
    CKeisenHalfPoint q{0, 0};
    // Half rows in 64 bits: a line or count near the largest value is refused, not wrapped.
    if (line < 0 || count < 1 || !AddHalfRows(0, 2 * int64_t{line} + (sideFlag != 0 ? 1 : 0), p.y) ||
        !AddHalfRows(p.y, 2 * int64_t{count} - 2, q.y)) {
        error_ = kErrorBind;
        return 0;
    }
    SetDrawFlag(insert);
    noRedraw_ = true;
    if (BindAt(key, page) == 0) return 0;
    return ModifyLines(p, q);
}

int CKeisenLineModifyDrawer::ModifyLines(const CKeisenHalfPoint& p, const CKeisenHalfPoint& q) {
    const int32_t a = p.y / 2;
    const int32_t b = q.y / 2;
    middle_ = (p.y % 2) != 0;
    // Every table row the change reads must load before anything changes.
    if (!CheckRowsLoad(a, b < kUnsetStart ? b + 1 : b) || CheckLines(a, b) == 0 || PrepareLines(p, q) == 0) {
        CloseBracket();
        return 0;
    }
    bool changed = false;
    if (draw_) {
        changed = middle_ ? InsertLinesMiddle(a, b) : InsertLines(a, b);
    } else {
        changed = middle_ ? RemoveLinesMiddle(a, b) : RemoveLines(a, b);
    }
    // Runs after a failed change too: the bracket still has to close and lines already changed
    // need their refresh.
    const int refreshed = Refresh(a, b < kUnsetStart ? b + 1 : b);
    return changed ? refreshed : 0;
}

// ---- insertion ----

bool CKeisenLineModifyDrawer::LoadLine(CKeisenLineGrid& grid, int32_t n) {
    // A grid that already has a cursor is only moved to line n, so one grid can serve several
    // lines.
    if (grid.GetCursor() == nullptr && grid.BindToDrawer(*cursor_, key_, page_) == 0) {
        TakeGridError(grid);
        return false;
    }
    if (grid.SetRowWhole(n, true, false) == 0 || grid.Load() == 0) {
        if (grid.GetError() != 0) TakeGridError(grid);
        if (error_ == 0) error_ = kErrorBind;
        return false;
    }
    return true;
}

bool CKeisenLineModifyDrawer::IsTableLine(int32_t n) {
    // Clamping first rejects a line past the end of the text. The seek leaves the cursor on line
    // n.
    return n >= 0 && cursor_->GetTable().ClampToText(n) == n && cursor_->SeekPara(n) == n && cursor_->IsKeisenPara() != 0;
}

bool CKeisenLineModifyDrawer::InsertEmptyLines(int32_t at, int32_t n) {
    CKeisenLineGrid grid;
    if (grid.BindToDrawer(*cursor_, key_, page_) == 0 || grid.SetRowWhole(at, true, false) == 0 ||
        grid.InsertRows(true, n, std::max(at - 1, 0), false) == 0) {
        TakeGridError(grid);
        return false;
    }
    return true;
}

bool CKeisenLineModifyDrawer::InsertLines(int32_t a, int32_t b) {
    if (b < a || a < 0) return true;
    const int32_t n = b - a + 1;
    if (!IsTableLine(a)) return InsertEmptyLines(a, n);
    CKeisenLineGrid model;
    if (!LoadLine(model, a)) return false;
    const int32_t last = model.GetCount() - 1;
    model.ClearHorizontal(0, last, kBothSides);
    model.CopyUpperToLower(0, last);
    return InsertBuiltRows(model, a, n);
}

bool CKeisenLineModifyDrawer::InsertLinesMiddle(int32_t a, int32_t b) {
    if (b < a || a < 0) return true;
    const int32_t n = b - a + 1;
    if (!IsTableLine(a)) return a < kUnsetStart && InsertEmptyLines(a + 1, n);
    CKeisenLineGrid model;
    if (!LoadLine(model, a)) return false;
    const int32_t last = model.GetCount() - 1;
    // Here the lower half is the model: its verticals fill both halves, and line a's bottom line
    // stays in the template for the row that ends up lowest.
    model.ClearHorizontal(0, last, 1);
    model.CopyLowerToUpper(0, last);
    if (!InsertBuiltRows(model, a, n)) return false;
    // Line a keeps its upper half: its bottom line went to the lowest new line.
    CKeisenLineGrid row;
    if (!LoadLine(row, a)) return false;
    row.ClearHorizontal(0, row.GetCount() - 1, 2);
    return StoreOrEndRow(row);
}

bool CKeisenLineModifyDrawer::InsertBuiltRows(CKeisenLineGrid& model, int32_t a, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        if (k == 1 && middle_) model.ClearHorizontal(0, model.GetCount() - 1, 2);
        if (!InsertRowUnder(model, a)) return false;
    }
    return true;
}

bool CKeisenLineModifyDrawer::InsertRowUnder(const CKeisenLineGrid& model, int32_t a) {
    if (a >= kUnsetStart) {
        error_ = kErrorBind;
        return false;
    }
    // A new paragraph under line a with line a's settings, then the row's cells and lines.
    CKeisenLineGrid row;
    const auto fail = [&] {
        TakeGridError(row);
        if (error_ == 0) error_ = kErrorBind;
        return false;
    };
    if (row.BindToDrawer(*cursor_, key_, page_) == 0 || row.SetRowWhole(a + 1, true, true) == 0 ||
        row.InsertRows(false, 1, a, true) == 0)
        return fail();
    if (cursor_->SeekPara(a) != a || cursor_->RelayoutTo(a + 2) == 0 || row.SetRowWhole(a, true, false) == 0 ||
        row.SetRowWhole(a + 1, true, true) == 0 || row.LoadFromUnits(model.StoreToUnits()) == 0)
        return fail();
    // A template without lines leaves an ordinary paragraph, so the grid item is taken out again
    // and no cells are built.
    if (!row.HasAnyLine()) return row.RemoveItem() != 0 || fail();
    const std::vector<KeisenColumnRange> ranges = row.BuildColumnRanges(0, row.GetCount());
    const int32_t at = row.GetTextStart();
    // The mode decides where the cell flags come from: 1 reads line a, 2 the line above it.
    const int32_t inserted = at >= 0 ? row.CreateCellItems(ranges, middle_ ? 1 : 2) : 0;
    if (inserted == 0) return fail();
    // The row ends in its row-end code: the new paragraph's own mark behind it goes.
    CTextStore* store = cursor_->GetTextAccessor() != nullptr ? cursor_->GetTextAccessor()->GetTextStore() : nullptr;
    // inserted counts the start code and the items, so at + inserted is the first character behind
    // them. The mark is deleted only if it is really there.
    if (store != nullptr && store->GetChar(at + inserted) == kRowParagraphMark && row.DeleteText(at + inserted, 1) != 1)
        return fail();
    if (row.Store() == 0) return fail();
    if (cursor_->SeekPara(a) != a || cursor_->RelayoutTo(a + 2) == 0) return fail();
    return true;
}

// ---- removal ----

bool CKeisenLineModifyDrawer::DeleteLines(int32_t first, int32_t last) {
    CTextAccessor* text = cursor_->GetTextAccessor();
    CTextStore* store = text != nullptr ? text->GetTextStore() : nullptr;
    CTransferOp transfer(editRoot_);
    int32_t removed = 0;
    if (store == nullptr || transfer.DeleteSpan(store->GetId(), first, last, removed) != 1) {
        error_ = kErrorBind;
        return false;
    }
    // The removed lines may have been the last ones, so the target is clamped to the text that is
    // left.
    static_cast<void>(cursor_->SeekPara(cursor_->GetTable().ClampToText(first)));
    return true;
}

bool CKeisenLineModifyDrawer::RemoveLines(int32_t a, int32_t b) {
    if (b < a || a < 0) return true;
    if (modify_ == nullptr && b < kUnsetStart && IsTableLine(b + 1)) {
        // The line under the removed ones takes their top's upper verticals.
        CKeisenLineGrid top;
        CKeisenLineGrid under;
        // Both rows are read and the lower one is stored before the deletion, because line a's
        // verticals go away with its text.
        if (!LoadLine(top, a) || !LoadLine(under, b + 1)) return false;
        under.TakeUpperVerticalsFrom(top.Flags(), top.Records());
        std::vector<KeisenColumnRange> ranges = under.BuildColumnRanges(0, under.GetCount());
        if (under.AlignRow(ranges) == 0 || under.Store() == 0) {
            TakeGridError(under);
            return false;
        }
    }
    return DeleteLines(a, b);
}

bool CKeisenLineModifyDrawer::RemoveLinesMiddle(int32_t a, int32_t b) {
    // An empty range or a negative line counts as done, while b at the limit fails, since b + 1
    // could not be a line.
    if (b < a || a < 0 || b >= kUnsetStart) return b < a || a < 0;
    const bool tableA = IsTableLine(a);
    if (!tableA && (modify_ != nullptr || !IsTableLine(b + 1))) return DeleteLines(a + 1, b + 1);
    if (!tableA) {
        // Joining a plain line to the table under it is the editing engine's, not built here.
        error_ = kErrorNotTable;
        return false;
    }
    CKeisenLineGrid lowest;
    // Read before the loop strips the markings. After the clears only the bottom line of b + 1 is
    // left, and line a takes it over at the end.
    if (!LoadLine(lowest, b + 1)) return false;
    lowest.ClearVertical(0, lowest.GetCount() - 1, kBothSides);
    lowest.ClearHorizontal(0, lowest.GetCount() - 1, 1);
    CKeisenLineGrid row;
    for (int32_t line = b + 1; line > a; --line) {
        if (!IsTableLine(line)) continue;
        if (row.GetCursor() == nullptr && row.BindToDrawer(*cursor_, key_, page_) == 0) {
            TakeGridError(row);
            return false;
        }
        if (row.SetRowWhole(line, true, false) == 0 || row.RemoveTableMarking() == 0) {
            TakeGridError(row);
            return false;
        }
    }
    CKeisenLineGrid top;
    if (!LoadLine(top, a)) return false;
    top.TakeBottomLinesFrom(lowest.Flags(), lowest.Records());
    return StoreOrEndRow(top);
}

bool CKeisenLineModifyDrawer::StoreOrEndRow(CKeisenLineGrid& grid) {
    // A row that has lost its last line must not stay a table row, so it is ended instead of
    // stored.
    if (!grid.HasAnyLine()) return EndTableRow(grid);
    if (grid.Store() != 0) return true;
    TakeGridError(grid);
    return false;
}

// ---- the slots ----

int CKeisenLineModifyDrawer::PrepareLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last) {
    if (CKeisenDrawer::PrepareLines(first, last) == 0) {
        error_ = kErrorBind;
        return 0;
    }
    const int32_t a = first.y / 2;
    // Measured while the old lines still exist; Relayout later pulls its start back to this limit.
    if (!draw_) startLimit_ = LeftmostCell(a);
    CKeisenManagerAccess access(*control_);
    CKeisenManager* manager = access.Get();
    if (manager == nullptr) return 1;
    const KeisenLayoutKey key = ToKeisenLayoutKey(key_);
    const int32_t count = last.y / 2 - a + 1;
    const int opened = draw_ ? manager->BeginParaEdit(key, page_, a, middle_ ? 1 : 0, count)
                             : manager->BeginParaRemoval(key, page_, a, middle_ ? 1 : 0, count);
    bracketOpen_ = opened != 0;
    if (opened != 0) return 1;
    error_ = manager->GetLastError() != 0 ? manager->GetLastError() : kErrorBind;
    return 0;
}

void CKeisenLineModifyDrawer::CloseBracket() {
    if (!bracketOpen_) return;
    // Cleared before the call, so an early exit and Refresh cannot both close the same bracket.
    // draw_ must not change between opening and closing, since each kind has its own closing call.
    bracketOpen_ = false;
    CKeisenManagerAccess access(*control_);
    CKeisenManager* manager = access.Get();
    if (manager == nullptr) return;
    if (draw_) {
        static_cast<void>(manager->EndParaEdit());
    } else {
        static_cast<void>(manager->CloseEdit());
    }
}

int CKeisenLineModifyDrawer::ExtendTextTo(const CKeisenHalfPoint&, int32_t) { return 1; }

int CKeisenLineModifyDrawer::SplitLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint&, int32_t flag) {
    // Insertion splits nothing; removal passes first twice, so the base splits at that one point.
    return draw_ ? 1 : CKeisenDrawer::SplitLines(first, first, flag);
}

int CKeisenLineModifyDrawer::Refresh(int32_t a, int32_t b) {
    CloseBracket();
    return CKeisenDrawer::Refresh(a, b);
}

int CKeisenLineModifyDrawer::Relayout(int32_t a, int32_t b) {
    // Removal may start earlier than a, at the limit taken before the change; insertion covers
    // just a to a + 1, as the inserting steps have already asked for the layout of their rows.
    if (!draw_ && startLimit_ != kUnsetStart) a = std::min(a, startLimit_);
    batchRelayout_ = true;
    return CKeisenDrawer::Relayout(a, draw_ ? a + 1 : b);
}

// Everything below line a shifts when lines come or go, so the redraw runs on to the end.
int CKeisenLineModifyDrawer::Redraw(int32_t a, int32_t /*b*/) { return noRedraw_ ? 1 : RedrawToEnd(a, -1); }

int CKeisenLineModifyDrawer::CheckLines(int32_t first, int32_t last) {
    if (cursor_ == nullptr || cursor_->NeedsLayout(first) != 0) {
        error_ = kErrorNotLaidOut;
        return 0;
    }
    const int32_t middle = middle_ ? 1 : 0;
    const int32_t from = draw_ ? first + middle : first + (middle_ && modify_ != nullptr ? 1 : 0);
    const int32_t to = draw_ ? first + middle : last + middle;
    if (CKeisenDrawer::CheckLines(from, to) == 0) {
        if (draw_) error_ = kErrorLayoutCheck;
        return 0;
    }
    // A layout box whose text runs on into the next box: lines may not come and go at or after
    // its last line.
    return StaysAboveContinuingBoxEnd(first + middle) ? 1 : 0;
}

}  // namespace vlk
