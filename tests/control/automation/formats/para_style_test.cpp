// The paragraph style object by member name over a laid-out body text: the paragraph style by
// name, a Mode that is no integer, the kept character style object, and a kept object whose
// engine is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/automation/formats/para_style.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace para_style_test {

// The values are those of COM's DISPATCH_PROPERTYGET and DISPATCH_PROPERTYPUT. A method call takes
// flag 1, which the GetParaAttribute test passes as a bare number.
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

// Each test drives the paragraph style object as a macro would, by member name and argument list.
// Puts give no answer that the tests look at, so a refused or ignored write shows only in what a
// later read returns. Text and Long turn an Empty answer into nullopt, which keeps "nothing set"
// apart from a zero or an empty string.
class ParaStyleTest : public ::testing::Test {
protected:
    // The engine has to exist before the text, the style object and the caret can be made. The
    // caret goes to index 1, inside "one", so the object from the constructor without a range
    // works on the first paragraph unless a test moves the caret.
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        engine_.SetBodyText(u"one\ntwo");
        style_ = kelto::AdoptDispatch(new CParaStyle(engine_.Control(), nullptr));
        ASSERT_EQ(GetEditRoot(engine_.Control())->GetCaret().MoveToCharIndexQuiet(1), 1);
    }
    // The style object is released while the engine still exists. One test destroys the engine
    // itself, so DestroyEngine is then called a second time here and has to accept that.
    void TearDown() override {
        style_ = nullptr;
        engine_.Control().DestroyEngine();
    }

    // The name is first turned into a dispatch id and then passed along with it. The argument
    // frame lives only until this call returns, while the result is written into the caller's
    // value.
    void Call(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments,
              kelto::CMacroValue& result) {
        const auto frame = test::MakeFrame(arguments);
        style_->InvokeByDispid(style_->GetDispidOfName(name), name, flags, *frame, result);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would go
    // on with the caret where it was.
    void MoveCaret(int32_t index) { ASSERT_EQ(GetEditRoot(engine_.Control())->GetCaret().MoveToCharIndexQuiet(index), 1); }
    std::optional<std::u16string> Text(const char16_t* name) {
        kelto::CMacroValue result;
        Call(name, kGet, {}, result);
        if (kelto::IsEmptyValue(result)) return std::nullopt;
        kelto::CMacroString text;
        result.ToString(text);
        return std::u16string(text.View());
    }
    // The optional list is the Mode argument. Mode 2 asks for a state instead of the value: in
    // these tests it answers 1 while the property is not set and 0 once it is.
    std::optional<int32_t> Long(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> mode = {}) {
        kelto::CMacroValue result;
        Call(name, kGet, mode, result);
        if (kelto::IsEmptyValue(result)) return std::nullopt;
        return result.ToLong();
    }
    void Put(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments) {
        kelto::CMacroValue result;
        Call(name, kPut, arguments, result);
    }

    // The engine is declared before the style object, so even without TearDown the object would be
    // released first, as members are destroyed in reverse order.
    testing::FixedEngine engine_;
    plat::ComPtr<kelto::CDispatchPart> style_;
};

// Two styles that differ in name and kind are put in the sheet, so the kind alone decides which
// name the property accepts.
TEST_F(ParaStyleTest, StyleFormatNameTakesOnlyParagraphStyles) {
    CLayoutStyleSheet& sheet = *GetDocumentModel(engine_.Control())->GetStyleSheet();
    CTextLayoutStyle record{};
    ResetTextLayoutStyle(record);
    record.Kind = CTextLayoutStyle::kListedStyle;
    ASSERT_EQ(sheet.AddTextStyle(record, u"見出し", nullptr, CLayoutStyleSheet::kAnyStyleId), 0);
    record.Kind = CTextLayoutStyle::kUnlistedStyle;
    ASSERT_EQ(sheet.AddTextStyle(record, u"強調文字", nullptr, CLayoutStyleSheet::kAnyStyleId), 0);

    EXPECT_EQ(Text(u"StyleFormatName"), std::nullopt);
    // The name exists in the sheet, yet the put leaves the paragraph without a style: Mode 2 still
    // answers 1 afterwards.
    Put(u"StyleFormatName", {test::Text(u"強調文字")});
    EXPECT_EQ(Long(u"StyleFormatName", {test::Long(2)}), 1) << "a character style is not taken";
    Put(u"StyleFormatName", {test::Text(u"見出し")});
    EXPECT_EQ(Text(u"StyleFormatName"), u"見出し");
    EXPECT_EQ(Long(u"StyleFormatName", {test::Long(2)}), 0);
    // Mode 2 with true as the value takes the setting away, so the read is Empty again and not the
    // last name.
    Put(u"StyleFormatName", {test::Long(2), test::Bool(true)});
    EXPECT_EQ(Text(u"StyleFormatName"), std::nullopt);
}

