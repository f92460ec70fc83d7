/*
 * Brings a table line to a target width by editing its text and its grid item together. Load binds
 * a line and reads its grid item into entries_, two entries per cell; Fit then compares the widths
 * and widens or narrows. Either way the last cell item is adjusted first and the first 2 × target
 * entries are written back after it. Units inserted or removed on the way are reported to the
 * area's line table through ShiftLine, so that its positions follow the text. Fit relies on what
 * Load stored and should follow a Load that returned 1.
 */
#include "control/tablerows/keisen_line_fitter.h"

#include <algorithm>
#include <new>
#include <span>

#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The widest line the fitter buffers, in cells; wider lines are refused.
constexpr int32_t kMostCells = 0x4000;
constexpr uint16_t kFillerAlign = 255;

}  // namespace

CKeisenLineFitter::~CKeisenLineFitter() = default;

int CKeisenLineFitter::SetLayout(CAAreaLayout* area) {
    area_ = area;
    return 1;
}

// The cell-item writer belongs to one text store, so the old one is dropped even when the new
// accessor has no store. cells_ then stays null and Load refuses every line.
int CKeisenLineFitter::SetTextAccess(CTextAccessor* accessor) {
    accessor_ = accessor;
    cells_.reset();
    if (accessor != nullptr && accessor->GetTextStore() != nullptr) {
        cells_ = std::make_unique<CCode48Item>(accessor->GetTextStore());
    }
    return 1;
}

int CKeisenLineFitter::SetTargetWidth(int32_t cells) {
    target_ = cells;
    return 1;
}

// Some refusals come after line_, width_ and tableLine_ have been set, so after a 0 these can
// already describe the refused line.
int CKeisenLineFitter::Load(int32_t line) {
    if (area_ == nullptr || accessor_ == nullptr || cells_ == nullptr || target_ < 0 || target_ > kMostCells) return 0;
    layoutLine_ = area_->GetLine(line);
    if (layoutLine_ == nullptr || layoutLine_->StartPos() < 0) return 0;
    line_ = line;
    lineStart_ = layoutLine_->StartPos();
    width_ = std::max(area_->Lines().GetLineAdvanceAt(line), 0);
    evenHalfWidth_ = 2 * width_;
    // The cell records of the layout line decide whether this is a table line; without them Fit
    // leaves the line alone.
    tableLine_ = layoutLine_->Cells != nullptr ? 1 : 0;
    if (width_ > kMostCells) return 0;
    // Sized for the wider of the two widths, so that Widen has entries up to the target and Narrow
    // still has the old ones. Width 10 and target 12 give 24 entries. At the limit of 0x4000 cells
    // this is 32768, which still fits the 16-bit cell values.
    const auto halves = static_cast<size_t>(2 * std::max(width_, target_));
    CTextStore* store = accessor_->GetTextStore();
    try {
        if (store == nullptr || !ReadLineGridItem(*store, lineStart_, -1, entries_)) {
            entries_.clear();
            return 0;
        }
        entries_.resize(halves);
    } catch (const std::bad_alloc&) {
        entries_.clear();
        return 0;
    }
    return 1;
}

int CKeisenLineFitter::Fit() {
    if (tableLine_ == 0 || width_ == target_) return 1;
    int32_t change = 0;
    return width_ < target_ ? Widen(change) : Narrow(change);
}

int CKeisenLineFitter::Widen(int32_t& change) {
    change = 0;
    // Entries from the old right end on are blanked, since the item read may hold more than the
    // line's width. With width 10 and target 12, entries 20 to 23 are cleared; entry 19, which
    // PadEnd inspects, stays.
    const auto from = static_cast<size_t>(std::min<int32_t>(evenHalfWidth_, static_cast<int32_t>(entries_.size())));
    std::fill(entries_.begin() + static_cast<std::ptrdiff_t>(from), entries_.end(), LineGridEntry{});
    int32_t padded = 0;
    int32_t written = 0;
    // The end of the line is edited before the grid item at its start, whose rewriting can change
    // its length and so move everything behind it.
    if (!PadEnd(padded) || !WriteBack(written)) return 0;
    change = padded + written;
    return 1;
}

int CKeisenLineFitter::Narrow(int32_t& change) {
    change = 0;
    int32_t trimmed = 0;
    int32_t written = 0;
    if (!TrimEnd(trimmed) || !WriteBack(written)) return 0;
    change = trimmed + written;
    return 1;
}

