/*
 * Builds HTML tables into a text store and reads the result back as rows of line entries and
 * cells. Record packs a cell model, its text and one attribute record for each text unit into the
 * importer's input; Build inserts the table and checks the reported count; Rows parses the
 * inserted units again, so that the tests can compare structure. Positions on a line are half
 * characters: the session's ten characters make twenty. A record holds bare pointers into members
 * of the fixture, so it is valid only as long as its test runs.
 */
#include "control/html/html_table_importer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/html/html_import_session.h"
#include "control/html/html_import_site.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/code48_item.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_table_datum.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk {
namespace {

using plat::html::HtmlTableCellModel;
using plat::html::HtmlTableDatum;

constexpr uint16_t kVertical = 0x13;  // both halves and the import's own bit
// A horizontal line is stored as the bottom edge of the row above it, which is why a table's top
// border shows up in the leading row.
constexpr uint16_t kUnder = 0x8;

// textStart and textEnd are a half-open range of units in the record's text: in "A\nB" the two
// cells are 0 to 1 and 2 to 3, and the line end between them belongs to neither.
HtmlTableCellModel ModelCell(int32_t row, int32_t column, int32_t textStart, int32_t textEnd, int32_t columnSpan = 1) {
    HtmlTableCellModel cell;
    cell.row = row;
    cell.column = column;
    cell.columnSpan = columnSpan;
    cell.textStart = textStart;
    cell.textEnd = textEnd;
    return cell;
}

// A cell of given pixel width.
HtmlTableCellModel Sized(HtmlTableCellModel cell, int32_t pixels) {
    cell.width = pixels;
    cell.widthUnit = 1;
    return cell;
}

// Gives the importer a chosen body area and nothing else. ReadBodyArea succeeds even for an area
// of zeros, so the fall back to the session has to depend on the values and not on the return.
class FixedArea final : public IHtmlImportSite {
public:
    explicit FixedArea(BodyArea area) : area_(area) {}
    CDocTextStores* TextStores() override { return nullptr; }
    IHtmlDocumentPart* DocumentPart() override { return nullptr; }
    std::optional<uint32_t> DocumentMediaBits() override { return std::nullopt; }
    bool ReadBodyArea(BodyArea& area) override {
        area = area_;
        return true;
    }

private:
    BodyArea area_;
};

// One cell marker with the text behind it. value1 and value2 are the cell's left and right
// positions on the line; value3 is the alignment, or 255 in the leading row's cell and in the
// trailing cell.
struct CellView {
    Code48Header header;
    CTextAttrRecord record;
    std::u16string text;
};
using Halves = std::pair<int32_t, int32_t>;
Halves HalvesOf(const CellView& cell) { return Halves(cell.header.value1, cell.header.value2); }

// One table row: the grid has an entry for each half-character position, and the cells stand in
// text order.
struct RowView {
    std::vector<LineGridEntry> grid;
    std::vector<CellView> cells;

    std::vector<uint16_t> Flags() const {
        std::vector<uint16_t> flags;
        for (const LineGridEntry& entry : grid) flags.push_back(entry.Flags);
        return flags;
    }
};

class HtmlTableImporterTest : public item_test::StoreTest {
protected:
    void SetUp() override {
        Fill(u"ab\n\n");
        // The importer writes through this pointer, so the tests see its changes in the fixture's
        // own store.
        session_.body = &store;
        // Ten characters of ten pixels a line.
        session_.charsPerLine = 10;
        // 2646 for 100 pixels is 26.46 a pixel, the scale that turns a cell's pixel width into
        // characters of this line.
        session_.textWidth = 2646;
    }
    void TearDown() override {
        // The tag data is reached through a global accessor and is not part of the fixture, so the
        // handles taken in Record are given back here.
        for (const uint32_t handle : handles_) plat::html::TheHtmlTagData().Release(handle);
    }

