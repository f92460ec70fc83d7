// Ruled-line tables of any shape through the HTML writer's table pre-pass and cell grid. Byte 0
// gives the row count (1-8), byte 1 the half positions of the first row (1-64); then, per row,
// one byte of length change (the row's half positions: the first row's plus the byte mod 5,
// minus 2, at least 1), one line byte per half position (its low four bits are the line bits,
// bit 4 makes the line a null line), a marker count byte (0-7) and two bytes per marker (first
// and end half position) and one text length byte (0-3) for each. Text runs before, between and
// after the rows. The pre-pass must keep every unit (the working text and the side text together
// hold what was there, plus 18 units for each placeholder and 13 for each column item), every
// grid that builds must keep its cells inside their rows' half positions, and every table
// written must close each TABLE, TR and TD it opens, with markup bounded by its cells.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/html/html_export_session.h"
#include "control/html/html_export_site.h"
#include "control/html/html_import_site.h"
#include "control/html/html_object_table.h"
#include "control/html/html_placeholder.h"
#include "control/html/html_table_converter.h"
#include "control/html/html_text_buffer.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "fuzz/common/fuzz_check.h"

namespace {

using namespace vlk;
using kelto::fuzz::Check;

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

std::u16string Item(char16_t type, const std::u16string& body) {
    const auto length = static_cast<char16_t>(body.size() + 8);
    return std::u16string{0x1C, type, length, 0} + body + std::u16string{length, 0, type, 0x1F};
}

class TablesImportSite final : public IHtmlImportSite {};

class TablesExportSite final : public IHtmlExportSite {
public:
    IHtmlImportSite& EngineSite() override { return import_; }

private:
    TablesImportSite import_;
};

constexpr int32_t kMostWrittenCells = 24;

size_t CountOf(const std::u16string& text, std::u16string_view what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

struct Row {
    size_t blockPos = 0;
    std::vector<LineGridEntry> lines;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Input in(data, size);
    const int32_t rowCount = 1 + in.Byte() % 8;
    const int32_t firstLength = 1 + in.Byte() % 64;
    std::u16string text = u"a\n";
    std::vector<Row> rows;
    int32_t widest = 0;
    for (int32_t r = 0; r < rowCount; ++r) {
        Row row;
        const int32_t n = std::max(1, firstLength + in.Byte() % 5 - 2);
        widest = std::max(widest, n);
        row.lines.resize(static_cast<size_t>(n));
        for (LineGridEntry& entry : row.lines) {
            const uint8_t bits = in.Byte();
            entry.Flags = bits & keisen_flag::kLineBits;
            for (int32_t segment = 0; segment < 4; ++segment) {
                if ((entry.Flags & (1 << segment)) == 0) continue;
                SetLineSegment(entry, segment, static_cast<int16_t>(1 + segment), 0x102030u * (segment + 1));
                SetNullLineSegment(entry, segment, (bits & 0x10) != 0);
            }
        }
        row.blockPos = text.size();
        text += Item(16, std::u16string{0xFFFF, 0});
        const int32_t markers = in.Byte() % 8;
        for (int32_t m = 0; m < markers; ++m) {
            const char16_t first = in.Byte();
            const char16_t end = in.Byte();
            text += Item(48, std::u16string{first, end, 255, 0});
            text += std::u16string(in.Byte() % 4, u'x');
        }
        text += u'\x0e';
        rows.push_back(std::move(row));
        if (in.Byte() % 4 == 0) text += u"b\n";
    }
    text += u"z\n";

    CTextStore working{nullptr, 2, false};
    Check(working.InsertChars(0, static_cast<int32_t>(text.size()), text.data()) == static_cast<int32_t>(text.size()));
    for (size_t r = rows.size(); r-- > 0;) {
        const std::vector<char16_t> units = EncodeLineGridItem(rows[r].lines);
        CAttrBlock block(&working);
        int32_t delta = 0;
        Check(block.Attach(static_cast<int32_t>(rows[r].blockPos)) == 1);
        Check(block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta) == 1);
    }
    const int32_t before = working.GetCount() - 1;

    CDocTextStores stores{nullptr};
    CHtmlObjectTable objects;
    TablesExportSite site;
    HtmlExportSession session;
    session.site = &site;
    session.stores = &stores;
    session.objects = &objects;
    CHtmlTableConverter converter{session};
    converter.SetText(&working);
    Check(converter.ExtractTables(0) == 1);

    const int32_t tables = objects.CountOf(kHtmlTableObjectKind);
    int32_t added = 0;
    for (int32_t key = 1; key <= tables; ++key) {
        std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
        Check(objects.Get(kHtmlTableObjectKind, key, words));
        const HtmlWriterTableRecord record = HtmlWriterTableRecord::FromWords(words);
        added += record.After - record.Placeholder;
        Check(record.Start <= record.End);
    }
    const int32_t side = converter.SideText() != nullptr ? converter.SideText()->GetCount() - 1 : 0;
    Check(working.GetCount() - 1 + side == before + added);

    for (int32_t key = 1; key <= tables; ++key) {
        std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
        Check(objects.Get(kHtmlTableObjectKind, key, words));
        if (converter.BuildGrid(HtmlWriterTableRecord::FromWords(words)) != 1) continue;
        const CHtmlTable& grid = *converter.Tables().At(0);
        int32_t cells = 0;
        for (int32_t r = 0; r < grid.Rows.Count(); ++r) {
            const CHtmlTableRow& row = *grid.Rows.At(r);
            cells += row.Cells.Count();
            for (int32_t c = 0; c < row.Cells.Count(); ++c) {
                const CHtmlTableCell& cell = *row.Cells.At(c);
                Check(cell.First >= 0 && cell.First <= cell.Last && cell.Last < widest);
                Check(cell.Ranges.Count() >= 1 && cell.Ranges.Count() <= converter.RowCount());
                for (int32_t k = 0; k < cell.Ranges.Count(); ++k) {
                    const CConvCellRange& range = *cell.Ranges.At(k);
                    Check(range.Start < 0 || (range.Start <= side && range.End <= side));
                }
            }
        }
        // The whole write: tags in pairs, and no more markup than the cells' text and their
        // tags. Each cell's text is a page of the HTML model of its own: the write is left to
        // tables of a few cells, so that an input stays quick.
        if (cells > kMostWrittenCells) continue;
        CHtmlTextBuffer out;
        out.Init();
        const int32_t written = converter.WriteTable(HtmlWriterTableRecord::FromWords(words), out);
        Check(converter.Tables().Count() == 0);
        if (written != 1) continue;
        char16_t* joined = out.Join();
        Check(joined != nullptr);
        const std::u16string markup(joined);
        std::free(joined);
        Check(CountOf(markup, u"<TABLE") == CountOf(markup, u"</TABLE>"));
        Check(CountOf(markup, u"<TR>") == CountOf(markup, u"</TR>"));
        Check(CountOf(markup, u"<TD") == CountOf(markup, u"</TD>"));
        Check(markup.size() <= 4096 + (CountOf(markup, u"<TD") + 1) * 400 + 8 * static_cast<size_t>(side));
    }
    return 0;
}
