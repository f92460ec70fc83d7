/*
 * Gives editing code a line-by-line view of one area's layout: where lines start and end in the
 * text, which items they hold and where they stand. SetText names the area first; without one,
 * queries give fallbacks such as -1, 0 or null. Most queries pass through EnsurePara, which has
 * missing or flagged lines laid out, so even a plain getter can run layout and change the line
 * count. Item queries load a line into the area's item array under a counted draw lock, and their
 * pointers should be read before another line is loaded. Positions of lines are kept in the line
 * query state.
 */
#include "control/editing/para_table.h"

#include <algorithm>
#include <limits>
#include <new>

#include "control/areas/area_geometry.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/table_row_stops.h"
#include "control/editing/text_access.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/column_bounds.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "platform/base/exceptions.h"
#include "platform/util/saturate.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// How far FindPara moves before its binary search.
constexpr int32_t kFindParaWindow = 64;
// The start guess of FindPara without a hint: characters per line.
constexpr int32_t kFindParaUnitsPerLine = 40;
// Load flags of a line's items: the draft view, the print view, the half cells of the
// ruled-line cursor.
constexpr int32_t kItemLoadDraft = CALineTable::kLoadDraft;
constexpr int32_t kItemLoadPrint = CALineTable::kLoadSecondModeAlias;
constexpr int32_t kItemLoadHalfCells = CALineTable::kLoadGrid | CALineTable::kLoadGridAfter;
constexpr int32_t kItemLoadEditing = 2;

// Keeps only negative space: -30 stays -30 and 30 becomes 0, so positive space around an item does
// not count in its size or origin.
int32_t NegativeTrim(int32_t v) { return v < 0 ? v : 0; }

}  // namespace

CParaTable::CParaTable(CEditLayoutState& state, CTextAccess& access) : state_(state), access_(access) {}

// Gives the draw lock back once whatever the depth, because only the outermost Lock entered it.
CParaTable::~CParaTable() {
    if (lockDepth_ > 0) state_.GetControl().LeaveDrawLock();
    lockDepth_ = 0;
}

// Only stores the pointers, so the area and the accessor must outlive their use here.
void CParaTable::SetText(CAAreaLayout* area, CTextAccessor* accessor) {
    area_ = area;
    accessor_ = accessor;
}

// ---- lines ----

CALayoutLine* CParaTable::ExistingLine(int32_t n) const {
    // Reads the table without starting layout; null means the line is not there now, not that the
    // text has no such line.
    if (area_ == nullptr || n < 0 || n > GetLastParaIndex()) return nullptr;
    return area_->Table().GetLine(n);
}

// One below the area's own last index. The value can change whenever layout runs, so read it again
// after EnsurePara.
int32_t CParaTable::GetLastParaIndex() const { return area_ != nullptr ? area_->GetLastLineIndex() - 1 : -1; }

int32_t CParaTable::GetTextLastPara() {
    // Each pass asks for the line after the last one and reads the index anew, since one call may
    // add several lines. This can lay out the whole text, which GetKnownLastPara avoids.
    int32_t last = GetLastParaIndex();
    while (last >= 0 && EnsurePara(last + 1) != 0) last = GetLastParaIndex();
    return last;
}

int32_t CParaTable::GetKnownLastPara() const {
    if (area_ == nullptr) return 0;
    return std::min(std::max(GetLastParaIndex(), 0), std::max(area_->GetLastLaidOutLine(), 0));
}

int CParaTable::EnsurePara(int32_t n) {
    if (area_ == nullptr || n < 0) return 0;
    const CALayoutLine* line = ExistingLine(n);
    // With the text complete, no layout can bring the line, so loops that probe n + 1 end here
    // without asking for one.
    if (line == nullptr && IsTextComplete()) return 0;
    // While relayout is deferred, a flagged line is served as it stands.
    const bool pending = (line != nullptr && (line->Flags & kRelayoutPending) != 0) && !IsRelayoutDeferred();
    if (n > area_->GetLastLaidOutLine() || line == nullptr || pending) static_cast<void>(access_.EnsureParaBox(n, area_));
    // The answer comes from the table and not from the layout call, which may have stopped before
    // n or changed the line count.
    return n <= GetLastParaIndex() ? 1 : 0;
}

