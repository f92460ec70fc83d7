// The status bar's guidance, wait messages, mode gadgets and range indicators over the host's own
// status bar with the status line made at start-up: what each slot shows, in which colours and
// border, when the display keeps quiet, the gadgets made on the first display, the wait cursor,
// the range-unit cycle and the range-state events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "host/objects/keys_object.h"
#include "host/objects/status_bar_object.h"
#include "host/objects/toolbar_control_object.h"
#include "library/commands/char_information_display.h"
#include "library/commands/gadget_clicks.h"
#include "library/commands/guidance_events.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/range_status_events.h"
#include "library/commands/range_units.h"
#include "library/commands/status_guidance.h"
#include "library/commands/toolbox_button_guidance.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/document_object_call.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_state.h"
#include "library/messages/message_box_state.h"
#include "library/startup/status_line.h"
#include "tests/library/commands/char_information_fixture.h"
#include "tests/library/commands/selection_host_fixture.h"
#include "tests/library/commands/status_procedures_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Log = std::vector<std::u16string>;

// Red is the lowest byte, as in RgbFake, so 255, 255, 204 comes to 13434879.
constexpr int32_t kPaleYellow = 255 | (255 << 8) | (204 << 16);

// Each test gets a new status bar and a new fake host, but the registrations and the library's
// display state belong to the process. SetUp and TearDown therefore work as a pair: what a test
// switches on has to be undone in TearDown or by the test itself.
class StatusBarDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusProceduresFixture));
        kelto::RegisterGlobalObject(u"StatusBar", statusBar_);
        for (const char16_t* name : {u"Window", u"Document", u"Ranges", u"Cursor", u"Keys", u"KeltoStatus"}) {
            kelto::RegisterGlobalObject(name, hostPart_);
        }
        // InitStatusLine is handed no bar and works on the registered one, so the procedures and
        // global objects have to be in place before it runs. The log is cleared after it, so that
        // a test's exact log comparison starts from nothing.
        InitStatusLine();
        ProcedureLog().clear();
    }
    void TearDown() override {
        // These calls drop what the library remembers about the old bar, such as the mode gadgets,
        // the visibility saved by a wait message and the kept guidance text. The next test starts
        // with a bar that has none of it.
        ResetModeGadgets();
        ClearCharInformation();
        ClearStatusGuidanceState();
        ClearGuidanceEvents();
        ResetToolboxState();
        SetForceShowMessages(false);
        SetInDocumentObjectCall(false);
        SetRecording(false);
        StatusProcedures() = StatusProcedureSwitches{};
        ProcedureLog().clear();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // The slot is looked up before it is dereferenced, so an unknown name fails the expectation
    // with the slot's name in the message and `value` stays empty. Widths are cut to char for that
    // message, which suits the ASCII slot names.
    static void Read(std::u16string_view slot, const char16_t* name, CMacroValue& value) {
        const auto found = StatusBarSlot(slot);
        EXPECT_TRUE(found && GetPropertyByName(*found, name, value)) << std::string(slot.begin(), slot.end());
    }
    static int32_t LongOf(std::u16string_view slot, const char16_t* name) {
        CMacroValue value;
        Read(slot, name, value);
        return value.ToLong();
    }
    static bool BoolOf(std::u16string_view slot, const char16_t* name) {
        CMacroValue value;
        Read(slot, name, value);
        return value.ToBool();
    }
    static bool Shown(std::u16string_view slot) { return BoolOf(slot, u"Visible"); }
    static std::u16string CaptionOf(std::u16string_view slot) {
        CMacroValue value;
        Read(slot, u"Caption", value);
        return TextOf(value);
    }
    // Line and pattern samples keep their settings on the object behind the slot's Control
    // property, not on the slot, so the read takes two steps.
    static int32_t SampleLong(std::u16string_view slot, const char16_t* name) {
        CMacroValue control;
        Read(slot, u"Control", control);
        const auto sample = ObjectOf(control);
        CMacroValue value;
        EXPECT_TRUE(sample && GetPropertyByName(*sample, name, value));
        return value.ToLong();
    }
    // The bar counts its refreshes from its creation, start-up included, so tests compare a count
    // taken before with one taken after.
    int32_t RefreshCount() {
        CMacroValue count;
        EXPECT_TRUE(GetPropertyByName(*statusBar_, u"RefreshCount", count));
        return count.ToLong();
    }
    // Walks the Controls collection through its default member, whose index runs from 1 to Count.
    // The names come back in the collection's order, which lets a test check where a gadget was
    // inserted as well as that it exists.
    std::vector<std::u16string> SlotNames() {
        CMacroValue held;
        EXPECT_TRUE(GetPropertyByName(*statusBar_, u"Controls", held));
        const auto controls = ObjectOf(held);
        std::vector<std::u16string> names;
        CMacroValue count;
        EXPECT_TRUE(GetPropertyByName(*controls, u"Count", count));
        for (int32_t k = 1; k <= count.ToLong(); ++k) {
            CMacroValue slot;
            CallDefaultMember(*controls, slot, CMacroArgSpec().SetLong(k));
            CMacroValue name;
            EXPECT_TRUE(GetPropertyByName(*ObjectOf(slot), u"Name", name));
            names.push_back(TextOf(name));
        }
        return names;
    }
    // Asks for the number of wait cursors through a procedure called by name, so it depends on the
    // library registered in SetUp.
    static int32_t WaitCursors() {
        CMacroValue count;
        CallProcedure(u"WAITCURSORS", &count);
        return count.ToLong();
    }

    plat::ComPtr<kelto::CDispatchPart> statusBar_ = kelto::AdoptDispatch(new khost::CStatusBarObject);
    // A plain pointer for setting fields; the reference that keeps the object alive is in
    // `hostPart_`. It has to be declared before `hostPart_`, whose initialiser uses it, and must
    // not be deleted.
    CSelectionHostFixture* host_ = new CSelectionHostFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
};