TEST_F(ParaStyleTest, AModeThatIsNoIntegerChangesNothingAndTheCharStyleIsKept) {
    // With two arguments the first is the Mode and the second the value. Text "2" and the double 1
    // are both refused as a Mode although they could be converted, so Mode 2 still reports 1, not
    // set. The short 1 is an integer, and that put stores 3.
    Put(u"Alignment", {test::Text(u"2"), test::Long(3)});
    Put(u"Alignment", {test::Double(1), test::Long(3)});
    EXPECT_EQ(Long(u"Alignment", {test::Long(2)}), 1);
    Put(u"Alignment", {test::Short(1), test::Long(3)});
    EXPECT_EQ(Long(u"Alignment"), 3);
    EXPECT_EQ(Long(u"Alignment", {test::Long(9)}), std::nullopt);

    kelto::CMacroValue first;
    kelto::CMacroValue second;
    // Two reads must give the same object pointer, so a macro that holds the character style and
    // asks again works on one object.
    Call(u"CharStyle", kGet, {}, first);
    Call(u"CharStyle", kGet, {}, second);
    ASSERT_EQ(first.GetType(), kelto::macro_type::kObject);
    EXPECT_EQ(first.GetObject(), second.GetObject());
    kelto::CMacroValue parent;
    Call(u"Parent", kGet, {}, parent);
    EXPECT_TRUE(kelto::IsEmptyValue(parent));

    // The dispatch object outlives the engine here, as it does when a macro still holds it. The
    // read must answer Empty. The put after it has no expectation of its own: it only has to
    // return.
    engine_.Control().DestroyEngine();
    EXPECT_EQ(Long(u"Alignment"), std::nullopt) << "no edit object: nothing to read";
    Put(u"Alignment", {test::Long(2)});
}

TEST_F(ParaStyleTest, RecordPropertiesStoreTheirUnitsAndReadOnlyTheirOwnUnit) {
    // The line spacing has one stored form at a time. Type 1 reads back as 1, but writing a
    // relative spacing of 150 replaces it, so the type and the absolute spacing both become Empty.
    Put(u"LineSpacingType", {test::Long(1)});
    EXPECT_EQ(Long(u"LineSpacingType"), 1);
    Put(u"RelLineSpacing", {test::Long(150)});
    EXPECT_EQ(Long(u"RelLineSpacing"), 150);
    EXPECT_EQ(Long(u"LineSpacingType"), std::nullopt);
    EXPECT_EQ(Long(u"AbsLineSpacing"), std::nullopt);

    Put(u"RelParaTopSpace", {test::Long(3)});
    EXPECT_EQ(Long(u"RelParaTopSpace"), 3);
    EXPECT_EQ(Long(u"AbsParaTopSpace"), std::nullopt) << "the stored space is relative";
    Put(u"AbsParaBottomSpace", {test::Double(2.5)});
    kelto::CMacroValue bottom;
    Call(u"AbsParaBottomSpace", kGet, {}, bottom);
    EXPECT_EQ(bottom.ToDouble(), 2.5);

    Put(u"RelIndentHead", {test::Long(4)});
    Put(u"RelIndentHeadShift", {test::Long(2)});
    EXPECT_EQ(Long(u"RelIndentHead"), 4);
    EXPECT_EQ(Long(u"RelIndentHeadShift"), 2);
    EXPECT_EQ(Long(u"AbsIndentHead"), std::nullopt);
    // Removing the head indent with Mode 2 and true puts its state back to 1.
    Put(u"RelIndentHead", {test::Long(2), test::Bool(true)});
    EXPECT_EQ(Long(u"RelIndentHead", {test::Long(2)}), 1);
}

