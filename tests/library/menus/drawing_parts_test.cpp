// The drawing toolbox's lists and buttons: their set-up, whether a list may open, the entry a
// list closed on, the cascade buttons' variant menus (built once, captioned by edition) and
// main commands, the line buttons, the stacking-order button, and controls that are no object.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "host/objects/menubars_object.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/drawing_buttons.h"
#include "library/menus/drawing_lists.h"
#include "library/menus/drawing_variant_menus.h"
#include "library/menus/toolbox_state.h"
#include "platform/util/message_beep.h"
#include "platform/win/input_state.h"
#include "tests/library/menus/drawing_parts_fixture.h"
#include "tests/library/menus/press_request_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using DrawingPartPtr = plat::ComPtr<kelto::CDispatchPart>;
using DrawingProcedure = void (*)(kelto::CMacroArgs&, CMacroValue&);
using CallLog = std::vector<std::u16string>;

// Runs a procedure with the arguments; its result as a truth value.
bool CallDrawing(DrawingProcedure procedure, std::initializer_list<CMacroArgSpec> specs) {
    // Holds pointers into the caller's braced list, which lives until the call to this function is
    // over.
    std::vector<const CMacroArgSpec*> list;
    for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
    kelto::CMacroArgs args(static_cast<uint32_t>(list.size()));
    args.SetFromSpecs(list);
    CMacroValue result;
    procedure(args, result);
    return result.ToBool();
}

// Reads a member late-bound, by name, and returns it as text. A missing member fails the test but
// does not stop it.
std::u16string DrawingMember(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    EXPECT_TRUE(GetPropertyByName(object, name, value)) << "no member";
    return TextOf(kelto::Dereferenced(value));
}

// Puts the fakes where the toolbox code looks them up: the global objects, the application object
// and the procedure library. The menu bars are the host's real object, so the menus built by a
// press can be read back through it.
class DrawingPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        control_ = new CFakeDrawingControl;
        // The smart pointer takes over the reference from new. The raw control_ stays beside it
        // for direct access to the fake's fields and is valid only as long as controlPart_ is.
        controlPart_ = kelto::AdoptDispatch(control_);
        status_ = new CFakeDrawingStatus;
        kelto::RegisterGlobalObject(u"KeltoStatus", kelto::AdoptDispatch(status_));
        kelto::RegisterGlobalObject(u"Window", kelto::AdoptDispatch(new CFakeDrawingWindow));
        kelto::RegisterGlobalObject(u"ToolBars", kelto::AdoptDispatch(new CFakeCursorToolBars));
        menuBars_ = kelto::AdoptDispatch(new khost::CMenuBarsObject);
        kelto::RegisterGlobalObject(u"MenuBars", menuBars_);
        kelto::SetApplicationObject(kelto::AdoptDispatch(new CFakeDrawingApplication));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeDrawingProcedures));
        // The answers outlive a test, so a fresh record restores the defaults and empties the log
        // in one step.
        Drawing() = DrawingAnswers();
        // The busy guard and the Alt key are process-wide too; a value left over from another test
        // would change what a close or an open request does.
        TheToolboxState().closeListBusy = 0;
        plat::win::SetKeyState(plat::win::VK_MENU, 0);
    }
    // Puts the shared state back even when a test stopped halfway, so tests that use other
    // fixtures do not meet these fakes.
    void TearDown() override {
        plat::win::SetKeyState(plat::win::VK_MENU, 0);
        TheToolboxState().closeListBusy = 0;
        kelto::SetApplicationObject(nullptr);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
    }
    CMacroArgSpec Control() { return CMacroArgSpec().SetObject(controlPart_.Get()); }
    // Drops the procedure's result; a press is judged by the log, the control's fields and the
    // printed popup.
    void Press(DrawingProcedure procedure) { CallDrawing(procedure, {Control()}); }
    // The captured popups printed by the host's menus while the press runs.
    std::string PressShowing(DrawingProcedure procedure) {
        ::testing::internal::CaptureStdout();
        Press(procedure);
        return ::testing::internal::GetCapturedStdout();
    }
    // Walks from the host's menu bars to the named bar and on to its Menus collection, by the same
    // late-bound calls a macro would use.
    DrawingPartPtr Menus(const char16_t* menubar) {
        CMacroValue bar;
        EXPECT_TRUE(CallMethodByName(*menuBars_, u"Item", &bar, CMacroArgSpec().SetWide(menubar)));
        CMacroValue menus;
        EXPECT_TRUE(GetPropertyByName(*kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(bar.GetObject())), u"Menus", menus));
        return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(menus.GetObject()));
    }
    // Positions count from 1: position 4 of the four-item stacking menu is its last item.
    DrawingPartPtr MenuItem(const char16_t* menubar, int32_t position) {
        CMacroValue item;
        EXPECT_TRUE(CallMethodByName(*Menus(menubar), u"Item", &item, CMacroArgSpec().SetLong(position)));
        return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(item.GetObject()));
    }
    int32_t MenuCount(const char16_t* menubar) {
        CMacroValue count;
        EXPECT_TRUE(GetPropertyByName(*Menus(menubar), u"Count", count));
        return count.ToLong();
    }

    CFakeDrawingControl* control_ = nullptr;
    DrawingPartPtr controlPart_;
    CFakeDrawingStatus* status_ = nullptr;
    DrawingPartPtr menuBars_;
};