TEST_F(StatusBarDisplayTest, AGuidanceOfOneBlankIsFlatAndEveryOtherTextFramedOnPaleYellow) {
    struct Case {
        const char16_t* text;
        bool ambient;
        int32_t border;
    };
    // One blank and the empty string are different cases: the blank gives a flat slot in the bar's
    // own colours, while the empty string is framed like a real message.
    for (const Case& c : {Case{u" ", true, 0}, Case{u"", false, 3}, Case{u"終点を指定してください", false, 3}}) {
        const int32_t before = RefreshCount();
        DisplayGuidance(c.text);
        const std::string label(std::u16string_view(c.text).begin(), std::u16string_view(c.text).end());
        EXPECT_EQ(CaptionOf(u"Guidance"), c.text) << label;
        EXPECT_TRUE(Shown(u"Guidance")) << label;
        EXPECT_EQ(BoolOf(u"Guidance", u"Ambient"), c.ambient) << label;
        EXPECT_EQ(LongOf(u"Guidance", u"BorderStyle"), c.border) << label;
        // A flat slot takes its colour from the bar, so its BackColor is not checked.
        if (!c.ambient) {
            EXPECT_EQ(LongOf(u"Guidance", u"BackColor"), kPaleYellow) << label;
        }
        EXPECT_EQ(RefreshCount(), before + 1) << label;
        EXPECT_EQ(TheToolboxState().guidanceText, c.text) << label;
    }
    // Hidden: flat, blanked, and the current guidance text emptied.
    HideGuidance();
    // The caption and the kept text part ways here: the slot shows one blank while the kept
    // guidance becomes empty, so that a later toolbox hint has nothing to bring back.
    EXPECT_FALSE(Shown(u"Guidance"));
    EXPECT_EQ(CaptionOf(u"Guidance"), u" ");
    EXPECT_EQ(LongOf(u"Guidance", u"BorderStyle"), 0);
    EXPECT_EQ(TheToolboxState().guidanceText, u"");
}