void CParaTable::LayOutFlaggedLines(int32_t first, int32_t last) {
    if (IsRelayoutDeferred()) return;
    // Laying out a flagged line lays out its paper, which clears the flags of its other lines.
    for (int32_t n = std::max(first, 0); n <= last; ++n) {
        if (EnsurePara(n) == 0) return;
    }
}

// Only the main area can count as complete. For another area, EnsurePara asks for layout each time
// a missing line is wanted.
bool CParaTable::IsTextComplete() const {
    const CALayoutManager& manager = state_.GetLayoutManager();
    return area_ == manager.GetMainArea() && manager.IsMainTextComplete() != 0;
}

CALayoutLine* CParaTable::GetParaLine(int32_t n) { return EnsurePara(n) != 0 ? ExistingLine(n) : nullptr; }

int32_t CParaTable::GetParaStart(int32_t n) {
    const CALayoutLine* line = GetParaLine(n);
    return line != nullptr ? line->StartPos() : -1;
}

// The end is exclusive. The next line is read without being laid out, and NextStart stands in when
// the table does not have it.
int32_t CParaTable::GetParaEnd(int32_t n) {
    const CALayoutLine* line = GetParaLine(n);
    if (line == nullptr) return -1;
    const CALayoutLine* next = area_->Table().GetLine(n + 1);
    return next != nullptr ? next->StartPos() : line->NextStart;
}

// Probing n + 1 can lay out text beyond n.
bool CParaTable::IsTextLastPara(int32_t n) { return EnsurePara(n) != 0 && EnsurePara(n + 1) == 0; }

// A negative n comes back unchanged. For a line past the text, the index is read after the attempt
// to lay it out, so it reflects any lines that attempt added.
int32_t CParaTable::ClampToText(int32_t n) {
    if (n < 0 || EnsurePara(n) != 0) return n;
    return GetLastParaIndex();
}

int32_t CParaTable::GetParaLength(int32_t n) {
    // Asked before the start and the end are read, because it can run layout and so move them.
    const bool last = IsTextLastPara(n);
    const int32_t start = GetParaStart(n);
    const int32_t end = GetParaEnd(n);
    if (start < 0 || end < start) return 0;
    const int32_t length = end - start;
    // The text's last line counts one position less: from 90 to 101 it has length 10, not 11.
    return last && length > 0 ? length - 1 : length;
}

// A missing line gives 1 with isLast 0; isLast is 1 only for a line that exists and has none after
// it.
int CParaTable::IsPastEnd(int32_t n, int32_t& isLast) {
    const int exists = EnsurePara(n);
    isLast = exists != 0 && IsTextLastPara(n) ? 1 : 0;
    return exists != 0 ? 0 : 1;
}

// Outside the main area the layout call alone decides. In the main area a missing line is skipped
// only when the state has a page end.
int CParaTable::IsSkipped(int32_t n) {
    if (area_ == nullptr) return 1;
    if (area_ != state_.GetLayoutManager().GetMainArea()) return access_.EnsureParaBox(n, area_) == 0 ? 1 : 0;
    int32_t isLast = 0;
    return state_.HasPageEnd() && IsPastEnd(n, isLast) != 0 ? 1 : 0;
}

// showHidden matters only in the draft view; the page view drops hidden lines regardless. A line
// that cannot be had reads as having no flags and so counts as shown.
int CParaTable::IsShownWith(int32_t n, bool draft, bool showHidden) {
    if (n < 0) return 0;
    if (!draft) return TestParaBit3(n) == 0 && TestParaBit4(n) == 0 ? 1 : 0;
    const CALayoutLine* line = GetParaLine(n);
    const uint32_t flags = line != nullptr ? line->Flags : 0;
    return ((flags & kHiddenPara) == 0 || showHidden) && (flags & kNotInDraftView) == 0 ? 1 : 0;
}

