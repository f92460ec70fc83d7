/*
 * Keeps the ruled lines of one row as two parallel arrays, a flag word and a style record for each
 * half position, two per cell. A grid is first bound to a cursor, its own or a borrowed one, then
 * SetRowWhole or SetHalfRow sizes the arrays from the layout's line width. Lines are entered
 * through SetVerticalAt and SetHorizontalRange, which keep flags, styles and corner marks in step.
 * The queries read the flags back, and BuildColumnRanges derives the row's columns from the
 * vertical lines. A count_ of -1 means that no row is set, and the queries then find nothing.
 */
#include "control/tablerows/keisen_line_grid.h"

#include <algorithm>
#include <limits>

#include "control/clipboard/transfer_op.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/keisen_text_aligner.h"
#include "control/tablerows/table_para_cursor.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Half positions a row can hold: column ranges carry them in 16 bits.
constexpr int32_t kMostHalfPositions = std::numeric_limits<int16_t>::max();

// Record slots of the four lines.
constexpr int kUpperSlot = 0;
constexpr int kLowerSlot = 1;
constexpr int kTopSlot = 2;
constexpr int kBottomSlot = 3;

// Clamped before the cast, because a larger value would wrap in 16 bits.
int16_t ToHalfPosition(int32_t x) { return static_cast<int16_t>(std::clamp<int32_t>(x, 0, kMostHalfPositions)); }

}  // namespace

CKeisenLineGrid::CKeisenLineGrid(CEditPublic* editRoot) : editRoot_(editRoot) {}

CKeisenLineGrid::~CKeisenLineGrid() { Release(); }

void CKeisenLineGrid::Release() {
    // The aligner lets go of its objects and is destroyed first, while the transfer and the cursor
    // still exist. A borrowed cursor is merely forgotten; ownedCursor_ alone is deleted.
    if (aligner_ != nullptr) aligner_->ReleaseObjects();
    aligner_.reset();
    transfer_.reset();
    ownedCursor_.reset();
    cursor_ = nullptr;
    key_ = {};
    page_ = -1;
    flags_.clear();
    records_.clear();
    count_ = -1;
    row_ = -1;
    halfRow_ = -1;
    sides_ = 0;
    valid_ = false;
    loaded_ = false;
    firstChar_ = -1;
}

// Without an edit root the earlier binding stays untouched, as the check comes before Release. key
// must not point at this grid's own key_, which Release clears before it is copied.
int CKeisenLineGrid::BindAtCaret(const CALayoutKey* key, int32_t page) {
    if (editRoot_ == nullptr) {
        error_ = kErrorRow;
        return 0;
    }
    Release();
    if (key != nullptr) {
        key_ = *key;
        page_ = page;
    } else {
        CTextPos pos;
        editRoot_->GetCaret().CopyPos(pos);
        key_ = pos.GetLayoutKey(editRoot_->GetLayoutState());
        page_ = pos.ComputePage(editRoot_->GetLayoutState());
    }
    ownedCursor_ = std::make_unique<CTableParaCursor>(*editRoot_);
    // When the seek fails cursor_ is still null from Release, so a later SetRow fails as well
    // instead of reading an unplaced cursor.
    if (ownedCursor_->SeekLayoutKey(key_, page_) == 0) {
        ownedCursor_.reset();
        error_ = kErrorRow;
        return 0;
    }
    cursor_ = ownedCursor_.get();
    transfer_ = std::make_unique<CTransferOp>(editRoot_);
    return BindAligner();
}

// The cursor is borrowed and used as it stands: no seek to key is made here, and it has to outlive
// the binding. As in BindAtCaret, key must not be this grid's own, since Release runs first.
int CKeisenLineGrid::BindToDrawer(CParaCursor& cursor, const CALayoutKey& key, int32_t page) {
    Release();
    cursor_ = &cursor;
    key_ = key;
    page_ = page;
    if (editRoot_ != nullptr) transfer_ = std::make_unique<CTransferOp>(editRoot_);
    return BindAligner();
}

