// The rectangle-width commands over a stand-in host: the statement recorded for each width
// source and kind, a confirmed and a cancelled drag, a kind name that is none of the three, and
// the width dialog's cancel ending the drag.
#include "library/commands/rect_width_commands.h"

#include "library/commands/command_state.h"
#include "tests/library/commands/transfer_host_test_base.h"

namespace klib::test {
namespace {

class RectWidthCommandsTest : public TransferHostTest {
protected:
    int32_t QueryResult() {
        kelto::CMacroArgs none(0);
        kelto::CMacroValue result;
        GetQueryResultProcedure(none, result);
        return kelto::Dereferenced(result).ToLong();
    }
};

TEST_F(RectWidthCommandsTest, TheRecordedWidthFollowsItsSourceAndKind) {
    struct Case {
        int32_t kind;
        double standard;
        int32_t infoKind;  // 0: the width came from the drag
        double infoWidth;
        double relative;  // < 0: the manager has no relative width
        double absolute;
        const char16_t* record;  // null: nothing recorded
    };
    const Case cases[] = {
        // Dragged: a field has mode 1 and no third element, relative or absolute.
        {3, 10.0, 0, 0, 12.34, 0, u"record 1062 12.3 1"},
        {3, 10.0, 0, 0, -1, 20.56, u"record 1062 20.5 1"},
        // Dragged relative widths are recorded against the standard width.
        {1, 10.0, 0, 0, 10.0, 0, u"record 559 0 101 2"},
        {2, 10.0, 0, 0, 12.37, 0, u"record 1023 2.3 101 2"},
        {2, 10.0, 0, 0, -1, 7.77, u"record 1023 7.7 1 1"},
        // From the dialog: its kind and width; a relative width over a standard of 0 unchanged.
        {1, 0.0, 101, 5.0, -1, 0, u"record 559 5 101 1"},
        {2, 10.0, 101, 12.0, -1, 0, u"record 1023 2 101 2"},
        {1, 10.0, 1, 30.0, -1, 0, u"record 559 30 1 1"},
        {3, 10.0, 101, 12.0, -1, 0, u"record 1062 12 1"},
        {4, 10.0, 0, 0, 10.0, 0, nullptr},
    };
    for (const Case& c : cases) {
        ProcedureLog().clear();
        RangeSelectionState& state = SelectionState();
        state.rectObject = hostPart_;
        state.stdRectSize = c.standard;
        state.rectInfoKind = c.infoKind;
        state.rectInfoWidth = c.infoWidth;
        host_->relWidth.Clear();
        host_->absWidth.Clear();
        if (c.relative >= 0) host_->relWidth.SetDouble(c.relative);
        host_->absWidth.SetDouble(c.absolute);
        FieldMacroRecord(c.kind);
        EXPECT_EQ(ProcedureSteps(u"record"), c.record ? Log{c.record} : Log{}) << c.kind << " " << c.relative;
    }
}

TEST_F(RectWidthCommandsTest, AConfirmedDragAppliesRecordsAndEndsTheManager) {
    struct Case {
        const char16_t* name;
        const char16_t* record;
        bool rangesReleased;
    };
    const Case cases[] = {{u"ﾌｨｰﾙﾄﾞ", u"record 1062 8 1", false}, {u"均等割付", u"record 559 0 101 2", true}};
    SetRecording(true);
    for (const Case& c : cases) {
        ClearLogs();
        host_->relWidth.SetDouble(8.0);
        host_->duringWait = [] { SelectionState().rectUI = 1; };
        ChangeRect(c.name);
        EXPECT_EQ(HostSteps({u"DISPEL", u"MANAGER", u"REFLECT", u"DELETE", u"RELEASE", u"MODE", u"GROUPUNDO"}),
                  (c.rangesReleased ? Log{u"GROUPUNDOSTORAGE 1", u"DISPEL", u"MANAGER", u"MODE 615", u"REFLECT", u"DELETE",
                                          u"RELEASE", u"GROUPUNDOSTORAGE 0"}
                                    : Log{u"GROUPUNDOSTORAGE 1", u"DISPEL", u"MANAGER", u"MODE 615", u"REFLECT", u"DELETE",
                                          u"GROUPUNDOSTORAGE 0"}))
            << static_cast<int>(std::u16string_view(c.name).size());
        EXPECT_EQ(ProcedureSteps(u"record"), Log{c.record}) << c.rangesReleased;
        EXPECT_TRUE(ProcedureLogged(u"grayout +137"));
        EXPECT_TRUE(ProcedureLogged(u"grayout -137"));
        EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
    }
}

TEST_F(RectWidthCommandsTest, ACancelledDragDropsTheManagerAndTellsTheCaller) {
    // Cancelled on screen, or by the width dialog that the drag's key opened.
    struct Case {
        const char16_t* name;
        const char16_t* dialog;  // null: Esc on screen
    };
    const Case cases[] = {{u"ｽﾍﾟｰｽ", nullptr}, {u"ｽﾍﾟｰｽ", u"OpenDialog Size変更 -"}, {u"ﾌｨｰﾙﾄﾞ", u"OpenDialog Field10 -"}};
    SetRecording(true);
    for (const Case& c : cases) {
        ClearLogs();
        host_->duringWait = [&] {
            SelectionState().rectUI = 1;
            if (!c.dialog) {
                SelectionState().rectUI = 0;
                return;
            }
            kelto::CMacroArgs none(0);
            kelto::CMacroValue result;
            if (std::u16string_view(c.name) == u"ﾌｨｰﾙﾄﾞ") {
                SetFieldWidthProcedure(none, result);
            } else {
                SetSpaceWidthProcedure(none, result);
            }
        };
        ChangeRect(c.name);
        EXPECT_FALSE(HostLogged(u"REFLECT")) << (c.dialog != nullptr);
        EXPECT_TRUE(HostLogged(u"DELETE"));
        EXPECT_EQ(QueryResult(), 1);
        EXPECT_TRUE(ProcedureSteps(u"record").empty());
        if (c.dialog) {
            EXPECT_TRUE(ProcedureLogged(c.dialog));
            EXPECT_TRUE(HostLogged(u"REVOLVE 0"));
        }
    }
    host_->duringWait = nullptr;
}

TEST_F(RectWidthCommandsTest, OnlyTheStoredKindNamesStartADragAndAFailureEndsIt) {
    // Full-width katakana or another name: the dispel and the reset only, no manager, no wait.
    for (const char16_t* name : {u"スペース", u"フィールド", u"均等", u""}) {
        ClearLogs();
        ChangeRect(name);
        EXPECT_TRUE(HostLogged(u"DISPEL")) << std::u16string(name).size();
        EXPECT_FALSE(HostLogged(u"MANAGER"));
        EXPECT_TRUE(HostSteps({u"wait"}).empty());
    }
    // A control that makes no manager: no wait, the caller told nothing was set.
    ClearLogs();
    host_->makesManager = false;
    ChangeRect(u"均等割付");
    EXPECT_TRUE(HostLogged(u"MANAGER"));
    EXPECT_TRUE(HostSteps({u"wait"}).empty());
    EXPECT_EQ(QueryResult(), 1);

    // A wait that fails: the manager ended, the grayout and the undo group released, the error
    // passed on.
    ClearLogs();
    host_->makesManager = true;
    host_->waitFails = true;
    EXPECT_THROW(ChangeRect(u"ｽﾍﾟｰｽ"), kelto::CMacroException);
    host_->waitFails = false;
    EXPECT_TRUE(HostLogged(u"DELETE"));
    EXPECT_TRUE(ProcedureLogged(u"grayout -137"));
    EXPECT_TRUE(HostLogged(u"GROUPUNDOSTORAGE 0"));
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
}

}  // namespace
}  // namespace klib::test