    // Registers the table under a handle in the block's first tag slot and returns bare pointers
    // to the block, the text and the attribute records. blocks_, texts_ and records_ own them, so
    // a later call leaves earlier records valid.
    HtmlTableRecord Record(std::vector<HtmlTableCellModel> cells, int32_t border, std::u16string text) {
        auto datum = std::make_unique<HtmlTableDatum>();
        datum->table.border = border;
        datum->cells = std::move(cells);
        auto block = std::make_unique<HtmlDataBlock>();
        block->tagData[0] = plat::html::TheHtmlTagData().Add(std::move(datum));
        handles_.push_back(block->tagData[0]);
        // The string gets its own heap object because a short string keeps its units inside
        // itself: a growing vector of plain strings would move them away from record.units.
        texts_.push_back(std::make_unique<std::u16string>(std::move(text)));
        records_.emplace_back(texts_.back()->size(), CTextAttrRecord::Blank());
        HtmlTableRecord record;
        record.data = block.get();
        record.count = static_cast<int32_t>(texts_.back()->size());
        record.units = texts_.back()->data();
        record.records = records_.back().data();
        blocks_.push_back(std::move(block));
        return record;
    }

    // Builds the table before the last paragraph end and checks the count it reports.
    int32_t Build(const HtmlTableRecord& record) {
        CHtmlTableImporter importer(session_);
        const int32_t before = store.GetCount();
        const int32_t inserted = importer.Build(record, 3);
        // The count is compared for successful builds only; a failed one returns -1, which the
        // caller checks.
        if (inserted >= 0) {
            EXPECT_EQ(inserted, store.GetCount() - before);
        }
        return inserted;
    }

    // The rows in the text after "ab\n", each its line data and its cells.
    std::vector<RowView> Rows() {
        const std::u16string text = Text();
        std::vector<RowView> rows;
        CCode48Item markers(&store);
        // Stops before the last unit, the paragraph end that was there before the table. A row
        // item has to come before a marker, and a marker before text, since rows.back() and
        // cells.back() need an element.
        for (size_t p = 3; p + 1 < text.size();) {
            const char16_t unit = text[p];
            if (unit == 0x1C) {
                // An item is 0x1C, its code, then its length in two units, low half first. The
                // length counts from the 0x1C itself, so adding it to p reaches the unit behind
                // the item.
                const uint32_t length = text[p + 2] | (uint32_t{text[p + 3]} << 16);
                if (text[p + 1] == 16) {
                    rows.emplace_back();
                    EXPECT_TRUE(ReadLineGridItem(store, static_cast<int32_t>(p), -1, rows.back().grid));
                } else if (text[p + 1] == 48) {
                    CellView cell;
                    EXPECT_NE(markers.ReadHeader(static_cast<int32_t>(p), cell.header, &cell.record), 0);
                    rows.back().cells.push_back(cell);
                } else {
                    // An item of another code, such as a field, belongs to the cell's text. It is
                    // copied whole, because units inside it may have the same values as marks.
                    rows.back().cells.back().text += text.substr(p, length);
                }
                p += length;
                continue;
            }
            // Unit 14 is structure and not cell text, so it stays out of the comparison.
            if (unit != 14) rows.back().cells.back().text += unit;
            ++p;
        }
        return rows;
    }

    HtmlImportSession session_;
    std::vector<uint32_t> handles_;
    std::vector<std::unique_ptr<HtmlDataBlock>> blocks_;
    std::vector<std::unique_ptr<std::u16string>> texts_;
    std::vector<std::vector<CTextAttrRecord>> records_;
};

// Without a border a row is not divided: its texts are joined with a space in one cell from 0 to
// 20. The leading row is written all the same, empty and with 255 in value3.
TEST_F(HtmlTableImporterTest, ABorderlessTableGivesOneCellARowAndNoLines) {
    const HtmlTableRecord record =
        Record({ModelCell(0, 0, 0, 1), ModelCell(0, 1, 2, 3), ModelCell(1, 0, 4, 5), ModelCell(1, 1, 6, 7)}, 0, u"A\nB\nC\nD");
    ASSERT_GT(Build(record), 0);
    const std::vector<RowView> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);  // the leading row, then the table's
    const std::vector<std::u16string> texts = {u"", u"A B", u"C D"};
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].Flags(), std::vector<uint16_t>(20, 0)) << r;
        ASSERT_EQ(rows[r].cells.size(), 1u) << r;
        EXPECT_EQ(rows[r].cells[0].header.value1, 0);
        EXPECT_EQ(rows[r].cells[0].header.value2, 20);
        EXPECT_EQ(rows[r].cells[0].text, texts[r]);
    }
    EXPECT_EQ(rows[0].cells[0].header.value3, 255);
    EXPECT_EQ(rows[1].cells[0].header.value3, 0);
    EXPECT_EQ(Text().substr(0, 3), u"ab\n");
    EXPECT_EQ(Text().back(), u'\n');
}

