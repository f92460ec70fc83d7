// The field at the caret by member name: the current character's Field, the field object's
// objects of each kind, their members read and written through the handlers of their kind, and
// RelWidth.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/fieldhandlers/clock_field_handler.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/numeral_field_handler.h"
#include "control/fieldhandlers/value_field_data.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/current_object_fixture.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::testing {
namespace {

using test::Bool;
using test::Double;
using test::Long;
using test::Short;
using namespace value_field;

// 1998/12/31 kept in the field, the year in four places.
CDateFieldSettings StoredDate(uint16_t yearType) {
    CDateFieldSettings settings;
    // The value stored here counts from 0 while the field object's member counts from 1: a year
    // type of 1 reads as 2 there, and 0 reads as 1.
    settings.Format.YearType = yearType;
    settings.Format.NumeralType = 1;
    settings.InputWay = kInputWayStored;
    settings.KeyWord = u"%D";
    return settings;
}

class CurrentFieldTest : public CurrentObjectFixture {
protected:
    // A typed field of the kind over [start, end) with the settings, made by its handler.
    template <class Handler, class Settings>
    void SetOverSpan(int32_t start, int32_t end, const Settings& settings) {
        // `end` is exclusive and counts in the body as it is before the field is made. A failed
        // ASSERT leaves the helper while the calling test goes on.
        Handler handler(EditRoot(), At(start));
        ASSERT_EQ(handler.SetOverSpan(settings, end), 1);
    }
    // Works in two steps: the first handler turns the span into a date field, and a second one,
    // built once the field exists, gives it its value. The digits that were in the span are
    // replaced by the date as the format shows it.
    void DateOverSpan(int32_t start, int32_t end, uint16_t yearType) {
        CDateFieldHandler handler(EditRoot(), At(start), nullptr);
        ASSERT_EQ(handler.SetOverSpan(StoredDate(yearType), end), 1);
        CDateFieldHandler value(EditRoot(), At(start), nullptr);
        ASSERT_EQ(value.SetValueFromText(u"1998 12 31"), 1);
    }

};

TEST_F(CurrentFieldTest, TheFieldAtTheCaretHandsOutTheObjectOfItsKindAtEachRead) {
    SetBodyText(u"ab12cd");
    DateOverSpan(2, 4, 1);
    // The caret stands behind the field, where typing reaches it.
    CTextFieldAccess fields(Body(), nullptr);
    // The end of the field cannot be written as a plain offset, since the field's parameters take
    // up units of the body too, so the access object works it out.
    PlaceCaret(fields.SkipFieldAndParams(2));
    // Separate holders keep both date objects alive at once; comparing their addresses would prove
    // nothing if one had been released before the other was made.
    kelto::CMacroValue fieldHolder, dateHolder, againHolder, otherHolder;
    kelto::CDispatchPart* field = ObjectOf(CurrentCharacter(), u"Field", fieldHolder);
    ASSERT_NE(field, nullptr);
    kelto::CDispatchPart* date = ObjectOf(*field, u"Date", dateHolder);
    kelto::CDispatchPart* again = ObjectOf(*field, u"Date", againHolder);
    ASSERT_NE(date, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(date, again) << "a new object at each read";
    // The field is a date, so asking for an object of another kind yields none.
    for (const char16_t* other : {u"Character", u"Numeral", u"Time", u"DocumentInfo", u"PageNumber"}) {
        EXPECT_EQ(ObjectOf(*field, other, otherHolder), nullptr) << plat::Utf16ToUtf8(other);
    }

    // Both objects answer for the date at the caret; the format members count from 1.
    EXPECT_EQ(Number(*date, u"Format"), 1);
    EXPECT_EQ(Number(*date, u"YearType"), 2);
    EXPECT_EQ(Number(*date, u"InputWay"), kInputWayStored);
    EXPECT_EQ(Text(*date, u"KeyWord"), u"%D");
    const std::u16string before = ShownText();
    // Text and step count are taken just before the put, so that one undo can be shown to lead
    // back to exactly this text.
    const int32_t steps = UndoSteps();
    // Put through one object and read through the other: what they share is the field in the text,
    // not a state of their own.
    Put(*again, u"PunctualMarkType", Short(4));  // the words 年 月 日
    EXPECT_EQ(Number(*date, u"PunctualMarkType"), 4);
    EXPECT_EQ(ShownText(), u"ab1998年12月31日cd");
    EXPECT_EQ(UndoSteps(), steps + 1) << "one undo step a put";
    kelto::CMacroValue undone;
    Call(document_->DispatchPart(), u"Undo", 1, {}, undone);
    EXPECT_EQ(ShownText(), before);

    // Away from the field nothing reads and a put changes nothing.
    PlaceCaret(0);
    // The object outlives its field's turn at the caret. Its reads then yield no value, and its
    // puts leave the body untouched.
    EXPECT_EQ(Number(*date, u"Format"), std::nullopt);
    const std::u16string body = BodyText();
    Put(*date, u"Format", Short(3));
    EXPECT_EQ(BodyText(), body);
    EXPECT_EQ(ObjectOf(*field, u"Date", otherHolder), nullptr);
    EXPECT_EQ(ObjectOf(CurrentCharacter(), u"Field", otherHolder), nullptr);
}

TEST_F(CurrentFieldTest, APutWritesItsMemberAloneIntoTheFieldAtTheCaret) {
    SetBodyText(u"ab12cd34ef");
    // The later span is made first. A date field is longer than the two digits it replaces, so
    // making the one at 2 first would shift the offsets 6 and 8.
    DateOverSpan(6, 8, 0);  // the year in two places
    DateOverSpan(2, 4, 1);
    CTextFieldAccess fields(Body(), nullptr);
    // Behind the first field and its parameters come the two units "cd", and the second field
    // starts right after them.
    const int32_t second = fields.SkipFieldAndParams(2) + 2;
    kelto::CMacroValue fieldHolder, dateHolder;
    PlaceCaret(2);
    kelto::CDispatchPart* field = ObjectOf(CurrentCharacter(), u"Field", fieldHolder);
    ASSERT_NE(field, nullptr);
    kelto::CDispatchPart* date = ObjectOf(*field, u"Date", dateHolder);
    ASSERT_NE(date, nullptr);
    // The read fills the object with the first field's settings. If the put after the caret has
    // moved wrote that whole record, the second field would take over the four-place year and show
    // 1998 instead of 98.
    EXPECT_EQ(Number(*date, u"YearType"), 2) << "the record now holds the first field's settings";
    PlaceCaret(second);
    Put(*date, u"PunctualMarkType", Short(4));
    EXPECT_EQ(Number(*date, u"YearType"), 1) << "the second field keeps its own year";
    EXPECT_EQ(ShownText(), u"ab1998/12/31cd98年12月31日ef");
}

TEST_F(CurrentFieldTest, FieldIsPresentForTheTypedFieldsTheCaretStandsForButNotOnesMadeAtAPosition) {
    kelto::CMacroValue fieldHolder, dateHolder, none;
    // Another in-text item at the caret is no field.
    SetBodyText(u"ab");
    // Kind 7 is not one of the typed fields, though it is added to the text in the same way.
    ASSERT_GT(AddField(1, 7, u"yz", 0x200), 0);
    PlaceCaret(1);
    EXPECT_EQ(ObjectOf(CurrentCharacter(), u"Field", none), nullptr);

    SetBodyText(u"ab12cd");
    DateOverSpan(2, 4, 1);
    PlaceCaret(2);
    // Kept beyond the next change of the body, because the two tests for a field differ: the
    // current character gives none for the date made at a position, while this object still hands
    // it out.
    kelto::CDispatchPart* field = ObjectOf(CurrentCharacter(), u"Field", fieldHolder);
    ASSERT_NE(field, nullptr);

    // A date made at a position (attribute bit 24) is passed over by the current character; the
    // field object's test does not look at the attributes.
    SetBodyText(u"ab");
    CDateFieldHandler atPosition(EditRoot(), At(1), nullptr);
    ASSERT_EQ(atPosition.Insert(StoredDate(1)), 1);
    PlaceCaret(1);
    EXPECT_EQ(ObjectOf(CurrentCharacter(), u"Field", none), nullptr);
    EXPECT_NE(ObjectOf(*field, u"Date", dateHolder), nullptr);
    EXPECT_EQ(Number(*PartOf(dateHolder), u"YearType"), 2);

    // A document-information field is left out while the document hides its information.
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, kDocInfoKind, u"info", 0x200), 0);
    PlaceCaret(1);
    // Hidden first and then shown, on the same field: the answer has to follow the document's
    // present setting at the time of the read.
    for (const bool hidden : {true, false}) {
        Put(document_->DispatchPart(), u"xvlQAM", Bool(hidden));
        EXPECT_EQ(ObjectOf(CurrentCharacter(), u"Field", none) != nullptr, !hidden) << hidden;
    }
}