// Shares the other grid's cursor without owning it, so this binding is usable just as long as that
// cursor exists. No transfer is made and no row is taken over; CopyFrom does the latter. other
// must be a different grid, as Release would clear its cursor.
int CKeisenLineGrid::BindLike(const CKeisenLineGrid& other) {
    if (other.cursor_ == nullptr) return 0;
    Release();
    cursor_ = other.cursor_;
    key_ = other.key_;
    page_ = other.page_;
    return BindAligner();
}

int CKeisenLineGrid::SetRow(int32_t row, bool reset, bool previous) {
    pastEnd_ = false;
    // The same row keeps its arrays, even when reset is asked for. Half rows 6 and 7 both lie in
    // row 3, so changing between them keeps the lines. row_ itself is set by the callers, after
    // success.
    if (row == row_ && count_ >= 0) return 1;
    // A row past the text's last line reaches that line.
    const int32_t reached = cursor_ != nullptr && row >= 0 ? cursor_->SeekPara(cursor_->GetTable().ClampToText(row)) : -1;
    if (reached < 0) {
        error_ = kErrorRow;
        return 0;
    }
    CParaTable& table = cursor_->GetTable();
    int32_t first = table.GetParaStart(reached);
    int32_t advanceRow = reached;
    if (reached == row) {
        // The width is taken from the row above, while firstChar_ still belongs to the row itself:
        // row 5 is then as wide as row 4. Row 0 has no row above and uses its own width.
        if (previous && row > 0) advanceRow = row - 1;
    } else {
        // The row lies past the text: the grid stands after the last row's text.
        const int32_t length = std::max(table.GetParaLength(reached), 0);
        // Added in 64 bits and capped, so that a start near the 32-bit limit does not overflow; an
        // unknown start stays -1.
        first = first < 0 ? -1 : static_cast<int32_t>(std::min<int64_t>(int64_t{first} + length, std::numeric_limits<int32_t>::max()));
        pastEnd_ = true;
    }
    CAAreaLayout* area = cursor_->GetAreaLayout();
    const int32_t advance = area != nullptr ? area->Lines().GetLineAdvanceAt(advanceRow) : 0;
    const int64_t count = 2 * int64_t{std::max(advance, 0)};
    // 16383 cells give 32766 half positions and pass, 16384 give 32768 and are refused. The arrays
    // are still untouched here, so a refusal keeps the old row's content.
    if (count > kMostHalfPositions) {
        error_ = kErrorMemory;
        return 0;
    }
    const auto n = static_cast<int32_t>(count);
    // With reset the row starts without lines; otherwise the lines at positions that still exist
    // carry over, which lets one row's lines be continued in the next.
    if (reset) {
        flags_.assign(static_cast<size_t>(n), 0);
        records_.assign(static_cast<size_t>(n), KeisenLineRecord{});
        count_ = n;
    } else if (Resize(n) == 0) {
        return 0;
    }
    firstChar_ = first;
    loaded_ = false;
    changedBits_ = 0;
    return 1;
}

int CKeisenLineGrid::SetRowWhole(int32_t row, bool reset, bool previous) {
    row = std::max(row, 0);
    if (SetRow(row, reset, previous) == 0) return 0;
    // Stored after SetRow succeeded, because SetRow compares against the old row_. It holds the
    // row asked for, even if the text ended earlier.
    row_ = row;
    halfRow_ = 2 * row;
    sides_ = 3;
    valid_ = true;
    return 1;
}

int CKeisenLineGrid::SetHalfRow(int32_t halfRow, bool reset, bool previous) {
    halfRow = std::max(halfRow, 0);
    if (SetRow(halfRow / 2, reset, previous) == 0) return 0;
    row_ = halfRow / 2;
    halfRow_ = halfRow;
    // Even half rows are the upper half (1), odd ones the lower (2): half row 7 gives row 3 with
    // sides 2. SetRowWhole stores both bits, 3.
    sides_ = (halfRow & 1) != 0 ? 2 : 1;
    valid_ = true;
    return 1;
}

