// The line services of a laid-out document read the area context through the layout cursor:
// the character sizes and spaces they give are those the lines were built with, and the layout
// interfaces' character sizes follow them.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_interface.h"
#include "tests/control/layout/pages/layout_walk_visit.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using LineAreaContext = LineFlowFixture;

TEST_F(LineAreaContext, LineServicesAnswerTheSizesTheLinesWereBuiltWith) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(60, 70)));
    CALayoutManager& manager = *document.manager;
    const int32_t lastPage = manager.LayoutAllAndGetLastTextPage();
    ASSERT_GE(lastPage, 2);
    CAAreaLayout& area = *manager.GetMainArea();
    const int32_t endMark = area.GetLastLineIndex();
    ASSERT_GT(endMark, 2);

    // Lines on the first page, in the middle and on the last page.
    for (const int32_t n : {0, 1, endMark / 2, endMark - 1}) {
        const CALayoutLine& line = *area.GetLine(n);
        CALineServices& lines = area.LinesAt(n);
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_EQ(lines.GetLineCharSize(n, width, height), line.StdHeight) << n;
        EXPECT_GT(width, 0) << n;
        EXPECT_EQ(height, line.StdHeight) << n;
        int32_t widthAt = 0;
        int32_t heightAt = 0;
        // Plain text: the character at the line start has the paragraph's size.
        EXPECT_EQ(lines.GetCharSizeAt(n, widthAt, heightAt), line.StdHeight) << n;
        EXPECT_EQ(widthAt, width) << n;
        if ((line.Flags & line_flag::kParagraphStart) != 0) {
            EXPECT_EQ(lines.GetSpaceAboveLine(n), line.SpaceBefore) << n;
        }
        EXPECT_EQ(manager.GetLineCharHeight(area, n), line.StdHeight) << n;
        EXPECT_EQ(manager.GetLineCharWidth(area, n), width) << n;
        // Every query gives the context back.
        EXPECT_EQ(area.Table().ContextBorrowed, 0) << n;
    }
    // The walk of a paper gives each main-text line the character size of its paragraph.
    std::unique_ptr<CALayoutInterface> walk = manager.CreateInterface(1, 0);
    ASSERT_NE(walk, nullptr);
    int32_t walked = 0;
    VisitChildren(*walk, [&](CALayoutCommonInterface& unit) {
        if (unit.Level() != walk_level::kLine || unit.CurrentObject()->GetAreaLayout() != &area) return;
        const int32_t n = unit.LineIndex();
        if (n >= endMark) return;
        ++walked;
        EXPECT_EQ(unit.GetCharHeight(), area.GetLine(n)->StdHeight) << n;
        EXPECT_GT(unit.GetCharWidth(), 0) << n;
    });
    EXPECT_GT(walked, 0);
    // Positioning on a line stands the cursor on the page that shows it.
    CALineServices& lines = area.LinesAt(endMark - 1);
    ASSERT_EQ(lines.PositionContext(endMark - 1, 0), 1);
    EXPECT_NE(lines.Context(), nullptr);
    lines.ReleaseContext();
    EXPECT_EQ(lines.Context(), nullptr);
    // The layout goes on as before: the text still ends on the same page.
    EXPECT_EQ(manager.LayoutAllAndGetLastTextPage(), lastPage);
}

}  // namespace
}  // namespace vlk::testing