TEST_F(StatusBarDisplayTest, AToolboxButtonShowsItsHintAndTheKeptGuidanceComesBackAfterwards) {
    const auto button = kelto::AdoptDispatch(new khost::CToolBarControlObject(u"AXX"));
    ASSERT_TRUE(PutPropertyByName(*button, u"TagNumber", CMacroArgSpec().SetLong(2)));
    ASSERT_TRUE(PutPropertyByName(*button, u"HintText", CMacroArgSpec().SetWide(u"マクロ")));
    // Builds the three-argument list of the toolbox notification: show or hide, the control, and a
    // third value that stays 0. The specs are named locals because `list` holds pointers to them,
    // which must be valid when SetFromSpecs reads them.
    const auto notify = [&](bool show, const CMacroArgSpec& control) {
        const CMacroArgSpec showSpec = CMacroArgSpec().SetBool(show ? 1 : 0);
        const CMacroArgSpec unused = CMacroArgSpec().SetLong(0);
        const CMacroArgSpec* list[] = {&showSpec, &control, &unused};
        kelto::CMacroArgs args(3);
        args.SetFromSpecs(list);
        CMacroValue result;
        TbxNotifyGuidanceProcedure(args, result);
    };
    DisplayGuidance(u"範囲を指定してください");
    notify(true, CMacroArgSpec().SetObject(button.Get()));
    EXPECT_EQ(CaptionOf(u"Guidance"), u"マクロ");
    // The hint changes what is seen but not the kept guidance; otherwise the hide call below would
    // have nothing to return to.
    EXPECT_EQ(TheToolboxState().guidanceText, u"範囲を指定してください");
    // A control that is no object shows nothing.
    notify(true, CMacroArgSpec().SetLong(3));
    // The caption is still the hint of the call before: the notification with a number neither
    // blanks the line nor restores the guidance.
    EXPECT_EQ(CaptionOf(u"Guidance"), u"マクロ");
    notify(false, CMacroArgSpec().SetObject(button.Get()));
    EXPECT_EQ(CaptionOf(u"Guidance"), u"範囲を指定してください");
    // Without a kept guidance the line is hidden.
    HideGuidance();
    // The line was hidden and the kept text is empty, so the hint shows the slot for its own time
    // and the end of the hint hides it again.
    notify(true, CMacroArgSpec().SetObject(button.Get()));
    EXPECT_TRUE(Shown(u"Guidance"));
    notify(false, CMacroArgSpec().SetObject(button.Get()));
    EXPECT_FALSE(Shown(u"Guidance"));
}

TEST_F(StatusBarDisplayTest, TheGuidanceKeepsQuietWhileAMacroRunsUnlessMessagesAreForced) {
    DisplayGuidance(u"前");
    StatusProcedures().macroRunning = 1;
    DisplayGuidance(u"後");
    // The mode display is held back by the same running macro. It returns before making its
    // gadgets, so the bar keeps the 12 slots from start-up instead of the 27 it has once the 15
    // gadgets are added.
    xvlTLDisplayMode(u"RANGE", u"行");
    EXPECT_EQ(CaptionOf(u"Guidance"), u"前");
    EXPECT_EQ(TheToolboxState().guidanceText, u"前");
    EXPECT_EQ(SlotNames().size(), 12u) << "no gadgets made";

    // The macro still counts as running here, so it is the forced messages that let the text
    // through.
    SetForceShowMessages(true);
    DisplayGuidance(u"後");
    EXPECT_EQ(CaptionOf(u"Guidance"), u"後");

    // A call through the library's own document objects keeps it quiet as well.
    SetInDocumentObjectCall(true);
    DisplayGuidance(u"中");
    EXPECT_EQ(CaptionOf(u"Guidance"), u"後");
}

TEST_F(StatusBarDisplayTest, TheRefreshHoldLeavesTheBarUnrefreshed) {
    // The hold stops the refresh, not the change: the caption below is already the new one while
    // the count stays where it was.
    SetGuidanceRefreshHold(1);
    const int32_t before = RefreshCount();
    DisplayGuidance(u"始点");
    EXPECT_EQ(RefreshCount(), before);
    EXPECT_EQ(CaptionOf(u"Guidance"), u"始点");
}

