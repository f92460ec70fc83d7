// The character style object by member name over a laid-out body text: the put conversions as
// the records keep them, the reads with their setting states, the caret and the range forms,
// one undo step a put, and a kept object whose range or engine is gone.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/automation/formats/char_style.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

// Calls the style's members as a macro would, by name with a get or a put flag, and compares the
// answers with the character records of the body text. The fixture holds one engine with the text
// "abcdef" and one style bound to the caret, so the caret's place decides which character a plain
// Put or Get reaches. Tests of a range, a parent or a blank object build their own and pass it to
// the same helpers. Body, caret and records carry over from step to step within a test, so the
// order of the calls matters.
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

class CharStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        engine_.SetBodyText(u"abcdef");
        // This form is given no range, so it works at the caret: moving the caret between two
        // calls changes which character they reach. The null argument is the parent, hence the
        // Empty Parent later on.
        style_ = kelto::AdoptDispatch(new CCharStyle(engine_.Control(), nullptr));
        object_ = static_cast<CCharStyle*>(style_->GetOuterObject());
        MoveCaret(0);
    }
    // The style is let go while its engine still exists. The test of a gone engine destroys it
    // earlier, and then DestroyEngine runs here a second time.
    void TearDown() override {
        style_ = nullptr;
        engine_.Control().DestroyEngine();
    }

    CEditPublic& Root() { return *GetEditRoot(engine_.Control()); }
    void MoveCaret(int32_t index) { ASSERT_EQ(Root().GetCaret().MoveToCharIndexQuiet(index), 1); }

    void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
              std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
        const auto frame = test::MakeFrame(arguments);
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
    }
    // The read as a number; none when it is Empty.
    std::optional<double> Get(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> mode = {},
                              kelto::CDispatchPart* part = nullptr) {
        kelto::CMacroValue result;
        Call(part != nullptr ? *part : *style_, name, kGet, mode, result);
        // Empty has to stay apart from 0: an unset Bold reads 0, while a mode without an answer
        // reads Empty, which the tests write as !Get(...).
        if (kelto::IsEmptyValue(result)) return std::nullopt;
        return result.ToDouble();
    }
    plat::IUnknown* ParentOf(kelto::CDispatchPart& part) {
        kelto::CMacroValue result;
        Call(part, u"Parent", kGet, {}, result);
        return kelto::IsEmptyValue(result) ? nullptr : result.GetObject();
    }
    // One argument is the value; with two, the first is the mode, so {Long(2), Long(1)} is mode 2
    // with a true value. A macro exception passes through to the caller, which PutError relies on.
    void Put(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments,
             kelto::CDispatchPart* part = nullptr) {
        kelto::CMacroValue result;
        Call(part != nullptr ? *part : *style_, name, kPut, arguments, result);
    }
    // The runtime error the put raises; kNone when it raises none.
    kelto::MacroErrorCode PutError(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments) {
        try {
            Put(name, arguments);
        } catch (const kelto::CMacroException& error) {
            kelto::ResetMacroError();
            return error.GetError().code;
        }
        return kelto::MacroErrorCode::kNone;
    }
    // Looks past the style at the stored record, so that an error in a put cannot be hidden by a
    // matching one in the read.
    CTextAttrRecord RecordAt(int32_t index) {
        CTextAttrRecord record{};
        EXPECT_TRUE(engine_.Body()->GetCharAttr(index, record));
        return record;
    }
    // A range of the body text's first line over [first, end).
    static CRangeUnit BodyRange(int32_t first, int32_t end) {
        CTextPos anchor;
        // One number fills both fields, which holds just while the range stays on the first line;
        // the tests that use this have a body of a single line.
        anchor.CharIndex = anchor.Item = first;
        CTextPos extent;
        extent.CharIndex = extent.Item = end;
        CRangeUnit range;
        range.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
        return range;
    }

    testing::FixedEngine engine_;
    plat::ComPtr<kelto::CDispatchPart> style_;
    CCharStyle* object_ = nullptr;
};

