// The character style object's fonts, character style, virtual font and methods by member name
// over a laid-out body text: fonts go to the characters of the classes they suit, the names
// read back from the document's font table and style sheet, and the methods change many
// attributes in one undo step or none when a value does not fit.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/automation/formats/char_style.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace char_style_methods_test {

// The flags choose what a member name is invoked for: 1 calls it, 2 reads it and 4 writes it, as
// in COM's IDispatch.
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;
constexpr uint32_t kMethod = 1;
// The Font value of a record that names no font of its own. It is -1 seen as an unsigned 16-bit
// number.
constexpr uint16_t kUnsetFont = 0xFFFF;

// Two style objects work on the same four characters: caret_ on the character at the caret,
// ranged_ on the whole text. Changes are checked in the stored character records as well as
// through the objects' own reads.
class CharStyleMethodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        // Roman letters stand at indexes 0 and 2 and kanji at 1 and 3, so a change limited to one
        // character class shows as a difference between neighbours.
        engine_.SetBodyText(u"a漢b字");
        caret_ = kelto::AdoptDispatch(new CCharStyle(engine_.Control(), nullptr));
        range_ = BodyRange(0, 4);
        ranged_ = kelto::AdoptDispatch(new CCharStyle(engine_.Control(), range_, nullptr));
        // The caret form acts on the kanji at index 1, which is why the tests look at RecordAt(1)
        // after a put through caret_.
        ASSERT_EQ(Root().GetCaret().MoveToCharIndexQuiet(1), 1);
    }
    void TearDown() override {
        // Both objects were made on the control, so they are released before its engine is
        // destroyed.
        caret_ = nullptr;
        ranged_ = nullptr;
        engine_.Control().DestroyEngine();
    }

    CEditPublic& Root() { return *GetEditRoot(engine_.Control()); }
    CDocumentModel& Model() { return *GetDocumentModel(engine_.Control()); }

    // Looks the member up by name and invokes it the way a macro would. The argument frame is a
    // local that lives until the invocation has returned, and what the member yields is left in
    // result.
    void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
              std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
        const auto frame = test::MakeFrame(arguments);
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
    }
    // The read as text; none when it is Empty.
    std::optional<std::u16string> Text(kelto::CDispatchPart& part, const char16_t* name,
                                       std::initializer_list<kelto::CMacroArgSpec> mode = {}) {
        kelto::CMacroValue result;
        Call(part, name, kGet, mode, result);
        if (kelto::IsEmptyValue(result)) return std::nullopt;
        kelto::CMacroString text;
        result.ToString(text);
        return std::u16string(text.View());
    }
    // Keeps Empty apart from the number 0. The tests depend on this, as a mode 2 read gives 0 for
    // an attribute set on the text itself, 1 for one it only inherits and Empty for a mixed range.
    std::optional<int32_t> Long(kelto::CDispatchPart& part, const char16_t* name,
                                std::initializer_list<kelto::CMacroArgSpec> mode = {}) {
        kelto::CMacroValue result;
        Call(part, name, kGet, mode, result);
        if (kelto::IsEmptyValue(result)) return std::nullopt;
        return result.ToLong();
    }
    // The result is dropped, so a refused value gives no sign here. A test has to read the records
    // or the property back to see whether anything changed.
    void Put(kelto::CDispatchPart& part, const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments) {
        kelto::CMacroValue result;
        Call(part, name, kPut, arguments, result);
    }
    bool Method(kelto::CDispatchPart& part, const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments) {
        kelto::CMacroValue result;
        Call(part, name, kMethod, arguments, result);
        return result.ToBool();
    }
    // Returns a copy, so a record fetched earlier keeps its values through later edits and undo.
    CTextAttrRecord RecordAt(int32_t index) {
        CTextAttrRecord record{};
        EXPECT_TRUE(engine_.Body()->GetCharAttr(index, record));
        return record;
    }
    // The key has the form of face, comma, style. A font that is not in the table fails the test.
    int16_t FontId(const char16_t* key) {
        int16_t id = -1;
        CFontDescription description;
        EXPECT_TRUE(Model().GetFontTable()->GetFontByName(key, id, description)) << "no font in the table";
        return id;
    }
    // The end index is exclusive: BodyRange(0, 4) covers the characters 0 to 3.
    static CRangeUnit BodyRange(int32_t first, int32_t end) {
        CTextPos anchor;
        anchor.CharIndex = anchor.Item = first;
        CTextPos extent;
        extent.CharIndex = extent.Item = end;
        CRangeUnit range;
        range.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
        return range;
    }

    testing::FixedEngine engine_;
    plat::ComPtr<kelto::CDispatchPart> caret_;
    CRangeUnit range_;
    plat::ComPtr<kelto::CDispatchPart> ranged_;
};