TEST_F(StatusBarDisplayTest, AWaitMessageHidesGuidanceAndInputModeUntilItIsHidden) {
    ShowStatusBarSlot(u"InputMode", u"挿入");
    DisplayGuidance(u"始点");
    // The wait message has a slot of its own, Guidance2, so the guidance and input mode are hidden
    // with their captions intact and can simply be shown again.
    DisplayWaitGuidance(5000);
    EXPECT_EQ(CaptionOf(u"Guidance2"), u"文書を解析中です...");
    EXPECT_TRUE(Shown(u"Guidance2"));
    EXPECT_EQ(LongOf(u"Guidance2", u"BorderStyle"), 3);
    EXPECT_FALSE(Shown(u"Guidance"));
    EXPECT_FALSE(Shown(u"InputMode"));

    HideWaitGuidance();
    EXPECT_FALSE(Shown(u"Guidance2"));
    EXPECT_TRUE(Shown(u"Guidance"));
    EXPECT_TRUE(Shown(u"InputMode"));
    EXPECT_EQ(CaptionOf(u"InputMode"), u"挿入");

    // A second message keeps the visibility from before the first; a type outside the table
    // shows nothing and takes the message away.
    DisplayWaitGuidance(1);
    DisplayWaitGuidance(2);
    EXPECT_EQ(CaptionOf(u"Guidance2"), u"[ESC]で中止します");
    DisplayWaitGuidance(3);
    EXPECT_FALSE(Shown(u"Guidance2"));
    EXPECT_TRUE(Shown(u"InputMode"));
}

TEST_F(StatusBarDisplayTest, InFunctionMode16TheInputModeKeepsItsVisibility) {
    host_->functionMode = 16;
    ShowStatusBarSlot(u"InputMode", u"上書");
    DisplayWaitGuidance(1);
    // In the other modes the wait message hides this slot, as the test before shows; here it has
    // to stay visible during the message and after it.
    EXPECT_TRUE(Shown(u"InputMode"));
    HideWaitGuidance();
    EXPECT_TRUE(Shown(u"InputMode"));
}

TEST_F(StatusBarDisplayTest, TheWaitEventHoldsOneWaitCursorUntilTheNextEvent) {
    ShowStatusBarSlot(u"InputMode", u"挿入");
    const int32_t before = WaitCursors();
    // Two starts in a row must add one cursor, since the single end event below takes one away. A
    // cursor for each start would leave the count one too high after the end.
    EventWaitGuidance(1);
    EventWaitGuidance(1);
    EXPECT_EQ(WaitCursors(), before + 1);
    EXPECT_EQ(CaptionOf(u"Guidance2"), u"しばらくお待ちください");
    EventWaitGuidance(0);
    EXPECT_EQ(WaitCursors(), before);
    EXPECT_FALSE(Shown(u"Guidance2"));
    EXPECT_TRUE(Shown(u"InputMode"));
}

TEST_F(StatusBarDisplayTest, GuidanceEventsShowTheEditionsTextsAndAnUnknownKindHides) {
    // The edition is switched between the events, so each text is read with the edition in force
    // at the time of its own event.
    StatusProcedures().edition = 2;
    EventGuidance(3);
    EXPECT_EQ(CaptionOf(u"Guidance"), u"終点をきめてください\u3000\u3000\u3000\u3000(Escｷｰ：ｷｬﾝｾﾙ)");
    StatusProcedures().edition = 1;
    EventGuidance(11);
    EXPECT_EQ(CaptionOf(u"Guidance"), u"通常の速度で読み込みます");

    // Suppression keeps event 2 from replacing the text, but event 14 still gets through and hides
    // the line.
    SetGuidanceEventSuppressed(true);
    EventGuidance(2);
    EXPECT_EQ(CaptionOf(u"Guidance"), u"通常の速度で読み込みます");
    EventGuidance(14);
    EXPECT_FALSE(Shown(u"Guidance"));
    EventGuidance(-1);
    EXPECT_FALSE(Shown(u"Guidance"));
}