// The rows all write to character 0, one after another. Points become hundredths of a millimetre
// by 2540 / 72: 10.5 points are 370.4, stored as 370, and 1.5 points are 52.9, stored as 53 with
// the sign turned. For 4.1 points the cut to hundredths decides the result: 410 gives 144.6,
// stored as 145, where 409 would give 144.
TEST_F(CharStyleTest, PutsConvertTheirValuesAsTheRecordKeepsThemAndReadBackAsWritten) {
    struct Case {
        const char16_t* name;
        kelto::CMacroArgSpec value;
        int32_t stored;  // the record's field
        double readBack;
    };
    // The relative and the absolute member of a pair share one field, so both names lead to it. A
    // new name in the table needs a branch here, or its row is compared with -1. Underline sits in
    // the low four bits, hence the mask.
    const auto field = [](const CTextAttrRecord& r, const char16_t* name) -> int32_t {
        const std::u16string n(name);
        if (n == u"CharSize") return r.CharSize;
        if (n == u"RelCharSpace" || n == u"AbsCharSpace") return r.CharSpace;
        if (n == u"AbsBaseShift" || n == u"RelBaseShift") return r.BaseShift;
        if (n == u"CharColor") return static_cast<int32_t>(r.CharColor);
        if (n == u"UnderLine") return r.LineKinds & 0xF;
        if (n == u"CharHRatio") return r.CharHRatio;
        return -1;
    };
    const Case cases[] = {
        {u"CharSize", test::Double(10.5), 370, 10.5},       // hundredths of a millimetre
        {u"CharSize", test::Double(10.559), 372, 10.55},    // 10.55 points: cut, not rounded
        {u"CharSize", test::Double(4.1), 145, 4.1},         // 410, not the 409 of 4.1 * 100 in binary
        {u"RelCharSpace", test::Long(3), 31, 3},          // 3 × 10.24, rounded
        {u"AbsCharSpace", test::Double(1.257), 44, 1.25},   // 1.25 points, in millimetres
        {u"AbsBaseShift", test::Double(1.5), -53, 1.5},     // kept with the opposite sign
        {u"RelBaseShift", test::Long(7), -7, 7},
        {u"CharColor", test::Long(0x123456), 0x123456, 0x123456},
        {u"UnderLine", test::Long(3), 3, 3},
        {u"CharHRatio", test::Long(50), 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::u16string(c.name).size()));
        Put(c.name, {c.value});
        EXPECT_EQ(field(RecordAt(0), c.name), c.stored);
        EXPECT_EQ(RecordAt(1), CTextAttrRecord::Blank()) << "only the caret's character changes";
        // The comparison is exact although the stored number is rounded: 372 is about 10.545
        // points, and the read still has to give 10.55.
        EXPECT_EQ(Get(c.name), c.readBack);
    }
    // Spacing and shift each answer only in the unit they are stored in.
    EXPECT_TRUE(!Get(u"RelCharSpace"));
    // The last spacing row wrote AbsCharSpace and the last shift row RelBaseShift, so the other
    // name of each pair has no answer. Reordering the table can turn these checks around.
    EXPECT_TRUE(!Get(u"AbsBaseShift"));
}

