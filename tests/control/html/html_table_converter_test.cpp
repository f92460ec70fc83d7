#include "control/html/html_table_converter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "control/html/html_export_session.h"
#include "control/html/html_export_site.h"
#include "control/html/html_import_site.h"
#include "control/html/html_object_table.h"
#include "control/html/html_placeholder.h"
#include "control/html/html_text_buffer.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/modules/html/html_gumbo_tree.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk {
namespace {

using namespace item_test;
using Cell = CHtmlTableCell;

constexpr uint32_t kLineColor = 0x0000FF;

// One row's line data, one character per half position: ' ' none, '|' a vertical line (upper
// and lower piece), 'u' only the upper piece, 'n' only the lower one, '_' a bottom line, 'L' a
// vertical line with a bottom line, '-' a top line, 'T' a vertical line with a top line.
std::vector<LineGridEntry> Lines(std::string_view pattern) {
    std::vector<LineGridEntry> entries(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        uint16_t bits = 0;
        switch (pattern[i]) {
            case '|': bits = 3; break;
            case 'u': bits = 1; break;
            case 'n': bits = 2; break;
            case '_': bits = 8; break;
            case 'L': bits = 11; break;
            case '-': bits = 4; break;
            case 'T': bits = 7; break;
            default: break;
        }
        entries[i].Flags = bits;
        for (int32_t segment = 0; segment < 4; ++segment) {
            if ((bits & (1 << segment)) != 0) SetLineSegment(entries[i], segment, 1, kLineColor);
        }
    }
    return entries;
}

std::u16string EmptyBlock() { return Item(16, Units({0xFFFF, 0})); }
// A cell marker over the half positions [first, end).
std::u16string Marker(char16_t first, char16_t end) { return Item(48, Units({first, end, 255, 0})); }

// A row paragraph: its block, its lines, its cells {first, end, text}.
struct RowSpec {
    std::string_view lines;
    std::vector<std::tuple<char16_t, char16_t, std::u16string>> cells;
};

// The export's view of the document: only its style sheet.
class TableImportSite final : public IHtmlImportSite {
public:
    CLayoutStyleSheet* StyleSheet() override { return &sheet; }
    CLayoutStyleSheet sheet;
};

class TableExportSite final : public IHtmlExportSite {
public:
    IHtmlImportSite& EngineSite() override { return import; }
    TableImportSite import;
};

HtmlExportSession TableSession(IHtmlExportSite* site, CDocTextStores& stores, CHtmlObjectTable& objects) {
    HtmlExportSession session;
    session.site = site;
    session.stores = &stores;
    session.objects = &objects;
    return session;
}

// An element of written markup as gumbo reads it back: its attributes and its text.
struct Element {
    std::map<std::string, std::string> attributes;
    std::string text;
    const GumboNode* node = nullptr;
};

std::string TextOf(const GumboNode* node) {
    std::string text;
    std::vector<const GumboNode*> stack{node};
    while (!stack.empty()) {
        const GumboNode* at = stack.back();
        stack.pop_back();
        if (at->type == GUMBO_NODE_TEXT) text += at->v.text.text;
        if (at->type != GUMBO_NODE_ELEMENT) continue;
        const GumboVector& children = at->v.element.children;
        for (unsigned i = children.length; i-- > 0;) stack.push_back(static_cast<const GumboNode*>(children.data[i]));
    }
    return text;
}

// The elements of the tag under node, in document order.
std::vector<Element> ElementsOf(const GumboNode* node, GumboTag tag) {
    std::vector<Element> found;
    std::vector<const GumboNode*> stack{node};
    while (!stack.empty()) {
        const GumboNode* at = stack.back();
        stack.pop_back();
        const GumboVector* children = at->type == GUMBO_NODE_ELEMENT    ? &at->v.element.children
                                      : at->type == GUMBO_NODE_DOCUMENT ? &at->v.document.children
                                                                        : nullptr;
        if (children == nullptr) continue;
        if (at->type == GUMBO_NODE_ELEMENT && at->v.element.tag == tag) {
            Element element;
            element.text = TextOf(at);
            element.node = at;
            const GumboVector& attributes = at->v.element.attributes;
            for (unsigned i = 0; i < attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                element.attributes[attribute->name] = attribute->value;
            }
            found.push_back(std::move(element));
        }
        for (unsigned i = children->length; i-- > 0;) stack.push_back(static_cast<const GumboNode*>(children->data[i]));
    }
    return found;
}

// The element's children of the tag (through the table sections gumbo adds).
std::vector<Element> ChildrenOf(const Element& parent, GumboTag tag) {
    std::vector<Element> all = ElementsOf(parent.node, tag);
    std::vector<Element> direct;
    for (Element& element : all) {
        const GumboNode* up = element.node->parent;
        while (up != nullptr && up != parent.node && up->v.element.tag != tag && up->v.element.tag != GUMBO_TAG_TABLE) {
            up = up->parent;
        }
        if (up == parent.node) direct.push_back(std::move(element));
    }
    return direct;
}

class HtmlTableConverterTest : public StoreTest {
protected:
    // Fills the working text with before + the rows + after, each row's line data set.
    void Build(const std::u16string& before, const std::vector<RowSpec>& rows, const std::u16string& after) {
        std::u16string text = before;
        std::vector<size_t> blocks;
        for (const RowSpec& row : rows) {
            blocks.push_back(text.size());
            text += EmptyBlock();
            for (const auto& [first, end, cellText] : row.cells) text += Marker(first, end) + cellText;
            text += Units({14});
        }
        text += after;
        Fill(text);
        // From the last row, so that the earlier blocks stay where they are.
        for (size_t r = rows.size(); r-- > 0;) SetLines(static_cast<int32_t>(blocks[r]), Lines(rows[r].lines));
    }
    void SetLines(int32_t blockPos, const std::vector<LineGridEntry>& entries) {
        const std::vector<char16_t> units = EncodeLineGridItem(entries);
        CAttrBlock block(&store);
        int32_t delta = 0;
        ASSERT_EQ(block.Attach(blockPos), 1);
        ASSERT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta), 1);
    }
    HtmlWriterTableRecord Record(int32_t key) {
        std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
        EXPECT_TRUE(objects.Get(kHtmlTableObjectKind, key, words));
        return HtmlWriterTableRecord::FromWords(words);
    }
    // The grid of the first table the pre-pass stored.
    const CHtmlTable& Grid(int32_t key = 1) {
        EXPECT_EQ(converter.BuildGrid(Record(key)), 1);
        static const CHtmlTable kNone;
        return converter.Tables().Count() == 1 ? *converter.Tables().At(0) : kNone;
    }
    std::u16string SideText(const CConvCellRange& range) {
        if (range.Start < 0 || range.End <= range.Start) return {};
        std::u16string text(static_cast<size_t>(range.End - range.Start), u'\0');
        EXPECT_EQ(converter.SideText()->GetChars(range.Start, range.End - range.Start, text.data()),
                  range.End - range.Start);
        return text;
    }
    // Every cell of the grid inside its row's half positions.
    void ExpectSoundCells(const CHtmlTable& table, int32_t n) {
        for (int32_t r = 0; r < table.Rows.Count(); ++r) {
            const CHtmlTableRow& row = *table.Rows.At(r);
            for (int32_t c = 0; c < row.Cells.Count(); ++c) {
                const Cell& cell = *row.Cells.At(c);
                EXPECT_LE(0, cell.First) << r << "," << c;
                EXPECT_LE(cell.First, cell.Last) << r << "," << c;
                EXPECT_LT(cell.Last, n) << r << "," << c;
            }
        }
    }

    // The markup WriteTable gives for the stored table of the key, read back by gumbo.
    std::unique_ptr<plat::html::HtmlGumboTree> Written(int32_t key = 1) {
        CHtmlTextBuffer out;
        out.Init();
        EXPECT_EQ(converter.WriteTable(Record(key), out), 1);
        EXPECT_EQ(converter.Tables().Count(), 0);
        char16_t* joined = out.Join();
        written = joined != nullptr ? std::u16string(joined) : std::u16string();
        std::free(joined);
        return plat::html::HtmlGumboTree::Parse(written);
    }

    CDocTextStores stores{nullptr};
    CHtmlObjectTable objects;
    TableExportSite site;
    HtmlExportSession session = TableSession(&site, stores, objects);
    CHtmlTableConverter converter{session};
    std::u16string written;
};

