// The cell formatting of ruled-line tables (see keisen_cell_attributes.h).

#include "control/automation/document/keisen_cell_attributes.h"

#include <algorithm>

#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kMostAlignment = 4;
// 255 is left out because it marks an unset pattern in the record's single byte.
constexpr int32_t kMostPattern = 254;
constexpr uint8_t kUnsetPattern = 255;
constexpr uint32_t kUnsetColour = 0xFFFFFFFF;
// GetValue3 answers are compared with this; such an answer counts as an alignment that is not set.
constexpr uint16_t kNoCellItem = 0xFFFF;

// The units a cell's text ends with that stay behind its trailing blanks.
bool IsCellEndCode(char16_t unit) { return (unit >= 10 && unit <= 14) || unit == 16 || unit == 18; }
bool IsCellBlank(char16_t unit) { return unit == 5 || unit == 9 || unit == 32 || unit == 0x3000; }

// A blank shows nothing of its own: no character style, no pattern, no reverse, no lines and no
// aside dot (a switch set to its "off" value counts as none).
bool IsPlainBlankRecord(const CTextAttrRecord& record) {
    constexpr uint32_t kLinesPresent = CTextAttrRecord::kUnderLinePresent | CTextAttrRecord::kUpperLinePresent |
                                       CTextAttrRecord::kStrikeThroughPresent | CTextAttrRecord::kCharBorderPresent;
    // All tests have to pass before a blank may be trimmed. A blank that is underlined or
    // patterned, for example, is visible on the page, and removing it would change how the cell
    // looks.
    return record.StyleFormatId == 0xFFFF && record.Pattern == kUnsetPattern &&
           record.GetSwitch(CTextAttrRecord::kReverseShift) != 2 && (record.Flags & kLinesPresent) == 0 &&
           record.GetSwitch(CTextAttrRecord::kAsideDotShift) < 2;
}

// Every slot but kItalic gets the bold shift. Callers come here from the default branch of their
// slot switches, so a new slot needs a case of its own there, or it would read and write the bold
// bits.
uint32_t SwitchShift(KeisenCellSlot slot) {
    return slot == KeisenCellSlot::kItalic ? CTextAttrRecord::kItalicShift : CTextAttrRecord::kBoldShift;
}

// The slot's value of a cell and whether it is set.
std::pair<int32_t, bool> ReadSlot(CTextStore& store, const KeisenRowCell& cell, KeisenCellSlot slot) {
    if (slot == KeisenCellSlot::kAlignment) {
        const uint16_t align = CCode48Item(&store).GetValue3(cell.ItemPos);
        return {align, align != kNoCellItem && align != KeisenCellHeader::kUnsetAlign};
    }
    CTextAttrRecord record = CTextAttrRecord::Blank();
    static_cast<void>(store.GetCharAttr(cell.ItemPos, record));
    switch (slot) {
        case KeisenCellSlot::kPattern: return {record.Pattern, record.Pattern != kUnsetPattern};
        case KeisenCellSlot::kDecoColor:
            return {static_cast<int32_t>(record.DecoColor), record.DecoColor != kUnsetColour};
        case KeisenCellSlot::kCharColor:
            return {static_cast<int32_t>(record.CharColor), record.CharColor != kUnsetColour};
        default: {
            // Both bits: off; either alone: on; neither: unset.
            const uint32_t bits = record.GetSwitch(SwitchShift(slot));
            return {bits == 3 ? 0 : 1, bits != 0};
        }
    }
}

void SetSwitchBits(CTextAttrRecord& record, KeisenCellSlot slot, uint32_t bits) {
    const uint32_t shift = SwitchShift(slot);
    // The two-bit field is cleared before the new bits go in. Without that, turning a switch from
    // off (3) to on (1) would leave 3, which still reads as off.
    record.Flags = (record.Flags & ~(3u << shift)) | (bits << shift);
}

}  // namespace

// The limits follow from how the values are stored: Apply narrows a pattern to one byte, so 256
// would turn into 0 if it were let through. Colours and switches take any number.
bool CKeisenCellAttributes::IsStorable(KeisenCellSlot slot, int32_t value) {
    switch (slot) {
        case KeisenCellSlot::kPattern: return value >= 0 && value <= kMostPattern;
        case KeisenCellSlot::kAlignment: return value >= 0 && value <= kMostAlignment;
        default: return true;
    }
}