// Size 370 is stored first so that a refused put has something it could damage. The refused sizes
// lie on both sides, 0 and -1 below and 200000 above. Underline 16 is the first value past four
// bits; masked it would look like 0, so the test checks the flag and not the kind.
TEST_F(CharStyleTest, ValuesTheTextCannotHoldRaiseTheRangeErrorAndChangeNothing) {
    Put(u"CharSize", {test::Double(10.5)});
    Put(u"CharSize", {test::Missing()});  // an Empty size is ignored
    EXPECT_EQ(RecordAt(0).CharSize, 370);
    struct Case {
        const char16_t* name;
        kelto::CMacroArgSpec value;
    };
    for (const Case& c : {Case{u"CharSize", test::Long(2147483647)}, Case{u"CharSize", test::Double(-1)},
                          Case{u"CharSize", test::Double(1e308)}, Case{u"CharSize", test::Double(0)},
                          Case{u"CharSize", test::Double(200000)}, Case{u"CharHRatio", test::Long(300)},
                          Case{u"UnderLine", test::Long(16)}, Case{u"RelCharSpace", test::Long(5000)}}) {
        SCOPED_TRACE(std::string(c.name, c.name + std::u16string(c.name).size()));
        EXPECT_EQ(PutError(c.name, {c.value}), kelto::MacroErrorCode::kOverflow);
        const CTextAttrRecord record = RecordAt(0);
        EXPECT_EQ(record.CharSize, 370);
        EXPECT_EQ(record.CharHRatio, 0);
        EXPECT_EQ(record.Flags & CTextAttrRecord::kUnderLinePresent, 0u);
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kCharSpaceUnitShift), 0u);
    }
    Put(u"SlantVAngle", {test::Long(10)});  // the character forms take no slant
    EXPECT_EQ(RecordAt(0).SlantVAngle, CTextAttrRecord::Blank().SlantVAngle);
    EXPECT_TRUE(!Get(u"SlantVAngle"));
    EXPECT_TRUE(!Get(u"BoldEdge"));
}

// Mode 2 asks whether the attribute is missing: it reads 1 while the character has no setting of
// its own and 0 once it has. In a put, mode 2 with a true value takes the setting away again.
TEST_F(CharStyleTest, ModeTwoReadsTheSettingStateAndRemovesWithATrueValue) {
    EXPECT_EQ(Get(u"Bold", {test::Long(2)}), 1);
    EXPECT_EQ(Get(u"Bold"), 0) << "not set: the default shows";
    Put(u"Bold", {test::Long(1)});
    EXPECT_EQ(Get(u"Bold", {test::Long(2)}), 0);
    Put(u"Bold", {test::Long(2), test::Long(0)});  // false: nothing
    EXPECT_EQ(Get(u"Bold"), 1);
    Put(u"Bold", {test::Long(7), test::Long(0)});  // another mode: nothing
    EXPECT_EQ(Get(u"Bold"), 1);
    for (int32_t mode : {3, 100, 9}) EXPECT_TRUE(!Get(u"Bold", {test::Long(mode)}));
    Put(u"Bold", {test::Long(2), test::Long(1)});
    EXPECT_EQ(Get(u"Bold", {test::Long(2)}), 1);
    EXPECT_EQ(RecordAt(0), CTextAttrRecord::Blank()) << "a record left with nothing of its own is blank";
}

// Three puts and two undos: the first undo takes off Italic and leaves 12 points, the second
// brings back 10.5. Had the two size puts shared a step, 10.5 could not come back.
TEST_F(CharStyleTest, EveryPutIsOneUndoStep) {
    Put(u"CharSize", {test::Double(10.5)});
    Put(u"CharSize", {test::Double(12)});
    Put(u"Italic", {test::Long(1)});
    CUndoJournal* journal = engine_.Control().GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(Get(u"Italic", {test::Long(2)}), 1);
    EXPECT_EQ(Get(u"CharSize"), 12);
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(Get(u"CharSize"), 10.5);
}