// 30 pixels are 6 positions, so the lines fall at 1, 1 + 6 = 7 and 7 + 6 = 13. A cell lies between
// its lines: 1 + 1 = 2 to 7 - 1 = 6, then 8 to 12. What is left of the twenty positions, 14 to 20,
// becomes the empty trailing cell.
TEST_F(HtmlTableImporterTest, BorderedCellsCloseAtTheirLinesAndTheRestIsATrailingCell) {
    const HtmlTableRecord record = Record({Sized(ModelCell(0, 0, 0, 1), 30), Sized(ModelCell(0, 1, 2, 3), 30)}, 1, u"A\nB");
    ASSERT_GT(Build(record), 0);
    const std::vector<RowView> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The leading row: the top borders under positions 1-12, one empty cell over the line.
    std::vector<uint16_t> top(20, 0);
    for (int32_t x = 1; x < 13; ++x) top[static_cast<size_t>(x)] = kUnder;
    EXPECT_EQ(rows[0].Flags(), top);
    ASSERT_EQ(rows[0].cells.size(), 1u);
    EXPECT_EQ(HalvesOf(rows[0].cells[0]), Halves(0, 20));
    // The row: vertical lines at 1, 7 and 13, the bottom borders under 1-12.
    std::vector<uint16_t> row = top;
    for (const size_t x : {1, 7}) row[x] = kVertical | kUnder;
    // The closing line has no bottom border: that runs from the first line up to the position
    // before the last one.
    row[13] = kVertical;
    EXPECT_EQ(rows[1].Flags(), row);
    EXPECT_EQ(LineSegmentStyle(rows[1].grid[7], kUpperVerticalSegment), 1);
    EXPECT_EQ(LineSegmentStyle(rows[1].grid[7], kLowerVerticalSegment), 1);
    EXPECT_EQ(LineSegmentStyle(rows[1].grid[2], kBottomSegment), 1);
    EXPECT_EQ(LineSegmentColor(rows[1].grid[2], kBottomSegment), 0u);  // no colour: black
    ASSERT_EQ(rows[1].cells.size(), 3u);
    const std::vector<std::tuple<uint16_t, uint16_t, uint16_t, std::u16string>> cells = {
        {2, 6, 0, u"A"}, {8, 12, 0, u"B"}, {14, 20, 255, u""}};
    for (size_t c = 0; c < cells.size(); ++c) {
        const CellView& cell = rows[1].cells[c];
        EXPECT_EQ(std::tuple(cell.header.value1, cell.header.value2, cell.header.value3, cell.text), cells[c]) << c;
        EXPECT_EQ(cell.header.flags, 0);
    }
}

// Borders 1, 2 and 3 select the line style of the same number, and 7 is held at 3. A backColour of
// -1 means no shading; another value sets the pattern to 100 and the colour as given. A header
// cell is marked by bold.
TEST_F(HtmlTableImporterTest, MarkersCarryHeaderBoldAndShadingAndLinesTheBorderStyle) {
    struct Case {
        int32_t border;
        int32_t header;
        int32_t backColour;
        int16_t style;
    };
    for (const Case& c : std::vector<Case>{{1, 0, -1, 1}, {2, 1, -1, 2}, {3, 0, 0x0000FF, 3}, {7, 1, 0x00FF00, 3}}) {
        HtmlTableCellModel cell = ModelCell(0, 0, 0, 1);
        cell.header = c.header;
        cell.backColour = c.backColour;
        cell.alignment = plat::html::kAlignRight;
        const int32_t before = store.GetCount();
        ASSERT_GT(Build(Record({cell}, c.border, u"X")), 0);
        const std::vector<RowView> rows = Rows();
        ASSERT_EQ(rows.size(), 2u);
        const CellView& marker = rows[1].cells[0];
        // 2 is what kAlignRight becomes in the marker.
        EXPECT_EQ(marker.header.value3, 2) << c.border;
        EXPECT_EQ(marker.record.GetSwitch(CTextAttrRecord::kBoldShift), c.header != 0 ? 1u : 0u) << c.border;
        EXPECT_EQ(marker.record.Pattern, c.backColour != -1 ? 100 : CTextAttrRecord::Blank().Pattern) << c.border;
        if (c.backColour != -1) EXPECT_EQ(marker.record.DecoColor, static_cast<uint32_t>(c.backColour));
        EXPECT_EQ(LineSegmentStyle(rows[1].grid[1], kUpperVerticalSegment), c.style) << c.border;
        // The cell's top border, stored in the leading row, has the same style as its vertical
        // line.
        EXPECT_EQ(LineSegmentStyle(rows[0].grid[1], kBottomSegment), c.style) << c.border;
        ASSERT_EQ(store.DeleteChars(3, store.GetCount() - before), store.GetCount() - before);
    }
}