TEST_F(StatusBarDisplayTest, TheFirstModeDisplayMakesFifteenHiddenGadgetsAndShowsOnlyItsOwn) {
    // Before the gadgets are made, hiding one changes nothing.
    HideMode(u"InputMode");
    ShowStatusBarSlot(u"InputMode", u"挿入");
    HideMode(u"InputMode");
    EXPECT_TRUE(Shown(u"InputMode"));

    xvlTLDisplayMode(u"RANGE", u"行");
    // The order matters: the 15 new gadgets are put between the 12 start-up slots, for example
    // Bef_Range1 and Bef_Range2 before InputMode, and RANGE before Stringinfo.
    const std::vector<std::u16string> expected = {
        u"RIGHT", u"RIGHT2", u"DmyGadget", u"VL_CAPS", u"StartGadget", u"Bef_Range1", u"Bef_Range2",
        u"InputMode", u"Kei_1", u"Kei_2", u"Kei_LCO", u"Kei_3", u"Kei_4", u"Kei_5", u"LINE", u"PATTERN",
        u"FUNC2_COL", u"FUNC2_1", u"FUNC2_2", u"FUNC2_3", u"RANGE", u"Stringinfo", u"VL_MENU_HELP",
        u"ComHistory", u"Guidance", u"Guidance2", u"VL_KEY_MARK"};
    EXPECT_EQ(SlotNames(), expected);
    // The fourteen gadgets other than RANGE, the one that was asked for: all are made in the same
    // step but stay hidden.
    for (const char16_t* name : {u"Bef_Range1", u"Bef_Range2", u"Kei_1", u"Kei_2", u"Kei_LCO", u"Kei_3", u"Kei_4",
                                 u"Kei_5", u"LINE", u"PATTERN", u"FUNC2_COL", u"FUNC2_1", u"FUNC2_2", u"FUNC2_3"}) {
        const std::u16string_view held(name);
        EXPECT_FALSE(Shown(name)) << std::string(held.begin(), held.end());
        EXPECT_EQ(LongOf(name, u"Link"), 1) << std::string(held.begin(), held.end());
    }
    EXPECT_TRUE(Shown(u"RANGE"));
    EXPECT_EQ(CaptionOf(u"RANGE"), u"行");
    EXPECT_EQ(LongOf(u"LINE", u"KindNumber"), 10);
    // Both samples use the same sort of control; DisplayType 1 makes it a line and 2 a pattern.
    EXPECT_EQ(SampleLong(u"LINE", u"DisplayType"), 1);
    EXPECT_EQ(SampleLong(u"PATTERN", u"DisplayType"), 2);
    EXPECT_EQ(SampleLong(u"PATTERN", u"PatternType"), 1);

    // Made once: a second display makes none.
    xvlTLDisplayMode(u"Bef_Range1", u"範囲");
    EXPECT_EQ(SlotNames().size(), expected.size());
    HideMode(u"RANGE");
    EXPECT_FALSE(Shown(u"RANGE"));
}

TEST_F(StatusBarDisplayTest, ALineSampleWithoutAColourTakesColourZero) {
    CMacroValue three;
    three.SetLong(3);
    // LINE is not among the start-up slots, so this display has to make the gadgets first. The
    // number 3 is written to both LineStyle and PatternType.
    DisplayMode2(u"LINE", three, 0);
    EXPECT_EQ(SampleLong(u"LINE", u"LineStyle"), 3);
    EXPECT_EQ(SampleLong(u"LINE", u"PatternType"), 3);
    // Zero is a colour in its own right here and not "no colour": the slot is not ambient. The
    // bar's own colours are asked for with kAmbientColor, as below.
    EXPECT_EQ(SampleLong(u"LINE", u"COLOR"), 0);
    EXPECT_FALSE(BoolOf(u"LINE", u"Ambient"));
    EXPECT_TRUE(Shown(u"LINE"));

    CMacroValue red;
    SetTextValue(red, u"赤");
    // A text value goes to the caption where a number would set the sample. The colour 255 has
    // only the lowest byte set, which is red.
    DisplayMode2(u"FUNC2_COL", red, 255);
    EXPECT_EQ(CaptionOf(u"FUNC2_COL"), u"赤");
    EXPECT_EQ(LongOf(u"FUNC2_COL", u"ForeColor"), 255);
    DisplayMode2(u"FUNC2_COL", red, kAmbientColor);
    EXPECT_TRUE(BoolOf(u"FUNC2_COL", u"Ambient"));
}