TEST_F(CharStyleMethodsTest, AFontNameGoesToTheCharactersOfTheClassesItSuitsAndReadsBackByItsNames) {
    Put(*ranged_, u"FontName", {test::Text(u"IPAGothic")});
    const int16_t gothic = FontId(u"IPAGothic,標準");
    EXPECT_EQ(RecordAt(0).Font, gothic) << "a Japanese face draws Roman letters too";
    EXPECT_EQ(RecordAt(1).Font, gothic);
    EXPECT_EQ(RecordAt(3).Font, gothic);
    // Only the Roman letters change font, which leaves two fonts in the range. The mode 2 read of
    // the range below relies on that.
    Put(*ranged_, u"FontName", {test::Text(u"DejaVu Sans")});
    EXPECT_NE(RecordAt(0).Font, gothic) << "a Roman face takes the Roman letters";
    EXPECT_EQ(RecordAt(1).Font, gothic) << "and leaves the kanji";

    EXPECT_EQ(Text(*caret_, u"FontName"), u"IPAGothic,標準");
    EXPECT_EQ(Text(*caret_, u"FontName", {test::Long(3)}), u"IPAGothic") << "the other name: the face";
    // 0 means that the character has a font of its own. After the removal further down the same
    // read gives 1.
    EXPECT_EQ(Long(*caret_, u"FontName", {test::Long(2)}), 0);
    EXPECT_EQ(Long(*ranged_, u"FontName", {test::Long(2)}), std::nullopt) << "two fonts in the range";
    // An unknown mode reads Empty instead of falling back to the plain name.
    EXPECT_EQ(Text(*caret_, u"FontName", {test::Long(100)}), std::nullopt);

    // Mode 2 with a true value removes the font; the text shows its paragraph's font again.
    Put(*caret_, u"FontName", {test::Long(2), test::Bool(true)});
    EXPECT_EQ(RecordAt(1), CTextAttrRecord::Blank());
    EXPECT_EQ(Long(*caret_, u"FontName", {test::Long(2)}), 1);
    // With no font of its own the character still reports a name, that of the font it is shown in.
    EXPECT_TRUE(Text(*caret_, u"FontName").has_value());
}

TEST_F(CharStyleMethodsTest, FontArgumentsThatDoNotParseOrSuitChangeNothing) {
    // The second value starts with a valid keyword for the face but ends in 太, which is not the
    // style keyword 太字 accepted in the next test. Half a valid name must not be applied.
    for (const kelto::CMacroArgSpec& value : {test::Text(u"No Such Face"), test::Text(u"不変,太"), test::Long(7),
                                              test::Missing()}) {
        Put(*ranged_, u"FontName", {value});
        // Checked after each value, and against a wholly blank record, so a partial change cannot
        // hide behind a later put.
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(RecordAt(i), CTextAttrRecord::Blank());
    }
    // The Japanese class takes no Roman face, and the range form no following font for one class.
    Put(*ranged_, u"JapaneseFontName", {test::Text(u"DejaVu Serif")});
    Put(*ranged_, u"KanaFontName", {test::Long(2)});
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(RecordAt(i), CTextAttrRecord::Blank());
    // The caret form takes fonts for all classes only.
    Put(*caret_, u"JapaneseFontName", {test::Text(u"IPAMincho")});
    EXPECT_EQ(RecordAt(1), CTextAttrRecord::Blank());
    EXPECT_EQ(Text(*caret_, u"JapaneseFontName"), std::nullopt);
}