// The command depends on the button as well as the icon: APV gives the half circle on the circle
// button but the full oval on the oval button. An empty icon on the rectangle button gives the
// same command as APP, the rounded rectangle.
TEST_F(DrawingPartsTest, CascadeCommandsFollowTheIcon) {
    struct Case {
        CascadeButton button;
        std::u16string_view icon;
        std::u16string_view command;
    };
    const Case cases[] = {
        {CascadeButton::kRect, u"APO", u"長方形(角あり)"},         {CascadeButton::kRect, u"APP", u"長方形(角丸め)"},
        {CascadeButton::kRect, u"", u"長方形(角丸め)"},            {CascadeButton::kCircle, u"APV", u"円(1/2円)"},
        {CascadeButton::kCircle, u"APW", u"円(1/4円)"},            {CascadeButton::kCircle, u"APU", u"円(正円)"},
        {CascadeButton::kOval, u"AQC", u"楕円(上下1/2楕円)"},      {CascadeButton::kOval, u"AQD", u"楕円(左右1/2楕円)"},
        {CascadeButton::kOval, u"AQE", u"楕円(1/4楕円)"},          {CascadeButton::kOval, u"APV", u"楕円(正楕円)"},
        {CascadeButton::kFigureSelect, u"AQT", u"図形指定(ﾎﾞｯｸｽ囲)"}, {CascadeButton::kFigureSelect, u"AQS", u"図形指定(ﾎﾞｯｸｽ掛)"},
    };
    for (const Case& c : cases) EXPECT_EQ(CascadeCommandOfIcon(c.button, c.icon), c.command) << static_cast<int>(c.button);
}

TEST_F(DrawingPartsTest, VariantMenusHoldTheirItemsInOrderWithCaptionsByEdition) {
    struct Case {
        const char16_t* menu;
        size_t count;
        std::u16string_view firstCommand;
    };
    // The last row is a name with no variant menu; it must give an empty list.
    const Case cases[] = {{kRectVariantMenu, 2, u"APR"}, {kCircleVariantMenu, 3, u"APX"}, {kOvalVariantMenu, 4, u"AQF"},
                          {kFigureSelectMenu, 2, u"AQU"}, {kStackingOrderMenu, 4, u"ARC"}, {u"Sakuzu", 0, u""}};
    for (const Case& c : cases) {
        const auto items = DrawingVariantItems(c.menu);
        // Stops the test on a wrong count, since front() below needs at least one item.
        ASSERT_EQ(items.size(), c.count);
        if (c.count > 0) EXPECT_EQ(items.front().command, c.firstCommand);
    }
    const DrawingVariantItem& select = DrawingVariantItems(kFigureSelectMenu)[1];
    // Editions 1, 2 and 3 each have their own caption; the values just outside, 0 and 4, fall back
    // to the caption of edition 1.
    EXPECT_EQ(CaptionInEdition(select, 1), u"図の選択(ボックス囲)");
    EXPECT_EQ(CaptionInEdition(select, 2), u"全部かこんでえらぶ");
    EXPECT_EQ(CaptionInEdition(select, 3), u"全部囲んで選ぶ");
    EXPECT_EQ(CaptionInEdition(select, 0), u"図の選択(ボックス囲)");
    EXPECT_EQ(CaptionInEdition(select, 4), u"図の選択(ボックス囲)");
}

