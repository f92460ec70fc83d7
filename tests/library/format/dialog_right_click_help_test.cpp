// Right-click help of the host's dialog controls: the context of the control or of the tab under
// the pointer, the controls that show none, and the option-button arm that DIALOGDETERMINE follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_args.h"
#include "host/objects/dialog_control_object.h"
#include "library/format/dialogs/dialog_right_click_help.h"
#include "library/frame/late_bound_call.h"
#include "library/file/macro_value_reading.h"
#include "tests/library/format/palette_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Drives the right-click help and the option-button arm through their macro procedures. Controls
// are built from a ProgID and set up by property name, Click and Determine pack the arguments a
// macro would pass, and the effects are read back from the palette procedure log or from a
// button's ClickCount. The arm is state kept outside the fixture, so it passes from one call to
// the next and even from one test to another.
plat::ComPtr<kelto::CDispatchPart> Control(const char16_t* progId, int32_t helpContext = 0) {
    const plat::ComPtr<kelto::CDispatchPart> control = kelto::AdoptDispatch(new khost::CDialogControlObject(progId, u""));
    EXPECT_TRUE(PutPropertyByName(*control, u"HelpContextID", CMacroArgSpec().SetLong(helpContext)));
    return control;
}

// A tab control of that width whose tab page n has the help context 500 + n.
plat::ComPtr<kelto::CDispatchPart> TabControl(int32_t width, int32_t tabs) {
    // The control's own context 900 is in no expected text, so help taken from the control instead
    // of its tab would show at once.
    const plat::ComPtr<kelto::CDispatchPart> control = Control(u"VL.TabFormCtrl.1", 900);
    EXPECT_TRUE(PutPropertyByName(*control, u"Width", CMacroArgSpec().SetLong(width)));
    EXPECT_TRUE(PutPropertyByName(*control, u"TabCount", CMacroArgSpec().SetLong(tabs)));
    for (int32_t n = 1; n <= tabs; ++n) {
        CMacroValue page;
        EXPECT_TRUE(CallMethodByName(*control, u"Controls", &page, CMacroArgSpec().SetLong(n)));
        // Each page has a number of its own, so the logged text names the page that was hit: 502
        // can only be page 2.
        EXPECT_TRUE(PutPropertyByName(*ObjectOf(page), u"HelpContextID", CMacroArgSpec().SetLong(500 + n)));
    }
    return control;
}

// Calls the procedure with five arguments: the control, the button (1 left, 2 right), 0, x and 0.
// The result value is not looked at; callers check the log or the arm.
void Click(kelto::CDispatchPart* control, int32_t button, int32_t x = 0) {
    kelto::CMacroArgs args(5);
    if (control) {
        // The argument takes a reference of its own, because the caller's pointer keeps and later
        // releases the one it holds.
        args.GetItemAt(0)->SetObject(control, kelto::macro_ref::kAddRef);
    } else {
        // Without a control a plain number is passed, which stands for an argument that is no
        // object at all.
        args.GetItemAt(0)->SetLong(7);
    }
    args.GetItemAt(1)->SetLong(button);
    args.GetItemAt(2)->SetLong(0);
    args.GetItemAt(3)->SetLong(x);
    args.GetItemAt(4)->SetLong(0);
    CMacroValue result;
    DialogHelpOnRClickProcedure(args, result);
}

// Runs DIALOGDETERMINE on the button and returns its click count so far. The count adds up over
// calls, so an unarmed call shows as the same number twice and not as 0.
int32_t Determine(kelto::CDispatchPart& button) {
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->SetObject(&button, kelto::macro_ref::kAddRef);
    CMacroValue result;
    DialogDetermineProcedure(args, result);
    return ReadLongMember(button, u"ClickCount");
}

class DialogRightClickHelpTest : public ::testing::Test {
protected:
    // Reading empties the log in the same step, so each pass of a loop sees only its own lines.
    std::vector<std::u16string> TakeLog() { return std::exchange(PaletteProcedureLog(), {}); }

    PaletteHost host_;
};

