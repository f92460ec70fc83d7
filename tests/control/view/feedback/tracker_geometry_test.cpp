// The geometry of the mark kinds: band pieces over several areas, strokes interpolated across
// areas, the table outline's crosses and division lines, and split segments of a chain.

#include <gtest/gtest.h>

#include "control/view/feedback/band_tracker.h"
#include "control/view/feedback/grid_tracker.h"
#include "control/view/feedback/segment_chain_tracker.h"
#include "control/view/feedback/stroke_tracker.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

// Three body areas on pages 0, 1 and 2, stacked in the text flow.
const CTrackShape kThreeAreas[] = {
    {{1000, 2000, 9000, 12000}, DrawHint{0, 0}},
    {{1000, 2000, 9000, 12000}, DrawHint{0, 1}},
    {{1000, 2000, 9000, 12000}, DrawHint{0, 2}},
};

gfx::Rect RectOf(const CATracker& mark, int32_t index) {
    const auto* rectangle = dynamic_cast<const CRirRectangle*>(mark.Primitive(index));
    return rectangle != nullptr ? rectangle->GetRect() : gfx::Rect{-1, -1, -1, -1};
}

std::pair<gfx::Point, gfx::Point> LineOf(const CATracker& mark, int32_t index) {
    const auto* line = dynamic_cast<const CRirLine*>(mark.Primitive(index));
    return line != nullptr ? std::pair{line->From(), line->To()} : std::pair<gfx::Point, gfx::Point>{};
}

TEST(TrackerGeometry, BandPiecesOverOneAndThreeAreas) {
    struct Case {
        bool vertical;
        size_t areas;
        std::vector<gfx::Rect> pieces;
    };
    const Case cases[] = {
        {false, 1, {{3000, 4000, 5000, 6000}}},
        // The middle piece covers its whole area between the offsets, past the edges.
        {false, 3, {{3000, 4000, 4000, 13000}, {3000, 1000, 4000, 13000}, {3000, 1000, 4000, 6000}}},
        {true, 3, {{0, 4000, 3000, 5000}, {0, 4000, 10000, 5000}, {4000, 4000, 10000, 5000}}},
    };
    for (const Case& c : cases) {
        CATrackerList list(nullptr);
        auto* band = dynamic_cast<CABandTracker*>(list.Create(404, kBandMark));
        band->SetVertical(c.vertical);
        const CTrackPos end{c.areas == 1 ? 5000 : 4000, 6000, DrawHint{0, static_cast<int32_t>(c.areas) - 1}};
        const CTrackPos endVertical{4000, 5000, DrawHint{0, 2}};
        ASSERT_EQ(band->SetBand({3000, 4000, {0, 0}}, c.vertical ? endVertical : end, std::span(kThreeAreas, c.areas)), 1);
        ASSERT_EQ(band->PrimitiveCount(), static_cast<int32_t>(c.pieces.size()));
        for (int32_t i = 0; i < band->PrimitiveCount(); ++i) {
            EXPECT_EQ(RectOf(*band, i), c.pieces[static_cast<size_t>(i)]) << c.vertical << " piece " << i;
            EXPECT_EQ(band->Record(i)->clip, kThreeAreas[i].clip);
            EXPECT_EQ(band->Record(i)->page.page, i);
        }
    }
    CATrackerList list(nullptr);
    auto* band = dynamic_cast<CABandTracker*>(list.Create(404, kBandMark));
    EXPECT_EQ(band->SetBand({0, 0, {0, 0}}, {1, 1, {0, 0}}, {}), 0);
}

