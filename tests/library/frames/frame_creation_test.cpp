// The frame creation settings: what the frame setup receives, the drawing started, and the
// statements recorded with their lengths by unit and the frame type's numbering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/frame/typed_arg_frame.h"
#include "library/frames/frame_creation_settings.h"
#include "tests/library/frames/frames_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;

// Calls a library procedure with the given values passed by reference, so they must stay alive
// until it returns. The procedure's result is dropped, as these tests judge by the log and the
// records.
void RunWithValues(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), std::vector<CMacroValue*> values) {
    // Sized in advance because list keeps pointers to the elements; growing this vector later
    // could move them.
    std::vector<CMacroArgSpec> specs(values.size());
    std::vector<const CMacroArgSpec*> list;
    for (size_t k = 0; k < values.size(); ++k) {
        specs[k].SetValueRef(values[k]);
        list.push_back(&specs[k]);
    }
    // Closes the list with a null entry that is not part of the count passed below. It also gives
    // data() an element to point at when there are no values.
    list.push_back(nullptr);
    TypedArgFrame frame(ArgSpecList(list.data(), values.size()));
    CMacroValue result;
    procedure(frame.Get(), result);
}

// The dialog length is 125 in each case. Unit 1 records it as 125 / 10 = 12.5, units 2 and 0 as
// 125 / 1000 = 0.125, and the unit itself becomes field 5.
TEST(FrameCreationTest, LayoutBoxRecordsItsLengthInTheDialogUnit) {
    const struct {
        double unit;
        std::string record;
    } cases[] = {
        {1, "1682:[1=7,2=0,3=4,4=12.5,5=1]"},
        {2, "1682:[1=7,2=0,3=4,4=0.125,5=2]"},
        {0, "1682:[1=7,2=0,3=4,4=0.125,5=0]"},
    };
    for (const auto& c : cases) {
        FramesWindowHost host;
        host.SetDialog(u"枠作成共通", {2, 1.5, 0, 1}, {});
        // The first two numbers change places in the record: 4 becomes field 3 and 7 becomes field
        // 1.
        host.SetDialog(u"挿入01", {2}, {4, 7, 125, c.unit});
        RunWithValues(LayoutBoxDataSetProcedure, {});
        EXPECT_EQ(host.records, Lines{c.record}) << c.unit;
        EXPECT_EQ(LoggedWith("setup.TYPE="), Lines{"setup.TYPE=2"});
        // Comes from the first entry of the common dialog, 2 here and 3 in the object frame test.
        EXPECT_EQ(LoggedWith("setup.HALIGN="), Lines{"setup.HALIGN=2"});
        EXPECT_EQ(LoggedWith("setup.VALIGN="), Lines{"setup.VALIGN=1"});
        EXPECT_EQ(LoggedWith("setup.TEXTDIR="), Lines{"setup.TEXTDIR=2"});
        EXPECT_EQ(LoggedWith("setup.ENTERLAYOUTBOXMAKE"), Lines{"setup.ENTERLAYOUTBOXMAKE()"});
    }
}

TEST(FrameCreationTest, ObjectFrameSettingsStartNoDrawingAndRecordNothing) {
    FramesWindowHost host;
    host.SetDialog(u"枠作成共通", {3, 2, 0, 2}, {});
    host.SetDialog(u"枠飾り", {5}, {});
    RunWithValues(ObjFrameMakeDataSetupProcedure, {});
    EXPECT_EQ(LoggedWith("setup.HALIGN="), Lines{"setup.HALIGN=3"});
    EXPECT_EQ(LoggedWith("setup.DECORATION="), Lines{"setup.DECORATION=5"});
    // The prefix covers both calls that start a drawing in the other tests, ENTERLAYOUTBOXMAKE and
    // ENTERMERGEFIELDMAKE.
    EXPECT_TRUE(LoggedWith("setup.ENTER").empty());
    EXPECT_TRUE(host.records.empty());
}

