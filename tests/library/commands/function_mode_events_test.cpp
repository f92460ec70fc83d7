// The control's function-mode events and the window's activation over a stand-in host: the key
// table, slots and modal state of each mode entered and left, the help ids cleared on the return
// to normal input unless a command stops it, the deactivation hold, a range or point selection
// suspended and resumed across a deactivation, the modes not built, the insert-mode slot and the
// last command number.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/commands/command_state.h"
#include "library/commands/function_mode_events.h"
#include "library/commands/help_ids.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/status_guidance.h"
#include "library/commands/window_activation.h"
#include "tests/library/commands/activation_procedures_fixture.h"
#include "tests/library/commands/selection_host_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// The toolbox refresh that every activation ends with.
const Log kToolboxRefresh = {u"TOIMAGESCREEN",       u"CHANGETBX_SCREENMODE",   u"CHANGETBX_SCREENTYPE",
                             u"SETTBXCTRLTABLE_PARASTYLE", u"LOADCOMMANDLIBRARY 15", u"ChangeTBXlikeDialog",
                             u"UNLOADCOMMANDLIBRARY 15",   u"GETFIRSTVALUEOFWKZR"};

class FunctionModeEventsTest : public ::testing::Test {
protected:
    FunctionModeEventsTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRangeProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CActivationProceduresFixture));
        for (const char16_t* name : {u"Document", u"Ranges", u"Cursor", u"Window", u"WorkPlace", u"StatusBar",
                                     u"KeltoStatus", u"Keys", u"APPLICATION", u"Edit"}) {
            kelto::RegisterGlobalObject(name, hostPart_);
        }
        ForbidKeyTableLoad(true);
        Reset();
    }
    ~FunctionModeEventsTest() override {
        ForbidKeyTableLoad(false);
        Reset();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    static void Reset() {
        ResetSelectionState();
        ClearCommandState();
        ClearHelpIdStack();
        ClearWindowActivationState();
        ProcedureLog().clear();
        FigureStartAnswer() = false;
    }
    void ClearLogs() {
        host_->log.clear();
        ProcedureLog().clear();
    }
    template <class Call>
    static kelto::MacroErrorCode Raised(Call call) {
        try {
            call();
        } catch (const kelto::CMacroException& error) {
            return error.GetError().code;
        }
        return kelto::MacroErrorCode::kNone;
    }

    CSelectionHostFixture* host_ = new CSelectionHostFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
};

TEST_F(FunctionModeEventsTest, EachModeEnteredSetsItsKeysSlotsAndModalState) {
    struct Case {
        int32_t mode;
        Log host;
        Log procedures;
    };
    const Case cases[] = {
        {1, {u"MODE 1", u"SHOWSLOT InputMode 挿入"}, {u"DISPLAYINFORMATION_STBAR 1 1 1"}},
        {2, {u"RELEASE"}, {}},
        {3, {u"RELEASE", u"MODE 705"}, {}},
        {4, {u"HIDESLOT InputMode", u"HIDESLOT VL_MENU_HELP", u"HIDESLOT Stringinfo"}, {}},
        {5, {u"HIDESLOT InputMode", u"HIDESLOT VL_MENU_HELP", u"HIDESLOT Stringinfo"}, {}},
        {6, {u"MODE 614"}, {}},
        {7, {}, {}},
        {9, {u"MODAL 1"}, {}},
        {10, {}, {}},
        {12, {u"MODE 708", u"MODAL 1"}, {}},
        {15, {u"MODAL 1"}, {}},
        {16, {}, {}},
    };
    for (const Case& c : cases) {
        ClearLogs();
        EventFunctionIn(c.mode);
        EXPECT_EQ(host_->log, c.host) << c.mode;
        EXPECT_EQ(ProcedureLog(), c.procedures) << c.mode;
    }
    // A frame selection run by the library takes the frame keys.
    ClearLogs();
    SelectionState().parbFunctionMode = 6;
    EventFunctionIn(6);
    EXPECT_EQ(host_->log, Log{u"MODE 705"});
}