int CParaTable::IsShown(int32_t n, bool draft) { return IsShownWith(n, draft, state_.ShowsHiddenParas()); }

int CParaTable::TestParaBit3(int32_t n) {
    const CALayoutLine* line = GetParaLine(n);
    return line != nullptr && (line->Flags & kNotInPageView) != 0 ? 1 : 0;
}

int CParaTable::TestParaBit4(int32_t n) {
    const CALayoutLine* line = GetParaLine(n);
    return line != nullptr && (line->Flags & kHiddenPara) != 0 ? 1 : 0;
}

int CParaTable::TestParaBit25(int32_t n) {
    if (!state_.IsDraftView()) return 0;
    const CALayoutLine* line = GetParaLine(n);
    return line != nullptr && (line->Flags & kNotInDraftView) != 0 ? 1 : 0;
}

int CParaTable::IsKeisenPara(int32_t n) {
    const CALayoutLine* line = GetParaLine(n);
    return line != nullptr && line->Cells != nullptr && !line->Cells->Cells.empty() ? 1 : 0;
}

// kTextLineMark stands for three cases: no such line, a line without the object flag, and an
// object line without info.
int32_t CParaTable::GetParaAreaId(int32_t n) {
    const CALayoutLine* line = GetParaLine(n);
    if (line == nullptr || (line->Flags & line_flag::kObjectLine) == 0) return kTextLineMark;
    int32_t subKind = 0;
    int32_t value = 0;
    if (area_->Lines().GetObjectLineInfo(n, subKind, value) == 0) return kTextLineMark;
    return plat::LowHalf(subKind);
}

// The area is the same for every n; the argument serves to have that line laid out before the
// caller uses the area.
CAAreaLayout* CParaTable::GetAreaLayoutOf(int32_t n) {
    static_cast<void>(EnsurePara(n));
    return area_;
}

// Read out only when this gives 1, as nothing is written when the area has no bounds.
int CParaTable::GetLowerBound(int32_t n, int32_t& out) const {
    const ILineColumnBounds* bounds = area_ != nullptr ? area_->GetColumnBounds() : nullptr;
    return bounds != nullptr && bounds->GetLowerBound(n, out) ? 1 : 0;
}

int CParaTable::GetUpperBound(int32_t n, int32_t& out) const {
    const ILineColumnBounds* bounds = area_ != nullptr ? area_->GetColumnBounds() : nullptr;
    return bounds != nullptr && bounds->GetUpperBound(n, out) ? 1 : 0;
}

int32_t CParaTable::FirstOfSameStart(int32_t n, int32_t index) {
    const int32_t start = GetParaStart(n);
    if (start < 0 || start != index) return n;
    while (n > 0 && GetParaStart(n - 1) == start) --n;
    return n;
}

// Lays out lines as it goes and so reaches text beyond the known lines. An index past the text
// ends on the last line; if the first line asked for is missing, the result is one below it,
// possibly -1.
int32_t CParaTable::LinearFind(int32_t index, int32_t from) {
    int32_t n = std::max(from, 0);
    while (EnsurePara(n) != 0) {
        if (GetParaStart(n) <= index && index < GetParaEnd(n)) return n;
        ++n;
    }
    return n - 1;
}

int32_t CParaTable::BinaryFind(int32_t index, int32_t low, int32_t high) {
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        const int32_t start = GetParaStart(mid);
        const int32_t nextStart = GetParaStart(mid + 1);
        // The end is inclusive here. A line sharing its start with the next one ends before it
        // starts, so the search moves right past it; a line without a successor takes every later
        // index.
        const int32_t end = nextStart >= 0 ? nextStart - 1 : std::numeric_limits<int32_t>::max();
        if (index < start) {
            high = mid - 1;
        } else if (index > end) {
            low = mid + 1;
        } else {
            low = high = mid;
        }
    }
    if (low < 0 || high < 0) return 0;
    return index < GetParaStart(low) ? high : low;
}

