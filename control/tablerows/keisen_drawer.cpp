/*
 * Binds a table cursor to a layout key and page, gets the touched lines ready before a ruled-line
 * edit, and lays them out and repaints them after it. Init stores the edit root and BindAt makes
 * the cursor. PrepareLines must run before rows change, because it notes where the text ends and
 * clears the redraw flags. Refresh later runs Relayout and then Redraw through virtual calls, so a
 * derived drawer can widen either range. Points count half rows, so y / 2 is the line. The reason
 * for a failure, where one is recorded, is in error_.
 */
#include "control/tablerows/keisen_drawer.h"

#include <algorithm>
#include <new>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/editing/text_access.h"
#include "control/editing/text_pos.h"
#include "control/frameobjects/box_text_overflow.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/tablerows/keisen_draw_operation.h"
#include "control/tablerows/keisen_edit_site_impl.h"
#include "control/tablerows/keisen_modify_operation.h"
#include "control/tablerows/table_para_cursor.h"

namespace vlk {

namespace {

// Line flags of a line that may not change: a walker mark, a break of code 13, a block object.
constexpr uint32_t kFixedLineFlags = line_flag::kHasPair8 | line_flag::kEndsAtCode13 | line_flag::kObjectLine;

}  // namespace

CKeisenDrawer::CKeisenDrawer() = default;

CKeisenDrawer::~CKeisenDrawer() { Unbind(); }

void CKeisenDrawer::Unbind() { cursor_.reset(); }

int CKeisenDrawer::Init(CVireonControl& control, IKeisenDrawOperation* operation) {
    editRoot_ = KeisenEditRootOf(control);
    operation_ = operation;
    if (editRoot_ == nullptr) {
        error_ = kErrorBind;
        return 0;
    }
    return 1;
}

int CKeisenDrawer::InitModify(CVireonControl& control, IKeisenDrawOperation* operation,
                              CKeisenModifyOperation*& modify) {
    constexpr int32_t kGrowExecMode = 3;
    // The cast comes before the base Init, so modify has a defined value on failure too. A null
    // operation or one of another class gives null, and the draw flag then keeps its value.
    modify = dynamic_cast<CKeisenModifyOperation*>(operation);
    if (CKeisenDrawer::Init(control, operation) == 0) return 0;
    static_cast<void>(editRoot_->GetCaret().CancelRange(CEditCaret::kCancelListed, 0));
    if (modify != nullptr) SetDrawFlag(modify->GetExecMode() == kGrowExecMode);
    return 1;
}

int CKeisenDrawer::Execute(CVireonControl&, IKeisenDrawOperation*) { return 1; }

CAAreaLayout* CKeisenDrawer::GetAreaLayout() const { return cursor_ != nullptr ? cursor_->GetAreaLayout() : nullptr; }

int CKeisenDrawer::BindAt(const CALayoutKey& key, int32_t page) {
    // The old cursor goes first, so a failed bind leaves the drawer unbound. key_ and page_ are
    // assigned only at the end and then still hold the values of the earlier binding.
    Unbind();
    if (editRoot_ == nullptr) {
        error_ = kErrorBind;
        return 0;
    }
    try {
        cursor_ = std::make_unique<CTableParaCursor>(*editRoot_);
    } catch (const std::bad_alloc&) {
        error_ = kErrorMemory;
        return 0;
    }
    if (cursor_->SeekLayoutKey(key, page) == 0 || cursor_->GetAreaLayout() == nullptr) {
        Unbind();
        error_ = kErrorBind;
        return 0;
    }
    key_ = key;
    page_ = page;
    return 1;
}

int CKeisenDrawer::BindAtStart() {
    std::vector<CTextPos> points;
    if (operation_ == nullptr || editRoot_ == nullptr) {
        error_ = kErrorBind;
        return 0;
    }
    if (operation_->GetDrawerPoints(points) == 0) {
        error_ = kErrorMemory;
        return 0;
    }
    if (points.empty()) {
        error_ = kErrorBind;
        return 0;
    }
    CEditLayoutState& state = editRoot_->GetLayoutState();
    return BindAt(points.front().GetLayoutKey(state), points.front().ComputePage(state));
}

bool CKeisenDrawer::CheckParagraph(int32_t n) {
    if (n < 0) return false;
    if (cursor_ == nullptr || cursor_->SeekPara(n) != n) {
        error_ = kErrorBind;
        return false;
    }
    return true;
}

bool CKeisenDrawer::RequireTableLine() {
    if (cursor_ != nullptr && cursor_->GetCurrentPara() >= 0 && cursor_->CheckLine(0) == CTableParaCursor::kOnTable)
        return true;
    error_ = kErrorNotTable;
    return false;
}

int32_t CKeisenDrawer::LeftmostCell(int32_t line) {
    CAAreaLayout* area = GetAreaLayout();
    const CALayoutLine* laid = area != nullptr && line >= 0 ? area->GetLine(line) : nullptr;
    int32_t left = kUnsetStart;
    if (laid != nullptr && laid->Cells != nullptr)
        for (const auto& cell : laid->Cells->Cells) left = std::min<int32_t>(left, cell->LeftColumn);
    return left;
}

void CKeisenDrawer::TakeGridError(const CKeisenLineGrid& grid) { error_ = grid.GetError(); }

// ---- the virtual operations ----

int CKeisenDrawer::PrepareLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last) {
    if (cursor_ == nullptr) {
        error_ = kErrorBind;
        return 0;
    }
    const int32_t firstLine = first.y / 2;
    const int32_t lastLine = last.y / 2;
    CParaTable& table = cursor_->GetTable();
    firstPastEnd_ = table.ClampToText(firstLine) != firstLine;
    firstNeedsLayout_ = cursor_->NeedsLayout(firstLine) != 0;
    lastPastEnd_ = table.ClampToText(lastLine) != lastLine;
    lastNeedsLayout_ = cursor_->NeedsLayout(lastLine) != 0;
    if (form_ != nullptr) {
        if (firstLine > 0 && firstNeedsLayout_) {
            const CKeisenHalfPoint before{first.x, first.y - ((first.y % 2) == 0 ? 2 : 1)};
            if (ExtendTextTo(before, 0) == 0) return 0;
            if (cursor_->SeekPara(table.ClampToText(firstLine)) < 0 || cursor_->RelayoutTo(firstLine + 1) == 0) {
                error_ = kErrorBind;
                return 0;
            }
        }
    } else {
        // Extending comes before splitting so that the lines to split exist. Both calls are
        // virtual; the box variants lengthen and split nothing in erase mode.
        if (lastNeedsLayout_ && ExtendTextTo(last, 0) == 0) return 0;
        if (SplitLines(first, last, 0) == 0) return 0;
    }
    CAAreaLayout* area = GetAreaLayout();
    if (area == nullptr || cursor_->LayoutPara(lastLine, true) == 0) {
        error_ = kErrorBind;
        return 0;
    }
    // Cleared for the pass that follows: WriteRow, RedrawToEnd and RelayoutBox set these flags and
    // do not reset them.
    fullRedraw_ = redrawToEnd_ = batchRelayout_ = false;
    return 1;
}