TEST_F(StatusBarDisplayTest, TheRangeGadgetCyclesTheDocumentsRangeUnit) {
    struct Case {
        int32_t from;
        int32_t ranges;
        int32_t to;
    };
    // Without ranges the cycle runs 1, 6, 2, 3, 4, 5, 30 and back to 1. With a range present, 4
    // goes straight to 30 and skips 5. Unit 20 joins the cycle at 30, and 10 is outside it and
    // stays as it is.
    const Case cases[] = {{1, 0, 6}, {6, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 1, 30}, {4, 0, 5},
                          {5, 0, 30}, {20, 0, 30}, {30, 0, 1}, {10, 0, 10}};
    for (const Case& c : cases) {
        host_->unitRange = c.from;
        host_->count = c.ranges;
        CycleRangeUnit();
        EXPECT_EQ(host_->unitRange, c.to) << c.from << " with " << c.ranges << " ranges";
    }
    // With key assignment 2 the gadget does nothing, so unit 1 stays 1 where the first case above
    // made it 6.
    StatusProcedures().keyAssignment = 2;
    host_->unitRange = 1;
    CycleRangeUnit();
    EXPECT_EQ(host_->unitRange, 1);
}

TEST_F(StatusBarDisplayTest, TheRangeFunctionShowsAUnitWithATextOnlyInTheStandardEdition) {
    // Unit 3 is set first so that the check below can tell that neither quiet call changed it: 7
    // has no text, and 2 has one but is asked for in edition 2.
    SetRangeUnit(3);
    RunRangeFunction(7);
    StatusProcedures().edition = 2;
    RunRangeFunction(2);
    EXPECT_EQ(SlotNames().size(), 12u) << "nothing shown, no gadgets made";
    EXPECT_EQ(SelectionState().rangeUnit, 3);

    StatusProcedures().edition = 1;
    for (const auto& [unit, text] : {std::pair{2, u"行"}, std::pair{30, u"すべて"}, std::pair{20, u"以降"}}) {
        RunRangeFunction(unit);
        EXPECT_EQ(CaptionOf(u"RANGE"), text) << unit;
        EXPECT_TRUE(Shown(u"RANGE")) << unit;
    }
    // TearDown does not reset the selection state, so the range unit set here would otherwise
    // carry over into later tests.
    ResetSelectionState();
}

TEST_F(StatusBarDisplayTest, RangeStateEventsShowAndHideTheRangeGadgets) {
    // The fake host has to report a range, as the events may look at the ranges as well as at
    // their own arguments.
    host_->count = 1;
    EventRangeStatusChanged(1, 2);
    EXPECT_TRUE(Shown(u"Bef_Range1"));
    EXPECT_EQ(CaptionOf(u"Bef_Range1"), u"範囲");
    EXPECT_FALSE(Shown(u"Bef_Range2"));

    // Code 7 counts as kind 1 whatever the kind, and is recorded as a release.
    SetRecording(true);
    // Hides the mark that the event before had shown, although that one came with kind 1 and this
    // one with kind 3. The log is compared whole, so this also proves that no other procedure was
    // called.
    EventRangeStatusChanged(3, 7);
    EXPECT_FALSE(Shown(u"Bef_Range1"));
    EXPECT_FALSE(Shown(u"Bef_Range2"));
    EXPECT_EQ(ProcedureLog(), (Log{u"RECORDMACRO 1127 {array}"}));

    ProcedureLog().clear();
    // Recording is still on and the log was just cleared, so the three lines below come from these
    // three events together and in this order.
    host_->unitRange = 2;
    EventRangeStatusChanged(1, 1);
    EventRangeStatusChanged(2, 5);
    EventRangeStatusChanged(4, 5);
    EXPECT_EQ(ProcedureLog(), (Log{u"EVENT_RANGEUNITCHANGED 2", u"RECORDMACRO 1717 {array}", u"NOTICERANGESTATUSCHANGED 5"}));
    EXPECT_TRUE(Shown(u"Bef_Range1"));
}

