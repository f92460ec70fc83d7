// The IDocument members of editing modes, range units, the undo journal and Clear.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "tests/support/fixed_engine.h"

namespace vlk::document_mode_test {
namespace {

// A member's answer: its kind and its value as a number.
struct Answer {
    // The defaults match what Of() gives for an empty result.
    uint32_t type = kelto::macro_type::kEmpty;
    int32_t value = 0;
    // An empty result is not converted but given the value 0. ToLong() therefore cannot tell "no
    // answer" from an answer of 0; tests that care about the difference check GetType().
    static Answer Of(const kelto::CMacroValue& result) {
        const uint32_t type = result.GetType();
        return {type, type == kelto::macro_type::kEmpty ? 0 : result.ToLong()};
    }
    uint32_t GetType() const { return type; }
    int32_t ToLong() const { return value; }
    // Every number but 0 counts as true, so a truth value passed as -1 works as well as 1.
    bool ToBool() const { return value != 0; }
};

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

// Drives the members by name and then checks their effect on the control, the caret and the
// journal directly, so a getter and setter that merely agreed with each other would not be enough
// to pass.
class DocumentModeMembersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        // Six characters, which the Clear test relies on: it finds a count of 7 with this text and
        // 1 once the body is emptied.
        engine_.SetBodyText(u"abcdef");
        document_ = std::make_unique<CVireonDocument>(engine_.Control());
    }
    // The document was built on the engine's control, so it goes before the engine is destroyed.
    // gtest also runs this after a failed SetUp, when document_ may still be null and reset() does
    // nothing.
    void TearDown() override {
        document_.reset();
        engine_.Control().DestroyEngine();
    }

    // Arguments are taken by value, so the specs live until the call has returned. The result is
    // reduced to an Answer before the local value goes away.
    Answer Call(const char16_t* name, uint32_t flags, std::vector<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
        std::vector<const kelto::CMacroArgSpec*> pointers;
        // The loop variable has to be a reference: the pointers must lead to the vector's own
        // elements, not to a copy that ends with each turn. The vector is not changed afterwards,
        // so they stay valid.
        for (const kelto::CMacroArgSpec& given : arguments) pointers.push_back(&given);
        frame.SetFromSpecs(pointers);
        kelto::CMacroValue result;
        kelto::CDispatchPart& part = document_->DispatchPart();
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, frame, result);
        return Answer::Of(result);
    }
    CVireonControl& Control() { return engine_.Control(); }
    CEditCaret& Caret() { return GetEditRoot(Control())->GetCaret(); }
    // Dereferenced without a check, so it may be used only while the control has a journal.
    CUndoJournal& Journal() { return *Control().GetUndoJournal(); }

    testing::FixedEngine engine_;
    std::unique_ptr<CVireonDocument> document_;
};

TEST_F(DocumentModeMembersTest, EnableUnitRangeBuildsTheMaskOfTheListedUnits) {
    struct Case {
        std::vector<int32_t> codes;
        uint16_t mask;
    };
    // Each listed code adds one bit. The single put of 6 below gives 0x02 and code 1 alone gives
    // 0x01, so in the first case code 30 adds 0x80, together 0x83. The second case shows none of
    // those bits, as each put replaces the mask instead of adding to it.
    const Case cases[] = {
        {{1, 6, 30}, 0x83},
        {{2, 3, 4, 5, 20}, 0x7C},
        {{7, 0, -1, 1}, 0x01},  // unlisted codes add nothing
        {{}, 0},
    };
    for (const Case& c : cases) {
        auto array = std::make_unique<kelto::MacroArray>();
        // The codes go into slots numbered from 0.
        for (size_t i = 0; i < c.codes.size(); ++i) array->Slot(static_cast<int32_t>(i)).SetLong(c.codes[i]);
        // The argument gets the bare pointer; the unique_ptr keeps the array alive across the
        // call.
        Call(u"EnableUnitRange", kPut, {kelto::CMacroArgSpec().SetArray(array.get())});
        EXPECT_EQ(Caret().GetEnabledUnits(), c.mask) << c.codes.size();
    }
    // A plain number is taken like a list with one code.
    Call(u"EnableUnitRange", kPut, {kelto::CMacroArgSpec().SetLong(6)});
    EXPECT_EQ(Caret().GetEnabledUnits(), 0x02);
    // An argument with no value set clears the mask, here from 0x02 to 0.
    Call(u"EnableUnitRange", kPut, {kelto::CMacroArgSpec()});
    EXPECT_EQ(Caret().GetEnabledUnits(), 0);
    // Reading gives an empty value and not the mask, which is why the checks above ask the caret.
    EXPECT_EQ(Call(u"EnableUnitRange", kGet).GetType(), kelto::macro_type::kEmpty);
}

