// The grid and screen settings dialogs: the grid's line-and-character and length forms with the
// fitting rule and the record's unconverted or rounded intervals; the screen settings' list
// items as zoom kinds, the pages applied only when present, the selection recomputed after a
// view change, the cursor brought into view when the pages side by side change, and the
// recorded statement's arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/view/grid_settings.h"
#include "library/view/screen_detail_settings.h"
#include "tests/library/view/view_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;
using Items = std::vector<std::pair<int32_t, int32_t>>;

void RunWith(ProcedureFunction procedure, const Items& items) {
    CMacroValue data;
    MakeDialogData(data, items);
    RunProcedure(procedure, CMacroArgSpec().SetValueRef(&data));
}

TEST(GridSettingsTest, PatternAndUnitChooseTheIntervalsAndTheFitting) {
    struct Case {
        int32_t pattern, unit, fit;
        Lines grid;
        std::string record;
    };
    const Items base = {{1, 1}, {3, 255}, {5, 7}, {6, 9}, {8, 2}, {9, 3}, {10, 1}};
    const Case cases[] = {
        {4, 1, 0,
         {"grid.PATTERN=4", "grid.LCHINTERVAL=2", "grid.LCVINTERVAL=1", "grid.LCHSNAPDIVIDE=1", "grid.LCVSNAPDIVIDE=1",
          "grid.UNIT=4", "grid.UNIT=1", "grid.COLOR=255", "grid.SNAPMODE=1", "grid.ISADJUSTMARGIN=1"},
         "RECORDMACRO(353,[1,1,255,1,7,9,2,3,1,2,0])"},
        {2, 4, 0,
         {"grid.PATTERN=2", "grid.LCHINTERVAL=7", "grid.LCVINTERVAL=9", "grid.LCHSNAPDIVIDE=2", "grid.LCVSNAPDIVIDE=3",
          "grid.UNIT=4", "grid.COLOR=255", "grid.SNAPMODE=1", "grid.ISADJUSTMARGIN=1"},
         "RECORDMACRO(353,[1,3,255,4,7,9,2,3,1,2,0])"},
        {1, 1, 0,
         {"grid.PATTERN=1", "grid.HINTERVAL=7", "grid.VINTERVAL=9", "grid.HSNAPDIVIDE=2", "grid.VSNAPDIVIDE=3",
          "grid.UNIT=1", "grid.COLOR=255", "grid.SNAPMODE=1", "grid.ISADJUSTMARGIN=0"},
         "RECORDMACRO(353,[1,2,255,1,7,9,2,3,1,2,0])"},
        {3, 0, 1,
         {"grid.PATTERN=3", "grid.HINTERVAL=7", "grid.VINTERVAL=9", "grid.HSNAPDIVIDE=2", "grid.VSNAPDIVIDE=3",
          "grid.UNIT=0", "grid.COLOR=255", "grid.SNAPMODE=1", "grid.ISADJUSTMARGIN=1"},
         "RECORDMACRO(353,[1,4,255,0,7,9,2,3,1,1,0])"},
    };
    for (const Case& c : cases) {
        ViewHost host;
        host.recording = true;
        Items items = base;
        items.insert(items.end(), {{2, c.pattern}, {7, c.unit}, {4, c.fit}});
        RunWith(ExecuteGridDetailSetProcedure, items);
        EXPECT_EQ(LoggedWith("grid."), c.grid) << c.pattern << " " << c.unit;
        EXPECT_EQ(host.Recorded(), (Lines{c.record})) << c.pattern << " " << c.unit;
        EXPECT_EQ(LoggedWith("image.DISPLAYGRID="), (Lines{"image.DISPLAYGRID=1"}));
    }
}

TEST(GridSettingsTest, PointAndHaIntervalsAreRecordedConvertedFromMillimetres) {
    ViewHost host;
    host.recording = true;
    // 25.4 mm: one inch (unit 2 records in unit 1), 72 points (unit 3 records in unit 2).
    CMacroValue data;
    MakeDialogData(data, {{2, 1}, {7, 2}});
    data.GetArray()->Find(kelto::MacroArray::Key{3})->GetArray()->Slot(kelto::MacroArray::Key{5}).SetDouble(25.4);
    RunProcedure(ExecuteGridDetailSetProcedure, CMacroArgSpec().SetValueRef(&data));
    EXPECT_EQ(LoggedWith("CU_GETDIGIT"), (Lines{"CU_GETDIGIT(1,7)", "CU_GETDIGIT(1,7)"}));
    EXPECT_EQ(LoggedWith("ROUND").front(), "ROUND(1,1)");
}