constexpr std::string_view kRuled = "L___L___L___L";  // 13 half positions, three cells

RowSpec Ruled(const std::u16string& a, const std::u16string& b, const std::u16string& c,
              std::string_view lines = kRuled) {
    return {lines, {{1, 4, a}, {5, 8, b}, {9, 12, c}}};
}

TEST_F(HtmlTableConverterTest, APlainTableMovesToTheSideTextBehindAPlaceholder) {
    Build(u"before\n", {Ruled(u"A", u"B", u"C"), Ruled(u"D", u"E", u"F"), Ruled(u"G", u"H", u"I")}, u"after\n");
    const int32_t tableLength = store.GetCount() - 1 - 13;
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);

    // The 13 half positions are no line of the page's 42 characters: a column item of value 0
    // stands ahead of the placeholder.
    const std::u16string text = Text();
    ASSERT_EQ(text.size(), 7u + 13u + kHtmlPlaceholderLength + 6u);
    EXPECT_EQ(text.substr(0, 7), u"before\n");
    EXPECT_EQ(text.substr(7, 8), Units({0x1C, 32, 12, 0, 1, 0, 0, 0}));
    EXPECT_EQ(text[7 + 12], u'\n');
    EXPECT_EQ(text.substr(7 + 13, 2), Units({0x1C, 0}));
    EXPECT_EQ(text.substr(7 + 13 + kHtmlPlaceholderLength), u"after\n");
    ASSERT_EQ(objects.CountOf(kHtmlTableObjectKind), 1);
    const HtmlWriterTableRecord record = Record(1);
    EXPECT_EQ(record, (HtmlWriterTableRecord{.SideTextId = converter.SideTextId(), .Start = 0, .End = tableLength,
                                             .PageStyle = 0, .Columns = 0, .FirstRow = 0, .LastRow = 0,
                                             .Placeholder = 7, .After = 7 + 18 + 13}));
    EXPECT_EQ(converter.SideText()->GetCount() - 1, tableLength);

    const CHtmlTable& grid = Grid();
    ASSERT_EQ(grid.Rows.Count(), 3);
    EXPECT_TRUE(converter.SplitFlag());
    EXPECT_EQ(converter.ColumnPixels10(), 5669);  // 10 × 150 mm at 96 pixels per inch
    const std::u16string texts[3][3] = {{u"A", u"B", u"C"}, {u"D", u"E", u"F"}, {u"G", u"H", u"I"}};
    for (int32_t r = 0; r < 3; ++r) {
        const CHtmlTableRow& row = *grid.Rows.At(r);
        EXPECT_EQ(row.SourceRow, r);
        ASSERT_EQ(row.Cells.Count(), 3) << r;
        for (int32_t c = 0; c < 3; ++c) {
            const Cell& cell = *row.Cells.At(c);
            EXPECT_EQ(cell.First, 4 * c) << r << "," << c;
            EXPECT_EQ(cell.Last, 4 * c + 3) << r << "," << c;
            EXPECT_FALSE(cell.Scanned);
            ASSERT_EQ(cell.Ranges.Count(), 1);
            EXPECT_EQ(SideText(*cell.Ranges.At(0)), texts[r][c]) << r << "," << c;
            // Lines left, right and below; above from the row above, none over the first row.
            EXPECT_EQ(cell.Borders, r == 0 ? 14 : 15) << r << "," << c;
            EXPECT_EQ(cell.Colors[Cell::kLineChosen], kLineColor);
            EXPECT_EQ(cell.Styles[Cell::kLineLeft], 1);
            // Two of 13 half positions of the 15000 text width.
            EXPECT_EQ(cell.Ranges.At(0)->Width, 2 * 15000 / 13);
        }
    }
}

