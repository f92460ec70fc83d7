#include "control/clipboard/block_paste.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "control/clipboard/block_cells.h"
#include "control/clipboard/block_rows.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op_temp_text.h"
#include "control/clipboard/transfer_reader_merge.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/layout/line_records.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

namespace code = transfer_code;

// The display columns of a row: its width is counted in half columns.
int32_t RowColumns(uint16_t halfColumns) { return (halfColumns + 1) / 2; }

// Whether a vertical rule of the ruled-line row that opens at the cursor's line falls strictly
// inside the columns [first, last): the row's grid has one entry a column. A line without a
// readable grid splits nothing.
bool SplitsCells(CParaCursor& cursor, CTextStore& text, int32_t first, int32_t last) {
    constexpr uint16_t kVertical = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;
    const int32_t start = cursor.GetParaStart();
    std::vector<LineGridEntry> entries;
    if (start < 0 || !ReadLineGridItem(text, start, -1, entries)) return false;
    const int32_t end = std::min<int32_t>(last, static_cast<int32_t>(entries.size()));
    for (int32_t unit = std::max(first + 1, 0); unit < end; ++unit) {
        if ((entries[static_cast<size_t>(unit)].Flags & kVertical) != 0) return true;
    }
    return false;
}

// A row copied from a ruled-line table whose edge rule would fall off the line: at the line's
// start while its left rule reached two columns out, or at the line's end while its right rule
// reached further.
bool RuledRowAtEdge(const CPastePropertyRow& row, int32_t column, int32_t lineColumns) {
    if (column == 0 && row.leftEdge != 0 && row.leftAdjust == -2) return true;
    return lineColumns > 0 && column + RowColumns(row.width) == lineColumns && row.rightEdge != 0 &&
           row.rightAdjust > 0;
}

// Whether a table's row would cut the field that opens the line: the line's first element is a
// field of kind 17, 65 or 66 whose parameter text does not begin at the line's second element.
bool CutsOpeningField(CParaCursor& cursor, CTextStore& text) {
    constexpr uint16_t kFieldItemType = 0;
    constexpr int32_t kFieldHeadUnits = 5;
    const int32_t start = cursor.GetParaStart();
    char16_t head[kFieldHeadUnits] = {};
    if (start < 0 || text.GetChars(start, kFieldHeadUnits, head) != kFieldHeadUnits ||
        head[0] != layout_code::kItemStart || head[1] != kFieldItemType) {
        return false;
    }
    const char16_t kind = head[4];
    if (kind != 17 && kind != 65 && kind != 66) return false;
    const int32_t second = cursor.GetPosInLine(1, 0, false);
    char16_t before = 0;
    return second <= start || text.GetChars(second - 1, 1, &before) != 1 || before != layout_code::kParamEnd;
}

int32_t BlockColumns(const CPasteProperty& property) {
    int32_t widest = RowColumns(property.widestRow);
    for (const CPastePropertyRow& row : property.rows) widest = std::max(widest, RowColumns(row.width));
    return widest;
}

// The length of the cell item (type 48) at `i` of the units; 0 when none stands there whole.
size_t CellItemLengthAt(const std::u16string& units, size_t i) {
    constexpr size_t kItemHeadUnits = 4;
    if (units.size() - i < kItemHeadUnits || units[i] != item_unit::kItemStart || units[i + 1] != item_type::kCode48) {
        return 0;
    }
    const size_t length = plat::JoinHalves(units[i + 2], units[i + 3]);
    if (length <= kItemHeadUnits || length > units.size() - i || units[i + length - 1] != item_unit::kItemEnd) return 0;
    return length;
}

// Takes the cell items out of a table row's run: in a line of text they would stand for cells
// that the line does not have.
void DropCellItems(CTransferUnits& run) {
    size_t kept = 0;
    for (size_t i = 0; i < run.units.size();) {
        if (const size_t length = CellItemLengthAt(run.units, i); length > 0) {
            i += length;
            continue;
        }
        run.units[kept] = run.units[i];
        run.records[kept] = run.records[i];
        ++kept;
        ++i;
    }
    run.units.resize(kept);
    run.records.resize(kept);
}

void Insert(CEditParaCursor& cursor, int32_t at, std::span<const char16_t> units,
            std::span<const CTextAttrRecord> records) {
    if (units.empty()) return;
    const auto n = static_cast<int32_t>(units.size());
    if (cursor.SeekCharIndex(at) < 0 || cursor.InsertNoRelayout(at, units, records) != n) {
        throw CpErrorCode(code::kNoMemory);
    }
}

}  // namespace

