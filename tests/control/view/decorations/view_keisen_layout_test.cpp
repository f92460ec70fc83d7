// The ruled lines of a laid-out table row of a document body: read from the row's grid item at
// the layout's line, and drawn on a canvas by the line's ruled-line drawing and the stage flush.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "control/layout/line_cell_shading.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_attr_record.h"
#include "control/view/decorations/keisen_row.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/decorations/stage_decorations.h"
#include "control/view/decorations/view_keisen.h"
#include "control/view/panes/view_settings.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/tablerows/ruled_table_text.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::testing {
namespace {

// Walks the layout depth first until it stands on the line; false when there is none.
bool StandOnLine(CALayoutCommonInterface& layout, int32_t line) {
    if (layout.Level() == walk_level::kLine && layout.LineIndex() == line) return true;
    if (layout.First() == 0) return false;
    do {
        if (StandOnLine(layout, line)) return true;
    } while (layout.Next() != 0);
    return false;
}

class ViewKeisenLayout : public EditEngineFixture {
protected:
    // "top", one closed row of two cells {0, 8} and {8, 16}, "end", laid out; the second cell's
    // item given the pattern and colour.
    void LayOutTable(uint8_t secondPattern = 255, uint32_t secondColour = 0xFFFFFFFF) {
        SetBodyText(u"top\n");
        std::vector<int32_t> textStarts;
        const int32_t pos = 4 + InsertRuledRow(*Body(), 4, {{0, 8, u"ab"}, {8, 16, u"cd"}}, true, &textStarts);
        ASSERT_EQ(textStarts.size(), 2u);
        // The second cell's item ends where its text starts.
        CCode48Item items(Body());
        int32_t item = textStarts[1] - 1;
        while (item > textStarts[0] && !items.IsCode48At(item)) --item;
        ASSERT_EQ(item + items.GetLength(item), textStarts[1]);
        CTextAttrRecord record = CTextAttrRecord::Blank();
        record.Pattern = secondPattern;
        record.DecoColor = secondColour;
        ASSERT_EQ(Body()->SetCharAttrs(item, 1, &record), 1);
        ASSERT_EQ(Body()->InsertChars(pos, 4, u"end\n"), 4);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        layout_ = Manager().CreateInterface(0, 0);
        ASSERT_NE(layout_, nullptr);
    }
    std::unique_ptr<CALayoutInterface> layout_;
};

TEST_F(ViewKeisenLayout, TheRowsLinesComeFromItsGridAtItsColumnEdges) {
    ASSERT_NO_FATAL_FAILURE(LayOutTable());
    ASSERT_TRUE(StandOnLine(*layout_, 1));
    KeisenRowRecords row;
    ASSERT_EQ(ReadKeisenRow(*layout_, row), 1);
    // Verticals at both cells' left edges, each through the upper and the lower half.
    ASSERT_EQ(row.verticals.size(), 4u);
    EXPECT_EQ(row.verticals[0].x, layout_->GetInlineOffset(0));
    EXPECT_EQ(row.verticals[2].x, layout_->GetInlineOffset(8));
    EXPECT_LT(row.verticals[0].x, row.verticals[2].x);
    // The closed row's bottom line under all sixteen columns.
    ASSERT_EQ(row.horizontals.size(), 1u);
    EXPECT_EQ(row.horizontals[0].span, 2);
    EXPECT_EQ(row.horizontals[0].endX, layout_->GetInlineOffset(16));
    ASSERT_EQ(row.cells.size(), 2u);
    EXPECT_EQ(row.cells[1].firstX, layout_->GetInlineOffset(8));
    EXPECT_GT(row.baseCharSize, 0);
    EXPECT_EQ(RowHasFirstKindCell(*layout_), 1);  // its cells start in this line

    const KeisenRowLines lines = ReadKeisenRowLines(*layout_);
    EXPECT_LE(lines.upperY, lines.splitY);
    EXPECT_LT(lines.splitY, lines.lowerY);

    // A line that is no table row has none.
    auto plain = Manager().CreateInterface(0, 0);
    ASSERT_TRUE(StandOnLine(*plain, 0));
    EXPECT_EQ(ReadKeisenRow(*plain, row), 0);
    EXPECT_TRUE(row.verticals.empty());
    EXPECT_EQ(RowHasFirstKindCell(*plain), 0);
}

TEST_F(ViewKeisenLayout, TheLineDrawsItsRowAndTheStageFlushTheLinesBelowIt) {
    ASSERT_NO_FATAL_FAILURE(LayOutTable());
    ASSERT_TRUE(StandOnLine(*layout_, 1));
    TraceCanvas canvas({4000, 4000});
    CViewSettings settings;
    CStageDecorations stage;
    CAViewKeisen keisen(&Control(), &canvas, layout_.get(), &settings, &stage);
    EXPECT_NE(keisen.Draw(CKeisenLineContext::ForLine(*layout_), 1), 0);  // the mode's pop
    EXPECT_FALSE(stage.IsEmpty());
    const size_t rowDrawn = canvas.Lines().size();
    stage.Flush(canvas, settings);
    EXPECT_TRUE(stage.IsEmpty());
    EXPECT_GT(canvas.Lines().size(), rowDrawn) << "the bottom line and lower verticals wait for the flush";
    EXPECT_EQ(canvas.TopSavedMode(), nullptr);
    // The row's plain lines draw in the character colour, not in the colour of null lines.
    const auto& trace = canvas.Lines();
    EXPECT_TRUE(std::none_of(trace.begin(), trace.end(),
                             [](const std::string& l) { return l.find("c0c0c0") != std::string::npos; }));
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                            [](const std::string& l) { return l.rfind("extpen line", 0) == 0; }));
}