// Expects cursor_ to have the right text selected already, and appends the rows in line order.
// Lines outside tables are passed over, so success with no rows means that the lines hold no
// table.
bool CKeisenCellAttributes::CollectTableRows(CTextStore& store, int32_t first, int32_t last, std::vector<Row>& rows) {
    // Every table row of the lines once (a row may show on several lines).
    int32_t previousRowStart = -1;
    for (int32_t line = first; line <= last; ++line) {
        if (cursor_.SeekPara(line) < 0 || cursor_.IsKeisenPara() == 0) continue;
        const int32_t rowStart = cursor_.GetParaStart();
        if (rowStart == previousRowStart) continue;
        previousRowStart = rowStart;
        Row row;
        row.line = line;
        std::vector<LineGridEntry> grid;
        // One row that cannot be read or is damaged fails the whole collection. Apply collects
        // before it changes anything, so it then leaves every cell alone.
        if (!ReadLineGridItem(store, rowStart, -1, grid) ||
            row.cells.Load(store, rowStart, rowStart + std::max(cursor_.GetParaLength(), 0)) == 0 ||
            row.cells.IsDamaged()) {
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

bool CKeisenCellAttributes::CollectCaretCell(std::vector<Row>& rows) {
    if (caret_->CharIndex < 0 || caret_->Line < 0 || cursor_.SelectText(caret_->TextId) == 0) return false;
    CAAreaLayout* area = cursor_.GetAreaLayout();
    CTextStore* store = area != nullptr ? area->Table().TextStore() : nullptr;
    if (store == nullptr || !CollectTableRows(*store, caret_->Line, caret_->Line, rows)) return false;
    // A caret outside a table is no failure: there is simply no cell to work on, so Query answers
    // kNothing and Apply reports no change.
    if (rows.empty()) return true;
    const int32_t cell = rows.front().cells.FindCellOfPosition(caret_->CharIndex);
    if (cell >= 0) rows.front().concerned.push_back(cell);
    return true;
}

bool CKeisenCellAttributes::CollectRows(std::vector<Row>& rows) {
    rows.clear();
    // The caret, when there is one, takes precedence, and range_ is then not looked at.
    if (caret_ != nullptr) return CollectCaretCell(rows);
    if (!range_->IsOpen()) return false;
    const CTextPos& start = range_->GetStartPos();
    const CTextPos& end = range_->GetEndPos();
    if (start.TextId != end.TextId || start.CharIndex < 0 || end.CharIndex < start.CharIndex ||
        cursor_.SelectText(start.TextId) == 0) {
        return false;
    }
    CAAreaLayout* area = cursor_.GetAreaLayout();
    CTextStore* store = area != nullptr ? area->Table().TextStore() : nullptr;
    // The end position is exclusive, so the last line is that of the unit before it: a range from
    // 40 to 60 looks up 59. For an empty range the maximum falls back to the start, so the lookup
    // never goes before it.
    const int32_t last = cursor_.SeekCharIndex(std::max(start.CharIndex, end.CharIndex - 1));
    const int32_t first = cursor_.SeekCharIndex(start.CharIndex);
    if (store == nullptr || first < 0 || last < first || !CollectTableRows(*store, first, last, rows)) return false;
    if (rows.empty()) return true;

    if (range_->GetRangeType() == CRangeUnit::kTypeRectangle) {
        // The box's band: from the cell of its start to the cell of its end.
        const CKeisenRowCells& top = rows.front().cells;
        const CKeisenRowCells& bottom = rows.back().cells;
        // A start outside the cells of the top row counts as its first cell, and an end outside
        // those of the bottom row as its last.
        const KeisenRowCell* from = top.GetCell(std::max(top.FindCellOfPosition(start.CharIndex), 0));
        const int32_t found = bottom.FindCellOfPosition(end.CharIndex);
        const KeisenRowCell* to = bottom.GetCell(found >= 0 ? found : bottom.GetCount() - 1);
        if (from == nullptr || to == nullptr) return true;
        // The start cell may lie to the right of the end cell, so the band takes the outer edges
        // of both.
        const int32_t left = std::min(from->Header.First, to->Header.First);
        const int32_t right = std::max(from->Header.End, to->Header.End);
        for (Row& row : rows) {
            for (int32_t i = 0; i < row.cells.GetCount(); ++i) {
                const KeisenCellHeader& header = row.cells.GetCell(i)->Header;
                // Edges that only touch do not count. With a band from 2 to 5, a cell from 4 to 6
                // is concerned and one from 5 to 7 is not. A merged cell that reaches into the
                // band is taken whole.
                if (header.First < right && header.End > left) row.concerned.push_back(i);
            }
        }
        return true;
    }
    for (Row& row : rows) {
        for (int32_t i = 0; i < row.cells.GetCount(); ++i) {
            const KeisenRowCell& cell = *row.cells.GetCell(i);
            // A cell is concerned as soon as part of its text lies in the range: for a range from
            // 10 to 20, a cell from 8 to 11 is taken and one from 20 to 25 is not.
            if (cell.TextStart < end.CharIndex && cell.TextEnd > start.CharIndex) row.concerned.push_back(i);
        }
    }
    return true;
}

// Writes the given slots into one cell and tells whether anything was really stored. With `cancel`
// the given slots are set back to unset and their values are ignored; slots without a value are
// left alone either way.
bool CKeisenCellAttributes::ChangeCell(CTextStore& store, const KeisenRowCell& cell, const KeisenCellValues& values,
                                       bool cancel) {
    bool changed = false;
    if (const auto& align = values[static_cast<size_t>(KeisenCellSlot::kAlignment)]) {
        const int32_t wanted = cancel ? KeisenCellHeader::kUnsetAlign : *align;
        if (cell.Header.Align != wanted &&
            CCode48Item(&store).SetValue3(cell.ItemPos, static_cast<uint16_t>(wanted)) == 1) {
            changed = true;
        }
    }
    CTextAttrRecord record = CTextAttrRecord::Blank();
    // The alignment may have been stored by now, so a failed read still reports that change.
    if (!store.GetCharAttr(cell.ItemPos, record)) return changed;
    const CTextAttrRecord before = record;
    for (int32_t s = 0; s < kKeisenCellSlotCount; ++s) {
        const auto slot = static_cast<KeisenCellSlot>(s);
        const std::optional<int32_t>& value = values[static_cast<size_t>(s)];
        if (!value || slot == KeisenCellSlot::kAlignment) continue;
        switch (slot) {
            case KeisenCellSlot::kPattern:
                record.Pattern = cancel ? kUnsetPattern : static_cast<uint8_t>(*value);
                break;
            case KeisenCellSlot::kDecoColor:
                record.DecoColor = cancel ? kUnsetColour : static_cast<uint32_t>(*value);
                break;
            case KeisenCellSlot::kCharColor:
                record.CharColor = cancel ? kUnsetColour : static_cast<uint32_t>(*value);
                break;
            default:
                // On: the lower bit alone; off: both bits.
                SetSwitchBits(record, slot, cancel ? 0u : *value != 0 ? 1u : 3u);
                break;
        }
        // Setting a value also marks the record as not blank; a cancel leaves that mark as it
        // finds it. A record that lacks the mark therefore counts as changed even if the value was
        // there before.
        if (!cancel) record.Flags |= CTextAttrRecord::kNotBlank;
    }
    // An unchanged record is not written, so Apply neither trims nor lays out again for a cell
    // that already had the wanted values.
    if (record == before) return changed;
    return store.SetCharAttrs(cell.ItemPos, 1, &record) == 1 || changed;
}

// Removes plain blanks from both ends of a cell's text and returns how many units went. For blank,
// blank, a, b, blank, 13 the tail is 5, trailStart 4 and leadEnd 2, so one unit goes at offset 4,
// then two at offset 0, and the result is 3. Text that cannot be read in full is left alone.
int32_t CKeisenCellAttributes::TrimCellBlanks(const KeisenRowCell& cell) {
    const int32_t length = cell.TextEnd - cell.TextStart;
    if (length <= 0) return 0;
    std::vector<char16_t> units(static_cast<size_t>(length));
    if (cursor_.ReadChars(cell.TextStart, length, units.data()) != length) return 0;
    CTextAccessor* accessor = cursor_.GetTextAccessor();
    if (accessor == nullptr) return 0;
    const auto trimmable = [&](int32_t at) {
        if (!IsCellBlank(units[static_cast<size_t>(at)])) return false;
        CTextAttrRecord record{};
        // A blank whose record cannot be read is kept.
        return accessor->GetCharAttr(cell.TextStart + at, record) && IsPlainBlankRecord(record);
    };
    int32_t tail = length;
    while (tail > 0 && IsCellEndCode(units[static_cast<size_t>(tail - 1)])) --tail;
    int32_t trailStart = tail;
    while (trailStart > 0 && trimmable(trailStart - 1)) --trailStart;
    // Stopping at trailStart keeps the two stretches apart. In a cell of blanks only, trailStart
    // is 0, so they are deleted once, as trailing ones.
    int32_t leadEnd = 0;
    while (leadEnd < trailStart && trimmable(leadEnd)) ++leadEnd;
    // The trailing blanks first, so that the leading ones keep their places.
    int32_t removed = 0;
    if (trailStart < tail) removed += cursor_.DeleteUnits(cell.TextStart + trailStart, tail - trailStart, false);
    if (leadEnd > 0) removed += cursor_.DeleteUnits(cell.TextStart, leadEnd, false);
    return removed;
}

// Works in a fixed order: check all values, collect the cells, change them, then lay the rows out
// again. False also means that every cell already had the wanted values. A cancel skips the check
// because it does not use the values themselves.
bool CKeisenCellAttributes::Apply(const KeisenCellValues& values, bool cancel) {
    if (!cancel) {
        for (int32_t s = 0; s < kKeisenCellSlotCount; ++s) {
            const std::optional<int32_t>& value = values[static_cast<size_t>(s)];
            if (value && !IsStorable(static_cast<KeisenCellSlot>(s), *value)) return false;
        }
    }
    std::vector<Row> rows;
    if (!CollectRows(rows)) return false;
    CAAreaLayout* area = cursor_.GetAreaLayout();
    CTextStore* store = area != nullptr ? area->Table().TextStore() : nullptr;
    if (store == nullptr) return false;
    const bool alignmentSet = !cancel && values[static_cast<size_t>(KeisenCellSlot::kAlignment)].has_value();
    bool changed = false;
    // The last row first, and in a row the last cell first, so that trimming a cell's text
    // leaves the positions of the cells still to be changed where they were read.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (auto i = row->concerned.rbegin(); i != row->concerned.rend(); ++i) {
            const KeisenRowCell& cell = *row->cells.GetCell(*i);
            if (!ChangeCell(*store, cell, values, cancel)) continue;
            changed = true;
            // Only a newly set alignment trims the text, as blanks typed to place it would shift
            // the aligned result. Trimming comes after ChangeCell, which still needs the cell's
            // item position as it was read.
            if (alignmentSet) static_cast<void>(TrimCellBlanks(cell));
        }
    }
    if (!changed) return false;
    // One layout at the end covers all rows from the first to the last. A change proves that there
    // is at least one row, so front and back are valid here.
    static_cast<void>(cursor_.RelayoutParas(rows.front().line, rows.back().line));
    return true;
}

// The first concerned cell sets the reference and each later one is compared with it. Two cells
// with value 2 give kUniform and 2, a set and an unset one give kMixed, and unset ones alone give
// kUnset. A failed collection answers the same as no cells.
KeisenCellAnswer CKeisenCellAttributes::Query(KeisenCellSlot slot) {
    KeisenCellAnswer answer;
    std::vector<Row> rows;
    if (!CollectRows(rows)) return answer;
    CAAreaLayout* area = cursor_.GetAreaLayout();
    CTextStore* store = area != nullptr ? area->Table().TextStore() : nullptr;
    if (store == nullptr) return answer;
    bool referenceSet = false;
    for (const Row& row : rows) {
        for (const int32_t i : row.concerned) {
            const auto [value, set] = ReadSlot(*store, *row.cells.GetCell(i), slot);
            if (answer.state == KeisenCellAnswer::kNothing) {
                answer.state = set ? KeisenCellAnswer::kUniform : KeisenCellAnswer::kUnset;
                answer.value = value;
                referenceSet = set;
            } else if (set != referenceSet || (set && value != answer.value)) {
                // One difference settles the answer, so the remaining cells are not read. Values
                // are compared only between set cells.
                return {KeisenCellAnswer::kMixed, 0};
            }
        }
    }
    return answer;
}

}  // namespace vlk