TEST(TrackerGeometry, StrokesAcrossAreas) {
    CATrackerList list(nullptr);
    auto* stroke = dynamic_cast<CAStrokeTracker*>(list.Create(404, kLineStrokeMark));
    // 20000 down through the three areas and 2000 to the right: one to the right per ten down.
    ASSERT_EQ(stroke->SetStroke({2000, 7000, {0, 0}}, {4000, 7000, {0, 2}}, kThreeAreas), 1);
    ASSERT_EQ(stroke->PrimitiveCount(), 3);
    EXPECT_EQ(LineOf(*stroke, 0), (std::pair{gfx::Point{2000, 7000}, gfx::Point{2500, 12000}}));
    EXPECT_EQ(LineOf(*stroke, 1), (std::pair{gfx::Point{2500, 2000}, gfx::Point{3500, 12000}}));
    EXPECT_EQ(LineOf(*stroke, 2), (std::pair{gfx::Point{3500, 2000}, gfx::Point{4000, 7000}}));
    EXPECT_EQ(stroke->Record(1)->page.page, 1);
    // Started in the last area: built from the end, the same line.
    ASSERT_EQ(stroke->SetStroke({4000, 7000, {0, 2}}, {2000, 7000, {0, 0}}, kThreeAreas), 1);
    EXPECT_EQ(LineOf(*stroke, 0), (std::pair{gfx::Point{2000, 7000}, gfx::Point{2500, 12000}}));
    EXPECT_EQ(stroke->PrimitiveCount(), 3);
    // Started in a middle area, or ending outside the other end area: refused, nothing changed.
    EXPECT_EQ(stroke->SetStroke({2000, 7000, {0, 1}}, {4000, 7000, {0, 2}}, kThreeAreas), 0);
    EXPECT_EQ(stroke->SetStroke({2000, 7000, {0, 0}}, {4000, 7000, {0, 1}}, kThreeAreas), 0);
    // Two areas with no distance down: the bottom of one meets the top of the next.
    const CTrackShape flat[] = {{{0, 0, 100, 100}, DrawHint{0, 0}}, {{0, 0, 100, 100}, DrawHint{0, 1}}};
    EXPECT_EQ(stroke->SetStroke({10, 100, {0, 0}}, {20, 0, {0, 1}}, flat), 0);
    EXPECT_EQ(stroke->PrimitiveCount(), 3);

    auto* cross = dynamic_cast<CACrossStrokeTracker*>(list.Create(404, kCrossStrokeMark));
    ASSERT_EQ(cross->SetStroke({2000, 7000, {0, 0}}, {4000, 8000, {0, 0}}, std::span(kThreeAreas, 1)), 1);
    ASSERT_EQ(cross->AddCross({3000, 3000, {0, 0}}), 1);
    EXPECT_EQ(cross->AddCross({3000, 3000, {0, 0}}), 0);
    // A stroke over more areas goes before the cross, which stays last.
    ASSERT_EQ(cross->SetStroke({2000, 7000, {0, 0}}, {4000, 7000, {0, 2}}, kThreeAreas), 1);
    EXPECT_EQ(cross->GetStrokeCount(), 3);
    EXPECT_EQ(LineOf(*cross, 3), (std::pair{gfx::Point{3000, 2900}, gfx::Point{3000, 3100}}));
    EXPECT_EQ(cross->RemoveCross(), 1);
    EXPECT_EQ(cross->RemoveCross(), 0);
    EXPECT_EQ(cross->PrimitiveCount(), 3);
}