int CKeisenLineGrid::Resize(int32_t n) {
    if (n < 0 || n > kMostHalfPositions) {
        error_ = kErrorMemory;
        return 0;
    }
    flags_.resize(static_cast<size_t>(n), 0);
    records_.resize(static_cast<size_t>(n), KeisenLineRecord{});
    count_ = n;
    return 1;
}

void CKeisenLineGrid::ClearArrays() {
    std::fill(flags_.begin(), flags_.end(), uint16_t{0});
    std::fill(records_.begin(), records_.end(), KeisenLineRecord{});
}

int CKeisenLineGrid::CopyFrom(const CKeisenLineGrid& other) {
    // An equal row and count are taken as already copied; the lines themselves are not compared.
    // The binding, that is cursor, key and page, is not part of the copy.
    if (other.row_ == row_ && other.count_ == count_ && count_ >= 0) return 1;
    firstChar_ = other.firstChar_;
    flags_ = other.flags_;
    records_ = other.records_;
    count_ = other.count_;
    changedBits_ = 0;
    row_ = other.row_;
    halfRow_ = other.halfRow_;
    sides_ = other.sides_;
    valid_ = true;
    return 1;
}

// Positions outside the row read as 0, which lets the searches look one step past either end
// without a check of their own.
uint16_t CKeisenLineGrid::GetFlags(int32_t i) const {
    return i >= 0 && i < count_ ? flags_[static_cast<size_t>(i)] : uint16_t{0};
}

// The pointer goes into records_, so it must not be kept across a call that resizes or replaces
// the array, such as SetRow or CopyFrom.
const KeisenLineRecord* CKeisenLineGrid::GetRecord(int32_t i) const {
    return i >= 0 && i < count_ ? &records_[static_cast<size_t>(i)] : nullptr;
}

// which is a mask: 1 asks for the upper half, 2 for the lower, 3 for either of them.
bool CKeisenLineGrid::HasVertical(int32_t i, uint16_t which) const {
    const uint16_t flags = GetFlags(i);
    return ((which & 1) != 0 && (flags & keisen_flag::kUpperVertical) != 0) ||
           ((which & 2) != 0 && (flags & keisen_flag::kLowerVertical) != 0);
}

bool CKeisenLineGrid::HasHorizontal(int32_t i, uint16_t which) const {
    const uint16_t flags = GetFlags(i);
    return ((which & 1) != 0 && (flags & keisen_flag::kTopLine) != 0) ||
           ((which & 2) != 0 && (flags & keisen_flag::kBottomLine) != 0);
}

bool CKeisenLineGrid::HasAnyLine() const {
    return std::any_of(flags_.begin(), flags_.end(), [](uint16_t flags) { return (flags & keisen_flag::kLineBits) != 0; });
}

int32_t CKeisenLineGrid::GetLineKind(int32_t i, int32_t direction) const {
    if (count_ <= 0) return 0;
    // Unlike GetFlags this clamps, so a position outside the row answers for the nearest one
    // inside.
    const uint16_t b = plat::LowByte(flags_[static_cast<size_t>(std::clamp(i, 0, count_ - 1))]);
    // A bottom line alone gives 0, which matches SetFlags: setting one does not take over its kind
    // bits.
    constexpr uint16_t kVerticalOrTop = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical | keisen_flag::kTopLine;
    if ((b & kVerticalOrTop) == 0) return 0;
    // A line that ends on the side asked about has no thickness there. Direction 0 skips this
    // test.
    if ((direction == -1 && (b & keisen_flag::kEndLeft) != 0) || (direction == 1 && (b & keisen_flag::kEndRight) != 0)) return 0;
    if ((b & 0x10) != 0) return 1;
    return (b & 0x20) != 0 ? 2 : 0;
}

void CKeisenLineGrid::ClearCorner(int32_t i, int32_t mark) {
    if (!Holds(i)) return;
    // mark runs from 1 to 4. Record and flag are cleared together so that they cannot disagree:
    // mark 3 clears Corner[2] and the bit kCorner1 << 2.
    records_[static_cast<size_t>(i)].Corner[mark - 1] = 0;
    flags_[static_cast<size_t>(i)] &= static_cast<uint16_t>(~(keisen_flag::kCorner1 << (mark - 1)));
}