TEST_F(FunctionModeEventsTest, EachModeLeftEndsItsStateAndHidesTheCommandTexts) {
    struct Case {
        int32_t mode;
        Log host;
        Log procedures;
    };
    const Log hides = {u"HIDESLOT ComHistory", u"HIDESLOT Guidance"};
    const Case cases[] = {
        {1, {u"HIDESLOT InputMode", u"HIDESLOT VL_MENU_HELP", u"HIDESLOT Stringinfo"}, {}},
        {3, {u"XVLV6MODE 0", hides[0], hides[1]}, {}},
        {4, {}, {}},
        {5, {}, {}},
        {6, {u"XVLV6MODE 0", hides[0], hides[1]}, {}},
        {9, {u"MODAL 0", hides[0], hides[1]}, {}},
        // The drawing mode's end lets the control return to mode 1 (the fake re-enters it).
        {10,
         {u"MODE 1", u"SHOWSLOT InputMode 挿入", hides[0], hides[1]},
         {u"FigureModeEnd 1", u"DISPLAYINFORMATION_STBAR 1 1 1"}},
        {12, {u"MODAL 0", hides[0], hides[1]}, {u"CHANGETBX_SCREENMODE", u"CHANGETBX_SCREENTYPE"}},
    };
    for (const Case& c : cases) {
        ClearLogs();
        EventFunctionOut(c.mode);
        EXPECT_EQ(host_->log, c.host) << c.mode;
        EXPECT_EQ(ProcedureLog(), c.procedures) << c.mode;
    }
}

int g_keisenModeEnds = 0;

TEST_F(FunctionModeEventsTest, RuledLineModeEndRunsTheCleanUpTheLibrarySet) {
    SetKeisenModeEnd([] { ++g_keisenModeEnds; });
    ClearLogs();
    EventFunctionOut(2);
    SetKeisenModeEnd(nullptr);
    EXPECT_EQ(g_keisenModeEnds, 1);
    EXPECT_FALSE(host_->log.empty());
}

TEST_F(FunctionModeEventsTest, ModesWhosePartsAreNotBuiltChangeNothing) {
    for (const int32_t mode : {2, 11}) {
        ClearLogs();
        EXPECT_EQ(Raised([&] { EventFunctionOut(mode); }), kelto::MacroErrorCode::kNotImplemented) << mode;
        EXPECT_TRUE(host_->log.empty()) << mode;
        kelto::ResetMacroError();
    }
    EXPECT_EQ(Raised([] { EventFunctionIn(11); }), kelto::MacroErrorCode::kNotImplemented);
    kelto::ResetMacroError();
}

// Without the chart feature a frame making comes back as a layout box's, with the cursor's
// xvlV6Mode kept; a running recording is paused around the re-entry and goes on afterwards.
TEST_F(FunctionModeEventsTest, AFrameMakingComesBackAsALayoutBoxWithoutTheChartFeature) {
    for (const bool recording : {false, true}) {
        Reset();
        SetRecording(recording);
        host_->functionMode = 3;
        host_->v6Mode = 1;
        ClearLogs();
        EventDeactivate();
        EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 0 0", u"CANCELMODE"})) << recording;
        EXPECT_EQ(SavedFunctionMode(), 3);
        ClearLogs();
        host_->functionMode = 1;
        host_->v6Mode = 0;
        EventActivate();
        SetRecording(false);
        EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 1 0", u"XVLV6MODE 1"})) << recording;
        Log procedures;
        if (recording) procedures.push_back(u"procedure 1349 {array}");
        const Log resumed = recording ? Log{u"CHUSHI", u"LAYOUTBOXDATASET", u"KIROKU"} : Log{u"LAYOUTBOXDATASET"};
        procedures.insert(procedures.end(), resumed.begin(), resumed.end());
        procedures.insert(procedures.end(), kToolboxRefresh.begin(), kToolboxRefresh.end());
        EXPECT_EQ(ProcedureLog(), procedures) << recording;
        EXPECT_EQ(SavedFunctionMode(), 0);
    }
}