TEST_F(DrawingPartsTest, TheArrowBuildsTheVariantMenuOnceAndOpensItAtTheCursor) {
    // A value of 1 at the press stands for the arrow part of a cascade button; with 0 the same
    // procedure runs the main command instead.
    control_->value = 1;
    // Has to be set before the first press, because the captions are fixed when the menu is built.
    Drawing().edition = 2;
    const std::string first = PressShowing(&OvalButtonProcedure);
    // The popup lists its items by command in menu order, so this one string checks both the
    // contents and the order.
    EXPECT_EQ(first, "popup (1, 1, 120, 45): AQF | AQG | AQH | AQI\n");
    EXPECT_EQ(control_->cancelPush, 1);
    ASSERT_EQ(MenuCount(kOvalVariantMenu), 4);
    // The second item is AQG. Its caption is the edition 2 wording, while its message is the
    // status's help text for the full command name.
    const DrawingPartPtr second = MenuItem(kOvalVariantMenu, 2);
    EXPECT_EQ(DrawingMember(*second, u"Caption"), u"上下半分の長丸");
    CMacroValue type;
    EXPECT_TRUE(GetPropertyByName(*second, u"CommandType", type));
    EXPECT_EQ(type.ToLong(), 1);
    EXPECT_EQ(DrawingMember(*second, u"Message"), u"help:楕円(上下1/2楕円)");
    // The second press reuses the menu as it is, in the edition it was built in.
    Drawing().edition = 1;
    // The text printed holds no captions, so it is the count below that shows the items were not
    // added a second time.
    EXPECT_EQ(PressShowing(&OvalButtonProcedure), first);
    EXPECT_EQ(MenuCount(kOvalVariantMenu), 4);
    // The arrow never asks whether drawing may start.
    EXPECT_EQ(DrawingLog(), CallLog{});
}

TEST_F(DrawingPartsTest, TheMainButtonRunsTheIconsCommandThenShowsItPressed) {
    control_->icon = u"APW";
    Press(&CircleButtonProcedure);
    // The order matters: the start check comes first, then the command, and only then is the
    // button shown pressed. The line buttons do the last two the other way round.
    EXPECT_EQ(DrawingLog(), (CallLog{u"FigureStartCheck", u"Run 円(1/4円)", u"Value 1"}));
    EXPECT_EQ(control_->cancelPush, 1);
    // The circle button leaves the hint alone; the figure selection below is the one that puts it.
    EXPECT_EQ(control_->hint, u"");
    // The figure selection takes the command's hint first.
    DrawingLog().clear();
    // The press before left the value at 1 through PutValue. Without this reset the next press
    // would be taken for the arrow.
    control_->value = 0;
    control_->icon = u"AQT";
    Press(&FigureSelectButtonProcedure);
    EXPECT_EQ(control_->hint, u"hint:図形指定(ﾎﾞｯｸｽ囲)");
    EXPECT_EQ(DrawingLog(), (CallLog{u"FigureStartCheck", u"Run 図形指定(ﾎﾞｯｸｽ囲)", u"Value 1"}));
    // When drawing may not start nothing runs, and the press is still answered.
    DrawingLog().clear();
    control_->value = 0;
    // Back to "never put", so the 1 expected below can only come from this press.
    control_->cancelPush = -1;
    Drawing().figureMayStart = false;
    Press(&RectButtonProcedure);
    EXPECT_EQ(DrawingLog(), CallLog{u"FigureStartCheck"});
    EXPECT_EQ(control_->cancelPush, 1);
}