TEST_F(CharStyleMethodsTest, ClassFontsKeywordsAndNoFont) {
    // A put for one class changes the letters at 0 and 2 and leaves the kanji without a font.
    Put(*ranged_, u"RomanFontName", {test::Text(u"DejaVu Serif")});
    EXPECT_NE(RecordAt(0).Font, kUnsetFont);
    EXPECT_EQ(RecordAt(1).Font, kUnsetFont);
    EXPECT_NE(RecordAt(2).Font, kUnsetFont);

    // A keyword sets the emphasis of its class and keeps the font.
    Put(*ranged_, u"JapaneseFontName", {test::Text(u"不変,太字")});
    // The kanji now have bold of their own and the Roman letters do not, so the range is mixed and
    // reads Empty.
    EXPECT_EQ(Long(*ranged_, u"Bold", {test::Long(2)}), std::nullopt) << "bold on the kanji only";
    EXPECT_EQ(RecordAt(1).GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    EXPECT_EQ(RecordAt(0).GetSwitch(CTextAttrRecord::kBoldShift), 0u);

    // The number 0 is no font of its own; a font removes the emphasis it replaces.
    Put(*ranged_, u"RomanFontName", {test::Long(0)});
    // The Roman letters never took the bold, so without the font nothing is left in their record.
    EXPECT_EQ(RecordAt(0), CTextAttrRecord::Blank());
    // A face first found by name keeps the emphasis; once in the document's table it is a
    // font of the table, which replaces the emphasis.
    Put(*ranged_, u"FontName", {test::Text(u"IPAMincho")});
    EXPECT_EQ(RecordAt(1).GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    // The same put as before has a different result, because the first one brought the face into
    // the table: the kanji's bold switch goes from 1 to 0.
    Put(*ranged_, u"FontName", {test::Text(u"IPAMincho")});
    EXPECT_EQ(RecordAt(1).GetSwitch(CTextAttrRecord::kBoldShift), 0u);
}

TEST_F(CharStyleMethodsTest, StyleFormatNameTakesOnlyCharacterStyles) {
    CLayoutStyleSheet& sheet = *Model().GetStyleSheet();
    CTextLayoutStyle record{};
    ResetTextLayoutStyle(record);
    // The two styles added here differ in kind as well as in name. The unlisted kind is the one a
    // character accepts, and the listed kind is refused below.
    record.Kind = CTextLayoutStyle::kUnlistedStyle;
    uint16_t charStyle = 0;
    // AddTextStyle returns 0 on success and hands back the new style's id, which is compared with
    // the record later.
    ASSERT_EQ(sheet.AddTextStyle(record, u"強調文字", &charStyle, CLayoutStyleSheet::kAnyStyleId), 0);
    record.Kind = CTextLayoutStyle::kListedStyle;
    ASSERT_EQ(sheet.AddTextStyle(record, u"本文", nullptr, CLayoutStyleSheet::kAnyStyleId), 0);

    EXPECT_EQ(Text(*caret_, u"StyleFormatName"), std::nullopt);
    // Neither name may change the character: the first exists in the sheet but has the wrong kind,
    // the second is not in the sheet.
    Put(*caret_, u"StyleFormatName", {test::Text(u"本文")});
    Put(*caret_, u"StyleFormatName", {test::Text(u"無い書式")});
    EXPECT_EQ(RecordAt(1), CTextAttrRecord::Blank());
    Put(*caret_, u"StyleFormatName", {test::Text(u"強調文字")});
    // The record stores the style's id, not its name. Reading the property turns the id back into
    // the name through the style sheet.
    EXPECT_EQ(RecordAt(1).StyleFormatId, charStyle);
    EXPECT_EQ(Text(*caret_, u"StyleFormatName"), u"強調文字");
    EXPECT_EQ(Text(*ranged_, u"StyleFormatName"), std::nullopt) << "only the caret form reads it";
    // Mode 2 with a true value removes the style, as it does for a font, and leaves the record
    // blank.
    Put(*caret_, u"StyleFormatName", {test::Long(2), test::Bool(true)});
    EXPECT_EQ(RecordAt(1), CTextAttrRecord::Blank());
}

TEST_F(CharStyleMethodsTest, VirtualFontNamesTheFaceDrawnForAFaceTheFontServiceLacks) {
    CFontTable& table = *Model().GetFontTable();
    CFontDescription missing;
    missing.SetFaceName(u"Lost Mincho");
    // The kanji at the caret takes only a face of the Japanese class, so the entry has to carry
    // that class.
    missing.classBits = plat::font_class::kJapanese;
    int16_t id = -1;
    // The face is put into the table by hand because the font service does not have it. A name
    // found in neither place would not decode, and the put below would change nothing.
    ASSERT_TRUE(table.FindOrAddFont(id, missing));
    Put(*caret_, u"FontName", {test::Text(u"IPAGothic")});
    EXPECT_EQ(Text(*caret_, u"VirtualFont"), std::nullopt) << "drawn with the face it names";
    Put(*caret_, u"FontName", {test::Text(u"Lost Mincho")});
    // Font ids are signed in the table and unsigned in the record, hence the cast.
    ASSERT_EQ(RecordAt(1).Font, static_cast<uint16_t>(id));
    const std::optional<std::u16string> drawn = Text(*caret_, u"VirtualFont");
    ASSERT_TRUE(drawn.has_value());
    // Which face stands in depends on the fonts installed, so the test asks only that it is
    // another one.
    EXPECT_NE(*drawn, u"Lost Mincho");
    EXPECT_EQ(Text(*caret_, u"VirtualFont", {test::Long(2), test::Missing()}), std::nullopt);
}

TEST_F(CharStyleMethodsTest, SetCharAttributeChangesEveryGivenAttributeInOneUndoStep) {
    // Size, ..., RelCharSpace (5), ..., RomanFont (10), ..., Bold (30).
    EXPECT_TRUE(Method(*ranged_, u"SetCharAttribute",
                       {test::Double(10.5), {}, {}, {}, {}, test::Long(3), {}, test::Double(1.5), {}, {},
                        test::Text(u"DejaVu Serif"), {}, test::Long(2), {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                        {}, {}, {}, {}, {}, {}, {}, test::Bool(true), test::Long(1)}));
    const CTextAttrRecord kanji = RecordAt(1);
    // A point is 2540 / 72 hundredths of a millimetre, so 10.5 points are 370.4, stored as 370.
    EXPECT_EQ(kanji.CharSize, 370);  // 10.5 points in hundredths of a millimetre
    // The spacing is given as 3 percent and stored in 1024ths: 3 * 1024 / 100 = 30.72, stored as
    // 31.
    EXPECT_EQ(kanji.CharSpace, 31);
    // The low four bits hold the underline kind, here the 2 passed as argument 12.
    EXPECT_EQ(kanji.LineKinds & 0xF, 2);
    EXPECT_EQ(kanji.GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    EXPECT_EQ(kanji.GetSwitch(CTextAttrRecord::kBasePositionShift), 2u);
    EXPECT_EQ(kanji.Font, kUnsetFont) << "the Roman font leaves the kanji";
    EXPECT_NE(RecordAt(0).Font, kUnsetFont);
    // Bold was given without a class, so all four characters have it and the range reads 0 instead
    // of Empty.
    EXPECT_EQ(Long(*ranged_, u"Bold", {test::Long(2)}), 0);

    CUndoJournal& journal = *engine_.Control().GetUndoJournal();
    // A single undo has to bring back all four blank records. If each attribute were its own step,
    // some would remain after it.
    ASSERT_EQ(journal.Undo(), 1);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(RecordAt(i), CTextAttrRecord::Blank());

    EXPECT_TRUE(Method(*caret_, u"SetCharAttribute", {})) << "nothing given: nothing to change";
    // The size of 12 would be valid by itself. The ratio of 300 refuses the whole call, and the
    // blank record checked below shows that the size was not written first.
    EXPECT_FALSE(Method(*caret_, u"SetCharAttribute", {test::Double(12), {}, {}, test::Long(300)}))
        << "a ratio over 255 percent";
    // Unlike a number out of range, an unknown font name does not make the call fail: it returns
    // true and the font stays as it was.
    EXPECT_TRUE(Method(*caret_, u"SetCharAttribute", {{}, {}, {}, {}, {}, {}, {}, {}, test::Text(u"No Such Face")}))
        << "a font that does not decode leaves its class as it is";
    EXPECT_EQ(RecordAt(1), CTextAttrRecord::Blank());
    // A style object made without a control has no text to change, so the method returns false.
    plat::ComPtr<kelto::CDispatchPart> blank = kelto::AdoptDispatch(new CCharStyle());
    EXPECT_FALSE(Method(*blank, u"SetCharAttribute", {test::Double(12)}));
}

TEST_F(CharStyleMethodsTest, SetCharAttributeLeavesTheDialogsUnchangedFontsAndTakesAJapaneseFaceForRoman) {
    // The character dialog's start values: both fonts "変更しない"; underline kind 2.
    const kelto::CMacroArgSpec unchanged = test::Text(u"変更しない,変更しない");
    // The font names sit at arguments 8 to 11, one for each class, and the underline at 12. The
    // underline must reach all four characters although every font is told to stay.
    EXPECT_TRUE(Method(*ranged_, u"SetCharAttribute",
                       {{}, {}, {}, {}, {}, {}, {}, {}, unchanged, unchanged, unchanged, unchanged, test::Long(2)}));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(RecordAt(i).LineKinds & 0xF, 2) << i;
        EXPECT_EQ(RecordAt(i).Font, kUnsetFont) << i;
    }
    // The Latin face "use the Japanese font": the Japanese face in the Roman and numeric classes,
    // its style left as it is.
    const kelto::CMacroArgSpec gothic = test::Text(u"IPAGothic,変更しない");
    // Only arguments 10 and 11, the Roman and numeric classes, name a face now. A Japanese face is
    // accepted there, although the Japanese class takes no Roman face.
    EXPECT_TRUE(Method(*ranged_, u"SetCharAttribute", {{}, {}, {}, {}, {}, {}, {}, {}, unchanged, unchanged, gothic, gothic}));
    EXPECT_NE(RecordAt(0).Font, kUnsetFont);
    EXPECT_EQ(RecordAt(1).Font, kUnsetFont) << "the kanji keep their font";
    EXPECT_EQ(RecordAt(2).Font, RecordAt(0).Font);
    CFontDescription description;
    // The face is checked through the table, because the record holds only an id and the style was
    // not asked for.
    ASSERT_TRUE(Model().GetFontTable()->GetDescription(static_cast<int16_t>(RecordAt(0).Font), description));
    EXPECT_EQ(description.FaceName(), u"IPAGothic");
}

TEST_F(CharStyleMethodsTest, CancelCharAttributeRemovesTheChosenAttributes) {
    // Sets size, italic (29) and bold (30), so that the cancel has attributes to remove and one to
    // leave.
    ASSERT_TRUE(Method(*caret_, u"SetCharAttribute",
                       {test::Double(12), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                        {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, test::Bool(true), test::Bool(true)}));
    // Size (0) and Bold (24); Italic (23) false stays.
    EXPECT_TRUE(Method(*caret_, u"CancelCharAttribute",
                       {test::Bool(true), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                        {}, {}, {}, {}, test::Bool(false), test::Bool(true)}));
    const CTextAttrRecord record = RecordAt(1);
    // A size of 0 means that the character has none of its own.
    EXPECT_EQ(record.CharSize, 0);
    EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kBoldShift), 0u);
    EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kItalicShift), 1u);
    ASSERT_EQ(engine_.Control().GetUndoJournal()->Undo(), 1);
    // The undo takes back the cancel alone, so the earlier size returns: 12 * 2540 / 72 = 423.3,
    // stored as 423.
    EXPECT_EQ(RecordAt(1).CharSize, 423);
}

