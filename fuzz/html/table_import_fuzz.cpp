// A table of the HTML model made from bytes (its border, the line's characters, then eight bytes
// a cell: row, column, spans, width and unit, header and alignment, background; the rest is the
// table's text) laid out by the table library and written into a text store by the table
// importer. The build answers the units it inserted or -1, the rows it writes hold only whole
// items, and a position anywhere in the text answers a cell width or none.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/html/html_import_session.h"
#include "control/html/html_table_importer.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "fuzz/common/fuzz_check.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_table_datum.h"

namespace {

using namespace vlk;
using kelto::fuzz::Check;
using plat::html::HtmlTableCellModel;

constexpr size_t kCellBytes = 8;
constexpr size_t kMaxCells = 512;

std::u16string TextOf(const CTextStore& source, int32_t from, int32_t to) {
    std::u16string units(static_cast<size_t>(to - from), u'\0');
    auto& store = const_cast<CTextStore&>(source);
    Check(store.GetChars(from, to - from, units.data()) == to - from);
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    auto datum = std::make_unique<plat::html::HtmlTableDatum>();
    datum->table.border = data[0] % 8;
    datum->table.borderColour = data[0] >= 128 ? 0x00FF00 : -1;
    const int32_t chars = 1 + data[1] % 60;
    size_t at = 2;
    const size_t cellCount = std::min<size_t>(size > at ? data[at++] : 0, kMaxCells);
    for (size_t i = 0; i < cellCount && at + kCellBytes <= size; ++i, at += kCellBytes) {
        const uint8_t* b = data + at;
        HtmlTableCellModel cell;
        cell.row = b[0] % 14 - 2;
        cell.column = b[1] % 26 - 2;
        cell.rowSpan = b[2] % 8;
        cell.columnSpan = b[2] / 8 - 4;
        cell.width = b[3] * 4;
        cell.widthUnit = b[4] % 3;
        cell.header = b[5] & 1;
        cell.alignment = (b[5] >> 1) % 12;
        cell.backColour = b[6] == 0 ? -1 : b[6] * 0x010101;
        cell.textStart = b[7] - 8;
        cell.textEnd = b[7] - 8 + b[4] / 3;
        datum->cells.push_back(cell);
    }
    // The table's text: the remaining bytes, each one unit (item frames and breaks included).
    std::u16string text;
    for (; at < size; ++at) text.push_back(data[at] < 40 ? data[at] : u'a' + data[at] % 26);
    std::vector<CTextAttrRecord> records(text.size(), CTextAttrRecord::Blank());

    HtmlDataBlock block;
    block.tagData[0] = plat::html::TheHtmlTagData().Add(std::move(datum));
    CTextStore store(nullptr, 2, false);
    const std::u16string before = u"ab\n\n";
    Check(store.InsertChars(0, static_cast<int32_t>(before.size()), before.data()) == static_cast<int32_t>(before.size()));
    HtmlImportSession session;
    session.body = &store;
    session.charsPerLine = chars;
    session.textWidth = chars * 250;

    HtmlTableRecord record;
    record.data = &block;
    record.count = static_cast<int32_t>(text.size());
    record.units = text.data();
    record.records = records.data();
    CHtmlTableImporter importer(session);
    const int32_t count = store.GetCount();
    const int32_t inserted = importer.Build(record, 3);
    Check(inserted == -1 || inserted == store.GetCount() - count);
    Check(store.GetCount() >= count);
    const int32_t end = store.GetCount() - 2;
    Check(HoldsOnlyWholeItems(TextOf(store, 3, end)));
    Check(TextOf(store, 0, 3) == u"ab\n");
    // Sixty-four positions spread over the text: each walk is as long as its row.
    const int32_t step = std::max(store.GetCount() / 64, 1);
    for (int32_t pos = 0; pos < store.GetCount(); pos += step) {
        int32_t width = -1;
        const int32_t found = importer.CellMarkerWidth(pos, width);
        Check(found == 0 || (found == 1 && width >= -0xFFFF && width <= 0xFFFF));
    }
    Check(plat::html::TheHtmlTagData().Release(block.tagData[0]));
    return 0;
}