TEST_F(DrawingPartsTest, GreyedAndCustomisedButtonsDoNoMoreThanAnswerThePress) {
    struct Case {
        DrawingProcedure press;
        bool greyed;
        int32_t value;
        uint64_t beeps;
    };
    // A greyed button beeps once and a customised one stays silent. The rectangle rows use value
    // 1, so the arrow is held back as well: no popup appears.
    const Case cases[] = {
        {&RectButtonProcedure, true, 1, 1},          {&RectButtonProcedure, false, 1, 0},
        {&StraightLineButtonProcedure, true, 0, 1},  {&LocusLineButtonProcedure, false, 0, 0},
        {&FigureSelectButtonProcedure, false, 0, 0}, {&ContinuousLineButtonProcedure, true, 0, 1},
    };
    for (const Case& c : cases) {
        status_->greyed.clear();
        if (c.greyed) status_->greyed.insert(control_->name);
        // Customising is on exactly when the button is not greyed, so each row meets one obstacle
        // and a pass cannot be owed to the other.
        Drawing().customising = !c.greyed;
        control_->value = c.value;
        control_->cancelPush = -1;
        DrawingLog().clear();
        // The beep counter runs on through the whole process, so only the difference across the
        // press tells anything.
        const uint64_t before = plat::MessageBeepCount();
        EXPECT_EQ(PressShowing(c.press), "");
        EXPECT_EQ(plat::MessageBeepCount() - before, c.beeps);
        EXPECT_EQ(DrawingLog(), CallLog{});
        EXPECT_EQ(control_->cancelPush, 1);
    }
}

TEST_F(DrawingPartsTest, LineButtonsShowThemselvesPressedBeforeTheCommandRuns) {
    const std::pair<DrawingProcedure, std::u16string> cases[] = {
        {&StraightLineButtonProcedure, u"直線"}, {&LocusLineButtonProcedure, u"作図軌跡"}, {&ContinuousLineButtonProcedure, u"連続直線"}};
    for (const auto& [press, command] : cases) {
        DrawingLog().clear();
        // Each press leaves the value at 1, and a line button at 1 runs nothing, so it has to be
        // released before the next case.
        control_->value = 0;
        Press(press);
        // "Value 1" stands before "Run", the reverse of the cascade buttons' main command.
        EXPECT_EQ(DrawingLog(), (CallLog{u"FigureStartCheck", u"Value 1", u"Run " + command}));
    }
    // A line button already pressed runs nothing but still answers the press.
    DrawingLog().clear();
    // The value is still 1 from the last press of the loop, which is what makes the straight line
    // button count as already pressed here.
    control_->cancelPush = -1;
    Press(&StraightLineButtonProcedure);
    EXPECT_EQ(DrawingLog(), CallLog{});
    EXPECT_EQ(control_->cancelPush, 1);
}

// One cascade button and one line button stand for the two kinds. The error must reach the caller,
// yet the press has to be answered first, and the button must not be left looking pressed.
TEST_F(DrawingPartsTest, AStartCheckNotBuiltPassesOnAfterThePressIsAnswered) {
    Drawing().figureCheckNotBuilt = true;
    for (const DrawingProcedure press : {&RectButtonProcedure, &StraightLineButtonProcedure}) {
        control_->value = 0;
        control_->cancelPush = -1;
        try {
            Press(press);
            // Reached only when the press returned normally, which would mean the error was
            // swallowed.
            ADD_FAILURE() << "no error";
        } catch (const kelto::CMacroException& error) {
            EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kNotImplemented);
            // Clears the recorded error so that the second button starts without it.
            kelto::ResetMacroError();
        }
        EXPECT_EQ(control_->cancelPush, 1);
        EXPECT_EQ(control_->value, 0);
    }
    // The fake check raises before it logs, so an empty log means that no command ran and no value
    // was put for either button.
    EXPECT_EQ(DrawingLog(), CallLog{});
}

TEST_F(DrawingPartsTest, TheStackingOrderMenuOpensWhenTheRangeAllowsIt) {
    EXPECT_EQ(PressShowing(&StackingOrderButtonProcedure), "popup (1, 1, 120, 45): ARC | ARD | ARE | ARF\n");
    // Two questions are asked in turn, and the menu opens only when both are answered yes.
    EXPECT_EQ(DrawingLog(), (CallLog{u"FigureStartCheck", u"RangeCountCheck"}));
    EXPECT_EQ(DrawingMember(*MenuItem(kStackingOrderMenu, 4), u"Caption"), u"図形上下(文書下)");
    // Caption and message come from different texts: the caption is the item's own wording, the
    // message the help text of the command name.
    EXPECT_EQ(DrawingMember(*MenuItem(kStackingOrderMenu, 4), u"Message"), u"help:図形上下(文字の背面)");
    // Still -1: unlike the cascade and line buttons, this one never puts CancelPush.
    EXPECT_EQ(control_->cancelPush, -1);
    // Greyed or not, the button asks no status; a range that does not allow it shows nothing.
    Drawing().rangeCount = false;
    // The menu has already been built by the first press, so the range check is asked on every
    // press and not just when building.
    EXPECT_EQ(PressShowing(&StackingOrderButtonProcedure), "");
    Drawing().rangeCount = true;
    Drawing().figureMayStart = false;
    DrawingLog().clear();
    EXPECT_EQ(PressShowing(&StackingOrderButtonProcedure), "");
    // A refusal by the start check ends the matter; the range check is not asked any more.
    EXPECT_EQ(DrawingLog(), CallLog{u"FigureStartCheck"});
}

