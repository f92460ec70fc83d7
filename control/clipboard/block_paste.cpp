#include "control/clipboard/block_paste.h"

#include <algorithm>
#include <span>
#include <vector>

#include "control/clipboard/block_rows.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_reader_merge.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace code = transfer_code;

// One run and where it goes.
struct CRowPlacement {
    int32_t at = 0;
    size_t offset = 0;
    size_t length = 0;
};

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
    CEditParaCursor cursor(root.GetLayoutState());
    if (cursor.SelectText(textId) == 0) return code::kCannotPaste;
    int32_t line = cursor.SeekCharIndex(caretIndex);
    if (line < 0) return code::kCannotPaste;
    const int32_t lastLine = cursor.GetTable().GetLastParaIndex();
    for (const CPastePropertyRow& row : property.rows) {
        // Rows past the text's last line get lines of their own.
        if (line <= lastLine) {
            if (cursor.SeekPara(line) != line) return code::kCannotPaste;
            if (cursor.GetParaTextId() != CParaTable::kTextLineMark) return code::kBlockOverItemLine;
            ++line;
        }
        if (row.crossesRules) return code::kBlockNotJoinable;
    }
    return code::kOk;
}

int32_t InsertBlockRows(CEditPublic& root, uint16_t textId, int32_t caretIndex, const CPasteProperty& property,
                        const CTransferUnits& copy) {
    int32_t firstLine = -1;
    const int32_t column = ColumnOfIndex(root, textId, caretIndex, firstLine);
    CEditParaCursor cursor(root.GetLayoutState());
    if (column < 0 || cursor.SelectText(textId) == 0) throw CpErrorCode(code::kCannotPaste);
    const int32_t lastLine = cursor.GetTable().GetLastParaIndex();
    const auto rowCount = static_cast<int32_t>(property.rows.size());
    const int32_t rowsOnLines = std::clamp(lastLine - firstLine + 1, 0, rowCount);
    const std::vector<int32_t> lineIndices = IndicesAtColumn(root, textId, firstLine, rowsOnLines, column);
    if (static_cast<int32_t>(lineIndices.size()) != rowsOnLines) throw CpErrorCode(code::kCannotPaste);

    // Rows on lines the text has take their place there; the others become new lines at the
    // text's end, each a paragraph end and its run.
    std::vector<CRowPlacement> placements;
    CTransferUnits added;
    size_t offset = 0;
    for (size_t i = 0; i < property.rows.size(); ++i) {
        const size_t length = property.rows[i].textUnits;
        if (i < lineIndices.size()) {
            placements.push_back({lineIndices[i], offset, length});
        } else {
            added.units.push_back(u'\n');
            added.records.push_back(root.GetCaret().GetInputStyle());
            added.units.append(copy.units, offset, length);
            added.records.insert(added.records.end(), copy.records.begin() + static_cast<std::ptrdiff_t>(offset),
                                 copy.records.begin() + static_cast<std::ptrdiff_t>(offset + length));
        }
        offset += length;
    }

    const int32_t textEnd = StoreOf(root, textId).GetCount() - 1;
    Insert(cursor, textEnd, added.units, added.records);
    // The rows' places follow the lines down the text: the last row goes in first.
    const std::span<const char16_t> units(copy.units);
    const std::span<const CTextAttrRecord> records(copy.records);
    for (auto placement = placements.rbegin(); placement != placements.rend(); ++placement) {
        Insert(cursor, placement->at, units.subspan(placement->offset, placement->length),
               records.subspan(placement->offset, placement->length));
    }
    if (cursor.RelayoutParas(std::max(firstLine, 0), -1) == 0) throw CpErrorCode(code::kCannotPaste);
    return placements.empty() ? textEnd + 1 : placements.front().at;
}

}  // namespace vlk
