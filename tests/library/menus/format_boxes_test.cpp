// The format toolbar's boxes and the toolbox's customise menu: a pick from a box's list or an
// Enter in it hands the box's text to the format command by name (the font-name box first
// moving the focused font to the top of its career), Escape restores the box, the close-list
// guard is held while a pick works and a guard found set is only cleared; the customise menu
// shows for the right button outside the chart toolbars, its first item disabled on request.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/menus/format_combo_events.h"
#include "library/menus/grayout_modes.h"
#include "library/menus/toolbox_control_setup.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_customise_menu.h"
#include "library/menus/toolbox_settings.h"
#include "library/menus/toolbox_state.h"
#include "tests/library/menus/format_box_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using BoxLog = std::vector<std::string>;
using Procedure = void (*)(kelto::CMacroArgs&, CMacroValue&);

// Each test gets a new host, registered under the four global names and also wrapped in box_, the
// value passed as the box argument. The toolbox state, the log and the registries outlive a test,
// so the destructor has to put them back.
class FormatBoxesTest : public ::testing::Test {
protected:
    FormatBoxesTest() {
        for (const char16_t* name : {u"ToolBars", u"MenuBars", u"KeltoStatus", u"MacroEngine"}) {
            kelto::RegisterGlobalObject(name, host_->GetDispatch());
        }
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeFormatCommands));
        box_.SetObject(&host_->DispatchPart(), kelto::macro_ref::kAddRef);
    }
    // The registries and box_ let go of the host before the fixture gives up its own hold, so
    // host_ stays valid up to the last line.
    ~FormatBoxesTest() override {
        TheToolboxState().closeListBusy = 0;
        TheToolboxSettings().customiseTarget = nullptr;
        SetGrayoutDisabled(false);
        ReleaseFontCareerObject();
        FormatBoxLog().clear();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
        box_.Clear();
        host_->ExternalRelease();
    }

    template <class... Specs>
    static void Call(Procedure procedure, const Specs&... specs) {
        // The closing null keeps the array non-empty for a call without specs; the span's length
        // leaves it out.
        const CMacroArgSpec* list[] = {&specs..., nullptr};
        kelto::CMacroArgs args(static_cast<uint16_t>(sizeof...(Specs)));
        args.SetFromSpecs(std::span<const CMacroArgSpec* const>(list, sizeof...(Specs)));
        CMacroValue result;
        procedure(args, result);
    }

    void FontNameCloseList(int32_t index, const char16_t* text, bool flag) {
        Call(TbxDoFontNameCloseListProcedure, CMacroArgSpec().SetLong(index), CMacroArgSpec().SetWide(text),
             CMacroArgSpec().SetBool(flag ? -1 : 0), CMacroArgSpec().SetValueRef(&box_));
    }
    // Style and size picks carry no text, so the procedure has to fetch it from the cell. True is
    // passed as -1, yet the commands are expected to log it as 1.
    void CloseList(Procedure procedure, int32_t index, bool flag) {
        Call(procedure, CMacroArgSpec().SetLong(index), CMacroArgSpec().SetBool(flag ? -1 : 0), CMacroArgSpec().SetValueRef(&box_));
    }
    void KeyPress(Procedure procedure, int32_t key) {
        Call(procedure, CMacroArgSpec().SetLong(key), CMacroArgSpec().SetValueRef(&box_));
    }
    void CustomiseMenu(int32_t button, bool flag) {
        Call(TbxAddCstmMenuProcedure, CMacroArgSpec().SetLong(button), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0),
             CMacroArgSpec().SetLong(0), CMacroArgSpec().SetValueRef(&box_), CMacroArgSpec().SetBool(flag ? -1 : 0));
    }
    // Swaps in an empty log, so each comparison covers just the calls made since the previous
    // take.
    static BoxLog TakeLog() { return std::exchange(FormatBoxLog(), {}); }

    CFakeFormatBoxHost* host_ = new CFakeFormatBoxHost;
    CMacroValue box_;
};

// With the flag clear, the passed index decides: 1 gives 標準, 0 gives nothing and 4 gives the
// passed text. With it set, focusIndex takes over: the row with index 1 and focus 3 yields Arial,
// and index 5 with focus 0 yields no font command. A careerIndex of 2 makes the old entry go
// before the new one is added, while 0 means there is nothing to delete.
TEST_F(FormatBoxesTest, FontNamePickAppliesTheStandardForTheFirstEntryAndTheTextOtherwise) {
    const struct {
        int32_t index;
        bool flag;
        int32_t focus;
        int32_t careerIndex;
        BoxLog log;
    } cases[] = {
        {1, false, 0, 0, {"font 標準 0 box busy"}},
        {0, false, 0, 0, {}},
        {4, false, 0, 0, {"font Arial 0 box busy"}},
        // A pick moves the focused font to the top of the career; the focused index decides.
        {0, true, 1, 0, {"career-find 明朝", "career-add 2 明朝 1", "font 標準 1 box busy"}},
        {1, true, 3, 2, {"career-find 明朝", "career-delete 2", "redraw", "career-add 2 明朝 3", "font Arial 1 box busy"}},
        {5, true, 0, 0, {"career-find 明朝", "career-add 2 明朝 0"}},
    };
    host_->focusString = u"明朝";
    host_->focusFontType = 2;
    for (const auto& c : cases) {
        host_->focusIndex = c.focus;
        host_->careerIndex = c.careerIndex;
        FontNameCloseList(c.index, u"Arial", c.flag);
        EXPECT_EQ(TakeLog(), c.log) << c.index << " " << c.flag;
        EXPECT_EQ(TheToolboxState().closeListBusy, 0);
    }
}