TEST_F(DrawingPartsTest, WhetherAListMayOpen) {
    struct Case {
        bool alt;
        bool customising;
        bool greyed;
        int32_t functionMode;
        bool changeBoxToLine;
        bool figureMayStart;
        bool boxRangeCount;
        bool opens;
        uint64_t beeps;
        CallLog log;
    };
    // The rows follow the order of the decisions. Alt or customising gives false without a beep,
    // even when the name is greyed. A greyed name gives true with one beep. After that the library
    // is asked, and the first no ends the questions with true; only a yes from the box range check
    // gives false. In function mode 10 ChangeBoxToLine is left out, so its false answer in the
    // last row has no effect.
    const Case cases[] = {
        {true, false, true, 1, true, true, false, false, 0, {}},
        {false, true, false, 1, true, true, false, false, 0, {}},
        {false, false, true, 1, true, true, true, true, 1, {}},
        {false, false, false, 1, true, true, false, true, 0, {u"ChangeBoxToLine", u"FigureStartCheck", u"BoxRangeCountCheck"}},
        {false, false, false, 1, true, true, true, false, 0, {u"ChangeBoxToLine", u"FigureStartCheck", u"BoxRangeCountCheck"}},
        {false, false, false, 1, false, true, true, true, 0, {u"ChangeBoxToLine"}},
        {false, false, false, 1, true, false, true, true, 0, {u"ChangeBoxToLine", u"FigureStartCheck"}},
        {false, false, false, 10, false, true, true, false, 0, {u"FigureStartCheck", u"BoxRangeCountCheck"}},
    };
    for (const Case& c : cases) {
        // The high bit of a key state means the key is down; as a signed 16-bit value that is
        // negative, hence the cast.
        plat::win::SetKeyState(plat::win::VK_MENU, c.alt ? static_cast<int16_t>(0x8000) : 0);
        Drawing().customising = c.customising;
        status_->greyed.clear();
        if (c.greyed) status_->greyed.insert(control_->name);
        Drawing().functionMode = c.functionMode;
        Drawing().changeBoxToLine = c.changeBoxToLine;
        Drawing().figureMayStart = c.figureMayStart;
        Drawing().boxRangeCount = c.boxRangeCount;
        DrawingLog().clear();
        const uint64_t before = plat::MessageBeepCount();
        // The mode and the range answer are printed on a failure to help find the row.
        EXPECT_EQ(CallDrawing(&DrawingListOpenRequestProcedure, {Control()}), c.opens) << c.functionMode << c.boxRangeCount;
        EXPECT_EQ(plat::MessageBeepCount() - before, c.beeps);
        EXPECT_EQ(DrawingLog(), c.log);
    }
}