// Tries the guessed line first, then a binary search in a window of 64 lines beside it, and last
// the known lines or a walk that lays out more text.
int32_t CParaTable::FindPara(int32_t index, int32_t hint) {
    if (index < 0 || area_ == nullptr) return -1;
    const int32_t known = GetKnownLastPara();
    const int32_t guess = std::min(hint >= 0 ? hint : index / kFindParaUnitsPerLine, known);
    const int32_t start = GetParaStart(guess);
    if (start >= 0 && start <= index && index < start + GetParaLength(guess)) return FirstOfSameStart(guess, index);

    int32_t low = 0;
    int32_t high = 0;
    bool open = false;
    if (index >= start) {
        low = guess;
        high = guess + kFindParaWindow;
        // The window is of no use as an upper bound when it runs past the known lines or its last
        // line starts before index.
        open = high > known || GetParaStart(high) < index;
    } else {
        high = guess;
        low = std::max(guess - kFindParaWindow, 0);
        if (GetParaStart(low) > index) low = 0;
    }
    int32_t found = 0;
    if (open) {
        high = known;
        int32_t last = known;
        while (last > 0 && GetParaStart(last) < 0) --last;
        // If the last line with a valid start begins before index, the target may lie beyond the
        // known lines, which only the linear walk can reach.
        found = GetParaStart(last) < index ? LinearFind(index, known) : BinaryFind(index, low, high);
    } else {
        found = BinaryFind(index, low, high);
    }
    const int32_t line = std::max(found, 0);
    return EnsurePara(line) != 0 ? FirstOfSameStart(line, index) : -1;
}

// Backs up until the line before ends a paragraph. A line that cannot be had is returned as it is,
// not as -1.
int32_t CParaTable::GetGroupFirstPara(int32_t n) {
    if (EnsurePara(n) == 0) return n;
    int32_t first = n;
    while (first > 0 && area_->Lines().EndsParagraph(first - 1) == 0) --first;
    return first;
}

int32_t CParaTable::GetGroupLastPara(int32_t n) {
    if (EnsurePara(n) == 0) return n;
    // Going forward lays out each next line, so a paragraph running past the known lines is
    // followed to its end.
    int32_t last = n;
    while (area_->Lines().EndsParagraph(last) == 0 && EnsurePara(last + 1) != 0) ++last;
    return last;
}

// ---- items and elements ----

void CParaTable::Lock() {
    // Only the outermost Lock enters the control's lock; nested ones just count.
    if (lockDepth_++ == 0) state_.GetControl().EnterDrawLock(kDrawLockValue);
}

void CParaTable::Unlock() {
    // An Unlock without a matching Lock is ignored, so the control's lock is not left more often
    // than it was entered.
    if (lockDepth_ <= 0) {
        lockDepth_ = 0;
        return;
    }
    if (--lockDepth_ == 0) state_.GetControl().LeaveDrawLock();
}

CALineItemArray* CParaTable::GetLineLayout(int32_t n, bool relayout) {
    static_cast<void>(relayout);  // the layout reloads a line's items whenever they changed
    // The query mode chooses what the array holds: half cells of the grid in half-cell mode, text
    // items otherwise.
    return LoadLineItems(n, state_.GetLineQuery().GetMode() == CLineQueryState::kHalfCellMode);
}

CALineItemArray* CParaTable::GetTextLineLayout(int32_t n) { return LoadLineItems(n, false); }

