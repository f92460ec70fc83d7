// The figure frames anchored in a stretch of text: between two places of the main text and in
// the lines a band of the draft view covers, compared by anchor line and inline position.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/line_collector.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using LineCollectorTest = LineFlowFixture;

// Walks the collector from First through Next until -1, which marks the end. When anchors is
// given, the anchor line is read straight after each step, because GetAnchorLine speaks of the
// figure just returned; both lists therefore run in parallel.
std::vector<int32_t> Numbers(CALineCollector& collector, std::vector<int32_t>* anchors = nullptr) {
    std::vector<int32_t> out;
    for (int32_t n = collector.First(); n != -1; n = collector.Next()) {
        out.push_back(n);
        if (anchors != nullptr) anchors->push_back(collector.GetAnchorLine());
    }
    return out;
}

TEST(LineCollector, AnEmptyCollectorAnswersNone) {
    CALineCollector collector;
    EXPECT_EQ(collector.First(), -1);
    EXPECT_EQ(collector.Next(), -1);
    EXPECT_EQ(collector.GetAnchorLine(), -1);
    CALayoutRect bounds{1, 1, 1, 1};
    EXPECT_EQ(collector.GetBounds(bounds), 0);
}

TEST_F(LineCollectorTest, CollectsTheFiguresAnchoredInTheStretch) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    std::u16string text;
    for (int i = 0; i < 20; ++i) text += u"一二三四五六七八\n";
    ASSERT_TRUE(document.SetText(text));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    CALayoutObject* column = document.Column(0);
    ASSERT_NE(column, nullptr);
    CAAreaLayout& area = *document.manager->GetMainArea();
    const int32_t left = area.LinesAt(2).HalfPitchToOffset(2, 2);
    const int32_t right = area.LinesAt(2).HalfPitchToOffset(2, 6);
    ASSERT_LT(left, right);

    // Figures 1 and 5 stand on the two ends and count as inside. The others fail the one-line
    // query in one respect each: 2 is one unit past the right end, 6 one unit before the left, 3
    // hangs on another line and 4 is of another kind.
    struct Figure {
        int32_t number;
        int32_t kind;
        int32_t anchor;
        int32_t x;
    } figures[] = {
        {1, layout_kind::kFigureFrame, 2, left},
        {2, layout_kind::kFigureFrame, 2, right + 1},
        {3, layout_kind::kFigureFrame, 3, left},
        {4, layout_kind::kEmbedFrame, 2, right},
        {5, layout_kind::kFigureFrame, 2, right},
        {6, layout_kind::kFigureFrame, 2, left - 1},
    };
    for (const Figure& f : figures) {
        std::unique_ptr<CALayoutObject> made = document.manager->CreateObject(f.kind);
        ASSERT_NE(made, nullptr);
        CALayoutObject& object = column->AddAttached(std::move(made));
        object.SetKey(CALayoutKey{f.kind, f.number, 0, 0, 0}, 0, 0, 0);
        object.SetAnchorLine(f.anchor);
        // The number sets the height on the page: figure 1 runs from 40 to 70, figure 5 from 200
        // to 230.
        object.SetRect({f.x, 40 * f.number, f.x + 100, 40 * f.number + 30});
    }

    // Within one line: only the figures of that line between the two offsets.
    CALineCollector oneLine;
    EXPECT_EQ(oneLine.CollectBetween(*document.manager, CALineCollector::kMainText, {2, 2}, {2, 6},
                                     layout_kind::kFigureFrame),
              1);
    std::vector<int32_t> anchors;
    EXPECT_EQ(Numbers(oneLine, &anchors), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(anchors, (std::vector<int32_t>{2, 2}));
    CALayoutRect bounds;
    EXPECT_EQ(oneLine.GetBounds(bounds), 1);
    // The union of figures 1 and 5: left and top come from figure 1, right and bottom from figure
    // 5.
    EXPECT_EQ(bounds.Left, left);
    EXPECT_EQ(bounds.Top, 40);
    EXPECT_EQ(bounds.Right, right + 100);
    EXPECT_EQ(bounds.Bottom, 230);

    // Over several lines the inline offsets still bound every figure.
    CALineCollector lines;
    EXPECT_EQ(lines.CollectBetween(*document.manager, CALineCollector::kMainText, {1, 2}, {3, 6},
                                   layout_kind::kFigureFrame),
              1);
    EXPECT_EQ(Numbers(lines), (std::vector<int32_t>{1, 3, 5}));

    // A band of the draft view over line 2, as wide as the page.
    const int32_t y = area.LinesAt(2).GetLineDraftY(2);
    CALineCollector band;
    // Only the third argument differs between the two calls: 0 finds nothing and leaves the
    // collector empty, 1 finds the figures. The same collector can be filled again after an empty
    // answer.
    EXPECT_EQ(band.CollectInRect(*document.manager, {0, y, 1000000, y}, 0, CALineCollector::kMainText,
                                 layout_kind::kFigureFrame),
              0);
    EXPECT_EQ(band.First(), -1);
    EXPECT_EQ(band.CollectInRect(*document.manager, {0, y, 1000000, y}, 1, CALineCollector::kMainText,
                                 layout_kind::kFigureFrame),
              1);
    // The band starts at 0 and is far wider than the figures' offsets, so 2 and 6 now count too; 3
    // still fails by its line and 4 by its kind.
    EXPECT_EQ(Numbers(band), (std::vector<int32_t>{1, 2, 5, 6}));
}

}  // namespace
}  // namespace vlk::testing