int CKeisenDrawer::ExtendTextTo(const CKeisenHalfPoint& point, int32_t flag) {
    const int64_t next = int64_t{point.y} / 2 + 1;
    if (cursor_ == nullptr || next > kUnsetStart || cursor_->LayoutPara(static_cast<int32_t>(next), flag != 0) == 0) {
        error_ = kErrorBind;
        return 0;
    }
    return 1;
}

int CKeisenDrawer::SplitLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag) {
    if (cursor_ == nullptr) {
        error_ = kErrorBind;
        return 0;
    }
    CParaTable& table = cursor_->GetTable();
    const int32_t firstLine = first.y / 2;
    const int32_t lastLine = last.y / 2;
    int32_t from = lastLine < kUnsetStart ? lastLine + 1 : lastLine;
    if (cursor_->NeedsLayout(from) != 0) from = std::min(from, table.GetTextLastPara() + 1);
    for (int32_t line = from; line >= firstLine && line >= 0; --line) {
        if (table.ClampToText(line) != line || cursor_->SeekPara(line) != line) continue;
        if (cursor_->RebreakBefore(flag != 0, 0) == 0) {
            error_ = kErrorBind;
            return 0;
        }
    }
    const int32_t start = cursor_->NeedsLayout(firstLine) != 0 ? table.GetTextLastPara() : firstLine;
    if (cursor_->SeekPara(std::max(start, 0)) < 0 || cursor_->RelayoutTo(lastLine < kUnsetStart ? lastLine + 1 : lastLine) == 0) {
        error_ = kErrorBind;
        return 0;
    }
    return 1;
}

int CKeisenDrawer::Refresh(int32_t a, int32_t b) {
    // Painting needs a current layout, so a failed Relayout skips Redraw. The base versions set no
    // code of their own, which is why it is set here.
    if (Relayout(a, b) == 0 || Redraw(a, b) == 0) {
        error_ = kErrorBind;
        return 0;
    }
    return 1;
}

int CKeisenDrawer::Relayout(int32_t a, int32_t b) {
    CAAreaLayout* area = GetAreaLayout();
    if (area == nullptr || a < 0 || cursor_->SeekPara(cursor_->GetTable().ClampToText(a)) < 0) return 0;
    // The area's batch mode changes for this one call only: it is read first and put back whatever
    // RelayoutTo answers.
    const int32_t batch = area->GetBatchMode();
    if (batchRelayout_) area->SetBatchMode(1);
    const int result = cursor_->RelayoutTo(b);
    area->SetBatchMode(batch);
    return result != 0 ? 1 : 0;
}

int CKeisenDrawer::Redraw(int32_t a, int32_t b) {
    if (fullRedraw_) {
        if (editRoot_ != nullptr) editRoot_->RedrawView(0);
        return 1;
    }
    if (a < 0 || (b != -1 && b < a) || cursor_ == nullptr) return 0;
    int32_t s = a - 1;
    if (s >= 0 && cursor_->NeedsLayout(s) != 0) s = cursor_->GetTable().GetTextLastPara();
    s = std::max(s, 0);
    if (cursor_->SeekPara(s) != s) return 0;
    const int64_t count = b == -1 ? -1 : int64_t{b} - s + 1;
    cursor_->RedrawParas(static_cast<int32_t>(std::min<int64_t>(count, kUnsetStart)), redrawToEnd_, 0);
    return 1;
}