TEST_F(ParaStyleTest, FreeTabsKeepThirtyTwoAndASingleTabAtZeroRemovesThem) {
    // The keys start at 0 here, while the array read back is numbered from 1. The caller must keep
    // the returned array alive, since the argument gets only a raw pointer to it.
    const auto tabs = [](int32_t count, int32_t first) {
        auto array = std::make_unique<kelto::MacroArray>();
        for (int32_t i = 0; i < count; ++i) array->Slot(i).SetLong(first + i);
        return array;
    };
    // The 40 positions run from 2 to 41. Only the first 32 are kept, so the last slot read, number
    // 32, holds 33.
    const auto many = tabs(40, 2);
    Put(u"RelFreeTab", {kelto::CMacroArgSpec().SetArray(many.get())});
    kelto::CMacroValue read;
    Call(u"RelFreeTab", kGet, {}, read);
    ASSERT_EQ(read.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(read.GetArray()->Count(), 32u);
    EXPECT_EQ(read.GetArray()->Slot(32).ToLong(), 33);
    EXPECT_EQ(Long(u"AbsFreeTab"), std::nullopt);
    // One tab at position 0 is the way to clear the list: the property then reads Empty, not as an
    // array with a zero in it.
    const auto none = tabs(1, 0);
    Put(u"RelFreeTab", {kelto::CMacroArgSpec().SetArray(none.get())});
    kelto::CMacroValue empty;
    Call(u"RelFreeTab", kGet, {}, empty);
    EXPECT_TRUE(kelto::IsEmptyValue(empty));
}

TEST_F(ParaStyleTest, GetParaAttributeFillsTheNamedValuesAndStates) {
    Put(u"Alignment", {test::Long(2)});
    Put(u"RelIndentHead", {test::Long(3)});
    kelto::CMacroValue values;
    kelto::CMacroValue states;
    kelto::CMacroValue result;
    // Both output values are passed by reference and filled with arrays keyed by attribute name.
    // The states use the same codes as Mode 2: Alignment was set and gives 0, Tab was not and
    // gives 1. Indent is an array within the array, and its unit 0 goes with the relative head of
    // 3.
    Call(u"GetParaAttribute", 1, {kelto::CMacroArgSpec().SetValueRef(&values), kelto::CMacroArgSpec().SetValueRef(&states)},
         result);
    ASSERT_TRUE(result.ToBool());
    ASSERT_EQ(values.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(values.GetArray()->Count(), 13u);
    EXPECT_EQ(values.GetArray()->Slot(std::u16string(u"Alignment")).ToLong(), 2);
    EXPECT_EQ(states.GetArray()->Slot(std::u16string(u"Alignment")).ToLong(), 0);
    EXPECT_EQ(states.GetArray()->Slot(std::u16string(u"Tab")).ToLong(), 1);
    kelto::CMacroValue& indent = values.GetArray()->Slot(std::u16string(u"Indent"));
    ASSERT_EQ(indent.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(indent.GetArray()->Slot(std::u16string(u"head")).ToLong(), 3);
    EXPECT_EQ(indent.GetArray()->Slot(std::u16string(u"unit")).ToLong(), 0);
}

// The range form works on every paragraph the range touches, one undo step a write; once its
// range went it answers Empty and changes nothing.
TEST_F(ParaStyleTest, TheRangeFormCoversTheRangesParagraphs) {
    engine_.SetBodyText(u"one\rtwo\rthree");
    const std::unique_ptr<CRangeUnit> range = CRangeUnit::Make(*GetEditRoot(engine_.Control()));
    ASSERT_NE(range, nullptr);
    // The paragraphs start at 0, 4 and 8, so this span touches "one" and "two" and leaves "three"
    // out.
    ASSERT_EQ(range->BeginSpan(CRangeUnit::kTypeCharacters, 0, 1, 5), 1);
    // The raw pointer is kept for DetachRange, which the dispatch interface does not offer here.
    // It stays valid because style_ or caretForm holds the object until the test ends.
    auto* object = new CParaStyle(engine_.Control(), *range, nullptr);
    // The helpers work on whatever style_ holds, so the test swaps the two forms in and out of it.
    // The caret form then checks, paragraph by paragraph, what the range form wrote.
    plat::ComPtr<kelto::CDispatchPart> caretForm = std::move(style_);
    style_ = kelto::AdoptDispatch(object);

    EXPECT_EQ(Long(u"Alignment", {test::Long(2)}), 1);
    Put(u"Alignment", {test::Long(2)});
    Put(u"RelIndentHead", {test::Long(3)});
    EXPECT_EQ(Long(u"Alignment"), 2);
    EXPECT_EQ(Long(u"RelIndentHead"), 3);

    // The caret form reads both paragraphs of the range set.
    std::swap(style_, caretForm);
    for (const int32_t index : {0, 5}) {
        MoveCaret(index);
        EXPECT_EQ(Long(u"Alignment", {test::Long(2)}), 0) << index;
        EXPECT_EQ(Long(u"RelIndentHead"), 3) << index;
    }
    std::swap(style_, caretForm);

    // The indent was the last write, so one Undo takes it away from both paragraphs and leaves the
    // alignment from the write before.
    ASSERT_EQ(engine_.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Long(u"RelIndentHead"), std::nullopt);
    EXPECT_EQ(Long(u"Alignment"), 2);

    // After the detach, the put of 3 must not reach the text. The caret form proves that at the
    // end by still reading 2 in the first paragraph.
    object->DetachRange();
    EXPECT_EQ(Long(u"Alignment"), std::nullopt);
    Put(u"Alignment", {test::Long(3)});
    kelto::CMacroValue charStyle;
    Call(u"CharStyle", kGet, {}, charStyle);
    EXPECT_TRUE(kelto::IsEmptyValue(charStyle));
    std::swap(style_, caretForm);
    MoveCaret(0);
    EXPECT_EQ(Long(u"Alignment"), 2);
}

// Indents set through the paragraph style narrow the paragraph's first line by exactly their
// widths: a line 40 characters long with 7.5 mm (two characters) taken off at each side, and the
// first line shifted by two more, holds 34 characters from 15 mm to 142.5 mm, none standing past
// its end (line-end type 1).
TEST_F(ParaStyleTest, IndentsTakeOffExactlyTheirWidthFromTheLine) {
    // 200 characters without a break are far more than one line holds, so the first line ends
    // where its width runs out and not where the text does.
    engine_.SetBodyText(std::u16string(200, u'字'));
    MoveCaret(0);
    for (const char16_t* member : {u"AbsIndentHead", u"AbsIndentHeadShift", u"AbsIndentEnd"}) {
        Put(member, {test::Double(7.5)});
    }
    Put(u"LineEndType", {test::Long(1)});
    ASSERT_EQ(Long(u"LineEndType"), 1);
    CALayoutManager& layout = *GetLayoutManager(engine_.Control());
    // The layout is rebuilt from the start so that the line read below surely has the new indents.
    ASSERT_EQ(layout.ResetLayout(0), 1);
    ASSERT_EQ(layout.LayoutAll(), 1);
    const CALayoutLine& first = *layout.GetMainArea()->Table().GetLine(0);
    // Positions are in hundredths of a millimetre. The left edge is head plus shift, 750 + 750 =
    // 1500, and the right edge is 15000 - 750 = 14250. That leaves 12750, which at 375 a character
    // is exactly 34.
    EXPECT_EQ(first.Segments.front().Left, 1500);
    EXPECT_EQ(first.Segments.front().Right, 14250) << "150 mm less the end indent";
    CTextStore* body = nullptr;
    ASSERT_TRUE(GetDocumentModel(engine_.Control())->GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    std::u16string units(static_cast<size_t>(first.NextStart), u'\0');
    ASSERT_EQ(body->GetChars(0, first.NextStart, units.data()), first.NextStart);
    // Only the character itself is counted, so another unit stored within the first line would not
    // change the total.
    EXPECT_EQ(std::count(units.begin(), units.end(), u'字'), 34);
}

}  // namespace para_style_test
}  // namespace vlk
