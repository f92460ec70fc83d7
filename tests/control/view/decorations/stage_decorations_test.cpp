// The stage's row cache drawn on a canvas at the end of a stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/view/decorations/keisen_row.h"
#include "control/view/decorations/stage_decorations.h"
#include "control/view/decorations/view_keisen.h"
#include "control/view/panes/view_settings.h"
#include "tests/control/view/canvas/trace_canvas.h"
#include "tests/control/view/decorations/keisen_painter_recorder.h"

namespace vlk::testing {
namespace {

// Follows one vertical line through the stage's row cache. DrawRow, given a cache, stores the line
// there and leaves the painter untouched; Flush then draws it on the canvas and empties the cache,
// so a second Flush adds nothing.
TEST(StageDecorations, TheFlushDrawsTheHeldLinesOnTheCanvasAndEmptiesTheCache) {
    KeisenRowRecords row;
    KeisenRuleRecord vertical;
    // Span 2 is the half below splitY, the part of a row that is held back.
    vertical.span = 2;
    vertical.x = 100;
    vertical.kind = 1;
    vertical.colour = 0x0000FF;
    row.verticals = {vertical};
    row.baseCharSize = 160;
    CKeisenLineContext line;
    line.upperY = 10;
    line.splitY = 20;
    line.lowerY = 200;

    CStageDecorations cache;
    // DrawRow gets its line, row, look and painter as arguments, so the other pointers can stay
    // null here.
    CAViewKeisen keisen(nullptr, nullptr, nullptr, nullptr, &cache);
    KeisenRecorder nothingYet;
    keisen.DrawRow(line, row, KeisenLook{}, nothingYet);
    EXPECT_TRUE(nothingYet.lines.empty());
    ASSERT_FALSE(cache.IsEmpty());

    TraceCanvas canvas;
    CViewSettings settings;
    cache.Flush(canvas, settings);
    EXPECT_TRUE(cache.IsEmpty());
    EXPECT_EQ(canvas.TopSavedMode(), nullptr);  // the copy mode was popped again
    const auto& trace = canvas.Lines();
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                            [](const std::string& l) { return l.find("0000ff") != std::string::npos; }))
        << ::testing::PrintToString(trace);

    // Noted before the second flush, so that anything it drew would show as a longer trace.
    const size_t drawn = trace.size();
    cache.Flush(canvas, settings);  // nothing held: nothing drawn
    EXPECT_EQ(canvas.Lines().size(), drawn);
}

}  // namespace
}  // namespace vlk::testing
