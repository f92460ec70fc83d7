// The line grid of a ruled-line row on import: the bottom lines of the paragraph header and the
// row's ruled-line cells go into the grid arrays, which are stored as the row's grid item in the
// paragraph's attribute block.

#include <algorithm>
#include <vector>

#include "control/records/line_grid_item.h"
#include "control/records/ruled_row_grid.h"
#include "control/recordstreams/paragraph_block_editor.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr uint8_t kBottomLineBits = 0x0C;
// The widest line a ruled-line row is measured at.
constexpr int32_t kWidestRow = 512;


}  // namespace

void CTextImportContext::PrepareGridArrays() {
    const int32_t halves = 2 * RowColumns();
    if (halves == 0) throw plat::CException();
    if (!grid_.Prepare(halves)) throw plat::CMemoryException();
}

int32_t CTextImportContext::RowColumns() {
    int32_t columns = CurrentEntry().rowColumns;
    for (const MeasuredRowChar& c : paragraphs_->MeasuredChars()) {
        if (IsRowEndCode(c.lineCode)) {
            columns = std::max<int32_t>(columns, std::min<int32_t>(c.column, kWidestRow));
            break;
        }
    }
    return columns;
}

int32_t CTextImportContext::ImportBottomLines(uint32_t count) {
    RequireStored(count);
    std::vector<uint8_t> bytes(count);
    std::vector<uint32_t> words(count);
    if (reader_.PeekBytes(bytes) != count || reader_.PeekWords(words) != count) RaiseDamaged();
    reader_.Skip(count);
    const bool any = std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return (b & kBottomLineBits) != 0; });
    if (!any) return 0;
    if (!grid_.IsPrepared()) PrepareGridArrays();
    grid_.AddBottomLines(bytes, words,
                         (CurrentEntry().flags & paragraph_entry_flag::kNarrowRowLines) != 0);
    return 1;
}

void CTextImportContext::ImportRowLines(CParagraphBlockEditor& editor) {
    if (!grid_.IsPrepared()) PrepareGridArrays();
    for (const MeasuredRowChar& c : paragraphs_->MeasuredChars()) {
        if (c.lineCode == 0) continue;
        if (IsRowEndCode(c.lineCode) || !grid_.AddCell(c.lineCode, c.column, c.word)) break;
    }
    grid_.FinishRuns();
    StoreRowGrid(editor);
}

void CTextImportContext::StoreRowGrid(CParagraphBlockEditor& editor) {
    const std::vector<char16_t> units = EncodeLineGridItem(grid_.Take());
    editor.SetValue(kLineGridItemKey, units);
}

}  // namespace vlk