TEST(FrameCreationTest, MergeBoxDrawsForItsFieldAndItsChangeSetsTheField) {
    FramesWindowHost host;
    host.SetDialog(u"x", {1, 0, 0, 0}, {});
    CMacroValue common;
    // The procedure takes these settings as arguments, so they are copied out of the host's
    // dialogs into values of the test's own.
    common.Copy(host.dialogs[u"x"]);
    host.SetDialog(u"y", {1, 3}, {5, 6, 40, 2});
    CMacroValue box;
    box.Copy(host.dialogs[u"y"]);
    RunWithValues(ExecuteMakeMergeBoxProcedure, {&common, &box});
    // The field passed is the 3 from the second place of the box settings.
    EXPECT_EQ(LoggedWith("setup.ENTERMERGEFIELDMAKE"), Lines{"setup.ENTERMERGEFIELDMAKE(3)"});
    // The length 40 in unit 2 gives 40 / 1000 = 0.04, and 5 and 6 change places as in the layout
    // box record.
    EXPECT_EQ(host.records, Lines{"1683:[1=6,2=0,3=5,4=0.04,5=2]"});

    host.AddObject("merge");
    host.Select({"merge"});
    host.SetDialog(u"z", {4}, {});
    CMacroValue change;
    change.Copy(host.dialogs[u"z"]);
    // Drops the record of the drawing, so the list below holds the change alone.
    host.records.clear();
    RunWithValues(ExecuteChangeMergeBoxProcedure, {&change});
    EXPECT_EQ(LoggedWith("merge.FIELDINDEX="), Lines{"merge.FIELDINDEX=4"});
    EXPECT_EQ(host.records, Lines{"581:[1=4]"});
}

// Field 1 holds the type with 1 and 3 exchanged: 1 is recorded as 3, 3 as 1, 2 stays 2, and 0
// leaves the field out. Field 6 appears for type 1 alone and field 7 for type 3 alone.
TEST(FrameCreationTest, LayoutBoxChangeRecordsTheTypeExchangedAndItsBasePositions) {
    const struct {
        double type;
        std::string record;
    } cases[] = {
        {1, "698:[1=3,2=2,3=1.2,4=3,5=0.5,6=4,8=1,9=0.3,10=1,11=1]"},
        {3, "698:[1=1,2=2,3=1.2,4=3,5=0.5,7=0,8=1,9=0.3,10=1,11=1]"},
        {2, "698:[1=2,2=2,3=1.2,4=3,5=0.5,8=1,9=0.3,10=1,11=1]"},
        {0, "698:[2=2,3=1.2,4=3,5=0.5,8=1,9=0.3,10=1,11=1]"},
    };
    for (const auto& c : cases) {
        FramesWindowHost host;
        host.AddObject("box");
        host.Select({"box"});
        CMacroValue values;
        // The record does not follow the order of this array: the third value, 3, becomes field 4
        // and the fourth, 1.2, becomes field 3.
        MakeNumberArray(values, {c.type, 2, 3, 1.2, 0.5, 4, 2, 1, 1, 0.3, 1, 12, 5, 3});
        RunWithValues(ExecuteChangeLayoutBoxProcedure, {&values});
        EXPECT_EQ(host.records, Lines{c.record}) << c.type;
        EXPECT_EQ(LoggedWith("box.TEXTALIGNASDECORATION="), Lines{"box.TEXTALIGNASDECORATION=1"}) << c.type;
        // The alignment is set in one call for each change, whichever type was chosen.
        EXPECT_EQ(LoggedWith("selections.__SETALIGNMENT").size(), 1u);
    }
}

TEST(FrameCreationTest, ASettingOutOfItsRangeChangesNothing) {
    FramesWindowHost host;
    host.AddObject("box");
    host.Select({"box"});
    CMacroValue values;
    // The same settings as in the test above, except for 70000 in third place.
    MakeNumberArray(values, {1, 2, 70000, 1.2, 0.5, 4, 2, 1, 1, 0.3, 1, 12, 5, 3});
    EXPECT_THROW(RunWithValues(ExecuteChangeLayoutBoxProcedure, {&values}), kelto::CMacroException);
    // The values before the bad one are valid, yet no property may be written. The range check
    // therefore has to finish before the first assignment.
    EXPECT_TRUE(LoggedWith("box.").empty());
    EXPECT_TRUE(LoggedWith("selections.__SETALIGNMENT").empty());
    EXPECT_TRUE(host.records.empty());

    // Here the bad value is the last of the four, so the three valid ones before it must not reach
    // the frame setup either.
    host.SetDialog(u"枠作成共通", {2, 1.5, 0, 40000}, {});
    EXPECT_THROW(RunWithValues(ObjFrameMakeDataSetupProcedure, {}), kelto::CMacroException);
    EXPECT_TRUE(LoggedWith("setup.").empty());
}

}  // namespace
}  // namespace klib::test