// A window left while an embedded chart is active keeps its mode; coming back to it in that
// mode after a range selection lets the selection's grayout go and keeps the chart's mode.
TEST_F(FunctionModeEventsTest, AWindowWithAnActiveChartKeepsItsModeAcrossASwitch) {
    host_->functionMode = 11;
    EventDeactivate();
    EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 0 0", u"HIDESLOT ComHistory", u"HIDESLOT Bef_Range1", u"HIDESLOT Bef_Range2"}))
        << "the chart's mode is not cancelled";
    EXPECT_EQ(SavedFunctionMode(), 11);

    SelectionState().parbFunctionMode = parb_mode::kRangeSelection;
    host_->functionMode = 4;
    EventDeactivate();
    ClearLogs();
    host_->functionMode = 11;
    EventActivate();
    const Log procedures = ProcedureLog();
    EXPECT_NE(std::find(procedures.begin(), procedures.end(), u"grayout -203"), procedures.end());
    const Log& host = host_->log;
    for (const char16_t* line : {u"REVOLVE 0", u"HIDESLOT InputMode", u"MODE 1", u"HIDESLOT RANGE"}) {
        EXPECT_NE(std::find(host.begin(), host.end(), line), host.end());
    }
    EXPECT_EQ(std::find(host.begin(), host.end(), u"RANGEMODE 1"), host.end()) << "the range selection is not resumed";
    EXPECT_EQ(SavedFunctionMode(), 0);
}

TEST_F(FunctionModeEventsTest, TheReturnToInputClearsTheHelpIdsUnlessACommandStopsIt) {
    SetHelpId(5);
    SetHelpId(6);
    StopClearHelpId(1);
    EventFunctionIn(1);
    EXPECT_EQ(GetHelpId(u"NEW"), 6);
    StopClearHelpId(0);
    EventFunctionIn(1);
    EXPECT_EQ(GetHelpId(u"NEW"), 0);
    EXPECT_EQ(GetHelpId(u"LAST"), 6);
    // Cleared means depth 0: the next push lands on level 1 and one pop empties it.
    SetHelpId(8);
    ResetHelpId();
    EXPECT_EQ(GetHelpId(u"NEW"), 0);
}

TEST_F(FunctionModeEventsTest, ARangeSelectionIsSuspendedOnDeactivationAndResumedOnActivation) {
    SelectionState().parbFunctionMode = parb_mode::kRangeSelection;
    SelectionState().startRangeUnit = 3;
    host_->functionMode = 4;
    EventDeactivate();
    // The range slots stay as they are while the pointing mode is left; the mode is cancelled.
    EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 0 0", u"RANGEMODE 0", u"CANCELMODE"}));
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
    EXPECT_EQ(SavedFunctionMode(), 4);
    EXPECT_FALSE(DeactivationHold());

    ClearLogs();
    host_->functionMode = 1;
    host_->unitRange = 1;
    EventActivate();
    EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 1 0", u"UNITRANGE 3", u"RANGEMODE 1"}));
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kRangeSelection);
    EXPECT_EQ(ProcedureLog(), kToolboxRefresh);
    EXPECT_EQ(SavedFunctionMode(), 0);
}

TEST_F(FunctionModeEventsTest, APointSelectionResumesWithItsCursorTypeAndTheFrameDataSetUp) {
    SelectionState().parbFunctionMode = parb_mode::kPointSelection;
    SelectionState().savedCursorType = 4;
    host_->functionMode = 5;
    EventDeactivate();
    EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 0 0", u"POINTMODE 0", u"CANCELMODE"}));
    ClearLogs();
    host_->functionMode = 1;
    EventActivate();
    EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 1 0", u"TYPE 4", u"POINTMODE 1"}));
    Log procedures = {u"OBJFRAMEMAKEDATASETUP"};
    procedures.insert(procedures.end(), kToolboxRefresh.begin(), kToolboxRefresh.end());
    EXPECT_EQ(ProcedureLog(), procedures);
}

