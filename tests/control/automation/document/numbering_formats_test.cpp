// The document's numbering, page-reference and footnote formats by name, through IDocument: the
// level items, the style-name rule of the setters, Value arrays and the fields that follow a
// change.

#include <gtest/gtest.h>

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "tests/control/automation/document/document_objects_fixture.h"

namespace vlk::numbering_formats_test {
namespace {

using test::Double;
using test::Long;
using test::Missing;
using test::Short;
using test::Text;

// A runtime array of texts and numbers, element i at key i.
class ArrayValue {
public:
    // The characters are appended with their length, so the view need not end in a null.
    ArrayValue& Add(std::u16string_view text) {
        kelto::CMacroString holder;
        holder.AppendChars(text.data(), static_cast<uint32_t>(text.size()));
        Next().SetString(holder);
        return *this;
    }
    ArrayValue& Add(int32_t number) {
        Next().SetLong(number);
        return *this;
    }
    // MakeArray comes first because it gives the slot the array that GetArray then returns. The
    // contents are copied since the tests pass temporaries, which are gone before the outer array
    // is used.
    ArrayValue& Add(const ArrayValue& inner) {
        kelto::CMacroValue& slot = Next();
        slot.MakeArray();
        slot.GetArray()->CopyFrom(inner.array_);
        return *this;
    }
    // The spec points at array_, so this object must live until the call is over. A temporary in
    // the argument list of Put does, as it lasts to the end of the full expression.
    kelto::CMacroArgSpec Spec() const { return kelto::CMacroArgSpec().SetArray(&array_); }

private:
    // The next free key is the present count: 0 for an empty array, then 1, and so on.
    kelto::CMacroValue& Next() { return array_.Slot(static_cast<int32_t>(array_.Count())); }
    kelto::MacroArray array_;
};

// Each format object is reached by name from Document(). Where fields are involved a change is
// checked twice, as the stored setting through Get and as the visible number through Body(),
// because the two can change separately.
class NumberingFormatsTest : public automation_test::DocumentObjectsFixture<> {
protected:
    // The record is reset to defaults and the tests use the style by name alone, so its id is not
    // asked for.
    void AddParagraphStyle(const char16_t* name) {
        CTextLayoutStyle record{};
        ResetTextLayoutStyle(record);
        ASSERT_EQ(Model().GetStyleSheet()->AddTextStyle(record, name, nullptr, CLayoutStyleSheet::kAnyStyleId), 0);
    }
};

TEST_F(NumberingFormatsTest, ItemGivesTheSameLevelObjectForAnIntegerInRangeAndNothingElse) {
    kelto::CDispatchPart& formats = Child(Document(), u"NumberingFormats");
    // Compares addresses: asking again must give the same object, not an equal one.
    EXPECT_EQ(&Child(Document(), u"NumberingFormats"), &formats);
    EXPECT_EQ(Get(formats, u"Count").ToLong(), 14);
    kelto::CDispatchPart& first = Child(formats, u"Item", {Short(1)});
    EXPECT_EQ(Call(formats, u"Item", {Long(1)}).object, &first);
    // The index must be an integer type from 1 to 14. Double(1.0) and the text "1" fail by type
    // although their value fits, and 0 and 15 lie just outside the range.
    for (const kelto::CMacroArgSpec& index : {Double(1.0), Short(0), Short(15), Text(u"1"), Missing()}) {
        EXPECT_TRUE(Call(formats, u"Item", {index}).empty);
    }
    EXPECT_TRUE(Get(formats, u"xvlInitialized").number != 0);
    EXPECT_TRUE(Get(formats, u"xvlReferInitialized").number != 0);
    // Add, Delete and the Value read are placeholders.
    EXPECT_TRUE(Call(formats, u"Add").empty);
    EXPECT_TRUE(Get(formats, u"Value", {Long(7)}).empty);
}

TEST_F(NumberingFormatsTest, ParentNumberCountsLevelsFromOneAndStoresNoneForZeroAndMinusOne) {
    kelto::CDispatchPart& formats = Child(Document(), u"NumberingFormats");
    kelto::CDispatchPart& level = Child(formats, u"Item", {Short(3)});
    Put(level, u"ParentNumber", {Short(2)});
    EXPECT_EQ(Get(level, u"ParentNumber").ToLong(), 2);
    for (const int32_t none : {0, -1}) {
        // Set back to 2 before each round, so that the -1 read afterwards comes from this Put and
        // not from the round before. Both 0 and -1 read back as -1.
        Put(level, u"ParentNumber", {Short(2)});
        Put(level, u"ParentNumber", {Short(none)});
        EXPECT_EQ(Get(level, u"ParentNumber").ToLong(), -1) << none;
    }
    // A level beyond the fourteenth and a parent that is the level itself change nothing.
    Put(level, u"ParentNumber", {Short(1)});
    Put(level, u"ParentNumber", {Short(15)});
    Put(level, u"ParentNumber", {Short(3)});
    EXPECT_EQ(Get(level, u"ParentNumber").ToLong(), 1);

    Put(formats, u"CurrentIndex", {Short(3)});
    // Unlike ParentNumber, CurrentIndex has no value for none: 0 and -1 are ignored just as 15 is,
    // and 3 stays.
    for (const int32_t ignored : {0, 15, -1}) Put(formats, u"CurrentIndex", {Short(ignored)});
    EXPECT_EQ(Get(formats, u"CurrentIndex").ToLong(), 3);
}

TEST_F(NumberingFormatsTest, AFormatChangeRenumbersTheFieldsOfTheCaretsTextInOneUndoStep) {
    ASSERT_EQ(Call(Edit(), u"InsertNumbering", {Short(1), Short(-1)}).ToLong(), 0);
    Call(Edit(), u"Insert", {Text(u"序")});
    // The first level's format 第%１章 takes the number 1 and gives 第１章; the typed 序 follows the
    // field. The placeholder here has a full-width digit, while the footnote and page-reference
    // formats below use %1.
    ASSERT_EQ(Body(), u"第１章序");
    kelto::CDispatchPart& level = Child(Child(Document(), u"NumberingFormats"), u"Item", {Short(1)});
    Put(level, u"Format", {Text(u"%１.")});
    EXPECT_EQ(Get(level, u"Format").text, u"%１.");
    EXPECT_EQ(Body(), u"１.序");
    // A single Undo has to bring back both the level's format and the field's text; with two steps
    // one of them would still show the change.
    Call(Document(), u"Undo");
    EXPECT_EQ(Get(level, u"Format").text, u"第%１章");
    EXPECT_EQ(Body(), u"第１章序");
}

TEST_F(NumberingFormatsTest, AStyleNameNoStyleHasChangesNothingWhateverIsStored) {
    AddParagraphStyle(u"見出し");
    kelto::CDispatchPart& formats = Child(Document(), u"NumberingFormats");
    kelto::CDispatchPart& level = Child(formats, u"Item", {Short(1)});
    kelto::CDispatchPart& references = Child(Document(), u"PageReferFormat");
    struct Setter {
        kelto::CDispatchPart& part;
        const char16_t* name;
    };
    for (const Setter& setter : {Setter{level, u"StyleSheetName"}, Setter{formats, u"ReferStyleSheetName"},
                                 Setter{references, u"StyleSheetName"}}) {
        // The name is narrowed one character at a time, which works because the property names are
        // plain ASCII.
        SCOPED_TRACE(std::string(setter.name, setter.name + std::char_traits<char16_t>::length(setter.name)));
        EXPECT_EQ(Get(setter.part, setter.name).text, u"標準");
        Put(setter.part, setter.name, {Text(u"ない様式")});
        EXPECT_EQ(Get(setter.part, setter.name).text, u"標準");
        Put(setter.part, setter.name, {Text(u"見出し")});
        // Done again with 見出し stored, to show that an unknown name keeps the present style and
        // does not fall back to 標準.
        Put(setter.part, setter.name, {Text(u"ない様式")});
        EXPECT_EQ(Get(setter.part, setter.name).text, u"見出し");
        Put(setter.part, setter.name, {Text(u"標準")});
        EXPECT_EQ(Get(setter.part, setter.name).text, u"標準");
    }
}

TEST_F(NumberingFormatsTest, ValueSetsTheBodysLevelsAndOnlyMagicNumberSevenRenumbersTheFields) {
    AddParagraphStyle(u"見出し");
    ASSERT_EQ(Call(Edit(), u"InsertNumbering", {Short(1), Short(-1)}).ToLong(), 0);
    kelto::CDispatchPart& formats = Child(Document(), u"NumberingFormats");
    ArrayValue levels;
    // Element i is for level i + 1 and holds the format, the parent level and the style name. A
    // parent of 0 means none.
    levels.Add(ArrayValue().Add(u"(%１)").Add(0).Add(u"見出し"))
        .Add(ArrayValue().Add(u"%２").Add(1))  // too short: level 2 keeps its settings
        .Add(ArrayValue().Add(u"%１-%２").Add(2).Add(u"ない様式"));
    kelto::CDispatchPart& first = Child(formats, u"Item", {Short(1)});
    kelto::CDispatchPart& second = Child(formats, u"Item", {Short(2)});
    kelto::CDispatchPart& third = Child(formats, u"Item", {Short(3)});
    const std::u16string secondBefore = Get(second, u"Format").text;

    // With 0 as the magic number the settings are stored but the field in the text keeps its old
    // number, 第１章.
    Put(formats, u"Value", {Long(0), levels.Spec()});
    EXPECT_EQ(Get(first, u"Format").text, u"(%１)");
    EXPECT_EQ(Get(first, u"StyleSheetName").text, u"見出し");
    // A row of two elements is passed over whole; even its format %２ is not taken.
    EXPECT_EQ(Get(second, u"Format").text, secondBefore);
    EXPECT_EQ(Get(third, u"ParentNumber").ToLong(), 2);
    // In Value an unknown style name gives 標準 while the rest of the row is taken, whereas the
    // StyleSheetName setter ignores such a name.
    EXPECT_EQ(Get(third, u"StyleSheetName").text, u"標準");
    EXPECT_EQ(Body(), u"第１章");

    // The same array with 7 also renumbers: the field goes from 第１章 to (１).
    Put(formats, u"Value", {Long(7), levels.Spec()});
    EXPECT_EQ(Body(), u"(１)");
}

TEST_F(NumberingFormatsTest, FootnoteValueFallsBackToTheStandardStylesOfEachPlaceAndTakesOnlyThreeValues) {
    AddParagraphStyle(u"注記");
    kelto::CDispatchPart& footnotes = Child(Document(), u"FootnoteFormat");
    // The values are the format, the style of the mark and the style inside the footnote area. The
    // unknown third name gives the footnote area's own standard style, not the body's 標準.
    Put(footnotes, u"Value", {Long(0), ArrayValue().Add(u"注%1").Add(u"注記").Add(u"ない様式").Spec()});
    EXPECT_EQ(Get(footnotes, u"Format").text, u"注%1");
    EXPECT_EQ(Get(footnotes, u"StyleSheetName").text, u"注記");
    EXPECT_EQ(Get(footnotes, u"StyleSheetNameInFootnote").text, u"脚注ｴﾘｱ(標準)");
    // Two values instead of three change nothing, even with 7, so the format stays 注%1.
    Put(footnotes, u"Value", {Long(7), ArrayValue().Add(u"*%1").Add(u"注記").Spec()});
    EXPECT_EQ(Get(footnotes, u"Format").text, u"注%1");

    kelto::CDispatchPart& references = Child(Document(), u"PageReferFormat");
    const std::u16string before = Get(references, u"Format").text;
    // Page references take exactly two values, so a third one makes the whole array be ignored.
    Put(references, u"Value", {Long(0), ArrayValue().Add(u"%1頁").Add(u"ない様式").Add(u"x").Spec()});
    EXPECT_EQ(Get(references, u"Format").text, before);
    Put(references, u"Value", {Long(0), ArrayValue().Add(u"%1頁").Add(u"ない様式").Spec()});
    EXPECT_EQ(Get(references, u"Format").text, u"%1頁");
    EXPECT_EQ(Get(references, u"StyleSheetName").text, u"標準");
}

TEST_F(NumberingFormatsTest, AFootnoteFormatChangeShowsAtTheMarksAndTheStandardNamesAlwaysTake) {
    ASSERT_TRUE(Call(Edit(), u"InsertFootnote", {Text(u""), Long(-1)}).number != 0);
    ASSERT_EQ(Body(), u"*1");
    kelto::CDispatchPart& footnotes = Child(Document(), u"FootnoteFormat");
    Put(footnotes, u"Format", {Text(u"注%1")});
    EXPECT_EQ(Body(), u"注1");
    // The footnote's own text opens with the same mark, so only its first two characters are
    // compared.
    EXPECT_EQ(Shown(CDocTextStores::kFootnoteStoreId).substr(0, 2), u"注1");

    Put(footnotes, u"StyleSheetNameInFootnote", {Text(u"ない様式")});
    EXPECT_EQ(Get(footnotes, u"StyleSheetNameInFootnote").text, u"脚注ｴﾘｱ(標準)");
    // This name is taken although the test adds no style, while the unknown name above changed
    // nothing.
    Put(footnotes, u"StyleSheetNameInFootnote", {Text(u"脚注(標準)")});
    EXPECT_EQ(Get(footnotes, u"StyleSheetNameInFootnote").text, u"脚注(標準)");
}

}  // namespace
}  // namespace vlk::numbering_formats_test
