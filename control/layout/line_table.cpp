// The line table's lines: construction, reset, access with lazy position shifting, appending,
// repaint marks and the two pending lists.

#include "control/layout/line_table.h"

#include <algorithm>
#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// A line with one segment starting at pos.
std::unique_ptr<CALayoutLine> NewLine(int32_t pos) {
    // Allocation may throw std::bad_alloc, which Reset catches. Init has to run before the
    // position is set, since front() needs a segment to exist.
    auto line = std::make_unique<CALayoutLine>();
    (void)line->Init();
    line->Segments.front().StartPos = pos;
    return line;
}

int32_t SizeClassOfKind(int32_t kind) { return kind == 1 ? 1 : kind == 2 ? 2 : 0; }

}  // namespace

CALineTable::CALineTable(IDocumentModel* document, CAAreaLayout* areaLayout) {
    Document = document;
    AreaLayout = areaLayout;
}

CALineTable::~CALineTable() = default;

void CALineTable::BindText(CTextStore* store, CTextFieldAccess* fields) {
    store_ = store;
    fields_ = fields;
    // Units read from the earlier store must go: a window is judged by its range and change count
    // alone, and two stores can have equal counts.
    window_.Count = 0;
    if (CharRunCache) CharRunCache->ValidThrough = kNoPosition;
}

void CALineTable::BindJournal(CUndoJournal* journal, uint16_t textId) {
    journal_ = journal;
    textId_ = textId;
}

void CALineTable::BindBuilding(ILineContextSource* context, ILineMeasure* measure, ILineBreakRules* rules) {
    context_ = context;
    measure_ = measure;
    rules_ = rules;
}

// Returns 0 only when the item array cannot allocate its buffer; the other allocations throw and
// rely on the handler in Reset. ActiveFormat borrows the record CharFormat owns, so it is set
// again whenever that record is replaced.
int CALineTable::CreateHelpers(int32_t sizeClass) {
    PendingAnchors = std::make_unique<CAPendingList<CAPendingAnchor>>();
    PendingMarks = std::make_unique<CAPendingList<CAPendingMark>>();
    CharFormat = std::make_unique<CALineCharFormat>();
    ActiveFormat = CharFormat.get();
    ItemArray = std::make_unique<CALineItemArray>(this, sizeClass);
    if (!ItemArray->Allocate()) return 0;
    CharRunCache = std::make_unique<CALineRunCache>();
    CharRunCache->Entries.resize(static_cast<size_t>(CALineItemArray::InitialCapacity(sizeClass)));
    return 1;
}

int CALineTable::Reset(int32_t kind) {
    ClearLines();
    ShiftedThrough = -1;
    LastLaidOutLine = -1;
    // Nothing the walker recorded about an earlier text may reach the new one.
    DepthChange = EnteredField = SoftHyphenPos = StepPlain = 0;
    FirstItemPos = FirstItemPos2 = LastFieldPos = ParagraphLimit = TableMarkerPos = -1;
    PageNumberItems = SizeClassOfKind(kind) != 0 ? 1 : 0;
    try {
        Lines.push_back(NewLine(0));
        Lines.push_back(NewLine(1));
        if (CreateHelpers(SizeClassOfKind(kind))) return 1;
    } catch (const std::bad_alloc&) {
    }
    // A failed reset leaves the table with no lines, so GetLine answers null for every index,
    // rather than with lines whose helpers are incomplete.
    ClearLines();
    ItemArray.reset();
    CharRunCache.reset();
    return 0;
}

void CALineTable::ClearLines() {
    // The new count tells holders of data read from a line that it is out of date. ShiftedThrough
    // is not touched here; Reset sets it after this call.
    ++lineBuilds_;
    Lines.clear();
    CachedIndex = -1;
    CachedLine = nullptr;
}

CALayoutLine* CALineTable::GetLine(int32_t index) {
    if (index < 0 || index >= LineCount()) return nullptr;
    // The cached pointer alone is not enough: an edit further up lowers ShiftedThrough, and the
    // cached line then owes a shift again until ApplyShifts reaches it.
    if (index == CachedIndex && ShiftedThrough >= index) return CachedLine;
    ApplyShifts(index);
    CachedIndex = index;
    CachedLine = Lines[static_cast<size_t>(index)].get();
    return CachedLine;
}