// Two columns without widths share the line, with vertical lines at 1, 11 and 19. The spanned cell
// runs from 2 to 18; the row below is split at 11 into 2 to 10 and 12 to 18.
TEST_F(HtmlTableImporterTest, ASpannedCellIsOneCellAcrossItsColumns) {
    const HtmlTableRecord record = Record({ModelCell(0, 0, 0, 1, 2), ModelCell(1, 0, 2, 3), ModelCell(1, 1, 4, 5)}, 1, u"H\nA\nB");
    ASSERT_GT(Build(record), 0);
    const std::vector<RowView> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[1].cells.size(), 1u);
    EXPECT_EQ(HalvesOf(rows[1].cells[0]), Halves(2, 18));
    EXPECT_EQ(rows[1].cells[0].text, u"H");
    EXPECT_EQ(rows[1].grid[11].Flags, kUnder);  // no line inside the spanned cell
    EXPECT_EQ(rows[1].grid[19].Flags, kVertical);
    ASSERT_EQ(rows[2].cells.size(), 2u);
    EXPECT_EQ(HalvesOf(rows[2].cells[0]), Halves(2, 10));
    EXPECT_EQ(HalvesOf(rows[2].cells[1]), Halves(12, 18));
    EXPECT_EQ(rows[2].grid[11].Flags, kVertical | kUnder);
}

TEST_F(HtmlTableImporterTest, ColumnsTooNarrowForCellsKeepTheirTextsInOneCell) {
    // Twelve cells on a line of ten characters: ten columns of one character, too narrow for a
    // cell between their lines; the row keeps one cell with every text.
    std::vector<HtmlTableCellModel> cells;
    std::u16string text;
    for (int32_t c = 0; c < 12; ++c) {
        if (c > 0) text += u'\n';
        // The range is taken before the letter is added, so it covers that letter alone: for c = 1
        // it is 2 to 3.
        cells.push_back(ModelCell(0, c, static_cast<int32_t>(text.size()), static_cast<int32_t>(text.size()) + 1));
        text += static_cast<char16_t>(u'a' + c);
    }
    ASSERT_GT(Build(Record(cells, 1, text)), 0);
    const std::vector<RowView> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[1].cells.size(), 1u);
    // A column is two positions wide here, so between lines at 1 and 3 a cell would both start and
    // end at 2. The lines are still drawn, as position 3 shows below, but the single marker has 0
    // at both ends.
    EXPECT_EQ(HalvesOf(rows[1].cells[0]), Halves(0, 0));
    EXPECT_EQ(rows[1].cells[0].text, u"a b c d e f g h i j k l");
    EXPECT_EQ(rows[1].grid[3].Flags, kVertical | kUnder);
}