TEST(TrackerGeometry, TableOutlineDivisionsThroughItsPoints) {
    CATrackerList list(nullptr);
    auto* grid = dynamic_cast<CAGridTracker*>(list.Create(404, kGridMark));
    const CTrackShape page[] = {{{}, DrawHint{0, 0}}};
    EXPECT_EQ(grid->SetPoints(std::span<const CTrackPos>{}, true), 0);  // no band yet
    ASSERT_EQ(grid->SetGrid({1000, 1000, {0, 0}}, {5000, 4000, {0, 0}}, page, false), 1);
    const CTrackPos points[] = {
        {1000, 2000, {0, 0}},  // on the left edge: a row line only
        {3000, 2000, {0, 0}},  // the same row again, and a column
        {3000, 4000, {0, 0}},  // on the bottom edge and in a used column: nothing
        {9000, 9000, {0, 0}},  // outside the band
    };
    ASSERT_EQ(grid->SetPoints(points, true), 1);
    EXPECT_EQ(grid->PointCount(), 4);
    ASSERT_EQ(grid->DivisionCount(), 2);
    const int32_t first = grid->PrimitiveCount() - 2;
    EXPECT_EQ(LineOf(*grid, first), (std::pair{gfx::Point{1000, 2000}, gfx::Point{5000, 2000}}));
    EXPECT_EQ(LineOf(*grid, first + 1), (std::pair{gfx::Point{3000, 1000}, gfx::Point{3000, 4000}}));
    EXPECT_EQ(LineOf(*grid, 1), (std::pair{gfx::Point{1000, 1900}, gfx::Point{1000, 2100}}));  // the first cross

    // Fewer points keep the crosses of the leading ones; the divisions follow.
    ASSERT_EQ(grid->SetPoints(std::span(points, 1), true), 1);
    EXPECT_EQ(grid->PrimitiveCount(), 1 + 2 + 1);
    // An empty band piece becomes a line.
    ASSERT_EQ(grid->SetGrid({1000, 1000, {0, 0}}, {1000, 4000, {0, 0}}, page, false), 1);
    EXPECT_NE(dynamic_cast<const CRirLine*>(grid->Primitive(0)), nullptr);
}

TEST(TrackerGeometry, ChainSegmentsSplitOverAreas) {
    CATrackerList list(nullptr);
    auto* chain = dynamic_cast<CASegmentChainTracker*>(list.Create(404, kSegmentChainMark));
    const CTrackPos points[] = {{2000, 3000, {0, 0}}, {6000, 3000, {0, 0}}, {6000, 5000, {0, 2}}};
    ASSERT_EQ(chain->SetPolyline(points, kThreeAreas), 1);
    EXPECT_EQ(std::vector<int32_t>(chain->PieceTags().begin(), chain->PieceTags().end()),
              (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(LineOf(*chain, 1), (std::pair{gfx::Point{6000, 3000}, gfx::Point{6000, 12000}}));
    EXPECT_EQ(LineOf(*chain, 2), (std::pair{gfx::Point{6000, 2000}, gfx::Point{6000, 5000}}));
    EXPECT_EQ(LineOf(*chain, 3), (std::pair{gfx::Point{6000, 2000}, gfx::Point{6000, 12000}}));
    EXPECT_EQ(chain->Record(3)->page.page, 1);
    // The last two pieces lie in different areas: the split segment cannot be taken back.
    EXPECT_EQ(chain->RemoveLastSegment(), 0);

    const CTrackPos outside[] = {{2000, 3000, {0, 0}}, {6000, 3000, {0, 7}}};
    EXPECT_EQ(chain->SetPolyline(outside, kThreeAreas), 0);
    EXPECT_EQ(chain->PrimitiveCount(), 0);

    ASSERT_EQ(chain->AppendPoint({2000, 3000, {0, 0}}, kThreeAreas[0]), 1);
    ASSERT_EQ(chain->AppendPoint({5000, 3000, {0, 0}}, kThreeAreas[0]), 1);
    EXPECT_EQ(chain->PrimitiveCount(), 2);
    EXPECT_EQ(LineOf(*chain, 0), (std::pair{gfx::Point{2000, 3000}, gfx::Point{5000, 3000}}));
    ASSERT_EQ(chain->MoveEnd({5000, 8000, {0, 0}}, kThreeAreas[0]), 1);
    EXPECT_EQ(LineOf(*chain, 1), (std::pair{gfx::Point{5000, 3000}, gfx::Point{5000, 8000}}));
    EXPECT_EQ(chain->MoveEnd({5000, 8000, {0, 1}}, kThreeAreas[0]), 0);
    ASSERT_EQ(chain->RemoveLastSegment(), 1);
    EXPECT_EQ(chain->SegmentStart().x, 2000);
    EXPECT_EQ(chain->SegmentEnd().x, 5000);
    EXPECT_EQ(chain->PrimitiveCount(), 1);
}

}  // namespace
}  // namespace vlk::testing
