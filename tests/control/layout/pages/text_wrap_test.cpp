// Text flowing around frames: the lines of a body column whose band a frame crosses are cut into
// text and obstacle segments, frames anchored in a line are placed by the flow, and the lines
// after them flow around them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "control/document/document_model.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/line_record_queries.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/support/vertical_writing.h"

namespace vlk::testing {
namespace {

constexpr uint16_t kFrameAnchorKind = 48;

class TextWrapTest : public LineFlowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(12, 90)));
        ASSERT_EQ(manager().LayoutPagesTo(0), 1);
        model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
        frames = model->GetFrameTable();
        ASSERT_NE(frames, nullptr);
        const CALayoutObject* column = document.Column(0);
        ASSERT_NE(column, nullptr);
        body = column->GetAbsoluteRect();
    }

    CALayoutManager& manager() { return *document.manager; }

    // A frame of the type and wrap mode, its offset against the body; its index.
    int32_t AddFrame(int16_t type, int16_t wrap, int32_t x, int32_t y, int32_t width, int32_t height) {
        const int32_t index = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(-1));
        EXPECT_GE(index, 0);
        frames->SetType(index, type);
        frames->SetTextAlign(index, wrap);
        frames->SetSize(index, width, height);
        frames->SetOffset(index, FramePoint{x, y});
        return index;
    }

    // The lines of page 0 whose band crosses the frame box's rectangle, laid out anew.
    struct Crossing {
        int32_t lines = 0;
        int32_t cut = 0;  // of them, cut into text, obstacle, text
    };
    Crossing CrossingLines(int32_t frame) {
        Crossing out;
        CALayoutRect rect;
        if (manager().GetFrameRect(frame, rect) != 1) return out;
        CALineTable& table = *document.MainTable();
        const CALayoutObject* column = document.Column(0);
        for (int32_t n = column->GetFirstLine(); n <= column->GetLastLine(); ++n) {
            const CALayoutLine& line = *table.GetLine(n);
            const int32_t top = body.Top + line.Y + line.SpaceBefore;
            if (top >= rect.Bottom || top + line.Height <= rect.Top) continue;
            ++out.lines;
            if (line.SegmentCount() != 3) continue;
            const CALineSegment& middle = line.Segments[1];
            if ((middle.Flags & segment_flag::kSkipped) != 0 && middle.Cell == frame &&
                line.Segments[2].StartPos > line.Segments[0].StartPos) {
                ++out.cut;
            }
        }
        return out;
    }

    FlowDocument document;
    CDocumentModel* model = nullptr;
    CDocFrameTable* frames = nullptr;
    CALayoutRect body;
};

