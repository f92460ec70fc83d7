// Toolbox button presses: whether a request to run is refused (Alt, customise mode, tags, greyed
// commands), the press cancelled with its explanation left out when the reason does not hold,
// and the W and hyperlink buttons' requests and set-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "library/menus/macro_buttons.h"
#include "library/menus/toolbox_press_requests.h"
#include "library/menus/toolbox_shortcut_menu.h"
#include "platform/util/message_beep.h"
#include "platform/win/input_state.h"
#include "tests/library/menus/press_request_fixture.h"
#include "tests/library/menus/toolbox_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using PartPtr = plat::ComPtr<kelto::CDispatchPart>;
using Procedure = void (*)(kelto::CMacroArgs&, CMacroValue&);

// Runs a macro procedure as the engine would, with an argument block built from the specs, and
// reads its answer as a boolean. The list only points at the specs, which live until the calling
// expression ends, so nothing may keep those pointers longer.
bool Call(Procedure procedure, std::initializer_list<CMacroArgSpec> specs) {
    std::vector<const CMacroArgSpec*> list;
    for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
    kelto::CMacroArgs args(static_cast<uint32_t>(list.size()));
    args.SetFromSpecs(list);
    CMacroValue result;
    procedure(args, result);
    return result.ToBool();
}

// The fakes take their answers from the shared Press() record and the fake status object's sets of
// greyed names and ids. A test sets these first, calls the procedure, then reads what was recorded
// on the button, the status object or Press().
class ToolboxPressTest : public ::testing::Test {
protected:
    void SetUp() override {
        button_ = new CFakePressButton;
        buttonPart_ = kelto::AdoptDispatch(button_);
        status_ = new CFakePressStatus;
        kelto::RegisterGlobalObject(u"KeltoStatus", kelto::AdoptDispatch(status_));
        windows_ = new CFakeWindowCount;
        kelto::RegisterGlobalObject(u"Windows", kelto::AdoptDispatch(windows_));
        kelto::RegisterGlobalObject(u"MacroEngine", kelto::AdoptDispatch(new CFakeClipboardEngine));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakePressProcedures));
        // Press() and the Alt key state outlive a single test, so both are put back to a known
        // start before each one.
        Press() = PressAnswers();
        plat::win::SetKeyState(plat::win::VK_MENU, 0);
    }
    void TearDown() override {
        plat::win::SetKeyState(plat::win::VK_MENU, 0);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
    }
    // Hands over the plain pointer; buttonPart_ keeps the button alive for the whole test.
    CMacroArgSpec Button() { return CMacroArgSpec().SetObject(buttonPart_.Get()); }
    bool Refused() { return Call(&TbxOnReqExeProcedure, {Button()}); }

    CFakePressButton* button_ = nullptr;
    PartPtr buttonPart_;
    CFakePressStatus* status_ = nullptr;
    CFakeWindowCount* windows_ = nullptr;
};

// Of all the rows only one is refused: tag 1 with a greyed command, without Alt and outside
// customise mode. Changing any one of these lets the request through, and a greyed command under
// tag -1 or 5 is not refused either.
TEST_F(ToolboxPressTest, RunRequestByAltCustomiseModeTagAndStatus) {
    struct Case {
        bool alt;
        bool customising;
        int32_t tag;
        bool greyed;
        bool refused;
    };
    const Case cases[] = {
        {true, false, 1, true, false},  {true, true, 2, false, false},  {false, true, 1, true, false},
        {false, false, 1, true, true},  {false, false, 0, false, false}, {false, false, 2, false, false},
        {false, true, 2, false, false}, {false, false, -1, true, false}, {false, false, 5, true, false},
    };
    for (const Case& c : cases) {
        // The high bit of a key state means that the key is down. 0x8000 is beyond the positive
        // range of int16_t, hence the cast.
        plat::win::SetKeyState(plat::win::VK_MENU, c.alt ? static_cast<int16_t>(0x8000) : 0);
        Press().customising = c.customising;
        button_->tagNumber = c.tag;
        // The set keeps its names between passes, so without this a greyed row would spoil the
        // rows after it.
        status_->greyedNames.clear();
        if (c.greyed) status_->greyedNames.insert(button_->name);
        EXPECT_EQ(Refused(), c.refused) << c.alt << " " << c.customising << " " << c.tag << " " << c.greyed;
    }
}