TEST_F(DialogRightClickHelpTest, TabControlsShowTheHelpOfTheTabUnderThePointer) {
    struct Case {
        int32_t width;
        int32_t tabs;
        int32_t x;
        const char16_t* help;  // null: none shown
    };
    // A tab is width / tabs wide: 300 / 3 gives 100, so x 99 is still tab 1, 100 is tab 2 and 299
    // is tab 3. Positions -1 and 300 lie outside. No tabs at all, or 2 / 3, which is 0 in whole
    // numbers, leaves no tab width to divide by, and no help is shown.
    const Case cases[] = {
        {300, 3, 150, u"help 502 0"}, {300, 3, 0, u"help 501 0"},  {300, 3, 99, u"help 501 0"},
        {300, 3, 100, u"help 502 0"}, {300, 3, 299, u"help 503 0"}, {300, 3, 300, nullptr},
        {300, 3, -1, nullptr},        {300, 0, 10, nullptr},         {2, 3, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "/" << c.tabs << " at " << c.x);
        const plat::ComPtr<kelto::CDispatchPart> tabs = TabControl(c.width, c.tabs);
        Click(tabs.Get(), 2, c.x);
        EXPECT_EQ(TakeLog(), c.help ? std::vector<std::u16string>{c.help} : std::vector<std::u16string>{});
    }
}

TEST_F(DialogRightClickHelpTest, ControlsShowTheirOwnHelpUnlessTheyShowNone) {
    struct Case {
        const char16_t* progId;
        int32_t context;
        bool shown;
    };
    // The last three ProgIDs show nothing although their context is set, while a check box shows
    // nothing only because its context is 0.
    const Case cases[] = {
        {u"VL.CheckBox.1", 310, true},   {u"VL.OptionButton.1", 311, true}, {u"VL.CheckBox.1", 0, false},
        {u"VL.FormCtrl.1", 312, false},  {u"VL.EditText.1", 313, false},    {u"VL.EditValue.1", 314, false},
    };
    for (const Case& c : cases) {
        const plat::ComPtr<kelto::CDispatchPart> control = Control(c.progId, c.context);
        // Both clicks come before the one read of the log, so a single expected line also proves
        // that the second click added none.
        Click(control.Get(), 2);
        Click(control.Get(), 3);  // a third button does nothing
        const std::string digits = std::to_string(c.context);
        // Digits are plain ASCII, so widening them one by one gives the right UTF-16 text.
        EXPECT_EQ(TakeLog(), c.shown ? std::vector<std::u16string>{u"help " + std::u16string(digits.begin(), digits.end()) + u" 0"}
                                     : std::vector<std::u16string>{});
    }
}

TEST_F(DialogRightClickHelpTest, TheOptionButtonArmLastsUntilARightClick) {
    const plat::ComPtr<kelto::CDispatchPart> ok = Control(u"VL.CommandButton.1");
    const plat::ComPtr<kelto::CDispatchPart> option = Control(u"VL.OptionButton.1");
    const plat::ComPtr<kelto::CDispatchPart> value = Control(u"VL.EditValue.1");
    Click(option.Get(), 2);  // disarmed from any earlier test
    EXPECT_EQ(Determine(*ok), 0);
    Click(value.Get(), 1);  // the left button elsewhere arms nothing
    EXPECT_EQ(Determine(*ok), 0);
    // One left click on the option button arms it, and the arm is not used up: both calls that
    // follow add a click, giving 1 and then 2.
    Click(option.Get(), 1);
    EXPECT_EQ(Determine(*ok), 1);
    EXPECT_EQ(Determine(*ok), 2);
    // Something without a ProgID changes nothing; a right click on an edit value disarms.
    Click(nullptr, 2);
    Click(host_.RegistryObject().GetDispatch().Get(), 2);
    EXPECT_EQ(Determine(*ok), 3);
    Click(value.Get(), 2);
    // The count stays at 3 from the call before, which is how the disarming shows.
    EXPECT_EQ(Determine(*ok), 3);
    // All three controls were made with the default context 0, so their right clicks change the
    // arm without showing help.
    EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
}  // namespace klib::test