TEST_F(HtmlTableConverterTest, ACellWithNoLineBelowItMergesWithTheCellUnderIt) {
    Build(u"", {Ruled(u"A", u"B", u"C", "|   L___L___L"), Ruled(u"D", u"E", u"F"), Ruled(u"G", u"H", u"I")}, u"");
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    const CHtmlTable& grid = Grid();
    ASSERT_EQ(grid.Rows.Count(), 3);
    ASSERT_EQ(grid.Rows.At(0)->Cells.Count(), 3);
    ASSERT_EQ(grid.Rows.At(1)->Cells.Count(), 2);
    ASSERT_EQ(grid.Rows.At(2)->Cells.Count(), 3);
    const Cell& merged = *grid.Rows.At(0)->Cells.At(0);
    ASSERT_EQ(merged.Ranges.Count(), 2);
    EXPECT_EQ(SideText(*merged.Ranges.At(0)), u"A");
    EXPECT_EQ(SideText(*merged.Ranges.At(1)), u"D");
    // The lower cell's bottom line is the merge's.
    EXPECT_EQ(merged.Borders, Cell::kBottom | Cell::kLeft | Cell::kRight);
    EXPECT_EQ(grid.Rows.At(1)->Cells.At(0)->First, 4);
    EXPECT_EQ(SideText(*grid.Rows.At(1)->Cells.At(0)->Ranges.At(0)), u"E");
}