TEST_F(CharStyleMethodsTest, GetCharAttributeFillsTheNamedValuesAndStatesOfItsArguments) {
    Put(*caret_, u"CharSize", {test::Double(10.5)});
    Put(*caret_, u"RelCharSpace", {test::Long(3)});
    kelto::CMacroValue values;
    kelto::CMacroValue states;
    // Both results come back through reference arguments: the first receives the values and the
    // second their states, each as an array keyed by attribute name.
    ASSERT_TRUE(Method(*caret_, u"GetCharAttribute",
                       {kelto::CMacroArgSpec().SetValueRef(&values), kelto::CMacroArgSpec().SetValueRef(&states)}));
    ASSERT_EQ(values.GetType(), kelto::macro_type::kArray);
    // These references lead into the arrays held by values and states. The next call writes both
    // variables again, so the arrays are fetched anew after it.
    kelto::MacroArray& named = *values.GetArray();
    kelto::MacroArray& set = *states.GetArray();
    EXPECT_EQ(named.Count(), 26u);
    EXPECT_EQ(named.Slot(std::u16string(u"CharSize")).ToDouble(), 10.5);
    // The states use the numbers of a mode 2 read: the size was set on the character and gives 0,
    // while bold was not and gives 1.
    EXPECT_EQ(set.Slot(std::u16string(u"CharSize")).ToLong(), 0);
    EXPECT_EQ(set.Slot(std::u16string(u"Bold")).ToLong(), 1);
    kelto::MacroArray& space = *named.Slot(std::u16string(u"CharSpace")).GetArray();
    EXPECT_EQ(space.Slot(std::u16string(u"unit")).ToLong(), 0);
    // The stored 31 becomes 31 * 100 / 1024 = 3.03, read as 3, so the rounding on the way in does
    // not show.
    EXPECT_EQ(space.Slot(std::u16string(u"value")).ToLong(), 3) << "31 1024ths in percent";
    EXPECT_EQ(named.Slot(std::u16string(u"Font")).GetType(), kelto::macro_type::kString);

    // A mixed range reads an Empty state; a gone range empties both arguments.
    ASSERT_TRUE(Method(*ranged_, u"GetCharAttribute",
                       {kelto::CMacroArgSpec().SetValueRef(&values), kelto::CMacroArgSpec().SetValueRef(&states)}));
    // Only the character at index 1 was given a size, so the four characters disagree.
    EXPECT_TRUE(kelto::IsEmptyValue(states.GetArray()->Slot(std::u16string(u"CharSize"))));
    // The range is detached on the style object behind the dispatch part. Both variables still
    // hold arrays from the call before, so the checks below show that a failed call clears them
    // and leaves no old values.
    static_cast<CCharStyle*>(ranged_->GetOuterObject())->DetachRange();
    EXPECT_FALSE(Method(*ranged_, u"GetCharAttribute",
                        {kelto::CMacroArgSpec().SetValueRef(&values), kelto::CMacroArgSpec().SetValueRef(&states)}));
    EXPECT_TRUE(kelto::IsEmptyValue(values));
    EXPECT_TRUE(kelto::IsEmptyValue(states));
}