TEST_F(ViewKeisenLayout, AShadedCellIsFilledUnderTheRowsLines) {
    ASSERT_NO_FATAL_FAILURE(LayOutTable(30, 0x0000FF));
    ASSERT_TRUE(StandOnLine(*layout_, 1));
    KeisenRowRecords row;
    ASSERT_EQ(ReadKeisenRow(*layout_, row), 1);
    ASSERT_EQ(row.cells.size(), 2u);
    EXPECT_FALSE(row.cells[0].shaded);
    EXPECT_TRUE(row.cells[1].shaded);
    EXPECT_EQ(row.cells[1].style, 0);
    EXPECT_EQ(row.cells[1].shade, 300);
    EXPECT_EQ(row.cells[1].colour, 0x0000FFu);

    TraceCanvas canvas({4000, 4000});
    CViewSettings settings;
    CAViewKeisen keisen(&Control(), &canvas, layout_.get(), &settings, nullptr);
    (void)keisen.Draw(CKeisenLineContext::ForLine(*layout_), 1);
    const auto& trace = canvas.Lines();
    const auto fill = std::find_if(trace.begin(), trace.end(), [](const std::string& l) {
        return l.rfind("rectangle ", 0) == 0 && l.find("brush=b3b3ff") != std::string::npos;
    });
    ASSERT_NE(fill, trace.end()) << "30 per cent of red over white";
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& l) { return l.rfind("rectangle ", 0) == 0; }), 1)
        << "the unshaded cell fills nothing";
    const auto firstLine = std::find_if(trace.begin(), trace.end(),
                                        [](const std::string& l) { return l.rfind("extpen line", 0) == 0; });
    EXPECT_LT(fill, firstLine) << "the lines are drawn over the shading";
}

TEST(KeisenCellSource, AShadingGivesAShadeOrAPattern) {
    const struct {
        uint8_t pattern;
        uint32_t colour;
        bool shaded;
        int32_t style, shade;
        uint32_t sourceColour;
    } cases[] = {
        {255, 0x123456, false, 0, 0, 0},          // unset: no shading
        {40, 0x123456, true, 0, 400, 0x123456},   // a shade, per mille
        {105, 0xFFFFFFFF, true, 5, 0, 0},         // pattern 5; an unset colour is the character colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const KeisenCellSource source = CellSourceOf(CALineCellShading{c.pattern, c.colour});
        EXPECT_EQ(source.shaded, c.shaded);
        EXPECT_EQ(source.style, c.style);
        EXPECT_EQ(source.shade, c.shade);
        EXPECT_EQ(source.colour, c.sourceColour);
    }
}

// The start x of each extended-pen line drawn.
std::vector<int32_t> LineStarts(const std::vector<std::string>& trace) {
    std::vector<int32_t> xs;
    const std::string prefix = "extpen line ";
    for (const std::string& line : trace) {
        if (line.rfind(prefix, 0) == 0) xs.push_back(std::stoi(line.substr(prefix.size())));
    }
    return xs;
}

TEST_F(ViewKeisenLayout, ALineDrawContextDrawsWithItsOwnLineContext) {
    ASSERT_NO_FATAL_FAILURE(LayOutTable());
    ASSERT_TRUE(StandOnLine(*layout_, 1));
    CViewSettings settings;
    // A draft line context (no turn), once as it is and once moved 1000 along the line.
    CKeisenLineContext draft = CKeisenLineContext::ForLine(*layout_);
    draft.kind = CKeisenLineContext::Interface::kDraft;
    draft.draft = 1;
    CKeisenLineContext moved = draft;
    moved.xOffset = 1000;
    std::vector<int32_t> starts[2];
    const CKeisenLineContext* contexts[2] = {&draft, &moved};
    for (int i = 0; i < 2; ++i) {
        TraceCanvas canvas({4000, 4000});
        CAViewKeisen keisen(&Control(), &canvas, layout_.get(), &settings, nullptr);
        CLineDrawContext line;
        line.lineContext = contexts[i];
        (void)keisen.Draw(line, 1);
        starts[i] = LineStarts(canvas.Lines());
    }
    ASSERT_FALSE(starts[0].empty());
    ASSERT_EQ(starts[0].size(), starts[1].size());
    for (size_t k = 0; k < starts[0].size(); ++k) EXPECT_EQ(starts[1][k], starts[0][k] + 1000) << k;
}

}  // namespace
}  // namespace vlk::testing