TEST_F(DocumentModeMembersTest, UnitRangeMapsCodesToRangeTypesAndIgnoresOthers) {
    // The code and the caret's range type are different numbers: 20 is stored as type 6 and mapped
    // back to 20 when read.
    Call(u"UnitRange", kPut, {kelto::CMacroArgSpec().SetShort(20)});
    EXPECT_EQ(Caret().GetRangeType(), 6);
    EXPECT_EQ(Call(u"UnitRange", kGet).ToLong(), 20);
    // Code 7 is not known, so the type set before stays.
    Call(u"UnitRange", kPut, {kelto::CMacroArgSpec().SetShort(7)});
    EXPECT_EQ(Caret().GetRangeType(), 6);
    Call(u"UnitRange", kPut, {kelto::CMacroArgSpec().SetShort(6)});
    EXPECT_EQ(Call(u"UnitRange", kGet).ToLong(), 6);
}

TEST_F(DocumentModeMembersTest, RangeModeEntersAndLeavesRangeSelection) {
    EXPECT_EQ(Call(u"RangeState", kGet).ToLong(), 0);
    Call(u"RangeMode", kPut, {kelto::CMacroArgSpec().SetShort(1)});
    // Function mode 4 is range selection; 1, expected further down, is the normal mode that
    // leaving returns to.
    EXPECT_EQ(Control().GetFunctionMode(), 4);
    EXPECT_EQ(Call(u"RangeMode", kGet).ToLong(), 1);
    EXPECT_EQ(Call(u"xvlRangeMode", kGet).ToLong(), 1);
    // Only "not 0" is asked for here; the StartRange test pins the state to 2 once a range has
    // been started.
    EXPECT_NE(Call(u"RangeState", kGet).ToLong(), 0);
    Call(u"RangeMode", kPut, {kelto::CMacroArgSpec().SetShort(0)});
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(Call(u"RangeState", kGet).ToLong(), 0);

    // With the neutral-mode switch on, leaving goes to mode 0.
    Call(u"xvlRangeMode", kPut, {kelto::CMacroArgSpec().SetShort(1)});
    // Switched on after range mode was entered, so it is the leaving that looks at it: the mode
    // becomes 0 and not the 1 seen above.
    Control().SetNeutralMode(1);
    Call(u"xvlRangeMode", kPut, {kelto::CMacroArgSpec().SetShort(0)});
    EXPECT_EQ(Control().GetFunctionMode(), 0);
}

// StartRange is invoked as a property read, yet it changes state: in range mode the read itself
// opens the range and answers true.
TEST_F(DocumentModeMembersTest, StartRangeBeginsARangeOnlyInRangeMode) {
    EXPECT_FALSE(Call(u"StartRange", kGet).ToBool());
    Call(u"RangeMode", kPut, {kelto::CMacroArgSpec().SetShort(1)});
    EXPECT_TRUE(Call(u"StartRange", kGet).ToBool());
    EXPECT_EQ(Call(u"RangeState", kGet).ToLong(), 2);
}

TEST_F(DocumentModeMembersTest, PointAndProofreadingModesSwitchTheFunctionMode) {
    Call(u"PointMode", kPut, {kelto::CMacroArgSpec().SetShort(1)});
    EXPECT_EQ(Call(u"PointMode", kGet).ToLong(), 1);
    Call(u"PointMode", kPut, {kelto::CMacroArgSpec().SetShort(0)});
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    Call(u"PelmoMode", kPut, {kelto::CMacroArgSpec().SetBool(1)});
    EXPECT_EQ(Control().GetFunctionMode(), 9);
    EXPECT_TRUE(Call(u"PelmoMode", kGet).ToBool());
    Call(u"PelmoMode", kPut, {kelto::CMacroArgSpec().SetBool(0)});
    EXPECT_EQ(Control().GetFunctionMode(), 1);
}