TEST_F(CharStyleMethodsTest, TheParagraphFormReadsOnlyTheSizeAndWritesTheParagraphsCharacterFormat) {
    plat::ComPtr<kelto::CDispatchPart> paragraphs =
        kelto::AdoptDispatch(CCharStyle::NewParagraphForm(engine_.Control(), nullptr));
    ASSERT_NE(paragraphs.Get(), nullptr);
    // 1 is the answer for an inherited attribute, as with the character forms.
    EXPECT_EQ(Long(*paragraphs, u"CharSize", {test::Long(2)}), 1) << "the paragraph has no size of its own";
    Put(*paragraphs, u"CharSize", {test::Double(10.5)});
    Put(*paragraphs, u"UnderLine", {test::Long(2)});
    Put(*paragraphs, u"Bold", {test::Long(1)});  // the paragraph's format takes no bold
    kelto::CMacroValue size;
    Call(*paragraphs, u"CharSize", kGet, {}, size);
    EXPECT_EQ(size.ToDouble(), 10.5);
    // Here the modes 3 and 100 return the size itself, unlike FontName, where 100 reads Empty.
    // Reading 10.5 as a whole number gives 10.
    for (const int32_t mode : {3, 100}) EXPECT_EQ(Long(*paragraphs, u"CharSize", {test::Long(mode)}), 10) << mode;
    // A negative size, zero and one far beyond any number the text can store. Unlike an unknown
    // font name, which is ignored, these raise a macro error.
    for (const double bad : {-1.0, 0.0, 1e308}) {
        EXPECT_THROW(Put(*paragraphs, u"CharSize", {test::Double(bad)}), kelto::CMacroException) << bad;
        // The error state is cleared before the next read, so that each round starts without the
        // error of the one before.
        kelto::ResetMacroError();
        kelto::CMacroValue kept;
        Call(*paragraphs, u"CharSize", kGet, {}, kept);
        EXPECT_EQ(kept.ToDouble(), 10.5) << "a size the text cannot hold changes nothing";
    }
    EXPECT_EQ(Long(*paragraphs, u"CharSize", {test::Long(2)}), 0);
    EXPECT_EQ(Long(*paragraphs, u"UnderLine"), std::nullopt) << "only the size reads";
    EXPECT_EQ(Long(*paragraphs, u"Bold"), std::nullopt);
    EXPECT_EQ(Text(*paragraphs, u"FontName"), std::nullopt);
    EXPECT_EQ(RecordAt(1), CTextAttrRecord::Blank()) << "the characters keep their own records";
    EXPECT_EQ(Long(*caret_, u"UnderLine"), 2) << "the text shows the paragraph's underline";
    // The kanji shows underline 2 but has none of its own, so mode 2 answers 1.
    EXPECT_EQ(Long(*caret_, u"UnderLine", {test::Long(2)}), 1);

    Put(*paragraphs, u"CharSize", {test::Long(2), test::Bool(true)});
    EXPECT_EQ(Long(*paragraphs, u"CharSize", {test::Long(2)}), 1);
    // This refused call comes between the removal and the undo. The undo still brings the size
    // back, so the refusal has left no undo step of its own.
    EXPECT_FALSE(Method(*paragraphs, u"SetCharAttribute", {test::Double(12)}));
    ASSERT_EQ(engine_.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Long(*paragraphs, u"CharSize", {test::Long(2)}), 0) << "one undo step a put";
    kelto::CMacroValue values;
    // The paragraph form supports neither of the two bulk methods. The reference argument is still
    // emptied.
    EXPECT_FALSE(Method(*paragraphs, u"GetCharAttribute", {kelto::CMacroArgSpec().SetValueRef(&values)}));
    EXPECT_TRUE(kelto::IsEmptyValue(values));
}

}  // namespace char_style_methods_test
}  // namespace vlk
