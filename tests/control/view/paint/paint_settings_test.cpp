#include "control/view/paint/paint_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "control/view/panes/page_arrangement.h"

namespace vlk {
namespace {

TEST(PaintSettingsTest, WhetherAPaintDraws) {
    CViewSettings settings;
    const struct {
        int32_t state;
        uint32_t mask;
        bool draws;
    } cases[] = {
        {kDelayIdle, 0, true},
        {kDelayIdle, 0x107C, true},
        {kDelayIdle, 0x107D, false},
        {kDelayIdle, 0x3FDA | 0x107D, false},
        {1, 0x107D, true},
        {3, 0x107D, true},
        {kDelayedPass, 0, false},
        {kDelayedPass, 0x0100, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PaintDraws(settings, c.state, c.mask), c.draws) << c.state << " " << std::hex << c.mask;
    }
    // The stop switch of the current block wins over every state.
    settings.Current().markFlags |= kMarkNoPainting;
    EXPECT_FALSE(PaintDraws(settings, 1, 0));
    EXPECT_FALSE(PaintDraws(settings, kDelayIdle, 0));
}

// The words a class switches, read back from an adjusted copy.
struct Words {
    uint32_t lineFlags, markFlags, pageDeco, imageFlags, layoutFrame, oleFrame;
    int32_t grid;
};

Words Read(CViewSettings& s) {
    return {s.Current().lineFlags,
            s.Image().markFlags,
            s.Image().pageDeco,
            s.Image().imageFlags,
            s.GetLayoutFrameFlags(kTargetCurrent)->flags,
            s.GetOleFrameFlags(kTargetCurrent)->flags,
            s.Grid().display};
}

TEST(PaintSettingsTest, HeldBackClassesAreSwitchedOff) {
    CViewSettings base;
    base.Current().lineFlags = 0x42F & ~kLineBetweenLine;  // no between-line change in the way
    base.Image().pageDeco = 0x207;
    base.Image().imageFlags = 0x1;
    base.Grid().display = 1;
    base.GetLayoutFrameFlags(kTargetCurrent)->flags = 0x1D;
    base.GetOleFrameFlags(kTargetCurrent)->flags = 0x1D;
    const Words before = Read(base);
    const struct {
        int32_t state;
        uint32_t mask;
        Words expected;
    } cases[] = {
        // The delayed pass keeps the classes of the mask and switches off the rest.
        {kDelayedPass, 0x107D, before},
        {kDelayedPass,
         0x107D & ~kDrawClassText,
         {before.lineFlags & ~kLineText, before.markFlags & ~kMarkBackground, before.pageDeco & ~0x4u,
          before.imageFlags, 0x15, 0x1D, 1}},
        {kDelayedPass,
         0x107D & ~kDrawClassFrameContents,
         {before.lineFlags, before.markFlags, before.pageDeco, before.imageFlags, 0x05, 0x04, 1}},
        {kDelayedPass,
         0x107D & ~kDrawClassPageLines,
         {before.lineFlags, before.markFlags, before.pageDeco & ~0x3u, before.imageFlags, 0x1D, 0x1D, 0}},
        {kDelayedPass,
         0x107D & ~(kDrawClassRuledLines | kDrawClassPaperCache | kDrawClassFrameOutline),
         {before.lineFlags & ~kLineRuledLines, before.markFlags, before.pageDeco, 0, 0x19, 0x19, 1}},
        // A state-0 request switches off what it holds; of the text class only the text.
        {kDelayIdle,
         kDrawClassText,
         {before.lineFlags & ~kLineText, before.markFlags, before.pageDeco, 1, 0x1D, 0x1D, 1}},
        {kDelayIdle,
         kDrawClassDraftObjects,
         {before.lineFlags & ~kLineDraftObjects, before.markFlags, before.pageDeco, 1, 0x1D, 0x1D, 1}},
        // Other states change nothing.
        {1, 0, before},
    };
    for (const auto& c : cases) {
        CViewSettings copy = base;
        AdjustPaintSettings(copy, {c.state, c.mask, 1, 0, kKeepAll, 100});
        const Words got = Read(copy);
        const std::string at = std::to_string(c.state) + " mask " + std::to_string(c.mask);
        EXPECT_EQ(got.lineFlags, c.expected.lineFlags) << at;
        EXPECT_EQ(got.markFlags, c.expected.markFlags) << at;
        EXPECT_EQ(got.pageDeco, c.expected.pageDeco) << at;
        EXPECT_EQ(got.imageFlags & 0x1, c.expected.imageFlags & 0x1) << at;
        EXPECT_EQ(got.layoutFrame, c.expected.layoutFrame) << at;
        EXPECT_EQ(got.oleFrame, c.expected.oleFrame) << at;
        EXPECT_EQ(got.grid, c.expected.grid) << at;
    }
}

TEST(PaintSettingsTest, CopyFittedToModeSheetSidesAndZoom) {
    CViewSettings base;
    base.Current().lineFlags = 0x42F;  // between-line marks and draft objects on
    base.Image().pageDeco = 0xA54;     // no margin line, no crop marks
    base.GetAtlasFrameFlags(kTargetCurrent)->flags = 0x18;
    constexpr uint32_t kPageLines = kDecoMarginLine | kDecoTombo;

    // Defaults at 100 %: only the guide line bit follows the image screen type.
    CViewSettings plain = base;
    AdjustPaintSettings(plain, {kDelayIdle, 0, 1, 0, kKeepAll, 100});
    EXPECT_EQ(plain.Current().lineFlags, 0x42Fu);
    EXPECT_EQ(plain.Image().pageDeco, 0xA54u);
    EXPECT_TRUE(plain.Image().imageFlags & kImageGuideLine);

    // Function mode 10 shows atlas frames; an active sheet hides draft objects; cut sides drop
    // the preview marks.
    CViewSettings fitted = base;
    AdjustPaintSettings(fitted, {kDelayIdle, 0, 10, 1, kKeepTop | kKeepBottom, 100});
    EXPECT_EQ(fitted.GetAtlasFrameFlags(kTargetCurrent)->flags, 0x19u);
    EXPECT_FALSE(fitted.Current().lineFlags & kLineDraftObjects);
    EXPECT_FALSE(fitted.Image().pageDeco & kDecoPreviewMarks);

    // At 50 % or less, and with the grid shown, between-line marks give way to the page lines.
    for (const auto& [zoom, grid] : {std::pair{50, 0}, std::pair{100, 1}}) {
        CViewSettings copy = base;
        copy.Grid().display = grid;
        AdjustPaintSettings(copy, {kDelayIdle, 0, 1, 0, kKeepAll, zoom});
        EXPECT_FALSE(copy.Current().lineFlags & kLineBetweenLine) << zoom;
        EXPECT_EQ(copy.Image().pageDeco & kPageLines, kPageLines) << zoom;
    }
    CViewSettings at51 = base;
    AdjustPaintSettings(at51, {kDelayIdle, 0, 1, 0, kKeepAll, 51});
    EXPECT_TRUE(at51.Current().lineFlags & kLineBetweenLine);

    // The guide line is drawn by the units in the image screen type only.
    CViewSettings print = base;
    print.SetScreenType(kScreenPrint);
    print.Print().imageFlags |= kImageGuideLine;
    AdjustPaintSettings(print, {kDelayIdle, 0, 1, 0, kKeepAll, 100});
    EXPECT_FALSE(print.Print().imageFlags & kImageGuideLine);
}

}  // namespace
}  // namespace vlk