TEST_F(TextWrapTest, APageFrameInTheMiddleCutsEveryLineItCrosses) {
    const int32_t frame = AddFrame(2, CDocFrame::kWrapBothSides, body.Width() / 3, 3000, body.Width() / 3, 2000);
    ASSERT_EQ(manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(manager().RelayoutPage(0), 1);
    const Crossing crossing = CrossingLines(frame);
    EXPECT_GT(crossing.lines, 2);
    // The text flows through both text segments of each line beside the frame.
    EXPECT_EQ(crossing.cut, crossing.lines);
}

TEST_F(TextWrapTest, APageFrameWithoutAnchorIsPlacedAgainWhenItsPageIsSetUpAgain) {
    const int32_t frame = AddFrame(2, CDocFrame::kWrapBothSides, body.Width() / 3, 3000, body.Width() / 3, 2000);
    ASSERT_EQ(manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    // The frame moves down in the table; the page is laid out again from its set-up.
    frames->SetOffset(frame, FramePoint{body.Width() / 3, 6000});
    ASSERT_EQ(manager().ResetLayout(0), 1);
    CALayoutRect rect;
    ASSERT_EQ(manager().GetFrameRect(frame, rect), 1);
    EXPECT_EQ(rect.Top - body.Top, 6000);
    EXPECT_EQ(manager().GetFramePage(frame), 0);
    const Crossing crossing = CrossingLines(frame);
    EXPECT_GT(crossing.lines, 2);
    EXPECT_EQ(crossing.cut, crossing.lines);
}

TEST_F(TextWrapTest, InVerticalWritingAFrameCutsTheColumnsItCrosses) {
    ASSERT_TRUE(test_support::SetVerticalWriting(document.control));
    ASSERT_EQ(manager().ResetLayout(0), 1);
    body = document.Column(0)->GetAbsoluteRect();
    // Offsets run from the right edge leftwards and downwards: a frame across the middle of
    // the columns, a third of the way down.
    const int32_t frame = AddFrame(2, CDocFrame::kWrapBothSides, body.Height() / 3, 3000, 2000, body.Height() / 3);
    ASSERT_EQ(manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(manager().RelayoutPage(0), 1);
    CALineTable& table = *document.MainTable();
    int32_t cut = 0;
    for (int32_t n = 0; n <= document.Column(0)->GetLastLine(); ++n) {
        const CALayoutLine& line = *table.GetLine(n);
        if (line.SegmentCount() == 1) continue;
        ASSERT_EQ(line.SegmentCount(), 3) << n;
        EXPECT_NE(line.Segments[1].Flags & segment_flag::kSkipped, 0u) << n;
        EXPECT_EQ(line.Segments[1].Cell, frame) << n;
        ++cut;
    }
    EXPECT_GT(cut, 2);
}

TEST_F(TextWrapTest, FramesThatLetTextThroughCutNothing) {
    // Text that runs through the frame, and an in-line frame, leave the lines whole.
    for (const auto& [type, wrap] : {std::array<int16_t, 2>{2, CDocFrame::kWrapThrough},
                                     std::array<int16_t, 2>{0, CDocFrame::kWrapBothSides}}) {
        const int32_t frame = AddFrame(type, wrap, body.Width() / 3, 3000, body.Width() / 3, 2000);
        ASSERT_EQ(manager().PlaceTextFrame(frame, type == 0 ? document.Column(0) : nullptr, 0, 0, 0, 0, 0), 1);
        ASSERT_EQ(manager().RelayoutPage(0), 1);
        CALineTable& table = *document.MainTable();
        for (int32_t n = 0; n <= document.Column(0)->GetLastLine(); ++n)
            EXPECT_EQ(table.GetLine(n)->SegmentCount(), 1) << type << " line " << n;
        ASSERT_EQ(manager().RemoveFrame(frame), 1);
    }
}

TEST_F(TextWrapTest, OnARowOfCellsAFrameTakesItsSideAgainstTheCellsItsStretchCrosses) {
    // Two frames that both sides wrap leave the stretch {6000, 12000} between them; a frame
    // that wraps on its wider side stands at {9000, 10000} in it. On a plain line the stretch
    // decides the side: the text stays before the frame. On a row of cells at {0, 5000} and
    // {5000, 15000} the stretch reaches the whole second cell: the wider side is after the
    // frame, and the text moves there.
    ASSERT_GE(body.Width(), 15000);
    const std::array<std::array<int32_t, 3>, 3> placed = {
        {{CDocFrame::kWrapBothSides, 4000, 2000}, {CDocFrame::kWrapBothSides, 12000, 1000},
         {CDocFrame::kWrapAutomatic, 9000, 1000}}};
    for (const auto& [wrap, x, width] : placed) {
        const int32_t frame = AddFrame(2, static_cast<int16_t>(wrap), x, 3000, width, 2000);
        ASSERT_EQ(manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    }
    CALayoutCursor* cursor = manager().GetLayoutCursor(*manager().GetMainArea());
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(cursor->StandOnBox(*document.Column(0), 0), 1);
    const int32_t top = 3500 - (cursor->FlowRect().Top - body.Top);

    CALayoutLine row;
    row.Pitch = 1000;
    row.Cells = std::make_unique<CALineCellList>();
    for (const auto& [left, right] : {std::pair<int16_t, int16_t>{0, 10}, {10, 30}}) {
        CALineCell cell;
        cell.LeftColumn = left;
        cell.RightColumn = right;
        row.Cells->Cells.push_back(std::make_unique<CALineCell>(cell));
    }
    // The free stretches between the two frames that both sides wrap.
    const auto between = [&](const CALayoutLine* line) {
        CAFreeStretchList stretches;
        EXPECT_EQ(cursor->GetLineStretches(top, top + 500, line, stretches), 1);
        std::vector<std::array<int32_t, 2>> free;
        for (const CAFreeStretch& s : stretches.Stretches()) {
            if (s.IsFree() && s.Left >= 6000 && s.Right <= 12000) free.push_back({s.Left, s.Right});
        }
        return free;
    };
    EXPECT_EQ(between(nullptr), (std::vector<std::array<int32_t, 2>>{{6000, 9000}}));
    EXPECT_EQ(between(&row), (std::vector<std::array<int32_t, 2>>{{10000, 12000}}));
}

TEST_F(TextWrapTest, AFullWidthFrameMovesTheLinesItCrossesBelowIt) {
    const int32_t frame = AddFrame(2, CDocFrame::kWrapBothSides, 0, 3000, body.Width(), 2000);
    ASSERT_EQ(manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(manager().RelayoutPage(0), 1);
    EXPECT_EQ(CrossingLines(frame).lines, 0);
    CALayoutRect rect;
    ASSERT_EQ(manager().GetFrameRect(frame, rect), 1);
    // The text goes on below the frame.
    CALineTable& table = *document.MainTable();
    bool below = false;
    for (int32_t n = 0; n <= document.Column(0)->GetLastLine(); ++n)
        below = below || body.Top + table.GetLine(n)->Y >= rect.Bottom;
    EXPECT_TRUE(below);
}

TEST_F(TextWrapTest, FramesAnchoredInTheTextArePlacedByTheFlowAndTheLinesBesideThemWrap) {
    struct Case {
        const char* name;
        int16_t type;
        int32_t anchor;   // text position of the anchor field
        int32_t offset;   // the frame's vertical offset
        bool inData;      // the frame's index in the field's data, as the editing cursor writes it
    };
    const Case cases[] = {
        // A hidden anchor at the start of the second paragraph: the frame goes with its line.
        {"at its line", 1, 91, 0, false},
        // A page frame anchored in the sixth paragraph stands beside the lines before its anchor.
        {"on its page", 2, 5 * 91 + 10, 500, false},
        {"named by its data", 1, 91, 0, true},
    };
    for (const Case& c : cases) {
        const int32_t frame = AddFrame(c.type, CDocFrame::kWrapBothSides, body.Width() / 3, c.offset, body.Width() / 3,
                                       2000);
        CTextFieldAccess fields(document.body, model);
        const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
        // The data form keeps a one-unit parameter that names no frame.
        const char16_t unrelated = u'9';
        const int32_t inserted =
            c.inData ? fields.InsertField(c.anchor, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF,
                                          number.data(), 2, 0, 0, 1, &unrelated, nullptr, nullptr)
                     : fields.InsertField(c.anchor, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF, nullptr,
                                          0, 0, 0, 2, number.data(), nullptr, nullptr);
        ASSERT_GT(inserted, 0) << c.name;
        ASSERT_EQ(manager().ResetLayout(0), 1) << c.name;
        ASSERT_EQ(manager().LayoutAll(), 1) << c.name;
        EXPECT_EQ(manager().GetFramePage(frame), 0) << c.name;
        const Crossing crossing = CrossingLines(frame);
        EXPECT_GT(crossing.lines, 2) << c.name;
        EXPECT_EQ(crossing.cut, crossing.lines) << c.name;
        ASSERT_EQ(document.body->DeleteChars(c.anchor, inserted), inserted) << c.name;
        ASSERT_EQ(manager().RemoveFrame(frame), 1) << c.name;
    }
}

TEST_F(TextWrapTest, AnInLineFrameStandsAtItsAnchorCharacterInItsLine) {
    // The same frame anchored at the start of the second paragraph and six characters on: it
    // moves along the line with the character after its anchor and stands at the line's top.
    const int32_t frame = AddFrame(0, CDocFrame::kWrapBothSides, 0, 0, 300, 300);
    CTextFieldAccess fields(document.body, model);
    CALineTable& table = *document.MainTable();
    std::vector<int32_t> shift;  // the frame's left less its anchor item's X
    std::vector<int32_t> itemX;
    for (const int32_t anchor : {91, 97}) {
        const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
        const int32_t inserted = fields.InsertField(anchor, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF,
                                                    nullptr, 0, 0, 0, 2, number.data(), nullptr, nullptr);
        ASSERT_GT(inserted, 0) << anchor;
        ASSERT_EQ(manager().ResetLayout(0), 1);
        ASSERT_EQ(manager().LayoutAll(), 1);
        CALayoutRect rect;
        ASSERT_EQ(manager().GetFrameRect(frame, rect), 1) << anchor;
        const int32_t after = fields.SkipFieldAndParams(anchor);
        int32_t n = 0;
        while (n + 1 < table.LineCount() && table.GetLine(n + 1)->StartPos() <= after) ++n;
        ASSERT_EQ(table.LoadLine(n, 1, 0), 1);
        int32_t x = -1;
        int32_t top = 0;
        ASSERT_GE(FindItemPlacement(*table.ItemArray, after, 0, x, top), 0) << anchor;
        shift.push_back(rect.Left - x);
        itemX.push_back(x);
        EXPECT_EQ(rect.Top, body.Top + table.GetLine(n)->Y) << anchor;
        // Lines beside it are not cut.
        for (int32_t k = 0; k <= document.Column(0)->GetLastLine(); ++k) EXPECT_EQ(table.GetLine(k)->SegmentCount(), 1);
        ASSERT_EQ(document.body->DeleteChars(anchor, inserted), inserted);
    }
    EXPECT_GT(itemX[1], itemX[0]);
    EXPECT_EQ(shift[0], shift[1]);
}

TEST_F(TextWrapTest, AnInLineFrameIsSettledInItsAnchorLineWhenItsRectangleIsAsked) {
    const int32_t frame = AddFrame(0, CDocFrame::kWrapBothSides, 0, 0, 300, 300);
    CTextFieldAccess fields(document.body, model);
    const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
    ASSERT_GT(fields.InsertField(97, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF, nullptr, 0, 0, 0, 2,
                                 number.data(), nullptr, nullptr),
              0);
    ASSERT_EQ(manager().ResetLayout(0), 1);
    ASSERT_EQ(manager().LayoutAll(), 1);
    CALayoutRect placed;
    ASSERT_EQ(manager().GetFrameRect(frame, placed), 1);
    // The box stands somewhere else (its line's items not loaded since): the query without
    // settling sees that, the rectangle query puts it back where its anchor line says.
    CALayoutObject* box = manager().FindFrameObject(frame);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetParent(), nullptr);
    CALayoutRect moved = box->GetRect();
    moved.Offset(500, 700);
    box->SetRect(moved);
    ASSERT_EQ(document.MainTable()->LoadLine(0, 1, 0), 1);
    CALayoutRect stale;
    ASSERT_EQ(manager().GetFrameBoxRect(frame, stale), 1);
    EXPECT_NE(stale, placed);
    CALayoutRect settled;
    ASSERT_EQ(manager().GetFrameRect(frame, settled), 1);
    EXPECT_EQ(settled, placed);
    ASSERT_EQ(manager().GetFrameRectOnPage(manager().GetFramePage(frame), frame, settled), 1);
    EXPECT_EQ(settled, placed);
    // Settled from the line as it stands, the box is not settled again: asking once more reads
    // the rectangle and loads no line.
    CALineTable& table = *document.MainTable();
    ASSERT_GT(table.LineCount(), 2);
    ASSERT_EQ(table.LoadLine(1, 1, 0), 1);
    for (int ask = 0; ask < 3; ++ask) {
        ASSERT_EQ(manager().GetFrameRect(frame, settled), 1);
        EXPECT_EQ(settled, placed);
    }
    EXPECT_EQ(table.ItemArray->LoadedLine, 1);
}

}  // namespace
}  // namespace vlk::testing