TEST_F(DrawingPartsTest, AClosedListHandsItsEntryToTheDrawingLibraryUnlessAnotherCloseIsUnderWay) {
    const std::pair<DrawingProcedure, std::u16string> cases[] = {{&LineKindCloseListProcedure, u"SetLineStyleInfo"},
                                                          {&LineSizeCloseListProcedure, u"SetLineSizeInfo"},
                                                          {&ArrowCloseListProcedure, u"SetArrowInfo"}};
    for (const auto& [close, procedure] : cases) {
        DrawingLog().clear();
        CallDrawing(close, {CMacroArgSpec().SetLong(3), CMacroArgSpec().SetBool(1)});
        // Entry 3 with a true flag arrives at the library procedure as "3 1".
        EXPECT_EQ(DrawingLog(), CallLog{procedure + u" 3 1"});
        EXPECT_EQ(TheToolboxState().closeListBusy, 0);
        // Found busy: no work, and the guard is clear again.
        TheToolboxState().closeListBusy = 1;
        CallDrawing(close, {CMacroArgSpec().SetLong(4), CMacroArgSpec().SetBool(0)});
        // The one entry is from the first call. The call that found the guard set logged nothing,
        // but it cleared the guard, so the next close works again.
        EXPECT_EQ(DrawingLog().size(), 1U);
        EXPECT_EQ(TheToolboxState().closeListBusy, 0);
    }
    // A failing library procedure leaves the guard clear too.
    Drawing().listProcedureFails = true;
    // The error has to reach the caller and the guard must still be cleared on the way out;
    // otherwise the next close of a list would be skipped as busy.
    EXPECT_THROW(CallDrawing(&LineKindCloseListProcedure, {CMacroArgSpec().SetLong(1), CMacroArgSpec().SetBool(1)}),
                 kelto::CMacroException);
    kelto::ResetMacroError();
    EXPECT_EQ(TheToolboxState().closeListBusy, 0);
}

TEST_F(DrawingPartsTest, SetUpGivesTheHintAndTheKindOfButton) {
    struct Case {
        DrawingProcedure setUp;
        int32_t switchButton;
        int32_t cascade;
    };
    // A -1 means the member was never put. Lists and the stacking button get neither property, the
    // line buttons only Switch, and the four cascade buttons both.
    const Case cases[] = {
        {&AddLineKindListMacrosProcedure, -1, -1},       {&AddLineSizeListMacrosProcedure, -1, -1},
        {&AddArrowListMacrosProcedure, -1, -1},          {&AddRectButtonMacrosProcedure, 1, 1},
        {&AddCircleButtonMacrosProcedure, 1, 1},         {&AddOvalButtonMacrosProcedure, 1, 1},
        {&AddFigureSelectButtonMacrosProcedure, 1, 1},   {&AddStackingOrderButtonMacrosProcedure, -1, -1},
        {&AddStraightLineButtonMacrosProcedure, 1, -1},  {&AddLocusLineButtonMacrosProcedure, 1, -1},
        {&AddContinuousLineButtonMacrosProcedure, 1, -1},
    };
    for (const Case& c : cases) {
        // One control serves all rows, so the fields go back to their unset values; otherwise a
        // row expecting -1 would see what an earlier row put.
        control_->hint.clear();
        control_->switchButton = -1;
        control_->cascade = -1;
        // The first argument is the command name and the second the control; the hint is the
        // status's tool hint for that name.
        CallDrawing(c.setUp, {CMacroArgSpec().SetWide(u"作図"), Control()});
        EXPECT_EQ(control_->hint, u"hint:作図");
        EXPECT_EQ(control_->switchButton, c.switchButton);
        EXPECT_EQ(control_->cascade, c.cascade);
    }
}

TEST_F(DrawingPartsTest, AControlThatIsNoObjectIsLeftAlone) {
    // A plain number where the control is expected.
    const CMacroArgSpec none = CMacroArgSpec().SetLong(5);
    for (const DrawingProcedure press : {&RectButtonProcedure, &CircleButtonProcedure, &OvalButtonProcedure, &FigureSelectButtonProcedure,
                                  &StraightLineButtonProcedure, &LocusLineButtonProcedure, &ContinuousLineButtonProcedure}) {
        // Nothing is compared here: an error escaping from the call would fail the test by itself.
        CallDrawing(press, {none});
    }
    for (const DrawingProcedure setUp : {&AddLineKindListMacrosProcedure, &AddRectButtonMacrosProcedure, &AddStraightLineButtonMacrosProcedure}) {
        CallDrawing(setUp, {CMacroArgSpec().SetWide(u"作図"), none});
    }
    // "draw" is the name of the fixture's own control. Greying it would bring a beep if the
    // request got as far as a control's status, so the unchanged count shows that it ends earlier.
    status_->greyed.insert(u"draw");
    const uint64_t before = plat::MessageBeepCount();
    EXPECT_FALSE(CallDrawing(&DrawingListOpenRequestProcedure, {none}));
    EXPECT_EQ(plat::MessageBeepCount(), before);
    // Covers all the calls above: no check was asked, no command was run and no value was put.
    EXPECT_EQ(DrawingLog(), CallLog{});
}

}  // namespace
}  // namespace klib::test