// Reading 1 takes two things: function mode 6 with its frame unit, and that unit's point
// selection. The steps add them one after the other, and the answer stays 0 until the second is
// there.
TEST_F(DocumentModeMembersTest, FrameSelectModeTellsWhetherTheFrameUnitSelectsAPoint) {
    EXPECT_EQ(Call(u"FrameSelectMode", kGet).ToLong(), 0);
    ASSERT_TRUE(InstallEditController(*GetEditRoot(Control())));
    ASSERT_EQ(Control().SetFunctionMode(6), 1);
    // Asserted non-null because the next steps call through it.
    auto* unit = CurrentModeObject<CFrameUnit>(*GetEditRoot(Control()));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(Call(u"FrameSelectMode", kGet).ToLong(), 0);
    ASSERT_EQ(unit->SetSubMode(CFrameUnit::kPointSelection), 1);
    EXPECT_EQ(Call(u"FrameSelectMode", kGet).ToLong(), 1);
}

TEST_F(DocumentModeMembersTest, FrameSelectModePutStartsAndEndsPointSelection) {
    const auto put = [this](int32_t value) { Call(u"FrameSelectMode", kPut, {kelto::CMacroArgSpec().SetLong(value)}); };
    // Without a frame unit to choose with, the control stays in the normal mode.
    put(1);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    ASSERT_TRUE(InstallEditController(*GetEditRoot(Control())));
    // The same put that had no effect above now works, the controller being the only thing added
    // in between.
    put(1);
    EXPECT_EQ(Control().GetFunctionMode(), 6);
    EXPECT_EQ(Call(u"FrameSelectMode", kGet).ToLong(), 1);
    // Leaving with no frame marked goes back to the normal mode.
    put(0);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(Call(u"FrameSelectMode", kGet).ToLong(), 0);
    put(1);
    // 7 ends point selection just as 0 does, so this member does not treat every non-zero number
    // as "on".
    put(7);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
}

TEST_F(DocumentModeMembersTest, BackRangeDropsTheOpenRangeOnlyInRangeMode) {
    EXPECT_FALSE(Call(u"BackRange", kMethod).ToBool());
    Call(u"RangeMode", kPut, {kelto::CMacroArgSpec().SetShort(1)});
    ASSERT_TRUE(Call(u"StartRange", kGet).ToBool());
    // Makes sure a range is really open, so that the null after BackRange is the effect of that
    // call.
    ASSERT_NE(Caret().GetCurrentRange(), nullptr);
    EXPECT_TRUE(Call(u"BackRange", kMethod, {kelto::CMacroArgSpec().SetLong(1)}).ToBool());
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr);
    // Nothing listed to bring back: still answered in range mode.
    EXPECT_TRUE(Call(u"BackRange", kMethod).ToBool());
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr);
}

TEST_F(DocumentModeMembersTest, MoveCursorModeIsWhatTheKeysOfTheControllerSee) {
    ASSERT_TRUE(InstallEditController(*GetEditRoot(Control())));
    auto& controller = GetEditRoot(Control())->ControllerSite();
    EXPECT_EQ(Call(u"xvlMoveCursorMode", kGet).ToLong(), 0);
    // Any non-zero number would look alike to the reader here: 5 is put and 1 is read back.
    Call(u"xvlMoveCursorMode", kPut, {kelto::CMacroArgSpec().SetLong(5)});
    EXPECT_EQ(Call(u"xvlMoveCursorMode", kGet).ToLong(), 1);
    EXPECT_TRUE(controller.IsMoveCursorOn());
    Call(u"xvlMoveCursorMode", kPut, {kelto::CMacroArgSpec().SetLong(0)});
    EXPECT_EQ(Call(u"xvlMoveCursorMode", kGet).ToLong(), 0);
    EXPECT_FALSE(controller.IsMoveCursorOn());
}

TEST_F(DocumentModeMembersTest, EnterEditModeDoesNothingOutsideTheFigureMode) {
    // The kind is checked and not the number, because an empty answer would also read as 0.
    EXPECT_EQ(Call(u"EnterEditMode", kMethod, {kelto::CMacroArgSpec().SetLong(2)}).GetType(), kelto::macro_type::kEmpty);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
}

TEST_F(DocumentModeMembersTest, CancelModeLeavesRangeModeAndLeavesZoomAlone) {
    Call(u"RangeMode", kPut, {kelto::CMacroArgSpec().SetShort(1)});
    EXPECT_TRUE(Call(u"CancelMode", kMethod).ToBool());
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr);

    // In mode 11 CancelMode gives no answer at all, not a false one, and the mode stays.
    Control().SetFunctionMode(11);
    EXPECT_EQ(Call(u"CancelMode", kMethod).GetType(), kelto::macro_type::kEmpty);
    EXPECT_EQ(Control().GetFunctionMode(), 11);
}