std::vector<int32_t> CKeisenLineFitter::CellItems() {
    // The line is walked item by item: units inside another item (the grid item's values among
    // them) never count as a cell item.
    std::vector<int32_t> items;
    CKeisenRowCells cells;
    CTextStore* store = accessor_->GetTextStore();
    // An empty result stands for a failed read as well as for a line without cells; PadEnd and
    // TrimEnd answer 0 to both.
    if (store == nullptr || cells.Load(*store, lineStart_, LineEndMark()) == 0) return items;
    for (int32_t i = 0; i < cells.GetCount(); ++i) items.push_back(cells.GetCell(i)->ItemPos);
    return items;
}

// The mark is the unit before the next line's start: a next line at 40 gives 39. Without a later
// line it is taken as length - 2, but not before the line's own start.
int32_t CKeisenLineFitter::LineEndMark() {
    const CALayoutLine* next = area_->GetLine(line_ + 1);
    if (next != nullptr && next->StartPos() > lineStart_) return next->StartPos() - 1;
    return std::max(accessor_->GetLength() - 2, lineStart_);
}

void CKeisenLineFitter::ShiftLine(int32_t position, int32_t delta) {
    if (delta != 0) area_->Table().ShiftLinePositions(line_, position, delta);
}

int CKeisenLineFitter::PadEnd(int32_t& change) {
    change = 0;
    const std::vector<int32_t> items = CellItems();
    Code48Header last;
    if (items.empty() || cells_->ReadHeader(items.back(), last, nullptr) == 0) return 0;
    const int32_t targetHalves = 2 * target_;
    const int32_t w = evenHalfWidth_;
    // The last cell stops short of the old right end, so the cell stays as it is and a filler is
    // appended behind it.
    if (last.value2 < w) {
        const uint16_t unit = w >= 1 && w - 1 < static_cast<int32_t>(entries_.size()) ? entries_[static_cast<size_t>(w - 1)].Flags : 0;
        // The filler starts after the line at the last half position, by the kind bits there. With
        // w = 20 and a target of 24 halves, bit 0x10 gives 20, bit 0x20 gives 21 and neither gives
        // 19. Through Widen d is at most w + 1 and the target at least w + 2, so the early return
        // matters to direct callers.
        const int32_t d = w - 1 + ((unit & 0x10) != 0 ? 1 : (unit & 0x20) != 0 ? 2 : 0);
        if (d >= targetHalves) return 1;
        const int32_t at = LineEndMark();
        const int32_t n = cells_->Insert(at, static_cast<uint16_t>(d), static_cast<uint16_t>(targetHalves), kFillerAlign,
                                         0, 0, nullptr, nullptr);
        if (n <= 0) return 0;
        ShiftLine(at, n);
        change = n;
        return 1;
    }
    // The last cell already reaches the old right end, so its end value is moved to the target; no
    // units are inserted and change stays 0.
    return cells_->SetValue2(items.back(), static_cast<uint16_t>(targetHalves)) == 1 ? 1 : 0;
}

int CKeisenLineFitter::TrimEnd(int32_t& change) {
    change = 0;
    const std::vector<int32_t> items = CellItems();
    if (items.empty()) return 0;
    const int32_t p = items.back();
    const int32_t targetHalves = 2 * target_;
    // A cell that starts before the target is just cut there: with a target of 10 cells, one from
    // 16 to 28 ends at 20 afterwards.
    if (cells_->GetValue1(p) < targetHalves) return cells_->SetValue2(p, static_cast<uint16_t>(targetHalves)) == 1 ? 1 : 0;
    if (items.size() > 1) {
        // The last cell starts at or beyond the target and others remain, so its units are deleted
        // up to the end mark, which itself stays.
        const int32_t n = LineEndMark() - p;
        if (n <= 0) return 1;
        const int32_t deleted = accessor_->DeleteChars(p, n);
        if (deleted <= 0) return 0;
        ShiftLine(p, -deleted);
        change = -deleted;
        return 1;
    }
    // The line's only cell is kept and given the empty range 0 to 0, so the line does not lose its
    // last cell item.
    return cells_->SetValue1(p, 0) == 1 && cells_->SetValue2(p, 0) == 1 ? 1 : 0;
}

int CKeisenLineFitter::WriteBack(int32_t& change) {
    change = 0;
    // This is where a narrowed line loses its surplus entries: width 14 and target 10 write the
    // first 20 of 28.
    const auto n = static_cast<size_t>(std::min(2 * target_, static_cast<int32_t>(entries_.size())));
    const std::vector<char16_t> units = EncodeLineGridItem(std::span(entries_).first(n));
    int32_t delta = 0;
    if (accessor_->SetAttrValue(lineStart_, kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta) != 1) {
        return 0;
    }
    // delta is the change in the grid item's length; the positions behind it have to follow before
    // the line is used again.
    ShiftLine(lineStart_, delta);
    change = delta;
    return 1;
}

}  // namespace vlk
