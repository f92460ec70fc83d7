// A table row's ruled lines as pieces: vertical pieces per half, horizontal runs along the
// edges, read from entries or from the row's stored grid item through the operator.
#include <gtest/gtest.h>

#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/records/line_grid_item.h"
#include "control/tablerows/keisen_operator.h"
#include "control/tablerows/keisen_piece_enumerator.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

LineGridEntry Entry(uint16_t flags, int32_t segment = kTopSegment, int16_t style = 1, uint32_t color = 0) {
    LineGridEntry entry;
    entry.Flags = flags;
    SetLineSegment(entry, segment, style, color);
    return entry;
}

std::vector<KeisenHorizontalRun> Runs(CKeisenPieceEnumerator& pieces) {
    std::vector<KeisenHorizontalRun> runs;
    for (KeisenHorizontalRun run; pieces.NextRun(run) != 0;) runs.push_back(run);
    return runs;
}

TEST(KeisenPieceEnumeratorTest, VerticalPiecesComeFromEachHalfInOrder) {
    std::vector<LineGridEntry> entries(8);
    entries[5] = Entry(keisen_flag::kLowerVertical | keisen_flag::kKind2, kLowerVerticalSegment, 4, 0xABCDEF);
    entries[5].Record[8 + kLowerVerticalSegment] = 1;  // drawn in the back colour
    entries[6] = Entry(keisen_flag::kUpperVertical | keisen_flag::kLowerVertical | keisen_flag::kKind1 | keisen_flag::kKind2);
    CKeisenPieceEnumerator pieces;
    ASSERT_EQ(pieces.Build(entries), 1);
    EXPECT_EQ(pieces.RunCount(), 0u);
    KeisenVerticalPiece piece;
    ASSERT_EQ(pieces.NextVertical(piece), 1);
    EXPECT_EQ(piece.Type, KeisenVerticalPiece::kLowerHalf);
    EXPECT_EQ(piece.Position, 5);
    EXPECT_EQ(piece.Style, 4);
    EXPECT_EQ(piece.Color, 0xABCDEFu);
    EXPECT_EQ(piece.Back, 1u);
    EXPECT_EQ(piece.Code, 32);
    ASSERT_EQ(pieces.NextVertical(piece), 1);
    EXPECT_EQ(piece.Type, KeisenVerticalPiece::kUpperHalf);
    EXPECT_EQ(piece.Code, 16);  // kind 1 wins over kind 2
    ASSERT_EQ(pieces.NextVertical(piece), 1);
    EXPECT_EQ(piece.Type, KeisenVerticalPiece::kLowerHalf);
    EXPECT_EQ(pieces.NextVertical(piece), 0);
    EXPECT_EQ(pieces.NextVertical(piece), 0);
    EXPECT_FALSE(pieces.HasNextVertical());
}

// A run goes on over equal looks until a corner closes it between two positions; its corner
// bits and marks come from its first and last position.
TEST(KeisenPieceEnumeratorTest, RunsEndAtAChangeOfLooksOrAClosingCorner) {
    struct Case {
        const char* what;
        int changed;  // 0 none, 1 colour at position 3, 2 end corner at 2, 3 start corner at 3
        std::vector<std::pair<int32_t, int32_t>> runs;
    };
    const Case cases[] = {
        {"equal looks", 0, {{1, 4}}},
        {"a colour change", 1, {{1, 3}, {3, 4}}},
        {"an end corner before the next position", 2, {{1, 3}, {3, 4}}},
        {"a start corner at the next position", 3, {{1, 3}, {3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LineGridEntry> entries(6);
        for (int32_t i = 1; i <= 3; ++i) entries[i] = Entry(keisen_flag::kTopLine, kTopSegment, 2, 0x10);
        entries[1].Record[12] = 5;
        entries[1].Flags |= keisen_flag::kCorner1;
        if (c.changed == 1) SetLineSegment(entries[3], kTopSegment, 2, 0x20);
        if (c.changed == 2) entries[2].Flags |= keisen_flag::kCorner2;
        if (c.changed == 3) entries[3].Flags |= keisen_flag::kCorner1;
        entries[3].Record[13] = 6;
        // a bottom line under position 4 alone
        entries[4] = Entry(keisen_flag::kBottomLine | keisen_flag::kCorner4, kBottomSegment, 7, 0);
        entries[4].Record[15] = 9;
        CKeisenPieceEnumerator pieces;
        ASSERT_EQ(pieces.Build(entries), 1);
        const std::vector<KeisenHorizontalRun> runs = Runs(pieces);
        ASSERT_EQ(runs.size(), c.runs.size() + 1);
        for (size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(runs[i].Type, KeisenHorizontalRun::kTopEdge);
            EXPECT_EQ(runs[i].Start, c.runs[i].first) << i;
            EXPECT_EQ(runs[i].End, c.runs[i].second) << i;
        }
        EXPECT_EQ(runs[0].Style, 2);
        EXPECT_EQ(runs[0].StartCorners, keisen_flag::kCorner1);
        EXPECT_EQ(runs[0].StartMark, 5);
        EXPECT_EQ(runs[c.runs.size() - 1].EndMark, 6);
        const KeisenHorizontalRun& bottom = runs.back();
        EXPECT_EQ(bottom.Type, KeisenHorizontalRun::kBottomEdge);
        EXPECT_EQ(bottom.Start, 4);
        EXPECT_EQ(bottom.End, 5);
        EXPECT_EQ(bottom.Style, 7);
        EXPECT_EQ(bottom.StartCorners, keisen_flag::kCorner4);
        EXPECT_EQ(bottom.EndCorners, keisen_flag::kCorner4);
        EXPECT_EQ(bottom.EndMark, 9);
    }
}

// Through the operator: the row's stored item gives its pieces; a damaged item (its count
// claims more entries than it holds) gives none, and the pieces of the row before go.
TEST(KeisenPieceEnumeratorTest, TheOperatorReadsTheRowsStoredGridItem) {
    CVireonControl control;
    CKeisenOperator service(control);
    KeisenVerticalPiece piece;
    EXPECT_EQ(service.NextVertical(piece), 0);
    EXPECT_FALSE(service.HasNextRun());

    CTextStore store(nullptr, 0, false);
    ASSERT_EQ(store.InsertChars(0, 3, u"ab\n"), 3);
    CAttrBlock block(&store);
    int32_t length = 0;
    ASSERT_EQ(block.Create(0, length), 1);
    std::vector<LineGridEntry> entries(4, Entry(keisen_flag::kTopLine | keisen_flag::kUpperVertical));
    std::vector<char16_t> units = EncodeLineGridItem(entries);
    int32_t delta = 0;
    ASSERT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta), 1);
    ASSERT_EQ(service.LoadParagraph(store, 0), 1);
    EXPECT_TRUE(service.HasNextVertical());
    int32_t verticals = 0;
    while (service.NextVertical(piece) != 0) ++verticals;
    EXPECT_EQ(verticals, 4);
    KeisenHorizontalRun run;
    ASSERT_EQ(service.NextRun(run), 1);
    EXPECT_EQ(run.End, 4);

    units.pop_back();
    ASSERT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta), 1);
    EXPECT_EQ(service.LoadParagraph(store, 0), 0);
    EXPECT_FALSE(service.HasNextVertical());
    EXPECT_FALSE(service.HasNextRun());
    service.DropPieces();
    EXPECT_EQ(service.NextRun(run), 0);
}

}  // namespace
}  // namespace vlk