void CKeisenLineGrid::SetFlags(int32_t i, uint16_t bits) {
    if (i < 0 || i >= count_) return;
    uint16_t& flags = flags_[static_cast<size_t>(i)];
    // The end marks go first on every call; bits without a line can set them again, while bits
    // with a line bring in just the line and its kind.
    flags &= static_cast<uint16_t>(~(keisen_flag::kEndLeft | keisen_flag::kEndRight));
    const uint16_t lines = bits & keisen_flag::kLineBits;
    if (lines == 0) {
        flags |= bits;
        return;
    }
    flags |= lines;
    // The kind is replaced rather than merged, as a position holding both kind bits would read as
    // kind 1 in GetLineKind.
    const auto takeKind = [&] {
        flags = static_cast<uint16_t>((flags & ~keisen_flag::kKindMask) | (bits & keisen_flag::kKindMask));
    };
    // A new line meets the corner marks at its ends: those are cleared.
    switch (lines) {
        case keisen_flag::kUpperVertical:
            takeKind();
            ClearCorner(i, 1);
            ClearCorner(i - 1, 2);
            break;
        case keisen_flag::kLowerVertical:
            takeKind();
            ClearCorner(i, 3);
            ClearCorner(i - 1, 4);
            break;
        // A horizontal line touches the neighbours on both sides: a top line at 5 clears marks 1
        // and 2 at 5, mark 2 at 4 and mark 1 at 6.
        case keisen_flag::kTopLine:
            takeKind();
            ClearCorner(i, 1);
            ClearCorner(i, 2);
            ClearCorner(i - 1, 2);
            ClearCorner(i + 1, 1);
            break;
        case keisen_flag::kBottomLine:
            ClearCorner(i, 3);
            ClearCorner(i, 4);
            ClearCorner(i - 1, 4);
            ClearCorner(i + 1, 3);
            break;
        default:
            break;
    }
}

void CKeisenLineGrid::SetVerticalAt(const KeisenLineEntry& entry) {
    if (count_ <= 0) return;
    // A line at the row's right edge lands on the last position: with 80 positions, From = 80
    // becomes 79.
    const int32_t x = std::clamp(entry.From, 0, count_ - 1);
    KeisenLineRecord& record = records_[static_cast<size_t>(x)];
    const auto set = [&](uint16_t line, int slot) {
        SetFlags(x, static_cast<uint16_t>(entry.Code | line));
        record.Style[slot] = entry.Style;
        record.Color[slot] = entry.Color;
        record.Back[slot] = entry.Back;
    };
    if ((entry.Sides & 1) != 0) set(keisen_flag::kUpperVertical, kUpperSlot);
    if ((entry.Sides & 2) != 0) set(keisen_flag::kLowerVertical, kLowerSlot);
}

int32_t CKeisenLineGrid::SetHorizontalRange(const KeisenLineEntry& entry) {
    int32_t from = entry.From;
    int32_t to = entry.To;
    // To is included. With 20 positions, 18 to 25 becomes 18 to 19, while 25 to 30 becomes 25 to
    // 19 and is refused with -1.
    if (!ClampRange(from, to) || from > to) return -1;
    const auto set = [&](uint16_t line, int slot) {
        for (int32_t i = from; i <= to; ++i) {
            SetFlags(i, static_cast<uint16_t>(entry.Code | line));
            KeisenLineRecord& record = records_[static_cast<size_t>(i)];
            record.Style[slot] = entry.Style;
            record.Color[slot] = entry.Color;
            record.Back[slot] = entry.Back;
        }
    };
    if ((entry.Sides & 1) != 0) set(keisen_flag::kTopLine, kTopSlot);
    if ((entry.Sides & 2) != 0) set(keisen_flag::kBottomLine, kBottomSlot);
    return from;
}

// True does not promise a range inside the row: one wholly outside comes back with a > b, which
// the caller has to test.
bool CKeisenLineGrid::ClampRange(int32_t& a, int32_t& b) const {
    if (b < a) return false;
    a = std::max(a, 0);
    b = std::min(b, count_ - 1);
    return true;
}