int32_t CKeisenDrawer::ContinuingBoxLastLine() const {
    if (key_.Kind != layout_kind::kLayoutBoxFrame || cursor_ == nullptr) return kNotContinuing;
    const CALayoutManager& layout = cursor_->GetState().GetLayoutManager();
    const CDocFrameTable* frames = layout.GetFrameTable();
    if (frames == nullptr || frames->GetNextLink(key_.Number) == -1 || !BoxTextRunsOn(*frames, layout, key_.Number)) {
        return kNotContinuing;
    }
    // Reached only for a box that has a next box and whose text runs on. A negative answer becomes
    // kBoxLastLineUnknown, so callers can tell it from kNotContinuing.
    const int32_t last = cursor_->GetTextAccess().GetBoxLastPara(key_, page_);
    return last >= 0 ? last : kBoxLastLineUnknown;
}

bool CKeisenDrawer::StaysAboveContinuingBoxEnd(int32_t line) {
    const int32_t boxLast = ContinuingBoxLastLine();
    if (boxLast == kNotContinuing || (boxLast >= 0 && line < boxLast)) return true;
    error_ = kErrorPastBoxLine;
    return false;
}

int CKeisenDrawer::CheckLines(int32_t first, int32_t last) {
    if (form_ != nullptr) return 1;
    CAAreaLayout* area = GetAreaLayout();
    if (area == nullptr) {
        error_ = kErrorBind;
        return 0;
    }
    for (int32_t line = first; line <= last && line >= 0; ++line) {
        const CALayoutLine* laid = area->GetLine(line);
        if (laid == nullptr) break;  // not laid out yet: the text is extended for it
        // Neighbouring lines of the range must share a layout key, so a range that crosses from
        // one box into another is refused with the same code as a fixed line.
        const bool sameBox = line == last || cursor_->GetParaLayoutKey(line) == cursor_->GetParaLayoutKey(line + 1);
        if ((laid->Flags & kFixedLineFlags) != 0 || !sameBox) {
            error_ = kErrorLineFixed;
            return 0;
        }
    }
    return 1;
}

// ---- the box drawer's variants, shared with the trace drawer ----

int CKeisenDrawer::PrepareBoxLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last) {
    // The base version is named outright so that an override of PrepareLines can call this without
    // recursion; its inner calls to ExtendTextTo and SplitLines still reach the derived drawer.
    if (CKeisenDrawer::PrepareLines(first, last) == 0) return 0;
    startLimit_ = LeftmostCell(first.y / 2);
    if (!draw_) return 1;
    CKeisenLineGrid grid;
    if (grid.BindToDrawer(*cursor_, key_, page_) == 0) {
        TakeGridError(grid);
        return 0;
    }
    // The lines whose anchors moved are laid out once by the drawing pass before its walk, not
    // once each as the rows above them are read.
    const CDeferredParaLayout deferred(cursor_->GetTable());
    for (int32_t line = last.y / 2; line >= first.y / 2 && line >= 0; --line) {
        if (grid.SetRowWhole(line, true, false) == 0) {
            TakeGridError(grid);
            return 0;
        }
        // Rows past the end, lines the cursor cannot stand on and rows that are table paragraphs
        // already keep their anchors.
        if (grid.IsPastEnd() || cursor_->SeekPara(line) != line || cursor_->IsKeisenPara() != 0) continue;
        if (grid.MoveAnchorsDown() == 0) {
            TakeGridError(grid);
            return 0;
        }
    }
    return 1;
}

int CKeisenDrawer::ExtendBoxText(const CKeisenHalfPoint& point, int32_t flag) {
    if (draw_) return CKeisenDrawer::ExtendTextTo(point, flag);
    // Erasing must not lengthen the text, so both end lines have to exist already, as PrepareLines
    // noted before it called.
    return firstPastEnd_ || lastPastEnd_ ? 0 : 1;
}

int CKeisenDrawer::SplitBoxLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag) {
    return draw_ ? CKeisenDrawer::SplitLines(first, last, flag) : 1;
}

int CKeisenDrawer::RelayoutBox(int32_t a, int32_t b) {
    batchRelayout_ = true;
    if (startLimit_ != kUnsetStart) a = std::min(a, startLimit_);
    // EndTableRow leaves the line after an ended row in endLine_. If row 9 ended, endLine_ is 10
    // and a relayout to 9 is carried on to 10.
    if (endLine_ != kUnsetEnd) b = std::max(b, endLine_);
    return CKeisenDrawer::Relayout(a, b);
}

int CKeisenDrawer::RedrawToEnd(int32_t a, int32_t b) {
    redrawToEnd_ = true;
    return CKeisenDrawer::Redraw(a, b);
}

}  // namespace vlk