TEST_F(HtmlTableConverterTest, AGapBetweenMarkedCellsIsAScannedCellWithoutText) {
    Build(u"", {{kRuled, {{1, 4, u"A"}, {9, 12, u"C"}}}, Ruled(u"D", u"E", u"F")}, u"");
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    const CHtmlTable& grid = Grid();
    ASSERT_EQ(grid.Rows.Count(), 2);
    const CHtmlTableRow& row = *grid.Rows.At(0);
    ASSERT_EQ(row.Cells.Count(), 3);
    const Cell& gap = *row.Cells.At(1);
    EXPECT_TRUE(gap.Scanned);
    EXPECT_EQ(gap.First, 4);
    EXPECT_EQ(gap.Last, 7);
    EXPECT_EQ(gap.Ranges.At(0)->Start, -1);
    EXPECT_EQ(gap.Borders, Cell::kBottom | Cell::kLeft | Cell::kRight);
    EXPECT_EQ(SideText(*row.Cells.At(2)->Ranges.At(0)), u"C");
    // The gap cell and the cell under it line up and link.
    EXPECT_EQ(grid.Rows.At(1)->Cells.Count(), 3);
}

// A gap between two lines that run on above and below it is open: it takes the top line of its
// group when the cells beside it are no scanned ones.
TEST_F(HtmlTableConverterTest, AnOpenGapTakesTheLineOfItsGroup) {
    Build(u"", {{"L___T___T___L", {{1, 4, u"A"}, {9, 12, u"C"}}}, Ruled(u"D", u"E", u"F")}, u"");
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    const CHtmlTable& grid = Grid();
    ASSERT_EQ(grid.Rows.At(0)->Cells.Count(), 3);
    const Cell& gap = *grid.Rows.At(0)->Cells.At(1);
    EXPECT_TRUE(gap.Scanned);
    EXPECT_TRUE(gap.Open);
    EXPECT_EQ(gap.Borders, Cell::kTop | Cell::kLeft | Cell::kRight);
}