// The search starts right of x, so passing the last hit continues it; -1 or less starts at
// position 0.
int32_t CKeisenLineGrid::NextVerticalLine(int32_t x, uint16_t which) const {
    for (int32_t i = std::max(x, -1) + 1; i < count_; ++i) {
        if (HasVertical(i, which)) return i;
    }
    return -1;
}

// Searches strictly left of x; an x beyond the row starts at its last position.
int32_t CKeisenLineGrid::PrevVerticalLine(int32_t x, uint16_t which) const {
    for (int32_t i = std::min(x, count_) - 1; i >= 0; --i) {
        if (HasVertical(i, which)) return i;
    }
    return -1;
}

// Vertical lines of kind 1 at 0, 9 and 19 in a row of 20 give the ranges 1 to 8 and 10 to 18: each
// border is moved inwards by the thickness of its line. From 19 on, the start 20 is not below the
// end 20, so nothing is added.
std::vector<KeisenColumnRange> CKeisenLineGrid::BuildColumnRanges(int32_t from, int32_t to) const {
    // Only vertical lines part a row's columns. A top line is drawn above the row's text: the
    // text under it belongs to the cell under it, which the layout closes off from the row above.
    constexpr uint16_t kBothHalves = 3;
    std::vector<KeisenColumnRange> ranges;
    to = std::min(to, count_);
    for (int32_t a = std::max(from, 0); a < to;) {
        // The start of a range: past the positions before a vertical line.
        int32_t c = a;
        while (c < count_ && HasVertical(c + 1, kBothHalves)) ++c;
        const int32_t d = HasVertical(c, kBothHalves) ? c + GetLineKind(c, 0) : c;
        // Its end: the vertical line after the next position.
        a = c;
        // Steps at least once before testing, so the line that opened the range does not close it
        // and the outer loop moves on.
        while (a < to) {
            ++a;
            if (HasVertical(a, kBothHalves)) break;
        }
        const int32_t f = HasVertical(a, kBothHalves) ? a - GetLineKind(a, 0) : a;
        if (d < f) ranges.push_back({ToHalfPosition(d), ToHalfPosition(f), 0, 0});
    }
    // Callers get at least one range; for a row without columns it is all zeros.
    if (ranges.empty()) ranges.push_back({});
    return ranges;
}

// Needs the cells in ascending order, as it stops at the first one beyond x. With cells 1 to 8 and
// 10 to 18, x = 9 gives the first. Before the first cell or after the last end, an empty header
// comes back.
KeisenCellHeader CKeisenLineGrid::FindCellAtColumn(const CKeisenRowCells& cells, int32_t x) const {
    if (x < 0 || x >= count_) return {};
    const KeisenCellHeader* before = nullptr;
    for (int32_t i = 0; i < cells.GetCount(); ++i) {
        const KeisenCellHeader& header = cells.GetCell(i)->Header;
        if (header.First <= x && x < header.End) return header;
        // x in the gap before this cell: the cell before the gap.
        if (x < header.First) return before != nullptr ? *before : KeisenCellHeader{};
        before = &header;
    }
    return {};
}

KeisenCellHeader CKeisenLineGrid::FindCellAtColumnOrEnd(const CKeisenRowCells& cells, int32_t x) const {
    // Starts at the row's end and reaches to the largest integer, so a miss reads as a cell behind
    // all positions of the row.
    const KeisenCellHeader none{count_, std::numeric_limits<int32_t>::max(), KeisenCellHeader::kUnsetAlign, 0, 0};
    if (x < 0 || x >= count_) return none;
    for (int32_t i = 0; i < cells.GetCount(); ++i) {
        const KeisenCellHeader& header = cells.GetCell(i)->Header;
        // In a gap this takes the cell after it, where FindCellAtColumn takes the one before: with
        // cells 1 to 8 and 10 to 18, x = 9 gives the second.
        if (header.End > x) return header;
    }
    return none;
}

}  // namespace vlk