// Null when the line is missing or its load fails. The lock taken here ends on return, so callers
// that go on reading the items hold one of their own around the call.
CALineItemArray* CParaTable::LoadLineItems(int32_t n, bool halfCellGrid) {
    if (EnsurePara(n) == 0) return nullptr;
    CParaTableLock lock(*this);
    int32_t flags = 0;
    if (halfCellGrid) {
        flags = kItemLoadHalfCells;
    } else {
        if (state_.IsDraftView()) flags |= kItemLoadDraft;
        if (state_.IsPrintView()) flags |= kItemLoadPrint;
    }
    IEditCaretLink* caret = state_.GetCaretLink();
    // The caret is told before the load, and its position is synced after it if the load shifted
    // the items.
    if (caret != nullptr && accessor_ != nullptr) caret->PrepareItemLoad(*accessor_);
    CALineItemArray* items = nullptr;
    try {
        if (area_->Table().LoadLine(n, kItemLoadEditing, flags) == 0) return nullptr;
        items = area_->GetItemArray();
        // A half-cell load holds the half cells of the line's grid: no caret stops go in it.
        const bool halfCells = (flags & kItemLoadHalfCells) != 0;
        // IsKeisenPara can run layout, so the line is fetched from the table only after it.
        const CALayoutLine* line = items != nullptr && !halfCells && IsKeisenPara(n) != 0 ? ExistingLine(n) : nullptr;
        if (line != nullptr) {
            // The position of the line's last character. It is handed on as the row's end only
            // when its code is a break; otherwise -1 says there is none.
            const int32_t end = GetParaEnd(n) - 1;
            const char16_t code = end >= 0 && accessor_ != nullptr ? accessor_->GetChar(end) : u'\0';
            const bool endsRow = end >= 0 && ClassifyCode(code) == kCodeClassBreak;
            AddTableRowStops(*items, *line, area_->Table().TextStore(), endsRow ? end : -1, code);
        }
    } catch (const plat::CException&) {
        // A load that throws looks to callers like a line without items, and the lock is released
        // on the way out.
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (items != nullptr && items->ShiftedOnLoad != 0 && caret != nullptr) caret->SyncAreaPosition();
    return items;
}

// Callers hold the table lock while they read the item, since the load's own lock has ended by
// then.
const CALineItem* CParaTable::ItemOf(int32_t i, int32_t n) {
    if (i < 0) return nullptr;
    CALineItemArray* items = GetLineLayout(n, false);
    return items != nullptr ? items->GetItem(i) : nullptr;
}

// The lock ends on return while the pointer still refers to the loaded item, so read it before
// loading another line.
const CALineItem* CParaTable::GetRow(int32_t i, int32_t n, bool relayout) {
    if (i < 0) return nullptr;
    CParaTableLock lock(*this);
    CALineItemArray* items = GetLineLayout(n, relayout);
    return items != nullptr ? items->GetItem(i) : nullptr;
}

int32_t CParaTable::ItemCountOf(int32_t n, bool relayout) {
    CParaTableLock lock(*this);
    const CALineItemArray* items = GetLineLayout(n, relayout);
    return items != nullptr ? items->ItemCount : 0;
}

// Gives 0 both for an empty line and for a single item; GetLastLine tells them apart with -1.
int32_t CParaTable::GetLastLineIndex(int32_t n, bool relayout) { return std::max(ItemCountOf(n, relayout) - 1, 0); }

int32_t CParaTable::GetLastLine(int32_t n, bool withContinued, bool relayout) {
    // Every item of a line is its own: the layout continues no item onto the next line.
    static_cast<void>(withContinued);
    const int32_t last = ItemCountOf(n, relayout) - 1;
    return last >= 0 ? last : -1;
}

// An item holds one element when it has a text position and none when its position is negative.
int32_t CParaTable::GetLineItemCount(int32_t i, int32_t n) {
    CParaTableLock lock(*this);
    const CALineItem* item = ItemOf(i, n);
    return item != nullptr && item->Pos >= 0 ? 1 : 0;
}

int32_t CParaTable::GetItemEnd(int32_t i, int32_t n) {
    CParaTableLock lock(*this);
    CALineItemArray* items = GetLineLayout(n, false);
    const CALineItem* item = items != nullptr && i >= 0 ? items->GetItem(i) : nullptr;
    if (item == nullptr || item->Pos < 0) return -1;
    for (int32_t j = i + 1; j < items->ItemCount; ++j) {
        // Items at the same or a lower position are passed over: with positions 10, 10 and 12, the
        // search from either of the first two stops at 12.
        const CALineItem* next = items->GetItem(j);
        if (next != nullptr && next->Pos > item->Pos) return PosBeforeItem(*next);
    }
    const int32_t end = GetParaEnd(n);
    // With no later item, the item runs to the line's end, but covers at least one position.
    return end > item->Pos ? end : item->Pos + 1;
}

// A ruby base item stands inside a field's parameter text. Giving the field's position instead
// puts the boundary before the whole field; without a matching field, the item's own position is
// used.
int32_t CParaTable::PosBeforeItem(const CALineItem& item) {
    if ((item.Flags & item_flag::kRubyBase) == 0 || accessor_ == nullptr) return item.Pos;
    CTextFieldAccess* fields = accessor_->GetFieldAccess();
    const int32_t field = fields != nullptr ? fields->FindFieldOfParamText(item.Pos) : -1;
    return field >= 0 && field < item.Pos ? field : item.Pos;
}

int CParaTable::ItemHasFlag(int32_t i, int32_t n, uint32_t flag) {
    CParaTableLock lock(*this);
    const CALineItem* item = ItemOf(i, n);
    return item != nullptr && (item->Flags & flag) != 0 ? 1 : 0;
}

int CParaTable::IsLineContinued(int32_t n, int32_t i) {
    // The layout continues no item onto the next line: an item is continued only when it lies
    // past the line's own items.
    static_cast<void>(n), static_cast<void>(i);
    return 0;
}

// Takes the line first and the item second, the reverse of IsLineFlagged400 and IsBreakNotShown.
int CParaTable::IsLineExcluded(int32_t n, int32_t i) { return ItemHasFlag(i, n, kItemExcluded); }

int CParaTable::IsLineFlagged400(int32_t i, int32_t n) { return ItemHasFlag(i, n, kItemFlag400); }

int CParaTable::IsBreakNotShown(int32_t i, int32_t n) { return ItemHasFlag(i, n, kItemBreakNotShown); }

// Element 0 is the item's start; -1 or the element count is its end. An item without a position
// has count 0, so any accepted element asks for its end and gets -1.
int32_t CParaTable::GetPosInLine(int32_t i, int32_t element, int32_t n, bool withContinued, bool relayout) {
    if (i < 0 || element < -1 || EnsurePara(n) == 0) return -1;
    CLineQueryState& query = state_.GetLineQuery();
    const int32_t savedMode = query.GetMode();
    // Forces text items even while the cursor works in half cells. The saved mode is put back at
    // the end, so nothing between may return early.
    query.SetMode(CLineQueryState::kItemMode);
    CParaTableLock lock(*this);
    int32_t result = -1;
    const int32_t last = withContinued ? GetLastLine(n, true, relayout) : GetLastLineIndex(n, relayout);
    if (i > last) {
        // With withContinued, an item past the last one means the start of the next line, which is
        // -1 at the end of the text.
        result = withContinued ? GetParaStart(n + 1) : -1;
    } else {
        const CALineItem* item = ItemOf(i, n);
        const int32_t count = item != nullptr && item->Pos >= 0 ? 1 : 0;
        if (item != nullptr && element <= count) {
            result = element == -1 || element == count ? GetItemEnd(i, n) : PosBeforeItem(*item);
        }
    }
    query.SetMode(savedMode);
    return result;
}

CParaItemSize CParaTable::GetLineSize(int32_t i, int32_t n) {
    CParaTableLock lock(*this);
    CALineItemArray* items = GetLineLayout(n, false);
    if (items == nullptr || items->ItemCount == 0 || i < 0) return {};
    const CALineItem* item = items->GetItem(std::min(i, items->ItemCount - 1));
    if (item == nullptr) return {};
    // Negative spaces narrow the item: width 40 with -10 before and -5 after gives 25. An index
    // past the last item gives the last item's size, and the width is at least 1.
    const int32_t width = item->Width + NegativeTrim(item->SpaceBefore) + NegativeTrim(item->SpaceAfter);
    return {std::max(width, 1), item->Height};
}

int CParaTable::GetLineOrigin(int32_t i, int32_t n, CALayoutPoint& out, bool draft) {
    return GetLineOriginEx(i, n, out, draft, false);
}

int CParaTable::GetLineOriginEx(int32_t i, int32_t n, CALayoutPoint& out, bool draft, bool relayout) {
    CParaTableLock lock(*this);
    CALineItemArray* items = GetLineLayout(n, relayout);
    if (items == nullptr || items->ItemCount == 0 || i < 0) return 0;
    return ItemOrigin(*items, i, n, draft, out) ? 1 : 0;
}

// Yields one point more than there are items, the extra one being the end of the last item. One
// load serves all points, and a failure leaves out empty instead of half filled.
bool CParaTable::GetLineOrigins(int32_t n, bool draft, std::vector<CALayoutPoint>& out) {
    out.clear();
    CParaTableLock lock(*this);
    CALineItemArray* items = GetLineLayout(n, false);
    if (items == nullptr || items->ItemCount == 0) return false;
    out.resize(static_cast<size_t>(items->ItemCount) + 1);
    for (int32_t i = 0; i <= items->ItemCount; ++i) {
        if (!ItemOrigin(*items, i, n, draft, out[static_cast<size_t>(i)])) {
            out.clear();
            return false;
        }
    }
    return true;
}

bool CParaTable::ItemOrigin(CALineItemArray& items, int32_t i, int32_t n, bool draft, CALayoutPoint& out) {
    const int32_t last = items.ItemCount - 1;
    const CALineItem* item = items.GetItem(std::min(i, last));
    if (item == nullptr) return false;
    // Subtracting the negative space moves the origin forward: X = 100 with -10 before gives 110.
    int64_t x = int64_t{item->X} - NegativeTrim(item->SpaceBefore);
    // For the end of the line the trimmed width is added: 110 with width 40, -10 before and -5
    // after gives 135.
    if (i > last) x += int64_t{NegativeTrim(item->SpaceAfter)} + item->Width + NegativeTrim(item->SpaceBefore);
    // In the draft view all items of a line share the line's draft offset; otherwise each has its
    // own top.
    out = {plat::SaturateInt32(x), draft ? GetSpanOffset(n, true) : item->Top};
    return true;
}

// ---- where lines stand ----

int CParaTable::GetSpanRecord(int32_t n, CParaSpanRecord& out) {
    if (area_ == nullptr || n < 0) return 0;
    CLineQueryState& query = state_.GetLineQuery();
    // A stored record is returned without comparing it with the layout, so it is only as fresh as
    // the store.
    if (query.FindSpan(area_, n, out)) return 1;
    // The result is not needed: for a line that cannot be had, the fields taken from it keep their
    // defaults, and 1 is still returned.
    static_cast<void>(EnsurePara(n));
    CALineServices& lines = area_->Lines();
    CParaSpanRecord record;
    record.Line = n;
    static_cast<void>(lines.GetLineLeftEdge(n, record.Cross));
    if (const CALayoutLine* line = ExistingLine(n)) {
        record.Offset = line->Y;
        record.Flags = static_cast<int32_t>(line->Flags);
    }
    record.Extent = lines.GetLineAdvanceOrDefault(n);
    record.DraftOffset = lines.GetLineDraftY(n);
    record.DraftExtent = lines.GetLineDraftAdvance(n);
    query.StoreSpan(area_, record);
    out = record;
    return 1;
}

int32_t CParaTable::GetSpanOffset(int32_t n, bool draft) {
    CParaSpanRecord record;
    if (GetSpanRecord(n, record) == 0) return 0;
    return draft ? record.DraftOffset : record.Offset;
}

int32_t CParaTable::GetSpanCross(int32_t n) {
    CParaSpanRecord record;
    return GetSpanRecord(n, record) != 0 ? record.Cross : 0;
}

int32_t CParaTable::GetParaExtent(int32_t n, bool draft) {
    CParaSpanRecord record;
    if (GetSpanRecord(n, record) == 0) return 0;
    return draft ? record.DraftExtent : record.Extent;
}

// Half open, so neighbouring lines do not both claim a boundary: top 100 with extent 20 holds 100
// to 119. The 64-bit sum cannot overflow.
bool CParaTable::SpanHolds(int32_t n, int32_t offset, bool draft) {
    const int32_t top = GetSpanOffset(n, draft);
    return top <= offset && offset < int64_t{top} + GetParaExtent(n, draft);
}

// The binary search needs offsets that do not fall from first to last. An invalid range gives
// first back unchecked.
int32_t CParaTable::FindParaAt(int32_t offset, int32_t first, int32_t last, bool draft, bool showAll) {
    if (first < 0 || last < first) return first;
    // A range reaching past the text is searched up to its last line.
    if (GetLastParaIndex() >= first) last = std::min(last, GetLastParaIndex());
    int32_t low = first;
    int32_t high = last;
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        if (offset < GetSpanOffset(mid, draft)) {
            high = mid - 1;
        } else if (mid == last || offset < GetSpanOffset(mid + 1, draft)) {
            low = high = mid;
        } else {
            low = mid + 1;
        }
    }
    // When several neighbouring lines hold the offset, stepping back from here ends on the first
    // of them, whichever one the search hit.
    int32_t n = std::clamp(low, first, last);
    while (n > first && SpanHolds(n - 1, offset, draft)) --n;
    const bool showHidden = showAll || state_.ShowsHiddenParas();
    // A line that is not shown gives way to the next shown one, then to the nearest shown one
    // before it; n itself comes back only when the range shows none.
    for (int32_t k = n; k <= last; ++k) {
        if (IsShownWith(k, draft, showHidden) != 0) return k;
    }
    for (int32_t k = last; k >= first; --k) {
        if (IsShownWith(k, draft, showHidden) != 0) return k;
    }
    return n;
}