// In this text the tab is character 1, "b" is 2, the paragraph break 3, "c" 4, and 5 is the end.
// Bold is read at 3 before and after "b" gets it, and at 5 before and after "c" does, which shows
// whose value the caret picks up.
TEST_F(CharStyleTest, TheCaretTakesOnlyACharacterOrATabAndShowsTheOneBeforeALinesEnd) {
    engine_.SetBodyText(u"a\tb\nc");
    MoveCaret(1);
    Put(u"UnderLine", {test::Long(3)});
    EXPECT_EQ(Get(u"UnderLine"), 3) << "a tab takes the decorations";
    Put(u"Bold", {test::Long(1)});
    Put(u"CharSize", {test::Double(20)});
    EXPECT_EQ(RecordAt(1).GetSwitch(CTextAttrRecord::kBoldShift), 0u) << "but not the emphasis";
    EXPECT_EQ(RecordAt(1).CharSize, 0) << "nor the size";
    MoveCaret(3);  // the paragraph break takes nothing and shows the character before it
    Put(u"Bold", {test::Long(1)});
    EXPECT_EQ(RecordAt(3), CTextAttrRecord::Blank());
    EXPECT_EQ(Get(u"Bold"), 0);
    MoveCaret(2);
    Put(u"Bold", {test::Long(1)});
    MoveCaret(3);
    EXPECT_EQ(Get(u"Bold"), 1);
    MoveCaret(5);  // the text's end shows its last character
    EXPECT_EQ(Get(u"Bold"), 0);
    MoveCaret(4);
    Put(u"Bold", {test::Long(1)});
    MoveCaret(5);
    EXPECT_EQ(Get(u"Bold"), 1);
}

// The range [1, 4) covers characters 1 to 3, so 0 and 4 are the neighbours that must stay bare.
// Once the caret gives character 3 kind 5, all three are still underlined, but kinds 2 and 5 make
// both the state and the value read Empty.
TEST_F(CharStyleTest, TheRangeFormChangesEveryCharacterAndReadsMixedStates) {
    const CRangeUnit range = BodyRange(1, 4);
    plat::ComPtr<kelto::CDispatchPart> ranged =
        kelto::AdoptDispatch(new CCharStyle(engine_.Control(), range, nullptr));
    Put(u"UnderLine", {test::Long(2)}, ranged.Get());
    EXPECT_EQ(RecordAt(0).Flags & CTextAttrRecord::kUnderLinePresent, 0u);
    for (int32_t i = 1; i < 4; ++i) EXPECT_EQ(RecordAt(i).LineKinds & 0xF, 2);
    EXPECT_EQ(RecordAt(4).Flags & CTextAttrRecord::kUnderLinePresent, 0u);
    EXPECT_EQ(Get(u"UnderLine", {test::Long(2)}, ranged.Get()), 0);
    EXPECT_EQ(Get(u"UnderLine", {test::Long(100)}, ranged.Get()), 2) << "as set on the last character";

    MoveCaret(3);
    Put(u"UnderLine", {test::Long(5)});
    EXPECT_TRUE(!Get(u"UnderLine", {test::Long(2)}, ranged.Get())) << "set differently";
    EXPECT_TRUE(!Get(u"UnderLine", {}, ranged.Get())) << "no one value";
    EXPECT_TRUE(!Get(u"CharSize", {test::Long(100)}, ranged.Get())) << "not a local attribute";
    EXPECT_TRUE(!Get(u"UnderLine", {test::Long(100)})) << "the caret has no local read";

    object_ = static_cast<CCharStyle*>(ranged->GetOuterObject());
    // A style without its range does not fall back to the caret: it reads Empty, and the put of
    // kind 1 leaves character 1 at kind 2.
    object_->DetachRange();
    EXPECT_TRUE(!Get(u"UnderLine", {}, ranged.Get()));
    Put(u"UnderLine", {test::Long(1)}, ranged.Get());
    EXPECT_EQ(RecordAt(1).LineKinds & 0xF, 2);
}

