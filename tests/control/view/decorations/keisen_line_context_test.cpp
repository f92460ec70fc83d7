// The line context of ruled lines: points to device coordinates for the draft forms, the turn
// of a turned draft line, the mapping of flowed text, and corners of a turned line.

#include <gtest/gtest.h>

#include "control/view/decorations/keisen_line_context.h"
#include "control/view/decorations/keisen_row.h"
#include "control/view/decorations/view_keisen.h"
#include "tests/control/view/decorations/keisen_painter_recorder.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;
using Interface = CKeisenLineContext::Interface;

// Checks how a line context converts points and flowed positions, and how a row is drawn through a
// turned one. The helper builds a draft context with a distinct value for each offset and extent,
// so an expected number shows which terms went in: for the point (100, 200), x 110 is 100 plus the
// offset 10. Most tests call the conversions directly; the last goes through DrawRow and reads the
// corner from a recorder.
CKeisenLineContext Draft(Interface kind, int32_t turn) {
    CKeisenLineContext line;
    line.kind = kind;
    line.draft = 1;
    line.turn = turn;
    line.xOffset = 10;
    line.halfSpacing = 5;
    line.extent = 1000;
    line.secondExtent = 2000;
    return line;
}

// The turn swaps the axes: x 800 is the extent 1000 less the point's y of 200, and y 105 lies 5
// past its x of 100. Op 1 cancels the turn; a draft line then still adds 10 and 5, while the other
// interface leaves the point alone.
TEST(KeisenLineContext, PointsBecomeDeviceCoordinatesByTheFormOfTheLine) {
    CKeisenLineContext page;
    const struct {
        const char* name;
        CKeisenLineContext line;
        int32_t op;
        gfx::Point expected;
    } cases[] = {
        {"page without a layout", page, 0, {100, 200}},
        {"draft", Draft(Interface::kDraft, 0), 0, {110, 205}},
        {"turned draft", Draft(Interface::kDraft, 1), 0, {800, 105}},
        {"turned draft without the turn", Draft(Interface::kDraft, 1), 1, {110, 205}},
        {"turned other interface", Draft(Interface::kOther, 1), 0, {800, 105}},
        {"other interface without the turn", Draft(Interface::kOther, 1), 1, {100, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.line.ToDevice({100, 200}, c.op), c.expected);
    }
}

TEST(KeisenLineContext, OnlyATurnedDraftLineOffAPageInterfaceIsTurned) {
    const struct {
        Interface kind;
        int32_t turn;
        int32_t draft;
        gfx::Point expected;
    } cases[] = {
        {Interface::kOther, 1, 1, {1000 - 5 - 200, 10 + 100 + 5}},
        {Interface::kDraft, 1, 1, {1000 - 5 - 200, 10 + 100 + 5}},
        {Interface::kPage, 1, 1, {100, 200}},
        {Interface::kOther, 0, 1, {100, 200}},
        {Interface::kOther, 1, 0, {100, 200}},
    };
    for (const auto& c : cases) {
        CKeisenLineContext line = Draft(c.kind, c.turn);
        line.draft = c.draft;
        // Turn needs a kind other than kPage, a turn and a draft together; in the cases that lack
        // one, the point comes back unchanged. Turned, (100, 200) becomes (795, 115).
        EXPECT_EQ(line.Turn({100, 200}), c.expected);
    }
    EXPECT_TRUE(Draft(Interface::kOther, 1).IsVertical(0));
    EXPECT_FALSE(Draft(Interface::kOther, 1).IsVertical(1));
    EXPECT_EQ(Draft(Interface::kDraft, 0).RowLowerY(), 0);
}

TEST(KeisenLineContext, FlowedTextMapsYBetweenItsPositions) {
    const int32_t source[] = {0, 100, 300};
    const int32_t target[] = {0, 50, 150};
    CKeisenLineContext line;
    line.sourcePositions = source;
    line.targetPositions = target;
    line.positionCount = 3;
    const struct {
        int32_t y;
        int32_t expected;
    } cases[] = {{50, 50}, {150, 150}, {100, 150}, {-5, -5}, {300, 300}, {400, 400}};
    // A y takes the target at the upper end of its source interval, without interpolation: 50 lies
    // between 0 and 100 and gives 50, while 100 and 150 both give 150. Below the first source
    // position, or from the last one on, y is unchanged.
    for (const auto& c : cases) EXPECT_EQ(line.MapFlowedY(c.y), c.expected) << c.y;
    line.positionCount = 0;
    EXPECT_EQ(line.MapFlowedY(50), 50);
}

TEST(KeisenLineContext, TheCornersOfATurnedLineMoveTheirRolesOneSideOn) {
    KeisenRowRecords row;
    KeisenRuleRecord vertical;
    vertical.span = 1;
    vertical.kind = 1;
    row.verticals = {vertical};
    KeisenRuleRecord horizontal = vertical;
    horizontal.endX = 1000;
    row.horizontals = {horizontal};
    row.baseCharSize = 160;
    CKeisenLineContext line = Draft(Interface::kOther, 1);
    line.upperY = 0;
    line.splitY = 400;
    line.lowerY = 800;
    KeisenRecorder out;
    CAViewKeisen keisen(nullptr, nullptr, nullptr, nullptr, nullptr);
    keisen.DrawRow(line, row, KeisenLook{}, out);

    ASSERT_EQ(out.rects.size(), 1u);
    // The turn subtracts y from the extent, so the edges change places: y 400 gives the left edge
    // 595 and y 200 the right edge 795.
    const auto& corner = out.rects[0];
    // (0, 200)-(200, 400) turned: the line runs down the left side, the vertical along the top.
    EXPECT_EQ(corner.rect, (gfx::Rect{1000 - 5 - 400, 10 + 0 + 5, 1000 - 5 - 200, 10 + 200 + 5}));
    EXPECT_EQ(corner.pens.sides[3].kind, 1);  // the horizontal's pen on side D
    EXPECT_EQ(corner.pens.sides[0].kind, 1);  // the vertical's on side A
    EXPECT_EQ(corner.pens.joins[3], keisen_joint::kSingle);
}

}  // namespace
}  // namespace vlk::testing