// A line end inside a cell would break the row, so "x\ny" becomes "x y". A complete item is
// carried over whole, while a lone 0x1C becomes a space, because the units after it would be read
// as a code and a length.
TEST_F(HtmlTableImporterTest, CellTextsStayOneRowAndKeepTheirItems) {
    const std::u16string field = item_test::FieldItem(73, 2, item_test::Units({3, 0, 12, 0, 1, 0}));
    const std::u16string text = u"x\ny\n" + field + u"z\n" + u"\x1C" + u"w";
    // The second cell's range ends behind 4 units of "x\ny\n", the field and "z"; the line end
    // that follows is stepped over by the + 1 in the third cell's range.
    const auto fieldEnd = static_cast<int32_t>(4 + field.size() + 1);
    const HtmlTableRecord record =
        Record({Sized(ModelCell(0, 0, 0, 3), 40), Sized(ModelCell(0, 1, 4, fieldEnd), 40), ModelCell(1, 0, fieldEnd + 1, fieldEnd + 3)},
               1, text);
    ASSERT_GT(Build(record), 0);
    const std::vector<RowView> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_GE(rows[1].cells.size(), 2u);
    EXPECT_EQ(rows[1].cells[0].text, u"x y");
    EXPECT_EQ(rows[1].cells[1].text, field + u"z");
    EXPECT_EQ(rows[2].cells[0].text, u" w");  // a loose item start is not kept

    // The width of the cell around a position: in a cell's text, behind an item in it, in the
    // trailing cell; nothing before the table or behind a row's end.
    CHtmlTableImporter importer(session_);
    const std::u16string all = Text();
    const auto at = [&](const std::u16string& what) { return static_cast<int32_t>(all.find(what)); };
    int32_t width = -1;
    ASSERT_EQ(importer.CellMarkerWidth(at(u"y"), width), 1);
    // 40 pixels are 8 positions: lines at 1, 9 and 17 give cells from 2 to 8 and 10 to 16, and a
    // trailing one from 18 to 20. The width is the right position minus the left one.
    EXPECT_EQ(width, 8 - 2);
    ASSERT_EQ(importer.CellMarkerWidth(at(u"z"), width), 1);
    EXPECT_EQ(width, 16 - 10);
    ASSERT_EQ(importer.CellMarkerWidth(at(u"z") + 1 + 12, width), 1);  // behind the trailing cell's item
    EXPECT_EQ(width, 20 - 18);
    EXPECT_EQ(importer.CellMarkerWidth(1, width), 0);
    EXPECT_EQ(importer.CellMarkerWidth(static_cast<int32_t>(all.size()) - 1, width), 0);
    EXPECT_EQ(importer.CellMarkerWidth(-1, width), 0);
}

// The line's end is twice its characters: 6 give 12, the session's 10 give 20, and 5000 are cut to
// 1000 and give 2000. With zero characters in both places there is no line to lay the table out
// on, so the build returns -1 and leaves the store as it was.
TEST_F(HtmlTableImporterTest, TheLineComesFromTheBodyAreaElseTheSessionAndIsBounded) {
    struct Case {
        IHtmlImportSite::BodyArea area;
        int32_t sessionChars;
        uint16_t lineEnd;  // of the leading row's cell; 0: the build fails
    };
    const std::vector<Case> cases = {
        {{6, 1588, 0}, 10, 12},     // the body's area
        {{0, 0, 0}, 10, 20},        // no area: the session's page
        {{0, 0, 0}, 0, 0},          // neither
        {{5000, 2'000'000, 400}, 10, 2000},  // at most a thousand characters
    };
    for (const Case& c : cases) {
        FixedArea site(c.area);
        session_.site = &site;
        session_.charsPerLine = c.sessionChars;
        const int32_t before = store.GetCount();
        const int32_t inserted = Build(Record({ModelCell(0, 0, 0, 1)}, 0, u"A"));
        if (c.lineEnd == 0) {
            EXPECT_EQ(inserted, -1);
            EXPECT_EQ(store.GetCount(), before);
            continue;
        }
        ASSERT_GT(inserted, 0);
        EXPECT_EQ(Rows()[0].cells[0].header.value2, c.lineEnd);
        // The grid has one entry for each position, so its size equals the right end of a cell
        // that fills the line.
        EXPECT_EQ(Rows()[0].grid.size(), c.lineEnd);
        ASSERT_EQ(store.DeleteChars(3, inserted), inserted);
    }
    // Each site lives for one pass of the loop, so the session must not keep the pointer.
    session_.site = nullptr;
}

// A block that holds no table and a missing block are both refused before the store is changed.
TEST_F(HtmlTableImporterTest, ARecordWithoutATableFailsAndChangesNothing) {
    HtmlTableRecord record = Record({ModelCell(0, 0, 0, 1)}, 0, u"A");
    HtmlDataBlock empty;
    record.data = &empty;
    const std::u16string before = Text();
    EXPECT_EQ(Build(record), -1);
    record.data = nullptr;
    EXPECT_EQ(Build(record), -1);
    EXPECT_EQ(Text(), before);
    // The five words of the object table give the record back.
    const HtmlTableRecord good = Record({ModelCell(0, 0, 0, 1)}, 0, u"A");
    const auto words = good.ToWords();
    // The words carry the pointers themselves, so the record read back refers to the same memory
    // and not to a copy.
    const HtmlTableRecord back = HtmlTableRecord::FromWords(words);
    EXPECT_EQ(std::tuple(back.data, back.count, back.units, back.records),
              std::tuple(good.data, good.count, good.units, good.records));
}

}  // namespace
}  // namespace vlk