TEST_F(CharStyleTest, ARangeGivesItsLastCharacterNoSpacingAndATabOnlyTheDecorations) {
    engine_.SetBodyText(u"ab\tcd");
    const CRangeUnit range = BodyRange(0, 5);
    plat::ComPtr<kelto::CDispatchPart> ranged =
        kelto::AdoptDispatch(new CCharStyle(engine_.Control(), range, nullptr));
    Put(u"RelCharSpace", {test::Long(3)}, ranged.Get());
    Put(u"CharSize", {test::Double(12)}, ranged.Get());
    Put(u"UnderLine", {test::Long(2)}, ranged.Get());
    for (const int32_t i : {0, 1, 3}) {
        EXPECT_EQ(RecordAt(i).CharSpace, 31) << i;
        EXPECT_EQ(RecordAt(i).CharSize, 423) << i;
    }
    EXPECT_EQ(RecordAt(4).GetSwitch(CTextAttrRecord::kCharSpaceUnitShift), 0u) << "the last character: no spacing";
    EXPECT_EQ(RecordAt(4).CharSize, 423);
    EXPECT_EQ(RecordAt(2).GetSwitch(CTextAttrRecord::kCharSpaceUnitShift), 0u) << "the tab: no spacing";
    EXPECT_EQ(RecordAt(2).CharSize, 0) << "the tab: no size";
    EXPECT_EQ(RecordAt(2).LineKinds & 0xF, 2) << "the tab takes the underline";
    // The tab holds no size of its own, yet the range still answers 12. It is left out of the
    // comparison, or the read would be Empty as for a mixed range.
    EXPECT_EQ(Get(u"CharSize", {}, ranged.Get()), 12);
}

TEST_F(CharStyleTest, AMixedRangeReadsEmptyWhereItsCharactersDiffer) {
    const CRangeUnit range = BodyRange(0, 3);
    plat::ComPtr<kelto::CDispatchPart> ranged =
        kelto::AdoptDispatch(new CCharStyle(engine_.Control(), range, nullptr));
    Put(u"CharSize", {test::Double(14)}, ranged.Get());
    EXPECT_EQ(Get(u"CharSize", {}, ranged.Get()), 14);
    MoveCaret(1);
    Put(u"CharSize", {test::Double(20)});
    EXPECT_TRUE(!Get(u"CharSize", {}, ranged.Get())) << "14 and 20 points";
    // All three characters have a size set, but the differing values are enough to leave the
    // setting state without an answer too.
    EXPECT_TRUE(!Get(u"CharSize", {test::Long(2)}, ranged.Get()));
    Put(u"CharSize", {test::Double(14)});
    EXPECT_EQ(Get(u"CharSize", {}, ranged.Get()), 14);
}

// The child is made with the owner as its parent, and DetachParent cuts that link while both
// objects live on. The second half keeps style_ past its engine: the read turns Empty although
// Bold was set just before.
TEST_F(CharStyleTest, ParentIsTheCreatorUntilItLetsGoAndAKeptObjectOfAGoneEngineAnswersNothing) {
    plat::ComPtr<kelto::CDispatchPart> owner = kelto::AdoptDispatch(new CCharStyle(engine_.Control(), nullptr));
    plat::ComPtr<kelto::CDispatchPart> child =
        kelto::AdoptDispatch(new CCharStyle(engine_.Control(), owner.Get()));
    EXPECT_EQ(ParentOf(*child), owner.Get());
    static_cast<CCharStyle*>(child->GetOuterObject())->DetachParent();
    EXPECT_EQ(ParentOf(*child), nullptr);
    EXPECT_EQ(ParentOf(*style_), nullptr);

    Put(u"Bold", {test::Long(1)});
    engine_.Control().DestroyEngine();
    EXPECT_TRUE(!Get(u"Bold"));
    Put(u"Bold", {test::Long(0)});  // no edit object: nothing to change, no crash
}

// The default constructor ties the object to no engine, so the put has nowhere to go and character
// 0 of the fixture's text stays blank.
TEST_F(CharStyleTest, TheBlankObjectAnswersEmptyAndChangesNothing) {
    plat::ComPtr<kelto::CDispatchPart> blank = kelto::AdoptDispatch(new CCharStyle());
    Put(u"Bold", {test::Long(1)}, blank.Get());
    EXPECT_TRUE(!Get(u"Bold", {}, blank.Get()));
    EXPECT_EQ(RecordAt(0), CTextAttrRecord::Blank());
}

}  // namespace
}  // namespace vlk