TEST_F(StatusBarDisplayTest, AClickOnTheRangeMarkReleasesTheRangesOutsideThePointModes) {
    xvlTLDisplayMode(u"Bef_Range1", u"範囲");
    // Looks the gadget up by name for each click and passes it as the object, with 1 as the kind
    // of click. `gadget` keeps the object alive while the spec refers to it.
    const auto click = [](const char16_t* name) {
        const auto gadget = StatusBarSlot(name);
        const CMacroArgSpec object = CMacroArgSpec().SetObject(gadget.Get());
        const CMacroArgSpec plain = CMacroArgSpec().SetLong(1);
        const CMacroArgSpec* list[] = {&object, &plain};
        kelto::CMacroArgs args(2);
        args.SetFromSpecs(list);
        CMacroValue result;
        EventClickGadgetProcedure(args, result);
    };
    // Mode 5 is one of the point modes: the click leaves both ranges and the mark alone. In mode 4
    // the same click releases them, and the fake's Release sets `count` to 0.
    host_->functionMode = 5;
    host_->count = 2;
    click(u"Bef_Range1");
    EXPECT_EQ(host_->count, 2);
    EXPECT_TRUE(Shown(u"Bef_Range1"));

    host_->functionMode = 4;
    click(u"Bef_Range1");
    EXPECT_EQ(host_->count, 0);
    EXPECT_FALSE(Shown(u"Bef_Range1"));

    click(u"Kei_2");
    click(u"InputMode");
    // The release above went to the host's own log, so this one holds just the two procedure calls
    // made by the last two clicks.
    EXPECT_EQ(ProcedureLog(), (Log{u"FUNCSWDRAWDEL", u"COMMANDSETRUN 上書入力 1"}));
}

TEST_F(StatusBarDisplayTest, ACtrlClickOnAFunctionKeyRunsTheAssignmentOfThatKeyWithCtrl) {
    const auto keys = kelto::AdoptDispatch(new khost::CKeysObject);
    // Takes the place of the fake host under "Keys", so that the click looks the command up in a
    // real key table. 0x70 is the Windows key code of F1.
    kelto::RegisterGlobalObject(u"Keys", keys);
    ASSERT_TRUE(CallMethodByName(*keys, u"AssignKey", nullptr, CMacroArgSpec().SetLong(0x70), CMacroArgSpec().SetLong(2),
                                 CMacroArgSpec().SetLong(1), CMacroArgSpec().SetWide(u"太字")));
    CMacroValue held;
    ASSERT_TRUE(GetPropertyByName(*statusBar_, u"Controls", held));
    const auto controls = ObjectOf(held);
    // The click handler tells a function-key gadget by its kind, so the number is asked of the
    // Controls collection and put on the new gadget below, not written out here.
    CMacroValue rowKind;
    ASSERT_TRUE(CallMethodByName(*controls, u"GetDisplayType", &rowKind, CMacroArgSpec().SetLong(2)));
    CMacroValue made;
    ASSERT_TRUE(CallMethodByName(*controls, u"Add", &made, CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetWide(u"F1_10"),
                                 CMacroArgSpec().SetWide(u"F1"), CMacroArgSpec().SetLong(-1), CMacroArgSpec().SetLong(-1),
                                 CMacroArgSpec().SetLong(-1), CMacroArgSpec().SetLong(-1)));
    const auto gadget = ObjectOf(made);
    ASSERT_TRUE(PutPropertyByName(*gadget, u"KindNumber", CMacroArgSpec().SetLong(rowKind.ToLong())));
    // The Ctrl click, 5, comes first and click 2 second on the same gadget; a single line in the
    // log means that just one of them ran the assignment.
    for (const int32_t clicked : {5, 2}) {
        const CMacroArgSpec object = CMacroArgSpec().SetObject(gadget.Get());
        const CMacroArgSpec how = CMacroArgSpec().SetLong(clicked);
        const CMacroArgSpec* list[] = {&object, &how};
        kelto::CMacroArgs args(2);
        args.SetFromSpecs(list);
        CMacroValue result;
        EventClickGadgetProcedure(args, result);
    }
    // Click 2 is no click of the row: only the Ctrl click ran a key.
    EXPECT_EQ(ProcedureLog(), (Log{u"KEYASSINGCOMMANDEXECUTE 太字"}));
}