int32_t CheckBlockInsert(CEditPublic& root, uint16_t textId, int32_t caretIndex, const CPasteProperty& property) {
    int32_t firstLine = -1;
    const int32_t column = ColumnOfIndex(root, textId, caretIndex, firstLine);
    CEditParaCursor cursor(root.GetLayoutState());
    if (column < 0 || cursor.SelectText(textId) == 0) return code::kCannotPaste;
    CTextStore* text = nullptr;
    if (root.GetTextStores() == nullptr || !root.GetTextStores()->FindStore(textId, text) || text == nullptr) {
        return code::kCannotPaste;
    }
    const auto rowCount = static_cast<int32_t>(property.rows.size());
    const int32_t lastLine = cursor.GetTable().ClampToText(firstLine + rowCount - 1);
    const int32_t caretCell = CellOfPlace(cursor, *text, caretIndex);
    // Only the body text grows lines of its own for the rows past its end.
    if (textId != CDocTextStores::kBodyStoreId && firstLine + rowCount - 1 > lastLine) return code::kBlockDoesNotFit;
    int32_t firstLineColumns = 0;
    int32_t previousColumns = 0;
    for (int32_t i = 0; i < rowCount; ++i) {
        const CPastePropertyRow& row = property.rows[static_cast<size_t>(i)];
        const int32_t line = firstLine + i;
        // A line still to be added takes the width of the lines above it.
        int32_t lineColumns = previousColumns;
        bool ruledLine = false;
        if (line <= lastLine) {
            if (cursor.SeekPara(line) != line) return code::kCannotPaste;
            if (cursor.GetParaTextId() != CParaTable::kTextLineMark) return code::kBlockOverItemLine;
            lineColumns = LineColumnCount(cursor, line);
            if (previousColumns > 0 && lineColumns > 0 && lineColumns != previousColumns) {
                return code::kBlockLinesOfOtherWidths;
            }
            ruledLine = cursor.IsKeisenPara() != 0;
            if (ruledLine && !row.crossesRules && SplitsCells(cursor, *text, column, column + RowColumns(row.width))) {
                return code::kBlockSplitsCell;
            }
            if (lineColumns > 0 && column >= lineColumns) return code::kBlockDoesNotFit;
        }
        if (row.crossesRules) {
            // A table's row goes onto a table row cell by cell, from a cell at the caret's column.
            if (ruledLine) {
                const std::vector<CLinePlace> place = PlacesAtColumn(root, textId, line, 1, column);
                if (place.size() != 1) return code::kBlockNotJoinable;
                const int32_t at = place.front().index;
                const int32_t cell = caretCell >= 0 ? caretCell : CellOfPlace(cursor, *text, at);
                if (!RowTakesCells(cursor, *text, at, cell, 1)) return code::kBlockNotJoinable;
                if (cursor.SeekPara(line) != line) return code::kCannotPaste;
            }
            if (RuledRowAtEdge(row, column, lineColumns)) return code::kRuledRowAtEdge;
            if (line <= lastLine && CutsOpeningField(cursor, *text)) return code::kBlockCutsField;
        }
        if (lineColumns > 0) previousColumns = lineColumns;
        if (i == 0) firstLineColumns = lineColumns;
    }
    if (firstLineColumns > 0 && column + BlockColumns(property) > firstLineColumns) return code::kBlockDoesNotFit;
    return code::kOk;
}

void PrepareBlockLines(CEditPublic& root, uint16_t textId, int32_t caretIndex, const CPasteProperty& property) {
    int32_t firstLine = -1;
    const int32_t column = ColumnOfIndex(root, textId, caretIndex, firstLine);
    CEditParaCursor cursor(root.GetLayoutState());
    if (column < 0 || cursor.SelectText(textId) == 0) throw CpErrorCode(code::kCannotPaste);
    const auto rowCount = static_cast<int32_t>(property.rows.size());
    const int32_t lastLine = cursor.GetTable().ClampToText(firstLine + rowCount - 1);
    if (const int32_t missing = firstLine + rowCount - 1 - lastLine; missing > 0) {
        const std::u16string ends(static_cast<size_t>(missing), u'\n');
        const std::vector<CTextAttrRecord> records(ends.size(), root.GetCaret().GetInputStyle());
        Insert(cursor, StoreOf(root, textId).GetCount() - 1, ends, records);
        if (cursor.RelayoutParas(std::max(lastLine, 0), -1) == 0) throw CpErrorCode(code::kCannotPaste);
    }
}