TEST_F(DocumentModeMembersTest, UndoCountersSuspensionAndGroups) {
    Call(u"MaxUndoCount", kPut, {kelto::CMacroArgSpec().SetLong(25)});
    EXPECT_EQ(Call(u"MaxUndoCount", kGet).ToLong(), 25);

    EXPECT_TRUE(Call(u"EnableUndoStorage", kGet).ToBool());
    // Suspensions nest. After two puts of 0, a single 1 leaves storage off; the next 1 turns it
    // on, and the one after that is surplus and does no harm.
    Call(u"EnableUndoStorage", kPut, {kelto::CMacroArgSpec().SetBool(0)});
    Call(u"EnableUndoStorage", kPut, {kelto::CMacroArgSpec().SetBool(0)});
    Call(u"EnableUndoStorage", kPut, {kelto::CMacroArgSpec().SetBool(1)});
    EXPECT_FALSE(Call(u"EnableUndoStorage", kGet).ToBool());
    Call(u"EnableUndoStorage", kPut, {kelto::CMacroArgSpec().SetBool(1)});
    Call(u"EnableUndoStorage", kPut, {kelto::CMacroArgSpec().SetBool(1)});
    EXPECT_TRUE(Call(u"EnableUndoStorage", kGet).ToBool());

    // The answer is the number of groups open after the call. Closing with none open gives 0, not
    // a negative number.
    EXPECT_EQ(Call(u"GroupUndoStorage", kMethod, {kelto::CMacroArgSpec().SetBool(0)}).ToLong(), 0);
    const int32_t before = Journal().GetUndoCount();
    EXPECT_EQ(Call(u"GroupUndoStorage", kMethod, {kelto::CMacroArgSpec().SetBool(1)}).ToLong(), 1);
    EXPECT_EQ(Journal().GetUndoCount(), before + 1);  // the first opening stores a step
    // A nested opening raises the depth to 2 but stores no further step.
    EXPECT_EQ(Call(u"GroupUndoStorage", kMethod, {kelto::CMacroArgSpec().SetBool(1)}).ToLong(), 2);
    EXPECT_EQ(Journal().GetUndoCount(), before + 1);
    EXPECT_EQ(Call(u"GroupUndoStorage", kMethod, {kelto::CMacroArgSpec().SetBool(0)}).ToLong(), 1);

    Call(u"UndoStorage", kMethod);
    EXPECT_EQ(Call(u"UndoCount", kGet).ToLong(), Journal().GetUndoCount());
    // Shows there is something to clear; without it the 0 after UndoClear would prove nothing.
    EXPECT_GT(Call(u"UndoCount", kGet).ToLong(), 0);
    Call(u"UndoClear", kMethod);
    EXPECT_EQ(Call(u"UndoCount", kGet).ToLong(), 0);
}

TEST_F(DocumentModeMembersTest, ClearEmptiesTheDocumentForItsModesOnly) {
    // Mode 3 answers true as the others do but leaves the body as it was, so only the count tells
    // whether anything was emptied.
    EXPECT_TRUE(Call(u"Clear", kMethod, {kelto::CMacroArgSpec().SetLong(3)}).ToBool());
    EXPECT_EQ(engine_.Body()->GetCount(), 7);
    EXPECT_TRUE(Call(u"Clear", kMethod, {kelto::CMacroArgSpec().SetLong(2)}).ToBool());
    EXPECT_EQ(engine_.Body()->GetCount(), 1);
    // Filled again because mode 2 has just emptied the body and mode 1 would otherwise have
    // nothing to remove.
    engine_.SetBodyText(u"abc");
    EXPECT_TRUE(Call(u"Clear", kMethod, {kelto::CMacroArgSpec().SetLong(1)}).ToBool());
    EXPECT_EQ(engine_.Body()->GetCount(), 1);
}

TEST_F(DocumentModeMembersTest, ExistDrawingObjectFindsNoFigureInAPlainText) {
    // Each kind is asked separately, and the number is added to the failure message to show which
    // one found a figure.
    for (int32_t kind : {0, 1, 2, 3, 9}) {
        EXPECT_FALSE(Call(u"xvlExistDrawingObject", kMethod, {kelto::CMacroArgSpec().SetLong(kind)}).ToBool()) << kind;
    }
}

}  // namespace
}  // namespace vlk::document_mode_test