// Ruled-line mode comes back to the operation of the object in use; the line/column object
// wins over the drawing object, and its operation 1 resumes the execution mode as it is.
TEST_F(FunctionModeEventsTest, RuledLineModeResumesTheOperationOfTheObjectInUse) {
    struct Case {
        bool make;
        bool modify;
        int32_t operation;
        int32_t execMode;
        Log resumed;
    } const cases[] = {
        {true, false, 3, 0, {u"KEISENDRAW 3"}},
        {true, true, 1, 2, {u"KEISENLCOPERATION 2"}},
        {false, true, 2, 2, {u"KEISENLCOPERATION 4"}},
        {false, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Reset();
        host_->keisenMake = c.make;
        host_->keisenModify = c.modify;
        host_->operation = c.operation;
        host_->execMode = c.execMode;
        host_->v6Mode = 2;
        host_->functionMode = 2;
        ClearLogs();
        EventDeactivate();
        EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 0 0", u"CANCELMODE"})) << c.operation;
        EXPECT_EQ(SavedFunctionMode(), 2);
        ClearLogs();
        host_->functionMode = 1;
        host_->v6Mode = 0;
        EventActivate();
        EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 1 0", u"XVLV6MODE 2"})) << c.operation;
        Log procedures = c.resumed;
        procedures.insert(procedures.end(), kToolboxRefresh.begin(), kToolboxRefresh.end());
        EXPECT_EQ(ProcedureLog(), procedures) << c.operation;
    }
}

// A running frame selection is switched off with the window and on again with it; without one
// the window comes back in ordinary input.
TEST_F(FunctionModeEventsTest, AFrameSelectionIsSwitchedOffAndOnAcrossADeactivation) {
    SelectionState().parbFunctionMode = parb_mode::kFrameSelection;
    host_->functionMode = 6;
    host_->v6Mode = 1;
    EventDeactivate();
    EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 0 0", u"FRAMESELECTMODE 0", u"CANCELMODE"}));
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
    ClearLogs();
    host_->functionMode = 1;
    EventActivate();
    EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 1 0", u"XVLV6MODE 1", u"FRAMESELECTMODE 1"}));
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kFrameSelection);

    // Mode 6 without the library's frame selection running.
    Reset();
    host_->functionMode = 6;
    host_->v6Mode = 0;
    ClearLogs();
    EventDeactivate();
    EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 0 0", u"CANCELMODE"}));
    ClearLogs();
    host_->functionMode = 1;
    EventActivate();
    EXPECT_EQ(host_->log.at(1), u"XVLV6MODE 0");
    EXPECT_EQ(host_->log.at(2), u"MODE 1");
}

TEST_F(FunctionModeEventsTest, TheHoldKeepsTheStatusBarAndHelpIdsWhileADrawingModeIsLeft) {
    SetHelpId(7);
    host_->functionMode = 10;
    // The drawing mode's end makes the control return to mode 1 inside the deactivation.
    EventDeactivate();
    EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 0 0", u"CANCELMODE"}));
    EXPECT_EQ(ProcedureLog(), Log{u"FigureModeEnd 0"});
    EXPECT_EQ(GetHelpId(u"NEW"), 7);

    // Back in a window whose drawing cannot start again: normal input.
    ClearLogs();
    host_->functionMode = 1;
    EventActivate();
    EXPECT_EQ(host_->log, (Log{u"INFORMACTIVATE 2 1 0", u"MODE 1", u"SHOWSLOT InputMode 挿入"}));
    EXPECT_EQ(ProcedureLog().at(0), u"FigureStartCheck2 1");
    EXPECT_EQ(GetHelpId(u"NEW"), 0);
}

TEST_F(FunctionModeEventsTest, AnActivationWithoutADeactivationRefreshesAndShowsTheRangeSlots) {
    host_->count = 2;
    host_->selection = true;
    host_->unitRange = 2;
    EventActivate();
    EXPECT_EQ(host_->log,
              (Log{u"INFORMACTIVATE 2 1 0", u"SHOWSLOT Bef_Range1 範囲", u"SHOWSLOT Bef_Range2 行"}));
    EXPECT_EQ(ProcedureLog(), kToolboxRefresh);
}

TEST_F(FunctionModeEventsTest, TheInputModeSlotNamesTheDocumentsInsertMode) {
    struct Case {
        int32_t insertMode;
        const char16_t* text;
    };
    for (const Case& c : {Case{1, u"挿入"}, Case{2, u"上書"}, Case{3, u"入力禁止"}, Case{7, u""}}) {
        ClearLogs();
        host_->insertMode = c.insertMode;
        DisplayModeInputMode();
        EXPECT_EQ(host_->log, Log{u"SHOWSLOT InputMode " + std::u16string(c.text)}) << c.insertMode;
    }
}

TEST_F(FunctionModeEventsTest, TheLastCommandNumberStartsAtZeroAndReadsBackWhatWasStored) {
    EXPECT_EQ(GetCommandId(), 0);
    SetCommandId(321);
    EXPECT_EQ(GetCommandId(), 321);
    ClearCommandState();
    EXPECT_EQ(GetCommandId(), 0);
}

}  // namespace
}  // namespace klib::test