// Which rows make a table, and the descriptors its record keeps.
TEST_F(HtmlTableConverterTest, RowDescriptorsDecideWhereATableEnds) {
    struct Case {
        const char* name;
        std::vector<std::string_view> rows;
        int32_t tables;
        int32_t firstRows;  // rows of the first table
        uint16_t first;
        uint16_t last;
    };
    const Case cases[] = {
        {"ordinary rows", {kRuled, kRuled}, 1, 2, 0, 0},
        {"a bottom-line pattern is a table of one row", {"_____________", kRuled}, 2, 1, 14, 14},
        {"a top-line pattern is a table of one row", {"-------------", kRuled}, 2, 1, 13, 13},
        {"upper pieces alone close the table", {kRuled, "u___u___u___u", kRuled}, 2, 2, 0, 8},
        {"a row without upper pieces starts the next table", {kRuled, "n   n   n   n"}, 2, 1, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        store.Clear();
        objects.Clear();
        std::vector<RowSpec> rows;
        for (const std::string_view lines : test.rows) rows.push_back(Ruled(u"a", u"b", u"c", lines));
        Build(u"", rows, u"z\n");
        converter.SetText(&store);
        ASSERT_EQ(converter.ExtractTables(0), 1);
        ASSERT_EQ(objects.CountOf(kHtmlTableObjectKind), test.tables);
        const HtmlWriterTableRecord record = Record(1);
        EXPECT_EQ(record.FirstRow, test.first);
        EXPECT_EQ(record.LastRow, test.last);
        ASSERT_EQ(converter.BuildGrid(record), 1);
        EXPECT_EQ(converter.RowCount(), test.firstRows);
    }
}

// A one-row line pattern is kept apart (no split into sub-tables): the layout makes it a rule
// when its cells hold no text, else plain paragraphs.
TEST_F(HtmlTableConverterTest, ALinePatternRowKeepsItsCellTexts) {
    for (const std::u16string text : {u"", u"note"}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        store.Clear();
        objects.Clear();
        Build(u"x\n", {{"_____________", {{0, 0, u""}, {1, 12, text}}}}, u"y\n");
        converter.SetText(&store);
        ASSERT_EQ(converter.ExtractTables(0), 1);
        const HtmlWriterTableRecord record = Record(1);
        EXPECT_EQ(record.FirstRow, html_row::kOnlyBottom | html_row::kNoUpper | html_row::kNoLower);
        const CHtmlTable& grid = Grid();
        EXPECT_FALSE(converter.SplitFlag());
        ASSERT_EQ(grid.Rows.Count(), 1);
        const CHtmlTableRow& row = *grid.Rows.At(0);
        ASSERT_GE(row.Cells.Count(), 2);
        EXPECT_EQ(SideText(*row.Cells.At(0)->Ranges.At(0)), u"");
        EXPECT_EQ(SideText(*row.Cells.At(row.Cells.Count() - 1)->Ranges.At(0)), text);
        ExpectSoundCells(grid, 13);
    }
}

TEST_F(HtmlTableConverterTest, ATableRightBehindTheLastOneTakesItsTopLinesFromIt) {
    // The wider row is no row of the first table: a table of its own, whose placeholder
    // stands right behind the first one's.
    Build(u"", {Ruled(u"A", u"B", u"C"), {"L___L___L___L___L", {{1, 4, u"D"}, {5, 16, u"E"}}}}, u"");
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    ASSERT_EQ(objects.CountOf(kHtmlTableObjectKind), 2);
    const HtmlWriterTableRecord second = Record(2);
    EXPECT_EQ(Record(1).After, second.Placeholder);

    // Alone, the second table's first row has no row above.
    ASSERT_EQ(converter.BuildGrid(second), 1);
    EXPECT_EQ(converter.Tables().At(0)->Rows.At(0)->Cells.At(0)->Borders & Cell::kTop, 0);
    ASSERT_EQ(converter.BuildGrid(Record(1)), 1);
    ASSERT_EQ(converter.BuildGrid(second), 1);
    EXPECT_EQ(converter.Tables().At(0)->Rows.At(0)->Cells.At(0)->Borders & Cell::kTop, Cell::kTop);
}

TEST_F(HtmlTableConverterTest, ATableAsWideAsTheLineGetsNoColumnItem) {
    // 84 half positions: the page's 42 characters.
    std::string lines(84, '_');
    lines[0] = lines[40] = lines[83] = 'L';
    Build(u"a\n", {{lines, {{1, 40, u"A"}, {41, 83, u"B"}}}, {lines, {{1, 40, u"C"}, {41, 83, u"D"}}}}, u"");
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    EXPECT_EQ(Text().size(), 2u + kHtmlPlaceholderLength);
    EXPECT_EQ(Text().substr(2, 2), Units({0x1C, 0}));
    EXPECT_EQ(Record(1).After, 2 + kHtmlPlaceholderLength);
    EXPECT_EQ(Grid().Rows.Count(), 2);
}

// Line data that does not fit the markers never takes the grid outside the row.
TEST_F(HtmlTableConverterTest, BadLineDataAndMarkersStayInsideTheRow) {
    struct Case {
        const char* name;
        RowSpec row;
        int32_t n;
    };
    const Case cases[] = {
        {"markers past a short row", {"L___L____", {{1, 4, u"a"}, {5, 8, u"b"}, {9, 12, u"c"}, {40, 60, u"d"}}}, 9},
        {"markers out of order", {kRuled, {{9, 12, u"c"}, {1, 4, u"a"}, {5, 8, u"b"}}}, 13},
        {"a marker ending before it starts", {kRuled, {{8, 2, u"a"}, {9, 12, u"b"}}}, 13},
        {"a row without markers", {kRuled, {}}, 13},
        {"no lines at all", {"             ", {{1, 4, u"a"}}}, 13},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        store.Clear();
        objects.Clear();
        Build(u"", {test.row, test.row}, u"");
        converter.SetText(&store);
        ASSERT_EQ(converter.ExtractTables(0), 1);
        for (int32_t key = 1; key <= objects.CountOf(kHtmlTableObjectKind); ++key) {
            if (converter.BuildGrid(Record(key)) == 1) ExpectSoundCells(*converter.Tables().At(0), test.n);
        }
    }
}

TEST_F(HtmlTableConverterTest, RefusalsOfDamagedRecordsAndLineData) {
    // A block whose line data is no whole number of entries starts no table.
    Fill(EmptyBlock() + Marker(1, 4) + u"A" + Units({14}) + u"z\n");
    const char16_t broken[] = {1, 2, 3};
    CAttrBlock block(&store);
    int32_t delta = 0;
    ASSERT_EQ(block.Attach(0), 1);
    ASSERT_EQ(block.SetValue(kLineGridItemKey, 3, broken, delta), 1);
    const std::u16string before = Text();
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(objects.CountOf(kHtmlTableObjectKind), 0);

    // Records of another side text, beyond the side text or without rows are refused.
    HtmlWriterTableRecord record{.SideTextId = converter.SideTextId(), .Start = 0, .End = 0};
    for (const auto& [id, columns, end] : {std::tuple{uint32_t{0x7777}, 0u, 0}, {record.SideTextId, 1u, 0},
                                           {record.SideTextId, 0u, 1000}, {record.SideTextId, 0u, 0}}) {
        record.SideTextId = id;
        record.Columns = columns;
        record.End = end;
        EXPECT_EQ(converter.BuildGrid(record), 0);
        EXPECT_EQ(converter.Tables().Count(), 0);
    }
}

// The merged cell of a 3 x 3 table spans two rows; every cell has its width, the table its
// border, colours and the widest row's width.
TEST_F(HtmlTableConverterTest, ATableIsWrittenAsTableRowsAndCells) {
    Build(u"", {Ruled(u"A", u"B", u"C", "|   L___L___L"), Ruled(u"D", u"E", u"F"), Ruled(u"G", u"H", u"I")}, u"");
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    const auto tree = Written();
    ASSERT_NE(tree, nullptr);
    const std::vector<Element> tables = ElementsOf(tree->Root(), GUMBO_TAG_TABLE);
    ASSERT_EQ(tables.size(), 1u) << std::string(written.begin(), written.end());
    const std::map<std::string, std::string> attributes{
        {"border", "1"},          {"cellspacing", "0"},           {"width", "659"},
        {"bordercolor", "#FF0000"}, {"bordercolorlight", "#FF8080"}, {"bordercolordark", "#FF0000"}};
    EXPECT_EQ(tables[0].attributes, attributes);

    const std::vector<Element> rows = ChildrenOf(tables[0], GUMBO_TAG_TR);
    ASSERT_EQ(rows.size(), 3u);
    // Two half positions of 13 are 188 pixels of the 15 cm line, three are 283.
    const std::vector<std::vector<std::string>> texts{{"A", "B", "C"}, {"E", "F"}, {"G", "H", "I"}};
    const std::vector<std::vector<std::string>> widths{{"188", "283", "188"}, {"283", "188"}, {"188", "283", "188"}};
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<Element> cells = ChildrenOf(rows[r], GUMBO_TAG_TD);
        ASSERT_EQ(cells.size(), texts[r].size()) << r;
        for (size_t c = 0; c < cells.size(); ++c) {
            SCOPED_TRACE(texts[r][c]);
            EXPECT_NE(cells[c].text.find(texts[r][c]), std::string::npos);
            EXPECT_EQ(cells[c].attributes.at("valign"), "TOP");
            EXPECT_EQ(cells[c].attributes.at("align"), "LEFT");
            EXPECT_EQ(cells[c].attributes.at("width"), widths[r][c]);
            EXPECT_EQ(cells[c].attributes.count("rowspan"), r == 0 && c == 0 ? 1u : 0u);
            EXPECT_EQ(cells[c].attributes.count("colspan"), 0u);
            EXPECT_EQ(cells[c].attributes.count("bgcolor"), 0u);
        }
    }
    EXPECT_EQ(ChildrenOf(rows[0], GUMBO_TAG_TD)[0].attributes.at("rowspan"), "2");
    EXPECT_NE(ChildrenOf(rows[0], GUMBO_TAG_TD)[0].text.find('D'), std::string::npos);
}