CALayoutLine* CALineTable::AppendLine() {
    try {
        auto line = std::make_unique<CALayoutLine>();
        (void)line->Init();
        // The vector holds pointers, so growing it leaves the addresses of existing lines,
        // CachedLine included, unchanged.
        Lines.push_back(std::move(line));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return Lines.back().get();
}

CALayoutLine* CALineTable::GetOrAppendNextLine(int32_t index) {
    const int32_t next = index + 1;
    if (next == LineCount()) return AppendLine();
    return GetLine(next);
}

void CALineTable::ApplyShifts(int32_t target) {
    if (target >= LineCount()) target = LineCount() - 1;
    int32_t sum = 0;
    while (ShiftedThrough < target) {
        const int32_t k = ShiftedThrough + 1;
        ShiftedThrough = k;
        CALayoutLine& line = *Lines[static_cast<size_t>(k)];
        sum += line.PendingShift;
        line.PendingShift = 0;
        if (sum != 0) line.Shift(sum);
    }
    if (sum != 0 && target < LineCount() - 1) Lines[static_cast<size_t>(target) + 1]->PendingShift += sum;
}

void CALineTable::ShiftLinePositions(int32_t lineIndex, int32_t position, int32_t delta) {
    if (delta == 0 || lineIndex < 0 || lineIndex >= LineCount()) return;
    // Older shifts go in first, because position is compared with the line's stored positions and
    // both must refer to the same state of the text.
    ApplyShifts(lineIndex);
    CALayoutLine& line = *Lines[static_cast<size_t>(lineIndex)];
    line.NextStart += delta;
    for (CALineSegment& segment : line.Segments)
        if (segment.StartPos > position) segment.StartPos += delta;
    if (line.Cells) {
        for (auto& cell : line.Cells->Cells) {
            // A cell wholly behind the edit moves; one that holds the position grows or shrinks.
            // For a cell 10..20, +3 at 9 gives 13..23 and +3 at 15 gives 10..23. At 20, an
            // insertion extends the cell, but a removal leaves it alone because the removed units
            // lie behind it.
            if (cell->TextStart > position) {
                cell->TextStart += delta;
                cell->TextEnd += delta;
            } else if (cell->TextEnd >= position && !(cell->TextEnd == position && delta < 0)) {
                cell->TextEnd += delta;
                cell->ShiftedLength += delta;
            }
        }
    }
    ShiftFollowingLine(lineIndex, position, delta);
}

void CALineTable::ShiftFollowingLine(int32_t lineIndex, int32_t position, int32_t count) {
    if (count == 0 || lineIndex < 0 || lineIndex >= LineCount()) return;
    // The lines up to the edited one carry their own shifts first, and a shift still owed by
    // the next line is applied with the new one and passed on: ShiftedThrough moves past that
    // line, so nothing it owed may stay behind on it.
    ApplyShifts(lineIndex);
    int32_t owed = 0;
    if (lineIndex + 1 < LineCount()) {
        CALayoutLine& next = *Lines[static_cast<size_t>(lineIndex) + 1];
        owed = next.PendingShift;
        next.PendingShift = 0;
        next.Shift(count + owed);
    }
    if (lineIndex + 2 < LineCount()) Lines[static_cast<size_t>(lineIndex) + 2]->PendingShift += count + owed;
    ShiftedThrough = std::min(lineIndex + 1, LineCount() - 1);
    // Only the new count is recorded; owed belongs to an earlier change.
    JournalShift(lineIndex, position, count);
}

void CALineTable::JournalShift(int32_t lineIndex, int32_t position, int32_t delta) {
    if (!journal_) return;
    uint8_t record[16];
    plat::StoreLittle<int32_t>(record, lineIndex);
    plat::StoreLittle<int32_t>(record + 4, position);
    plat::StoreLittle<int32_t>(record + 8, delta);
    plat::StoreLittle<int32_t>(record + 12, textId_);
    // A failed write clears the journal itself; the shift has been made either way.
    (void)journal_->AddRecord(kShiftRecordCode, record, sizeof record);
}

void CALineTable::MarkRepaint(int32_t first, int32_t last) {
    // The end mark is included when last is open. In an empty table last becomes -1 and the loop
    // does not run.
    if (last < 0 || last >= LineCount()) last = LineCount() - 1;
    for (int32_t i = std::max(first, 0); i <= last; ++i) Lines[static_cast<size_t>(i)]->RepaintState = 2;
}

// A frame is listed once and keeps its first position; a second call changes nothing. -1 also
// comes back before Reset has made the list.
int32_t CALineTable::AddPendingAnchor(int32_t frameId, int32_t pos) {
    if (!PendingAnchors) return -1;
    auto& entries = PendingAnchors->Entries;
    for (const CAPendingAnchor& e : entries)
        if (e.FrameId == frameId) return -1;
    try {
        entries.push_back({frameId, pos, 0});
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return static_cast<int32_t>(entries.size()) - 1;
}

// Follows the same rule as AddPendingAnchor, with Id as the key.
int32_t CALineTable::AddPendingMark(uint16_t id, int32_t pos) {
    if (!PendingMarks) return -1;
    auto& entries = PendingMarks->Entries;
    for (const CAPendingMark& e : entries)
        if (e.Id == id) return -1;
    try {
        entries.push_back({id, pos, 0});
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return static_cast<int32_t>(entries.size()) - 1;
}

void CALineTable::ClearPendingAnchors() {
    if (PendingAnchors) PendingAnchors->Entries.clear();
}

void CALineTable::ClearPendingMarks() {
    if (PendingMarks) PendingMarks->Entries.clear();
}

// Answers what CodeAt cannot take from the window. Outside a ScopedTextWindow it reads a single
// unit; inside one it refills the window, which is mutable so that this const read can do so.
uint16_t CALineTable::CodeAtOutsideWindow(int32_t pos) const {
    if (!store_ || pos < 0 || pos >= store_->GetCount()) return layout_code::kEndOfText;
    if (!window_.Active) return static_cast<uint16_t>(store_->GetChar(pos));
    if (pos < window_.Base || pos >= window_.Base + window_.Count || window_.Changes != store_->GetChangeCount()) {
        // Refill around pos, a little behind it for the walker's look-backs.
        const int32_t base = std::max(pos - TextWindow::kLookBack, 0);
        // With Fill 256 and pos 1000, base is 968 and the window covers 968..1223, or less near
        // the text's end. FillFor gives at least 48 units, more than the 32 of look-back, so pos
        // itself falls within the requested range.
        const int32_t n = std::min(window_.Fill, store_->GetCount() - base);
        window_.Base = base;
        window_.Count = std::max(store_->GetChars(base, n, window_.Units), 0);
        window_.Changes = store_->GetChangeCount();
        // The store may deliver fewer units than asked, or a negative answer taken as 0; pos is
        // then read on its own instead of from unfilled units.
        if (pos >= base + window_.Count) return static_cast<uint16_t>(store_->GetChar(pos));
    }
    return static_cast<uint16_t>(window_.Units[pos - window_.Base]);
}

// An empty store gives -1, while a table without a store gives 0.
int32_t CALineTable::TextEnd() const { return store_ ? store_->GetCount() - 1 : 0; }

}  // namespace vlk