std::vector<CBlockRecord> ComputeBlockSpans(CEditPublic& root, uint16_t textId, int32_t caretIndex,
                                            const CPasteProperty& property) {
    int32_t firstLine = -1;
    const int32_t column = ColumnOfIndex(root, textId, caretIndex, firstLine);
    CEditParaCursor cursor(root.GetLayoutState());
    if (column < 0 || cursor.SelectText(textId) == 0) throw CpErrorCode(code::kCannotPaste);
    const auto rowCount = static_cast<int32_t>(property.rows.size());
    const int32_t caretCell = CellOfPlace(cursor, StoreOf(root, textId), caretIndex);
    const std::vector<CLinePlace> places = PlacesAtColumn(root, textId, firstLine, rowCount, column);
    if (static_cast<int32_t>(places.size()) != rowCount) throw CpErrorCode(code::kCannotPaste);
    std::vector<CBlockRecord> records;
    records.reserve(places.size());
    size_t offset = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        const CPastePropertyRow& row = property.rows[i];
        // Only a table's row going into a line of text is padded: its cells keep their columns;
        // a row of text goes in where a short line ends, a row onto a table row into its cells.
        const int32_t line = firstLine + static_cast<int32_t>(i);
        const bool ontoRow = cursor.SeekPara(line) == line && cursor.IsKeisenPara() != 0;
        const int32_t pad = row.crossesRules && !ontoRow ? std::max(column - places[i].column, 0) : 0;
        records.push_back({&row, offset, places[i].index, pad, caretCell});
        offset += row.textUnits;
    }
    return records;
}

int32_t InsertBlockLines(CEditPublic& root, uint16_t textId, const std::vector<CBlockRecord>& records,
                         const CTransferUnits& copy) {
    CEditParaCursor cursor(root.GetLayoutState());
    if (cursor.SelectText(textId) == 0) throw CpErrorCode(code::kCannotPaste);
    if (records.empty()) return StoreOf(root, textId).GetCount() - 1;
    const CTextAttrRecord& blankStyle = root.GetCaret().GetInputStyle();
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        const size_t length = record->row->textUnits;
        CTransferUnits run;
        run.units.assign(static_cast<size_t>(record->pad), u' ');
        run.records.assign(run.units.size(), blankStyle);
        CTransferUnits own{copy.units.substr(record->runOffset, length),
                           {copy.records.begin() + static_cast<std::ptrdiff_t>(record->runOffset),
                            copy.records.begin() + static_cast<std::ptrdiff_t>(record->runOffset + length)}};
        // A row is part of one line: a break that ends its run would cut the line.
        if (!own.units.empty() && layout_code::IsBreakCode(own.units.back())) {
            own.units.pop_back();
            own.records.pop_back();
        }
        if (record->row->crossesRules && cursor.SeekCharIndex(record->at) >= 0 && cursor.IsKeisenPara() != 0) {
            CTextStore& text = StoreOf(root, textId);
            const int32_t cell = record->cell >= 0 ? record->cell : CellOfPlace(cursor, text, record->at);
            PasteRowCells(cursor, text, record->at, cell, CellTextsOfRun(*root.GetTextStores(), own));
            continue;
        }
        if (record->row->crossesRules) {
            static_cast<void>(JoinAttributeBlocks(*root.GetTextStores(), own));
            DropCellItems(own);
        }
        run.units += own.units;
        run.records.insert(run.records.end(), own.records.begin(), own.records.end());
        Insert(cursor, record->at, run.units, run.records);
    }
    const int32_t firstLine = cursor.SeekCharIndex(records.front().at);
    if (cursor.RelayoutParas(std::max(firstLine, 0), -1) == 0) throw CpErrorCode(code::kCannotPaste);
    return records.front().at;
}

int32_t JoinAttributeBlocks(CDocTextStores& stores, CTransferUnits& run) {
    if (run.units.size() < static_cast<size_t>(CAttrBlock::kEmptyLength) || run.units[0] != layout_code::kItemStart ||
        run.records.size() != run.units.size()) {
        return 0;
    }
    CTemporaryText scratch(stores);
    CTextStore* store = scratch.Store();
    const auto n = static_cast<int32_t>(run.units.size());
    if (store == nullptr || store->InsertCharsWithAttrs(0, n, run.units.data(), run.records.data()) != n) {
        throw CpErrorCode(code::kNoMemory);
    }
    CAttrBlock block(store);
    int32_t removed = 0;
    if (block.Attach(0) == 0 || block.RemoveKey(kLineGridItemKey, removed) == 0) return 0;
    int32_t blockLength = 0;
    if (block.Length() == CAttrBlock::kEmptyLength && block.Delete(blockLength) == 0) throw CpErrorCode(code::kNoMemory);
    const int32_t left = store->GetCount() - 1;
    run.units.resize(static_cast<size_t>(left));
    run.records.resize(static_cast<size_t>(left));
    if (left > 0 && store->GetCharsAndAttrs(0, left, run.units.data(), run.records.data()) != left) {
        throw CpErrorCode(code::kNoMemory);
    }
    return left - n;
}

}  // namespace vlk