// Narrows the range around from before handing it to FindParaAt, so a good hint saves most of the
// search. A negative hint starts at the last known line.
int32_t CParaTable::FindParaAtDraft(int32_t offset, int32_t from, bool showAll) {
    const int32_t known = GetKnownLastPara();
    from = from < 0 ? known : std::min(from, known);
    int32_t low = from;
    int32_t high = from;
    bool usable = true;
    if (offset < GetSpanOffset(from, true)) {
        low = std::max(from - kFindParaWindow, 0);
        if (offset < GetSpanOffset(low, true)) low = 0;
    } else if (from + 1 <= known && offset < GetSpanOffset(from + 1, true)) {
        high = from + 1;
    } else if (from + kFindParaWindow <= known && GetSpanOffset(from + kFindParaWindow, true) >= offset) {
        high = from + kFindParaWindow;
    } else {
        high = known;
        // Not usable when the offset lies below the bottom of the last known line, as the target
        // may not be laid out yet.
        usable = int64_t{GetSpanOffset(known, true)} + GetParaExtent(known, true) >= offset;
    }
    if (usable) return FindParaAt(offset, low, high, true, showAll);
    int32_t n = low;
    // Lays out line after line until one starts past the offset, is skipped or does not exist; the
    // last line before that is the answer.
    for (int32_t k = low; EnsurePara(k) != 0 && IsSkipped(k) == 0 && GetSpanOffset(k, true) <= offset; ++k) n = k;
    return n;
}

}  // namespace vlk