// A cell over two narrower cells of the next row spans their columns.
TEST_F(HtmlTableConverterTest, AWideCellSpansTheColumnsUnderIt) {
    // The wide cell's row has no line in its middle.
    Build(u"", {{"L_______L___L", {{1, 8, u"W"}, {9, 12, u"C"}}}, Ruled(u"D", u"E", u"F")}, u"");
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    const auto tree = Written();
    const std::vector<Element> cells = ElementsOf(tree->Root(), GUMBO_TAG_TD);
    ASSERT_EQ(cells.size(), 5u) << std::string(written.begin(), written.end());
    EXPECT_EQ(cells[0].attributes.at("colspan"), "2");
    for (size_t c = 1; c < cells.size(); ++c) EXPECT_EQ(cells[c].attributes.count("colspan"), 0u) << c;
}

// A cell's background and alignment come from its marker: a shading percentage mixed with white,
// a pattern number as its percentage, an alignment code as ALIGN.
TEST_F(HtmlTableConverterTest, CellsTakeShadingAndAlignmentFromTheirMarkers) {
    struct Case {
        uint8_t pattern;
        char16_t alignment;
        const char* bgcolor;  // null: none written
        const char* align;
    };
    const Case cases[] = {
        {100, 1, "#FF0000", "CENTER"},
        {50, 2, "#FF8080", "RIGHT"},
        {101, 255, "#FFE6E6", "LEFT"},  // pattern 1: 10 percent
        {0, 0, nullptr, "LEFT"},
    };
    Build(u"", {{"L___L___L___L___L", {{1, 4, u"a"}, {5, 8, u"b"}, {9, 12, u"c"}, {13, 16, u"d"}}}}, u"");
    const std::u16string text = Text();
    size_t next = 0;
    for (const Case& test : cases) {
        next = text.find(Units({0x1C, 48}), next);
        ASSERT_NE(next, std::u16string::npos);
        const auto at = static_cast<int32_t>(next);
        CTextAttrRecord record = CTextAttrRecord::Blank();
        record.Pattern = test.pattern;
        record.DecoColor = kLineColor;
        record.Flags |= CTextAttrRecord::kNotBlank;
        ASSERT_EQ(store.SetCharAttrs(at, 1, &record), 1);
        ASSERT_EQ(store.SetChars(at + 6, 1, &test.alignment), 1);
        ++next;
    }
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    const auto tree = Written();
    const std::vector<Element> cells = ElementsOf(tree->Root(), GUMBO_TAG_TD);
    ASSERT_EQ(cells.size(), std::size(cases)) << std::string(written.begin(), written.end());
    for (size_t c = 0; c < cells.size(); ++c) {
        SCOPED_TRACE(c);
        const Case& test = cases[c];
        EXPECT_EQ(cells[c].attributes.count("bgcolor") != 0 ? cells[c].attributes.at("bgcolor") : "",
                  test.bgcolor != nullptr ? test.bgcolor : "");
        EXPECT_EQ(cells[c].attributes.at("align"), test.align);
    }
}