// The button's command is greyed first, so that a refusal would show if the procedures reached the
// status check. The empty idsAsked confirms that none of the four calls asked for a command id.
TEST_F(ToolboxPressTest, AnArgumentThatIsNoObjectIsNotRefused) {
    status_->greyedNames.insert(button_->name);
    EXPECT_FALSE(Call(&TbxOnReqExeProcedure, {CMacroArgSpec().SetLong(7)}));
    EXPECT_FALSE(Call(&TbxOnReqExeWButtonProcedure, {CMacroArgSpec().SetLong(7), CMacroArgSpec().SetLong(0)}));
    EXPECT_FALSE(Call(&TbxOnReqExeHyperlinkButton1Procedure, {CMacroArgSpec().SetWide(u"x")}));
    Call(&AddWButtonMacrosProcedure, {CMacroArgSpec().SetWide(u"tb"), CMacroArgSpec().SetLong(1)});
    EXPECT_TRUE(status_->idsAsked.empty());
}

// The press is cancelled, but the clipboard does hold data, so the explanation would be untrue and
// neither message nor beep may follow. The number of clipboards made tells whether the reason was
// looked into at all.
TEST_F(ToolboxPressTest, GreyedPasteWithAClipboardHoldingDataCancelsSilently) {
    status_->greyedNames.insert(u"ADB");
    Press().clipboardFormats = 2;
    // The beep count keeps running across tests, so only the difference from a value taken just
    // before the call means anything.
    const uint64_t beeps = plat::MessageBeepCount();
    EXPECT_TRUE(CheckToolBoxButtonPress(*buttonPart_));
    EXPECT_EQ(button_->cancelPush, 1);
    EXPECT_EQ(Press().clipboardsMade, 1);
    EXPECT_EQ(plat::MessageBeepCount(), beeps);
    // No window open: the reason is not looked for.
    windows_->count = 0;
    EXPECT_TRUE(CheckToolBoxButtonPress(*buttonPart_));
    // Still 1, from the first press: the second one was cancelled as well, but without making a
    // clipboard object.
    EXPECT_EQ(Press().clipboardsMade, 1);
}