TEST_F(FormatBoxesTest, StyleAndSizePicksApplyTheCellCaption) {
    host_->caption = u"<段>見出し";
    CloseList(TbxDoParaStylCloseListProcedure, 2, true);
    EXPECT_EQ(TakeLog(), (BoxLog{"cell 2", "style <段>見出し 1 busy"}));
    host_->caption = u"10.5";
    CloseList(TbxDoFontSizeCloseListProcedure, 3, false);
    EXPECT_EQ(TakeLog(), (BoxLog{"cell 3", "size 10.5 0 busy"}));
    // An index of 0 or below, or a box argument that is a plain number, ends the pick before a
    // cell is read, as no "cell" line appears.
    CloseList(TbxDoParaStylCloseListProcedure, 0, true);
    CloseList(TbxDoFontSizeCloseListProcedure, -1, true);
    Call(TbxDoParaStylCloseListProcedure, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetBool(-1), CMacroArgSpec().SetLong(7));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(TheToolboxState().closeListBusy, 0);
}

// With the guard already at 1, a style or size pick reads no cell and applies nothing, but leaves
// the guard at 0, so the next pick works again.
TEST_F(FormatBoxesTest, AGuardFoundSetIsOnlyCleared) {
    for (const Procedure procedure : {TbxDoParaStylCloseListProcedure, TbxDoFontSizeCloseListProcedure}) {
        TheToolboxState().closeListBusy = 1;
        CloseList(procedure, 2, true);
        EXPECT_TRUE(TakeLog().empty());
        EXPECT_EQ(TheToolboxState().closeListBusy, 0);
    }
    // The font history moves before the guard is looked at.
    TheToolboxState().closeListBusy = 1;
    host_->focusString = u"Arial";
    FontNameCloseList(1, u"x", true);
    EXPECT_EQ(TakeLog(), (BoxLog{"career-find Arial", "career-add 0 Arial 0"}));
    EXPECT_EQ(TheToolboxState().closeListBusy, 0);
}

// text and textString hold different values, so the log shows which one a box reads: the font-name
// box takes textString, the style and size boxes take text. Key 13 is Enter and 27 is Escape; 65,
// a letter, does nothing. No line ends in "busy", since these key presses do not set the guard.
TEST_F(FormatBoxesTest, EnterAppliesTheBoxTextAndEscapeRestoresTheBox) {
    host_->text = u"12";
    host_->textString = u"ゴシック";
    const struct {
        Procedure procedure;
        int32_t key;
        BoxLog log;
    } cases[] = {
        {TbxParaStyleComboKeyPressProcedure, 13, {"style 12 1"}},
        {TbxParaStyleComboKeyPressProcedure, 27, {"restore 3"}},
        {TbxFontNameComboKeyPressProcedure, 13, {"font ゴシック 1 box"}},
        {TbxFontNameComboKeyPressProcedure, 27, {"restore 1"}},
        {TbxFontSizeComboKeyPressProcedure, 13, {"size 12 1"}},
        {TbxFontSizeComboKeyPressProcedure, 27, {"restore 2"}},
        {TbxFontSizeComboKeyPressProcedure, 65, {}},
    };
    for (const auto& c : cases) {
        KeyPress(c.procedure, c.key);
        EXPECT_EQ(TakeLog(), c.log) << c.key;
    }
    // A box that is no object: Enter has no text to apply, Escape still restores.
    Call(TbxFontNameComboKeyPressProcedure, CMacroArgSpec().SetLong(13), CMacroArgSpec().SetLong(0));
    Call(TbxFontNameComboKeyPressProcedure, CMacroArgSpec().SetLong(27), CMacroArgSpec().SetLong(0));
    EXPECT_EQ(TakeLog(), (BoxLog{"restore 1"}));
}