// A cell running through every row with only vertical lines beside it stands alone: the
// sub-tables go side by side in a borderless wrapper, which alone has CELLPADDING.
TEST_F(HtmlTableConverterTest, AnOpenCellThroughAllRowsStandsBesideTheRest) {
    Build(u"", {{"|   L___L", {{1, 4, u"A"}, {5, 8, u"B"}}}, {"|   L___L", {{1, 4, u"a"}, {5, 8, u"D"}}}}, u"");
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    const auto tree = Written();
    const std::vector<Element> tables = ElementsOf(tree->Root(), GUMBO_TAG_TABLE);
    ASSERT_EQ(tables.size(), 3u) << std::string(written.begin(), written.end());
    const Element& wrapper = tables[0];
    EXPECT_EQ(wrapper.attributes.at("cellpadding"), "0");
    EXPECT_EQ(wrapper.attributes.at("cellspacing"), "0");
    EXPECT_EQ(wrapper.attributes.count("border"), 0u);
    const std::vector<Element> holders = ChildrenOf(wrapper, GUMBO_TAG_TD);
    ASSERT_EQ(holders.size(), 2u);
    for (const Element& holder : holders) {
        EXPECT_EQ(holder.attributes, (std::map<std::string, std::string>{{"valign", "TOP"}}));
    }
    // The sub-tables: no CELLPADDING, no WIDTH; the open cell's without a border.
    for (size_t t = 1; t < tables.size(); ++t) {
        EXPECT_EQ(tables[t].attributes.at("cellspacing"), "0") << t;
        EXPECT_EQ(tables[t].attributes.count("cellpadding"), 0u) << t;
        EXPECT_EQ(tables[t].attributes.count("width"), 0u) << t;
    }
    EXPECT_EQ(tables[1].attributes.count("border"), 0u);
    EXPECT_EQ(tables[1].attributes.count("bordercolor"), 0u);
    EXPECT_EQ(tables[2].attributes.at("border"), "1");
    const std::vector<Element> open = ElementsOf(tables[1].node, GUMBO_TAG_TD);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NE(open[0].text.find('A'), std::string::npos);
    EXPECT_NE(open[0].text.find('a'), std::string::npos);
    // Its sub-table has the one row.
    EXPECT_EQ(open[0].attributes.count("rowspan"), 0u);
    EXPECT_EQ(ChildrenOf(tables[2], GUMBO_TAG_TR).size(), 2u);
}