// Tag 1 is cancelled only in customise mode, and tags -1 and 7 are cancelled without a sound. Tag
// 2 is cancelled with one beep when command 649 is greyed or the debugger is on, and passes
// otherwise.
TEST_F(ToolboxPressTest, PressCancelledByTagCustomiseModeAndMacroStatus) {
    struct Case {
        int32_t tag;
        bool customising;
        bool macrosGreyed;
        bool debugger;
        bool cancelled;
        bool beeps;
    };
    const Case cases[] = {
        {1, false, false, false, false, false}, {1, true, false, false, true, false},
        {-1, false, false, false, true, false}, {7, false, false, false, true, false},
        {2, false, false, false, false, false}, {2, false, true, false, true, true},
        {2, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        button_->tagNumber = c.tag;
        Press().customising = c.customising;
        Press().debugger = c.debugger;
        status_->greyedIds.clear();
        if (c.macrosGreyed) status_->greyedIds.insert(649);
        const uint64_t beeps = plat::MessageBeepCount();
        EXPECT_EQ(CheckToolBoxButtonPress(*buttonPart_), c.cancelled) << c.tag;
        // The test never resets cancelPush. The fifth row expects 0 right after a cancelled
        // fourth, so the check has to write the flag for a press that goes through too.
        EXPECT_EQ(button_->cancelPush, c.cancelled ? 1 : 0) << c.tag;
        EXPECT_EQ(plat::MessageBeepCount() - beeps, c.beeps ? 1u : 0u) << c.tag;
    }
}

// Part 1 of the button asks about its own command, 590, and part 2 about the base command, 243.
// Part 0 is refused with a beep although nothing is greyed.
TEST_F(ToolboxPressTest, WButtonPartsAskTheirOwnCommandAndTheBaseCommand) {
    button_->name = u"cmd590";
    // Ids 588 to 598 move down by 347, so 588 becomes 241, 590 becomes 243 and 598 becomes 251.
    // 599 lies just past the range and comes back unchanged.
    EXPECT_EQ(MapWButtonCommandID(588), 241);
    EXPECT_EQ(MapWButtonCommandID(598), 251);
    EXPECT_EQ(MapWButtonCommandID(599), 599);
    EXPECT_FALSE(Call(&TbxOnReqExeWButtonProcedure, {Button(), CMacroArgSpec().SetLong(1)}));
    EXPECT_FALSE(Call(&TbxOnReqExeWButtonProcedure, {Button(), CMacroArgSpec().SetLong(2)}));
    // The order matters as well as the ids: one question per call, 590 for part 1 and then 243 for
    // part 2.
    EXPECT_EQ(status_->idsAsked, (std::vector<int32_t>{590, 243}));
    const uint64_t beeps = plat::MessageBeepCount();
    EXPECT_TRUE(Call(&TbxOnReqExeWButtonProcedure, {Button(), CMacroArgSpec().SetLong(0)}));
    EXPECT_EQ(plat::MessageBeepCount() - beeps, 1u);
    // Greying only the base command refuses part 2 and leaves part 1 free, so the two parts do not
    // share one answer.
    status_->greyedIds.insert(243);
    EXPECT_TRUE(Call(&TbxOnReqExeWButtonProcedure, {Button(), CMacroArgSpec().SetLong(2)}));
    EXPECT_FALSE(Call(&TbxOnReqExeWButtonProcedure, {Button(), CMacroArgSpec().SetLong(1)}));
}

// The icons BAJ and BAL are refused even with the command enabled, while BAK is refused only when
// command 700 is greyed.
TEST_F(ToolboxPressTest, HyperlinkButtonsRefuseByIconAndWithoutAHistory) {
    button_->name = u"cmd700";
    struct Case {
        const char16_t* icon;
        bool greyed;
        bool refused;
    };
    for (const Case& c : {Case{u"BAJ", false, true}, Case{u"BAL", false, true}, Case{u"BAK", false, false},
                          Case{u"BAK", true, true}}) {
        button_->icon = c.icon;
        status_->greyedIds.clear();
        if (c.greyed) status_->greyedIds.insert(700);
        EXPECT_EQ(Call(&TbxOnReqExeHyperlinkButton1Procedure, {Button()}), c.refused) << std::u16string(c.icon).size();
        // The third row expects 0 after two refusals, so a request that is allowed must clear the
        // flag the earlier ones set.
        EXPECT_EQ(button_->cancelPush, c.refused ? 1 : 0);
    }
    // No window open: no browse context, no history to move in.
    windows_->count = 0;
    // The last row left 700 greyed. It is cleared so that the refusal below can only come from the
    // missing window.
    status_->greyedIds.clear();
    const uint64_t beeps = plat::MessageBeepCount();
    EXPECT_TRUE(Call(&TbxOnReqExeHyperlinkButton2Procedure, {Button()}));
    EXPECT_EQ(button_->cancelPush, 1);
    EXPECT_EQ(plat::MessageBeepCount() - beeps, 1u);
}

// The procedure takes the toolbox's name first and the button second, and the hint is looked up by
// that name.
TEST_F(ToolboxPressTest, SetUpGivesTheButtonTheToolboxHint) {
    Call(&AddWButtonMacrosProcedure, {CMacroArgSpec().SetWide(u"文字飾り"), Button()});
    EXPECT_EQ(button_->hint, u"hint of 文字飾り");
}

TEST_F(ToolboxPressTest, TheShortcutMenuOpensAtTheCursorOnlyForARightClickOutsideCustomising) {
    kelto::RegisterGlobalObject(u"ToolBars", kelto::AdoptDispatch(new CFakeCursorToolBars));
    kelto::RegisterGlobalObject(u"MenuBars", kelto::AdoptDispatch(new CFakePopupMenuBars));
    // Only the kind of click varies; the other three arguments stay fixed, and the answer is not
    // looked at.
    const auto control = [](int32_t kind) {
        Call(&TbxToolboxMenuControlProcedure, {CMacroArgSpec().SetLong(kind), CMacroArgSpec().SetBool(0),
                                               CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0)});
    };
    control(1);
    Press().customising = true;
    control(2);
    // Checked after both calls: kind 1 outside customise mode and kind 2 inside it must each leave
    // the menu bars untouched, without even asking whether the menu exists.
    EXPECT_TRUE(Press().popupLog.empty());
    Press().customising = false;
    control(2);
    const std::u16string menu = u"ツールボックスの隙間(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)";
    // The log fixes the order too: the menu is asked for by name, then fetched, then shown. The
    // last two numbers, 120 and 45, are the place it opens at.
    EXPECT_EQ(Press().popupLog,
              (std::vector<std::u16string>{u"IsExisted " + menu, u"Item " + menu, u"TrackPopup 1 2 120 45"}));
}

}  // namespace
}  // namespace klib::test