// Clearing the libraries takes away the fake commands registered by the constructor, so calling
// one by name fails with kNotImplemented. What ran before that stays in the log, and the guard
// must still come back to 0 although the call leaves by an exception.
TEST_F(FormatBoxesTest, AFormatCommandNotThereYetIsNotImplementedAndFreesTheGuard) {
    kelto::ClearProcedureLibraries();
    host_->focusString = u"Arial";
    host_->focusIndex = 4;
    const auto errorOf = [](const auto& work) {
        try {
            work();
        } catch (const kelto::CMacroException& error) {
            // Reset so that one expected failure does not carry into the next call.
            kelto::ResetMacroError();
            return error.GetError().code;
        }
        return kelto::MacroErrorCode{};
    };
    EXPECT_EQ(errorOf([&] { FontNameCloseList(0, u"Arial", true); }), kelto::MacroErrorCode::kNotImplemented);
    EXPECT_EQ(TakeLog(), (BoxLog{"career-find Arial", "career-add 0 Arial 4"}));  // the history moved first
    EXPECT_EQ(TheToolboxState().closeListBusy, 0);
    EXPECT_EQ(errorOf([&] { KeyPress(TbxParaStyleComboKeyPressProcedure, 27); }), kelto::MacroErrorCode::kNotImplemented);
    host_->caption = u"10";
    EXPECT_EQ(errorOf([&] { CloseList(TbxDoFontSizeCloseListProcedure, 1, true); }), kelto::MacroErrorCode::kNotImplemented);
    EXPECT_EQ(TakeLog(), (BoxLog{"cell 1"}));
    EXPECT_EQ(TheToolboxState().closeListBusy, 0);
}

// The popup opens at the mouse position 40, 50 that the host reports. Grayout is disabled while it
// is up, whatever the setting was before, and the former value returns afterwards: false after the
// first call, true after the second. The flag gives "enabled 0" when set and "enabled 1" when
// clear.
TEST_F(FormatBoxesTest, CustomiseMenuShowsForTheRightButtonOutsideTheChartToolbars) {
    CustomiseMenu(2, true);
    EXPECT_EQ(TakeLog(), (BoxLog{"enabled 0", "popup 1 2 40 50 grayout-off"}));
    EXPECT_EQ(TheToolboxSettings().customiseTarget.Get(), &host_->DispatchPart());
    EXPECT_FALSE(IsGrayoutDisabled());
    SetGrayoutDisabled(true);  // a former setting comes back as it was
    CustomiseMenu(2, false);
    EXPECT_EQ(TakeLog(), (BoxLog{"enabled 1", "popup 1 2 40 50 grayout-off"}));
    EXPECT_TRUE(IsGrayoutDisabled());
    SetGrayoutDisabled(false);

    // Emptied so that the last check can tell whether one of the refused calls below stored a
    // target.
    TheToolboxSettings().customiseTarget = nullptr;
    CustomiseMenu(1, false);
    for (const char16_t* chart : {u"グラフ", u"グラフ作図"}) {
        host_->toolbarName = chart;
        CustomiseMenu(2, false);
    }
    // Each refusal is tried alone: the name goes back to one accepted above before the queue value
    // is set, and the queue value is cleared before text replaces the box.
    host_->toolbarName = u"書式";
    host_->queued209 = 1;
    CustomiseMenu(2, false);
    host_->queued209 = 0;
    Call(TbxAddCstmMenuProcedure, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0),
         CMacroArgSpec().SetLong(0), CMacroArgSpec().SetWide(u"no box"), CMacroArgSpec().SetBool(0));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(TheToolboxSettings().customiseTarget.Get(), nullptr);
}

// The first three set-ups give only two hints, as TbxAddTbxStdMacProcedure leaves no line. The
// font-name set-up makes the career on its first call and uses it again on the second, where
// "career-table" comes without "create"; the fixture's destructor releases it, so the next test
// begins without one.
TEST_F(FormatBoxesTest, SetUpsGiveTheHintAndTheFontBoxTheCareer) {
    const CMacroArgSpec name = CMacroArgSpec().SetWide(u"書式");
    Call(AddToolboxMacrosProcedure, name, CMacroArgSpec().SetValueRef(&box_));
    Call(AddParaStyleComboMacrosProcedure, name, CMacroArgSpec().SetValueRef(&box_));
    Call(TbxAddTbxStdMacProcedure, CMacroArgSpec().SetValueRef(&box_));
    EXPECT_EQ(TakeLog(), (BoxLog{"hint tip 書式", "hint tip 書式"}));
    Call(AddFontNameComboMacrosProcedure, name, CMacroArgSpec().SetValueRef(&box_));
    Call(AddFontNameComboMacrosProcedure, name, CMacroArgSpec().SetValueRef(&box_));
    EXPECT_EQ(TakeLog(), (BoxLog{"hint tip 書式", "create VL.FontCareer", "career-table", "hint tip 書式", "career-table"}));
    // With a number instead of a box, these set-ups write no hint and attach no career.
    for (const Procedure procedure : {AddToolboxMacrosProcedure, AddFontNameComboMacrosProcedure, AddFontSizeComboMacrosProcedure}) {
        Call(procedure, name, CMacroArgSpec().SetLong(0));
    }
    Call(TbxAddTbxStdMacProcedure, CMacroArgSpec().SetWide(u"no box"));
    EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
}  // namespace klib::test