// A one-row pattern of bottom lines: a rule beside the empty marked cells, or plain paragraphs
// when a cell holds text.
TEST_F(HtmlTableConverterTest, ALinePatternRowIsARuleOrPlainParagraphs) {
    struct Case {
        const char* name;
        RowSpec row;
        const char* align;  // of the rule; null: plain paragraphs
        const char* width;
    };
    const Case cases[] = {
        {"an empty cell at the left", {"    _________", {{0, 4, u""}}}, "right", "69%"},
        {"an empty cell at the right", {"_________    ", {{9, 13, u""}}}, "left", "69%"},
        {"empty cells at both ends", {"    _____    ", {{0, 4, u""}, {9, 13, u""}}}, "center", "38%"},
        {"a cell with text", {"    _________", {{0, 4, u"note"}}}, nullptr, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        store.Clear();
        objects.Clear();
        Build(u"x\n", {test.row}, u"y\n");
        converter.SetText(&store);
        ASSERT_EQ(converter.ExtractTables(0), 1);
        ASSERT_EQ(objects.CountOf(kHtmlTableObjectKind), 1);
        const auto tree = Written();
        EXPECT_EQ(ElementsOf(tree->Root(), GUMBO_TAG_TABLE).size(), 0u);
        const std::vector<Element> rules = ElementsOf(tree->Root(), GUMBO_TAG_HR);
        if (test.align == nullptr) {
            EXPECT_EQ(rules.size(), 0u);
            EXPECT_NE(TextOf(tree->Root()).find("note"), std::string::npos);
            continue;
        }
        ASSERT_EQ(rules.size(), 1u) << std::string(written.begin(), written.end());
        ASSERT_EQ(rules[0].attributes.count("align"), 1u);
        std::string align = rules[0].attributes.at("align");
        for (char& c : align) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(align, test.align);
        EXPECT_EQ(rules[0].attributes.count("width") != 0 ? rules[0].attributes.at("width") : "", test.width);
    }
}

// A table under two columns as wide as one column keeps the columns: no column item, its
// cells measured on the column's width.
TEST_F(HtmlTableConverterTest, ATableAsWideAsItsColumnIsMeasuredOnTheColumn) {
    CDocPageLayout layout = site.import.sheet.DocPageLayout();
    layout.Body.ColumnType = 0;
    layout.Body.CharCount = 40;
    layout.Block2CharGap = 1000;
    ASSERT_EQ(site.import.sheet.SetDocPageLayout(layout, 1), 1);
    // Two columns of (15000 - 1000) / 2 = 7000, 18 characters of 375 each: 36 half positions.
    std::string lines(36, '_');
    lines[0] = lines[17] = lines[35] = 'L';
    const std::u16string twoColumns = Item(32, Units({1, 1, 0, 0})) + u"\n";
    Build(twoColumns, {{lines, {{1, 17, u"A"}, {18, 35, u"B"}}}, {lines, {{1, 17, u"C"}, {18, 35, u"D"}}}}, u"");
    converter.SetText(&store);
    ASSERT_EQ(converter.ExtractTables(0), 1);
    EXPECT_EQ(Text().size(), twoColumns.size() + kHtmlPlaceholderLength);

    const HtmlWriterTableRecord record = Record(1);
    EXPECT_EQ(record.Columns, 1u);
    ASSERT_EQ(converter.BuildGrid(record), 1);
    EXPECT_EQ(converter.ColumnWidth(), 7000);
    const auto tree = Written();
    const std::vector<Element> cells = ElementsOf(tree->Root(), GUMBO_TAG_TD);
    ASSERT_EQ(cells.size(), 4u);
    // 10 x 70 mm is 2646 pixels, 147 for each of the 18 characters; the first cell's 16 half
    // positions out to the lines are 8 characters.
    EXPECT_EQ(converter.ColumnPixels10(), 2646);
    EXPECT_EQ(cells[0].attributes.at("width"), "117");
}

TEST(HtmlTableConverter, WithoutAWorkingTextThePrePassFails) {
    CDocTextStores stores{nullptr};
    CHtmlObjectTable objects;
    TableExportSite site;
    HtmlExportSession session = TableSession(&site, stores, objects);
    CHtmlTableConverter converter{session};
    EXPECT_EQ(converter.ExtractTables(0), 0);
    EXPECT_EQ(converter.SideText(), nullptr);
}

}  // namespace
}  // namespace vlk