TEST_F(CurrentFieldTest, RelWidthIsTheRelativeWidthOfTheTypedFieldAtTheCaret) {
    struct Case {
        const char* what;
        uint32_t attributes;
        bool typed;
        double width;
    };
    // The field stores its width in tenths, so the 35 added below reads as 3.5. A width of -1
    // stands for no relative width, be it that the width is absolute or that there is no field.
    const Case cases[] = {
        {"relative", 0x200, true, 3.5},
        {"absolute", 0x200 | field_rule::kWidthIsAbsolute, true, -1},
        {"no typed field", 0x200, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBodyText(u"ab");
        // Kind 49 is a typed field and kind 7 is not; the rest of the arguments are the same in
        // both cases.
        ASSERT_GT(AddField(1, c.typed ? 49 : 7, u"xw", c.attributes, {0, 0xFFFF}, 35), 0);
        PlaceCaret(1);
        kelto::CMacroValue fieldHolder, width;
        kelto::CDispatchPart* field = ObjectOf(CurrentCharacter(), u"Field", fieldHolder);
        if (!c.typed) {
            EXPECT_EQ(field, nullptr) << "no field object without a typed field";
            continue;
        }
        ASSERT_NE(field, nullptr);
        Call(*field, u"RelWidth", kGet, {}, width);
        // The type differs with the answer: a real width comes as a double, the -1 as a long.
        EXPECT_EQ(width.GetType(), c.width < 0 ? kelto::macro_type::kLong : kelto::macro_type::kDouble);
        EXPECT_DOUBLE_EQ(width.ToDouble(), c.width);
        Put(*field, u"RelWidth", Double(9));
        CTextFieldAccess fields(Body(), nullptr);
        // The stored word is read straight from the body, so a put that changed the field would
        // show even if the member went on reading 3.5.
        EXPECT_EQ(fields.GetFieldWord(1), 35) << "writing RelWidth changes nothing";
        PlaceCaret(0);
        // Emptied so that the -1 read in the absolute case cannot pass for the answer at the new
        // caret position.
        width.Clear();
        Call(*field, u"RelWidth", kGet, {}, width);
        EXPECT_EQ(width.ToLong(), -1);
    }
}

TEST_F(CurrentFieldTest, MembersConvertTheirPutsAndTextsAreCutToTheRecord) {
    SetBodyText(u"ab1234cd");
    CNumeralFieldSettings numeral;
    numeral.Format.IntegerDigit = 4;
    SetOverSpan<CNumeralFieldHandler>(2, 6, numeral);
    PlaceCaret(2);
    kelto::CMacroValue fieldHolder, numeralHolder;
    kelto::CDispatchPart* field = ObjectOf(CurrentCharacter(), u"Field", fieldHolder);
    ASSERT_NE(field, nullptr);
    kelto::CDispatchPart* object = ObjectOf(*field, u"Numeral", numeralHolder);
    ASSERT_NE(object, nullptr);

    // A long is accepted in the put, but the member reads back as a Boolean.
    Put(*object, u"CommaInsertion", Long(1));
    kelto::CMacroValue comma;
    Call(*object, u"CommaInsertion", kGet, {}, comma);
    EXPECT_EQ(comma.GetType(), kelto::macro_type::kBool);
    EXPECT_TRUE(comma.ToBool());
    Put(*object, u"Format", Short(3));
    EXPECT_EQ(Number(*object, u"Format"), 3);

    // Taken before the put that fails, to show that neither the text nor the undo steps change.
    const std::u16string body = BodyText();
    const int32_t steps = UndoSteps();
    try {
        // 70000 is more than 16 bits can hold, so the conversion raises an overflow instead of
        // cutting the number.
        Put(*object, u"IntegerDigit", Long(70000));
        ADD_FAILURE() << "no overflow raised";
    } catch (const kelto::CMacroException& error) {
        // The raised error is reset before the test goes on using the objects.
        kelto::ResetMacroError();
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kOverflow);
    }
    EXPECT_EQ(BodyText(), body);
    EXPECT_EQ(UndoSteps(), steps) << "the conversion fails before anything is stored";

    // A keyword keeps 128 units, a document-information name 254.
    Put(*object, u"KeyWord", test::Text(std::u16string(200, u'あ').c_str()));
    EXPECT_EQ(Text(*object, u"KeyWord"), std::u16string(128, u'あ'));
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, kDocInfoKind, u"info", 0x200), 0);
    PlaceCaret(1);
    kelto::CMacroValue infoHolder;
    kelto::CDispatchPart* info = ObjectOf(*field, u"DocumentInfo", infoHolder);
    ASSERT_NE(info, nullptr);
    // The limit belongs to the member and not to texts in general: 300 units are cut to 254 here,
    // while the keyword above was cut to 128. `field` was taken at the numeral and now serves the
    // new field at the caret.
    Put(*info, u"IDName", test::Text(std::u16string(300, u'名').c_str()));
    EXPECT_EQ(Text(*info, u"IDName"), std::u16string(254, u'名'));
}

}  // namespace
}  // namespace vlk::testing