TEST(ScreenDetailTest, ListItemsSelectTheViewsZoomKinds) {
    const std::pair<int32_t, int32_t> draft[] = {{1, 0}, {2, 3}, {3, 101}, {8, 106}, {9, 1}};
    for (const auto& [item, special] : draft) EXPECT_EQ(DraftZoomSpecialOfItem(item), special) << item;
    const std::pair<int32_t, int32_t> page[] = {{1, 0}, {2, 9}, {3, 100}, {11, 108}, {12, 1}, {18, 7}};
    for (const auto& [item, special] : page) EXPECT_EQ(PageZoomSpecialOfItem(item), special) << item;
}

TEST(ScreenDetailTest, WithoutPagesOnlyTheCommonPartIsAppliedAndRecorded) {
    ViewHost host;
    host.recording = true;
    host.SetLong("panes", u"SCREENTYPE", 2);
    RunWith(ExecuteScreenDetailSetProcedure, {{1, 1}, {2, 1}, {4, 1}, {9, 1}, {10, 1}, {7, 0}});
    EXPECT_TRUE(LoggedWith("draft.").empty());
    EXPECT_TRUE(LoggedWith("image.").empty());
    EXPECT_EQ(LoggedWith("pane1.KEISENDISPLAYTYPE="), (Lines{"pane1.KEISENDISPLAYTYPE=2"}));
    EXPECT_EQ(LoggedWith("pane1.DISPLAYRETURNMARK="), (Lines{"pane1.DISPLAYRETURNMARK=1"}));
    EXPECT_EQ(LoggedWith("SETDISPLAY"), (Lines{"SETDISPLAYCHARINFORMATION(1)", "SETDISPLAYFULLSCREEN(0)"}));
    // Arguments 1-11 from the items given (a missing item stays empty), 12-53 empty, 54 zero.
    const std::string empties(43, ',');
    EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(253,[2,1,,1,,0,1,,,,1" + empties + "0])"}));
}

TEST(ScreenDetailTest, AChangedCommentLineDisplayRecomputesTheSelection) {
    for (const int32_t before : {0, 1}) {
        ViewHost host;
        host.SetLong("panes", u"SCREENTYPE", 1);
        host.SetLong("draft", u"DISPLAYCOMMENTLINE", before);
        host.SetLong("panes", u"PICKOUTCONTENTS", 0);
        host.SetLong("ranges", u"COUNT", 1);
        RunWith(ExecuteScreenDetailSetProcedure, {{1, 1}, {12, 1}, {13, 1}, {14, 1}, {16, 1}, {20, 1}});
        EXPECT_EQ(LoggedWith("ranges.XVLMODIFYRANGE").size(), before == 0 ? 1u : 0u) << before;
        // Standard colours: the colour items are not applied.
        EXPECT_EQ(LoggedWith("draft.BACKCOLOR="), (Lines{"draft.BACKCOLOR=1"}));
    }
}

TEST(ScreenDetailTest, ThePagesSideBySideBringTheCursorIntoViewOnlyWhenTheyChange) {
    for (const int32_t before : {1, 2}) {
        ViewHost host;
        host.recording = true;
        host.SetLong("panes", u"SCREENTYPE", 2);
        host.SetLong("image", u"MULTIPAGENUMBER", before);
        RunWith(ExecuteScreenDetailSetProcedure,
                {{1, 2}, {28, 1}, {29, 1}, {30, 150}, {31, 0}, {32, 255}, {33, 1}, {43, 2}, {40, 1}, {41, 3}, {42, 9}});
        EXPECT_EQ(LoggedWith("cursor.APPEAR").size(), before == 2 ? 0u : 1u) << before;
        EXPECT_EQ(LoggedWith("image.BACKCOLOR="), (Lines{"image.BACKCOLOR=0", "image.BACKCOLOR=255"}));
        EXPECT_EQ(LoggedWith("image.ZOOM"), (Lines{"image.ZOOM=150", "image.ZOOMSPECIAL=0"}));
        EXPECT_EQ(LoggedWith("image.TOMBOCOLOR="), (Lines{"image.TOMBOCOLOR=9"}));
        const Lines recorded = host.Recorded();
        ASSERT_EQ(recorded.size(), 1u);
        // Arguments 30-47 of the print-image page: zoom code 100 with its percentage, the RGB
        // texts of the margin colour and the back colour, none for the standard character colour.
        EXPECT_NE(recorded[0].find(",100,150,2,,1,3,rgb,,,,,,,,0,rgb,1,,"), std::string::npos) << recorded[0];
    }
}

}  // namespace
}  // namespace klib::test