TEST_F(StatusBarDisplayTest, AFunctionKeyGadgetNamesItsKeyWithTheClicksModifiers) {
    struct Case {
        const char16_t* prefix;
        const char16_t* name;
        const char16_t* key;
    };
    // The key is the part before the underscore, set in braces behind the prefix: "F10_10" with
    // "^" gives "^{F10}", so the key's length is not fixed. For a name like "NOKEY" the answer is
    // empty and the prefix is dropped too.
    for (const Case& c : {Case{u"~", u"F1_5", u"~{F1}"}, Case{u"^", u"F10_10", u"^{F10}"}, Case{u"", u"F3_5", u"{F3}"},
                          Case{u"~^", u"NOKEY", u""}}) {
        EXPECT_EQ(MakeGadgetKeyName(c.prefix, c.name), c.key);
    }
}

TEST_F(StatusBarDisplayTest, TheCharacterInformationShowsFontSizeAndStyleAndKeepsWhatWasNotAskedFor) {
    auto* caret = new CCharInformationFixture;
    const auto caretPart = kelto::AdoptDispatch(caret);
    // Replaces the fake host under these two names only; the other global objects stay as SetUp
    // registered them. `caretPart` owns the object that `caret` points to.
    for (const char16_t* name : {u"Window", u"Document"}) kelto::RegisterGlobalObject(name, caretPart);
    caret->virtualFont = u"縦";
    // The size is shown with one decimal, so 10.46 appears as 10.5. The second font name follows
    // the first in brackets.
    caret->points = 10.46;
    DisplayInformationStatusBar(true, true, true);
    EXPECT_EQ(CaptionOf(u"Stringinfo"), u"ＭＳ 明朝(縦)  10.5ﾎﾟｲﾝﾄ  本文");
    EXPECT_TRUE(Shown(u"Stringinfo"));
    EXPECT_EQ(LongOf(u"Stringinfo", u"BorderStyle"), 0);
    EXPECT_TRUE(BoolOf(u"Stringinfo", u"Ambient"));

    // Only the style asked for: the font and size shown before stay; without style names the
    // paragraph's rank format names it.
    caret->fontName = u"ゴシック";
    caret->styleName = u"";
    caret->rank = 2;
    DisplayInformationStatusBar(false, false, true);
    EXPECT_EQ(CaptionOf(u"Stringinfo"), u"ＭＳ 明朝(縦)  10.5ﾎﾟｲﾝﾄ  見出し");

    // Without a size (or a font) the style name stands alone.
    caret->points = 0;
    DisplayInformationStatusBar(false, true, false);
    EXPECT_EQ(CaptionOf(u"Stringinfo"), u"見出し");

    // Not asked for by the memo, or in function mode 16: emptied and hidden.
    for (const auto& [shown, mode] : {std::pair{false, 1}, std::pair{true, 16}}) {
        caret->shown = shown;
        caret->functionMode = mode;
        DisplayInformationStatusBar(true, true, true);
        EXPECT_FALSE(Shown(u"Stringinfo")) << mode;
        EXPECT_EQ(CaptionOf(u"Stringinfo"), u"") << mode;
    }
}

}  // namespace
}  // namespace klib::test
