// The draft view's block drawer draws the ruled lines of the table rows it flows, and the
// draft sheets' text drawer those of the rows it paints, also of a row just above the band,
// while the current block shows ruled lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/view_settings.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/print/draft_text_drawer.h"
#include "control/view/units/view_draw_context.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/tablerows/ruled_table_text.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::testing {
namespace {

class DraftBlockRulesTest : public EditEngineFixture {
protected:
    // "top", one closed row of two cells, "end", laid out.
    void LayOutTable() {
        SetBodyText(u"top\n");
        const int32_t pos = 4 + InsertRuledRow(*Body(), 4, {{0, 8, u"ab"}, {8, 16, u"cd"}}, true);
        ASSERT_EQ(Body()->InsertChars(pos, 4, u"end\n"), 4);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
    }
    int32_t DraftBottom(int32_t n) {
        CALineServices& lines = Manager().GetMainArea()->LinesAt(n);
        return lines.GetLineDraftY(n) + lines.GetLineDraftAdvance(n);
    }
    // The ruled lines drawn when lines 0-2 flow into a target with the block's line flags.
    // The ruled lines the text drawer draws for a band of the draft column.
    size_t RuledLinesPainted(const CALayoutRect& band) {
        TraceCanvas canvas({20000, 20000});
        CViewSettings settings;
        settings.Current().lineFlags = kLineText | kLineRuledLines;
        const CDraftBlockCanvas draw{&Control(), &canvas, &settings, {0, 0}};
        CDraftTextDrawer drawer(Manager(), draw);
        static_cast<void>(drawer.Paint(band, 0, 0));
        return static_cast<size_t>(std::count_if(canvas.Lines().begin(), canvas.Lines().end(),
                                                 [](const std::string& line) { return line.rfind("extpen line ", 0) == 0; }));
    }
    size_t RuledLinesDrawn(uint32_t lineFlags) {
        TraceCanvas canvas({20000, 20000});
        CViewSettings settings;
        settings.Current().lineFlags = lineFlags;
        const CDraftBlockCanvas draw{&Control(), &canvas, &settings, {0, 0}};
        CDraftBlockDrawer drawer(Manager(), &draw);
        const CALayoutRect source{0, 0, 10000, DraftBottom(2)};
        const CALayoutRect target{1000, 2000, 11000, 50000};
        EXPECT_GE(drawer.PaintBlock({0, 0, 20000, 50000}, source, 0, target, 100, 0), 3);
        // The row's lines stand where its text flowed: right of the target's left edge.
        const auto& trace = canvas.Lines();
        const std::string prefix = "extpen line ";
        size_t drawn = 0;
        for (const std::string& line : trace) {
            if (line.rfind(prefix, 0) != 0) continue;
            EXPECT_GE(std::stoi(line.substr(prefix.size())), target.Left) << line;
            ++drawn;
        }
        return drawn;
    }
};

TEST_F(DraftBlockRulesTest, TheRowsRuledLinesAreDrawnWhileTheBlockShowsThem) {
    ASSERT_NO_FATAL_FAILURE(LayOutTable());
    EXPECT_GT(RuledLinesDrawn(kLineText | kLineRuledLines), 0u);
    EXPECT_EQ(RuledLinesDrawn(kLineText), 0u);
}

TEST_F(DraftBlockRulesTest, TheTextDrawerDrawsTheRulesOfARowInOrJustAboveItsBand) {
    ASSERT_NO_FATAL_FAILURE(LayOutTable());
    const int32_t rowBottom = DraftBottom(1);
    EXPECT_GT(RuledLinesPainted({0, 0, 10000, rowBottom}), 0u);
    // The row's line lies above the band but within 300 units: its rules may reach into it.
    EXPECT_GT(RuledLinesPainted({0, rowBottom + 200, 10000, rowBottom + 2000}), 0u);
    EXPECT_EQ(RuledLinesPainted({0, rowBottom + 400, 10000, rowBottom + 2000}), 0u);
}

}  // namespace
}  // namespace vlk::testing
