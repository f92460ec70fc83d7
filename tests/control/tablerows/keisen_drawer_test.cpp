// The drawers of ruled-line operations: segments of boxes, traces and regular forms, the drawing
// pass over a document's rows, and the limits of moving boundaries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/rtf/rtf_import.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_store.h"
#include "control/tablerows/keisen_box_drawer.h"
#include "control/tablerows/keisen_change_drawer.h"
#include "control/tablerows/keisen_column_limits.h"
#include "control/tablerows/keisen_draw_operation.h"
#include "control/tablerows/keisen_regular_form.h"
#include "control/tablerows/keisen_row_limits.h"
#include "control/tablerows/keisen_trace_drawer.h"
#include "tests/control/tablerows/fake_draw_operation.h"
#include "tests/control/tablerows/ruled_row_fixture.h"
#include "tests/support/memory_stream.h"
#include "tests/support/shown_store_text.h"

namespace vlk::testing {
namespace {

std::vector<int32_t> Xs(const CKeisenSegmentList& list) {
    std::vector<int32_t> xs;
    for (const KeisenGridSegment& s : list.Segments()) xs.push_back(s.X1);
    return xs;
}
std::vector<int32_t> Ys(const CKeisenSegmentList& list) {
    std::vector<int32_t> ys;
    for (const KeisenGridSegment& s : list.Segments()) ys.push_back(s.Y1);
    return ys;
}

TEST(KeisenSegmentsTest, HalfPointsAndTheListKeepEachSegmentOnce) {
    CKeisenHalfPoint p;
    ASSERT_TRUE(CKeisenHalfPoint::FromPos(At(2, 0, 3, 1), p));
    EXPECT_EQ(p, (CKeisenHalfPoint{8, 4}));
    CTextPos back;
    p.ToPos(back);
    EXPECT_EQ(back, At(2, 0, 3, 1));
    EXPECT_FALSE(CKeisenHalfPoint::FromPos(At(2, 0, 2147483647, 1), p)) << "a half column past 32 bits";

    CKeisenSegmentList list;
    EXPECT_EQ(list.Add({1, 1}, {9, 1}, 1, 0, 0, 16), 0);
    EXPECT_EQ(list.Add({9, 1}, {1, 1}, 3, 0, 0, 16), -1) << "the same end points";
    EXPECT_EQ(list.Add({1, 20}, {1, 20}, 1, 0, 0, 16), -1) << "a point adds no segment";
    EXPECT_EQ(list.Segments().size(), 1u);
    EXPECT_EQ(list.Box().MaxY, 20) << "but the box grows";
}

TEST(KeisenSegmentsTest, ABoxWithPartitionsAndDividedLines) {
    // Box from half point (1, 1) to (21, 9); partition at (11, 5) inside; partition on the top
    // edge at (7, 1); divided point on the bottom edge (15, 9) and a corner (21, 9).
    std::vector<CKeisenLineElement> elements{Element(0, 1, 0, 0), Element(4, 1, 10, 0), Element(2, 1, 5, 0),
                                             Element(0, 1, 3, 0), Element(4, 1, 7, 0), Element(4, 1, 10, 0)};
    CKeisenSegmentList v;
    CKeisenSegmentList h;
    AddBoxSegments(v, h, elements, 16);
    AddDividedSegments(v, h, elements, 2, 16);
    AddPartitionSegments(v, h, elements, 2, 16);
    EXPECT_EQ(Xs(v), (std::vector<int32_t>{1, 21, 15, 11, 7}));
    EXPECT_EQ(Ys(h), (std::vector<int32_t>{9, 1, 5})) << "bottom side first";

    // A flat box is one line; no partitions cross it.
    std::vector<CKeisenLineElement> flat{Element(3, 0, 0, 0), Element(3, 0, 5, 0), Element(3, 0, 2, 0)};
    CKeisenSegmentList fv;
    CKeisenSegmentList fh;
    AddBoxSegments(fv, fh, flat, 16);
    AddPartitionSegments(fv, fh, flat, 1, 16);
    EXPECT_TRUE(fv.Segments().empty());
    ASSERT_EQ(fh.Segments().size(), 1u);
    EXPECT_EQ(fh.Segments()[0].X2, 11);
}

TEST(KeisenSegmentsTest, RegularFormsShareTheLineAmongTheirColumns) {
    struct Case {
        int32_t form, lines, columns;
        std::vector<int32_t> xs, ys;
    };
    // 80 half cells: columns of (80 - 2) / 2 / 4 = 9 cells. Origin half row 1.
    const std::vector<Case> cases{
        {1, 3, 4, {1, 73, 19, 37, 55}, {1, 7, 3, 5}},
        {7, 2, 4, {1, 73, 19, 37, 55}, {1, 5, 3}},  // header and footer rows only: no body row line
        {2, 1, 4, {1, 73, 19, 37, 55}, {1, 3}},
    };
    for (const Case& c : cases) {
        CKeisenRegularForm form;
        form.Build(c.form, c.lines, c.columns, 0xFF, 80);
        EXPECT_EQ(form.GetColumnWidth(), 9);
        CKeisenSegmentList v;
        CKeisenSegmentList h;
        ASSERT_TRUE(BuildFormSegments(v, h, {1, 1}, form));
        EXPECT_EQ(Xs(v), c.xs) << "form " << c.form;
        EXPECT_EQ(Ys(h), c.ys) << "form " << c.form;
    }
    CKeisenRegularForm huge;
    huge.Build(1, 2000000000, 4, 0, 80);
    CKeisenSegmentList v;
    CKeisenSegmentList h;
    EXPECT_FALSE(BuildFormSegments(v, h, {1, 1}, huge)) << "more lines than a form may have";
    EXPECT_TRUE(v.Segments().empty());
}

TEST(KeisenColumnLimitsTest, FinishingKeepsTheBoundaryParityInsideTheRow) {
    const CKeisenHalfPoint p{11, 4};
    CKeisenHalfPoint lo = p;
    CKeisenHalfPoint hi = p;
    FinishColumnLimits(KeisenLimitVariant::kWiden, {.Free = 2, .Width = 40}, p, lo, hi);
    EXPECT_EQ(lo.x, 11);
    EXPECT_EQ(hi.x, 11);
    FinishColumnLimits(KeisenLimitVariant::kBand, {.Free = 100, .Left = 4, .Width = 40}, p, lo, hi);
    EXPECT_EQ(lo.x, 7);
    EXPECT_EQ(hi.x, 39) << "odd boundary: at most N - 1";
    FinishColumnLimits(KeisenLimitVariant::kBlock, {.RunLeft = 20, .RunRight = 3, .Width = 40}, p, lo, hi);
    EXPECT_EQ(lo.x, 1);
    EXPECT_EQ(hi.x, 13) << "14 has the other parity";
}

class KeisenDrawerTest : public RuledRowFixture {
protected:
    CALayoutKey BodyKey() { return At(0, 0, 0, 0).GetLayoutKey(State()); }
    int32_t Advance(int32_t line) { return BodyArea()->Lines().GetLineAdvanceAt(line); }
    std::u16string BodyUnits() {
        std::u16string units(static_cast<size_t>(Body()->GetCount()), u'\0');
        units.resize(static_cast<size_t>(Body()->GetChars(0, Body()->GetCount(), units.data())));
        return units;
    }
};

// The vertical lines (either half) and the top and bottom lines of a row.
struct RowLines {
    std::vector<int32_t> verticals, tops, bottoms;
    bool operator==(const RowLines&) const = default;
};
void PrintTo(const RowLines& lines, std::ostream* os) {
    for (const auto* list : {&lines.verticals, &lines.tops, &lines.bottoms}) {
        *os << "{";
        for (const int32_t x : *list) *os << x << " ";
        *os << "}";
    }
}

class KeisenBoxDrawerTest : public KeisenDrawerTest {
protected:
    // Draws (mode 1) or erases (mode 2) the box from line 1, column 0 to the bottom of line 2,
    // column 4: half points (1, 2) to (9, 5).
    int Box(int32_t mode, CKeisenDrawer& drawer) {
        FakeOperation box(IKeisenDrawOperation::kKindBox, mode, {Element(1, 0, 0, 0), Element(2, 1, 4, 0)});
        return drawer.Execute(Control(), &box);
    }
    RowLines Lines(int32_t row) {
        RowLines lines;
        CKeisenLineGrid grid(&EditRoot());
        EXPECT_EQ(grid.BindAtCaret(nullptr, 0), 1);
        EXPECT_EQ(grid.SetRowWhole(row, true, false), 1);
        if (grid.Load() == 0) return lines;
        for (int32_t x = 0; x < grid.GetCount(); ++x) {
            if (grid.HasVertical(x, 3)) lines.verticals.push_back(x);
            if (grid.HasHorizontal(x, 1)) lines.tops.push_back(x);
            if (grid.HasHorizontal(x, 2)) lines.bottoms.push_back(x);
        }
        return lines;
    }
    int32_t RowStart(int32_t row) { return BodyArea()->GetLine(row)->StartPos(); }
    // The laid-out line whose cells or text begin at or just before pos (a table row's line
    // starts at its attribute block); -1 none.
    int32_t LineStartingAt(int32_t pos, bool holding = false) {
        for (int32_t n = 0; const CALayoutLine* line = BodyArea()->GetLine(n); ++n) {
            if (line->NextStart < 0) break;
            if (holding ? line->StartPos() <= pos && pos < line->NextStart : line->StartPos() == pos) return n;
        }
        return -1;
    }
};

TEST_F(KeisenBoxDrawerTest, ABoxIsDrawnIntoItsRowsAndErasedAgain) {
    SetBodyText(u"abc\n\n\njkl\n");
    CKeisenBoxDrawer draw;
    ASSERT_EQ(Box(IKeisenDrawOperation::kModeDraw, draw), 1) << draw.GetError();
    const RowLines first{{1, 9}, {1, 2, 3, 4, 5, 6, 7, 8}, {}};
    const RowLines second{{1, 9}, {}, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(Lines(1), first);
    EXPECT_EQ(Lines(2), second);
    EXPECT_EQ(Lines(0), RowLines{});

    CKeisenBoxDrawer erase;
    ASSERT_EQ(Box(IKeisenDrawOperation::kModeErase, erase), 1) << erase.GetError();
    EXPECT_EQ(Lines(1), RowLines{});
    EXPECT_EQ(Lines(2), RowLines{});
    const std::u16string text = BodyUnits();
    for (const std::u16string word : {u"abc", u"jkl"})
        EXPECT_NE(text.find(word), std::u16string::npos) << "the rows keep their text";
}

// Rows that hold text keep all of it: characters under a line or outside every column go into
// a neighbouring cell, and a rewritten cell's closing break is no new row: the box covers the
// rows it was drawn over and no more.
TEST_F(KeisenBoxDrawerTest, ABoxOverRowsWithTextKeepsTheTextAndItsRows) {
    SetBodyText(u"abc\ndef\nghi\njkl\n");
    CKeisenBoxDrawer draw;
    ASSERT_EQ(Box(IKeisenDrawOperation::kModeDraw, draw), 1) << draw.GetError();
    std::u16string letters;
    for (const char16_t unit : test_support::ShownStoreText(*Body()))
        if (unit != u' ') letters += unit;
    EXPECT_EQ(letters, u"abcdefghijkl") << "every character is still there, in order";
    EXPECT_EQ(Lines(1).verticals, (std::vector<int32_t>{1, 9}));
    // The cells may take more row lines than the rows had; the box ends where the text after it starts.
    const int32_t after = LineStartingAt(static_cast<int32_t>(BodyUnits().find(u"jkl")));
    ASSERT_GT(after, 2);
    EXPECT_EQ(Lines(after - 1).bottoms, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Lines(after), RowLines{}) << "the line after the box is no table row";
}

// Lines of text under a new box stand in the box's cells: the text of a row under the box's top
// line is the cell's, wide text wraps within the cell (its rows grow), none is lost, and the line
// under the box's bottom line keeps its own text in a cell of its own.
TEST_F(KeisenBoxDrawerTest, TextUnderANewBoxStandsInItsCells) {
    struct Case {
        int32_t right;            // the box's right column
        bool wraps;               // the rows' text is wider than the cell and wraps in it
    };
    for (const Case c : {Case{10, false}, Case{4, true}}) {
        SetBodyText(u"top\nabcdefgh\nijklmnop\nqrstuvwx\nend\n");
        FakeOperation box(IKeisenDrawOperation::kKindBox, IKeisenDrawOperation::kModeDraw,
                          {Element(1, 0, 0, 0), Element(4, 0, c.right, 0)});
        CKeisenBoxDrawer draw;
        ASSERT_EQ(draw.Execute(Control(), &box), 1) << draw.GetError();
        ASSERT_EQ(Manager().LayoutAll(), 1);
        // A table shows its cells row line by row line: every letter is there, none twice.
        std::u16string letters;
        for (const char16_t unit : test_support::ShownStoreText(*Body()))
            if (unit != u' ') letters += unit;
        std::sort(letters.begin(), letters.end());
        std::u16string all = u"topabcdefghijklmnopqrstuvwxend";
        std::sort(all.begin(), all.end());
        EXPECT_EQ(letters, all) << "right " << c.right;

        // The box's cell lies between its vertical lines at half positions 1 and 2 x right + 1.
        const int16_t cellLeft = 2;
        const auto cellRight = static_cast<int16_t>(2 * c.right);
        const std::u16string units = BodyUnits();
        const int32_t endLine = c.wraps ? -1 : LineStartingAt(static_cast<int32_t>(units.find(u"end")), true);
        if (!c.wraps) ASSERT_EQ(endLine, 4);
        std::u16string inBox;
        for (int32_t n = 1; const CALayoutLine* line = BodyArea()->GetLine(n); ++n) {
            if (!line->Cells) break;
            for (const CALineSegment& segment : line->Segments) {
                if (segment.Cell < 0 || segment.Cell >= static_cast<int32_t>(line->Cells->Cells.size())) continue;
                const CALineCell& cell = *line->Cells->Cells[static_cast<size_t>(segment.Cell)];
                if (cell.LeftColumn != cellLeft) continue;
                EXPECT_EQ(cell.RightColumn, cellRight) << "line " << n;
                // Laid out within the cell's columns.
                CALineServices& lines = BodyArea()->Lines();
                EXPECT_GE(segment.TextLeft, lines.HalfPitchToOffset(n, cellLeft)) << "line " << n;
                EXPECT_LE(segment.TextRight, lines.HalfPitchToOffset(n, cellRight)) << "line " << n;
                const std::u16string shown = units.substr(static_cast<size_t>(cell.TextStart),
                                                          static_cast<size_t>(std::max(cell.ShiftedLength, 0)));
                if (n == endLine) {
                    EXPECT_EQ(cell.RowLine, n) << "the line under the box is closed off from the box's cell";
                    EXPECT_EQ(shown.substr(0, 3), u"end");
                } else if (endLine < 0 || n < endLine) {
                    for (const char16_t unit : shown)
                        if (unit >= u'a' && unit <= u'z') inBox += unit;
                }
            }
        }
        if (!c.wraps) EXPECT_EQ(inBox, u"abcdefghijklmnopqrstuvwx") << "every row's text stands in the box's cell";
        else EXPECT_EQ(inBox.substr(0, 2), u"ab") << "the text under the box's top line stays in the box";
    }
}

// A box drawn inside a box splits its cells; every character of the rows stays.
TEST_F(KeisenBoxDrawerTest, ABoxInsideABoxKeepsTheCellsText) {
    SetBodyText(u"abc\ndef\nghi\njkl\n");
    for (const int32_t right : {30, 10}) {
        const int32_t left = right == 30 ? 0 : 2;
        FakeOperation box(IKeisenDrawOperation::kKindBox, IKeisenDrawOperation::kModeDraw,
                          {Element(1, 0, left, 0), Element(2, 1, right, 0)});
        CKeisenBoxDrawer draw;
        ASSERT_EQ(draw.Execute(Control(), &box), 1) << draw.GetError();
        std::u16string letters;
        for (const char16_t unit : test_support::ShownStoreText(*Body()))
            if (unit != u' ') letters += unit;
        EXPECT_EQ(letters, u"abcdefghijkl") << "after the box to column " << right;
    }
}

TEST_F(KeisenBoxDrawerTest, ADamagedGridItemFailsTheDrawingAndChangesNothing) {
    SetBodyText(u"abc\n\n\njkl\n");
    CKeisenBoxDrawer draw;
    ASSERT_EQ(Box(IKeisenDrawOperation::kModeDraw, draw), 1);
    // Row 2's grid item loses units: it no longer holds a whole entry per half position.
    CAttrBlock block(Body());
    ASSERT_NE(block.Locate(RowStart(2)), 0);
    const std::u16string shortItem(5, u'\x1');
    int32_t delta = 0;
    ASSERT_NE(block.SetValue(kLineGridItemKey, 5, shortItem.data(), delta), 0);
    const std::u16string before = BodyUnits();
    for (const int32_t mode : {IKeisenDrawOperation::kModeDraw, IKeisenDrawOperation::kModeErase}) {
        CKeisenBoxDrawer again;
        EXPECT_EQ(Box(mode, again), 0);
        EXPECT_EQ(again.GetError(), 1);
        EXPECT_EQ(BodyUnits(), before) << "mode " << mode;
    }
}

TEST_F(KeisenBoxDrawerTest, TheChangeDrawerRestylesAndDeletesTheLinesOfARectangle) {
    SetBodyText(u"abc\n\n\njkl\n");
    CKeisenBoxDrawer draw;
    ASSERT_EQ(Box(IKeisenDrawOperation::kModeDraw, draw), 1);

    FakeOperation restyle(IKeisenDrawOperation::kKindChange, IKeisenDrawOperation::kModeDraw,
                          {Element(1, 0, 0, 0), Element(2, 1, 4, 0)});
    restyle.change.Style = 3;
    restyle.change.ChangeStyle = true;
    CKeisenChangeDrawer change;
    ASSERT_EQ(change.Execute(Control(), &restyle), 1) << change.GetError();
    CKeisenLineGrid grid(&EditRoot());
    ASSERT_EQ(grid.BindAtCaret(nullptr, 0), 1);
    ASSERT_EQ(grid.SetRowWhole(2, true, false), 1);
    ASSERT_EQ(grid.Load(), 1);
    EXPECT_EQ(grid.GetRecord(4)->Style[3], 3) << "bottom line restyled";
    EXPECT_EQ(grid.GetRecord(9)->Style[1], 3) << "lower vertical restyled";

    // A rectangle inside the box, on its top line: range 2 restyles only the part inside, range
    // 1 the whole line.
    for (const bool whole : {false, true}) {
        FakeOperation inside(IKeisenDrawOperation::kKindChange, IKeisenDrawOperation::kModeDraw,
                             {Element(1, 0, 1, 0), Element(1, 1, 2, 0)});
        inside.change.Style = whole ? 5 : 4;
        inside.change.ChangeStyle = true;
        inside.change.WholeLines = whole;
        CKeisenChangeDrawer part;
        ASSERT_EQ(part.Execute(Control(), &inside), 1) << part.GetError();
        ASSERT_EQ(grid.SetRowWhole(0, true, false), 1);  // leave row 1 so that it is read again
        ASSERT_EQ(grid.SetRowWhole(1, true, false), 1);
        ASSERT_EQ(grid.Load(), 1);
        EXPECT_EQ(grid.GetRecord(3)->Style[2], inside.change.Style) << "inside, whole " << whole;
        EXPECT_EQ(grid.GetRecord(8)->Style[2], whole ? 5 : 3) << "outside, whole " << whole;
    }

    // The service's direct call deletes every line of lines 1-2, half columns 1-9.
    CKeisenChangeDrawer remove;
    ASSERT_EQ(remove.RunChangeAction(Control(), 1, 1, 2, 9, BodyKey(), 0), 1) << remove.GetError();
    EXPECT_EQ(Lines(2), RowLines{});
}

// A table read from RTF: two rows of two cells, 3000 and 6000 twips wide, over a text 8504 twips
// wide, read into the body and laid out.
class KeisenRtfTableTest : public KeisenBoxDrawerTest {
protected:
    void ReadRtfTable() {
        const std::string_view rtf =
            "{\\rtf1\\ansi\\paperw11906\\margl1701\\margr1701\\pard before\\par"
            "\\trowd\\cellx3000\\cellx6000\\pard\\intbl P\\cell QR\\cell\\row"
            "\\trowd\\cellx3000\\cellx6000\\pard\\intbl \\cell S\\cell\\row"
            "\\pard after\\par}";
        SetBodyText(u"");
        ASSERT_EQ(ImportRtf(test_support::MemoryStreamOf(rtf).Get(), *Body(), *GetDocumentModel(Control())->GetFontTable()),
                  kRtfImported);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
    }
};

// The rows of a table read from RTF hold a grid entry for every half position of their line, as
// rows drawn in the document do, so that the drawers load them and draw into them.
TEST_F(KeisenRtfTableTest, TheDrawersLoadAndDrawIntoTheRowsOfATableReadFromRtf) {
    ReadRtfTable();
    // 160 half positions, twice the 80 characters of the line: the cells' lines at the columns of
    // their edges, 3000 and 6000 twips of 8504.
    const std::vector<int32_t> cellLines{1, 57, 113};
    for (const int32_t row : {1, 2}) {
        CKeisenLineGrid grid(&EditRoot());
        ASSERT_EQ(grid.BindAtCaret(nullptr, 0), 1);
        ASSERT_EQ(grid.SetRowWhole(row, true, false), 1);
        EXPECT_EQ(grid.GetCount(), 2 * Advance(row));
        EXPECT_EQ(grid.Load(), 1) << "row " << row;
        EXPECT_EQ(Lines(row).verticals, cellLines) << "row " << row;
    }

    // A box inside the first cells, half columns 5 to 21 over both rows.
    FakeOperation box(IKeisenDrawOperation::kKindBox, IKeisenDrawOperation::kModeDraw,
                      {Element(1, 0, 2, 0), Element(2, 1, 10, 0)});
    CKeisenBoxDrawer drawer;
    ASSERT_EQ(drawer.Execute(Control(), &box), 1) << drawer.GetError();
    for (const int32_t row : {1, 2}) EXPECT_EQ(Lines(row).verticals, (std::vector<int32_t>{1, 5, 21, 57, 113})) << row;
}

TEST_F(KeisenBoxDrawerTest, ATraceDrawsItsLegs) {
    SetBodyText(u"abc\n\n\njkl\n");
    // Right along the top of line 1, a repeated corner, then down to the bottom of line 2.
    FakeOperation trace(IKeisenDrawOperation::kKindTrace, IKeisenDrawOperation::kModeDraw,
                        {Element(1, 0, 0, 0), Element(1, 0, 4, 0), Element(1, 0, 4, 0), Element(2, 1, 4, 0)});
    CKeisenTraceDrawer drawer;
    ASSERT_EQ(drawer.Execute(Control(), &trace), 1) << drawer.GetError();
    const RowLines first{{9}, {1, 2, 3, 4, 5, 6, 7, 8}, {}};
    const RowLines second{{9}, {}, {}};
    EXPECT_EQ(Lines(1), first);
    EXPECT_EQ(Lines(2), second);
}

TEST_F(KeisenDrawerTest, RedrawRefusesABackwardRange) {
    SetBodyText(u"abc\ndef\n");
    CKeisenBoxDrawer drawer;
    ASSERT_EQ(drawer.Init(Control(), nullptr), 1);
    ASSERT_EQ(drawer.BindAt(BodyKey(), 0), 1);
    EXPECT_EQ(drawer.Redraw(5, 3), 0);
    EXPECT_EQ(drawer.Redraw(-1, 3), 0);
    EXPECT_EQ(drawer.Redraw(1, -1), 1);
}

TEST_F(KeisenDrawerTest, ASlantedTraceLegFailsBeforeAnyRowIsTouched) {
    SetBodyText(u"abc\ndef\nghi\n");
    const std::u16string before = BodyUnits();
    FakeOperation trace(IKeisenDrawOperation::kKindTrace, IKeisenDrawOperation::kModeDraw,
                        {Element(0, 0, 0, 0), Element(0, 0, 4, 0), Element(2, 0, 6, 0)});
    CKeisenTraceDrawer drawer;
    EXPECT_EQ(drawer.Execute(Control(), &trace), 0);
    EXPECT_EQ(drawer.GetError(), 1);
    EXPECT_EQ(BodyUnits(), before);

    FakeOperation single(IKeisenDrawOperation::kKindTrace, IKeisenDrawOperation::kModeDraw, {Element(0, 0, 0, 0)});
    CKeisenTraceDrawer lone;
    ASSERT_EQ(lone.Init(Control(), &single), 1);
    CKeisenSegmentList v;
    CKeisenSegmentList h;
    EXPECT_FALSE(lone.BuildTraceSegments(v, h));
    EXPECT_EQ(lone.GetError(), 1);
}

TEST_F(KeisenDrawerTest, ARegularFormFillsTheLineWithItsColumns) {
    SetBodyText(u"\n");
    const int32_t advance = Advance(0);
    ASSERT_GT(advance, 4);
    CKeisenBoxDrawer drawer;
    ASSERT_TRUE(drawer.DrawForm(Control(), 1, 3, 4, 0, At(0, 0, 0, 0))) << drawer.GetError();
    const int32_t w = (2 * advance - 2) / 2 / 4;
    CKeisenBoxDrawer again;
    EXPECT_FALSE(again.DrawForm(Control(), 1, 3, 4, 0, At(0, 0, 0, 0))) << "the line is a table line now";

    CKeisenLineGrid grid(&EditRoot());
    ASSERT_EQ(grid.BindAtCaret(nullptr, 0), 1);
    // The form's top line is the caret line's bottom edge; its rows are the three lines below.
    ASSERT_EQ(grid.SetRowWhole(0, true, false), 1);
    ASSERT_EQ(grid.Load(), 1);
    EXPECT_TRUE(grid.HasHorizontal(1, 2));
    EXPECT_FALSE(grid.HasVertical(1, 3));
    for (int32_t row = 1; row <= 3; ++row) {
        ASSERT_EQ(grid.SetRowWhole(row, true, false), 1);
        ASSERT_EQ(grid.Load(), 1) << "row " << row;
        std::vector<int32_t> verticals;
        for (int32_t x = 0; x < grid.GetCount(); ++x)
            if (grid.HasVertical(x, 3)) verticals.push_back(x);
        EXPECT_EQ(verticals, (std::vector<int32_t>{1, 1 + 2 * w, 1 + 4 * w, 1 + 6 * w, 1 + 8 * w})) << "row " << row;
    }
}

// A regular form's grid spans its line: its rows lay their cells out within the line's stretch,
// each column edge where its share of the line falls (half a pitch a column, give or take the
// pitch the characters of the line leave over).
TEST_F(KeisenDrawerTest, ARegularFormLaysItsCellsOutWithinTheLine) {
    SetBodyText(u"\n");
    const CALineSegment stretch = BodyArea()->GetLine(0)->Segments.at(0);
    const int64_t width = stretch.FrameWidth;
    const int64_t halves = 2 * int64_t{Advance(0)};
    ASSERT_GT(width, 0);
    CKeisenBoxDrawer drawer;
    ASSERT_TRUE(drawer.DrawForm(Control(), 1, 3, 4, 0, At(0, 0, 0, 0))) << drawer.GetError();
    ASSERT_EQ(Manager().LayoutAll(), 1);
    const auto columnX = [&](int32_t column) { return stretch.FrameLeft + width * column / halves; };
    for (int32_t row = 1; row <= 3; ++row) {
        const CALayoutLine& line = *BodyArea()->GetLine(row);
        ASSERT_TRUE(line.Cells) << "row " << row;
        const int32_t pitch = BodyArea()->Lines().GetDoublePitch(row) / 2;
        ASSERT_GT(pitch, 0);
        int32_t cells = 0;
        int32_t right = 0;
        for (const CALineSegment& segment : line.Segments) {
            if (segment.Cell >= static_cast<int32_t>(line.Cells->Cells.size())) continue;
            const CALineCell& cell = *line.Cells->Cells[static_cast<size_t>(segment.Cell)];
            right = segment.FrameLeft + segment.FrameWidth;
            EXPECT_NEAR(segment.FrameLeft, columnX(cell.LeftColumn), pitch) << "row " << row << " cell " << segment.Cell;
            EXPECT_NEAR(right, columnX(cell.RightColumn), pitch) << "row " << row << " cell " << segment.Cell;
            ++cells;
        }
        EXPECT_GE(cells, 4) << "row " << row;
        EXPECT_LE(right, stretch.FrameLeft + stretch.FrameWidth) << "row " << row;
        EXPECT_GT(2 * right, stretch.FrameLeft + width) << "the form fills the line";
    }
}

TEST_F(KeisenDrawerTest, LimitsOutsideATableFail) {
    SetBodyText(u"abc\ndef\n");
    CTextPos low;
    CTextPos high;
    CKeisenRowLimits rows;
    EXPECT_EQ(rows.FindRowLimitsAt(Control(), At(1, 0, 1, 0), low, high, BodyKey(), 0), 0);
    EXPECT_EQ(rows.GetError(), 5);
    CKeisenColumnLimits columns;
    EXPECT_EQ(columns.FindColumnLimitsAt(Control(), At(1, 0, 1, 0), low, high, BodyKey(), 0, 0), 0);
    EXPECT_EQ(columns.GetError(), 8);
}

TEST_F(KeisenDrawerTest, LimitsInATableRow) {
    SetBodyWithRow(u"abc\n", {{0, 8, u"ab"}, {8, 20, u"cd"}}, true, u"xyz\n");
    const CTextPos boundary = At(1, 0, 3, 1);  // half column 8, the line between the cells
    CTextPos low;
    CTextPos high;
    CKeisenRowLimits rows;
    ASSERT_EQ(rows.FindRowLimitsAt(Control(), boundary, low, high, BodyKey(), 0), 1) << rows.GetError();
    // Lines that are no table lines do not end the block; the walk down reaches the lines not
    // laid out, which leaves the high limit open.
    EXPECT_EQ(low.Line, 0);
    EXPECT_EQ(low.LineHalf, 0);
    EXPECT_EQ(high.Line, 1073741823);
    EXPECT_EQ(high.LineHalf, 1);

    CKeisenColumnLimits band;
    ASSERT_EQ(band.FindColumnLimitsAt(Control(), boundary, low, high, BodyKey(), 0, 0), 1);
    CKeisenHalfPoint lo;
    CKeisenHalfPoint hi;
    ASSERT_TRUE(CKeisenHalfPoint::FromPos(low, lo));
    ASSERT_TRUE(CKeisenHalfPoint::FromPos(high, hi));
    EXPECT_LE(lo.x, 8);
    EXPECT_GE(hi.x, 8);
    EXPECT_EQ(lo.x % 2, 0) << "a boundary keeps its parity";
    EXPECT_EQ(hi.x % 2, 0);

    CKeisenColumnLimits narrow;
    low = high = boundary;
    EXPECT_EQ(narrow.FindColumnLimits(Control(), boundary, low, high, false, false), 1) << narrow.GetError();
    ASSERT_TRUE(CKeisenHalfPoint::FromPos(low, lo));
    ASSERT_TRUE(CKeisenHalfPoint::FromPos(high, hi));
    EXPECT_GT(lo.x, 0);
    EXPECT_LE(lo.x, 8);
    EXPECT_GE(hi.x, 8);
}

}  // namespace
}  // namespace vlk::testing
