// The settings of character, numeral and page-number fields read and written member by member
// (the objects at the caret go through these), and the fields a caret position stands for.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/fieldhandlers/char_field_handler.h"
#include "control/fieldhandlers/clock_field_handler.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/numeral_field_handler.h"
#include "control/fieldhandlers/page_number_field_handler.h"
#include "control/fieldhandlers/typed_field_handler.h"
#include "control/fieldhandlers/value_field_data.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

using namespace value_field;

// The helpers read the field's raw units, flags and alignment parameter from the body text, so a
// test can check what is stored apart from what GetInfo reports.
class TypedFieldInfoTest : public FieldTextFixture {
protected:
    std::vector<char16_t> DataAt(int32_t start) {
        CTextFieldAccess fields(Body(), nullptr);
        // A negative length would turn into a huge size here, so it is raised to 0 first.
        std::vector<char16_t> data(static_cast<size_t>(std::max(fields.GetFieldDataLength(start), 0)), 0);
        EXPECT_EQ(fields.GetFieldData(start, data.data(), static_cast<int32_t>(data.size())),
                  static_cast<int32_t>(data.size()));
        return data;
    }
    uint32_t FlagsAt(int32_t start) {
        CTextFieldAccess fields(Body(), nullptr);
        uint32_t flags = 0;
        EXPECT_NE(fields.GetFieldFlags(start, flags), 0);
        return flags;
    }
    // Returns the whole parameter value, so expected values must include kVisibleParam next to the
    // alignment bits.
    uint16_t AlignAt(int32_t start) {
        CTextFieldAccess fields(Body(), nullptr);
        uint16_t value = 0;
        EXPECT_NE(fields.GetParamValue(start, value, kResultKey), 0);
        return value;
    }
};

TEST_F(TypedFieldInfoTest, ACharacterFieldsMembersAreWrittenOneByOneAndItsResultStays) {
    SetBodyText(u"xabcx");
    CTypedFieldSettings made;
    made.KeyWord = u"name";
    made.InsertSpecification = true;
    made.InsertItem = 3;
    CCharFieldHandler maker(EditRoot(), At(1));
    // The span runs from 1 up to but not including 4, so "abc" becomes the field and an "x" stays
    // on each side.
    ASSERT_EQ(maker.SetOverSpan(made, 4), 1);

    CCharFieldHandler field(EditRoot(), At(1));
    CTypedFieldSettings read;
    ASSERT_EQ(field.GetInfo(read), 1);
    EXPECT_EQ(read.KeyWord, u"name");
    EXPECT_TRUE(read.InsertSpecification);
    EXPECT_EQ(read.InsertItem, 3);
    EXPECT_EQ(read.Position, 1);
    // A return of 0 means that nothing was changed. The same value comes back for a field of the
    // wrong kind, so callers cannot tell the two apart by it.
    EXPECT_EQ(field.SetInfo(read, 0x1F), 0) << "what was read stores back unchanged";

    // Only the masked member goes in, whatever the others hold.
    CTypedFieldSettings other;
    other.KeyWord = u"other";
    other.Position = 3;
    other.InsertSpecification = false;
    // The other members of the settings differ from the field's on purpose: if the mask let one
    // through, the key word or InsertSpecification would change as well.
    ASSERT_EQ(field.SetInfo(other, typed_info::kPosition), 1);
    ASSERT_EQ(field.GetInfo(read), 1);
    EXPECT_EQ(read.Position, 3);
    EXPECT_EQ(read.KeyWord, u"name");
    EXPECT_TRUE(read.InsertSpecification);
    EXPECT_EQ(AlignAt(1), CTypedFieldHandler::kRightAligned | CTextFieldAccess::kVisibleParam);
    // kInsertItem is not in the mask, yet the item goes too: with InsertSpecification off the
    // field keeps no item. Unit 1 then holds 0xFFFF, which reads back as -1.
    ASSERT_EQ(field.SetInfo(other, typed_info::kKeyWord | typed_info::kInsertSpecification), 1);
    ASSERT_EQ(field.GetInfo(read), 1);
    EXPECT_EQ(read.KeyWord, u"other");
    EXPECT_FALSE(read.InsertSpecification);
    EXPECT_EQ(read.InsertItem, -1);
    EXPECT_EQ(DataAt(1), (std::vector<char16_t>{0, 0xFFFF}));
    // The percent signs remain although InsertSpecification is now off, because SetInfo on a
    // character field changes its settings and not its result.
    EXPECT_EQ(ShownText(), u"x%%x") << "the result stays";
    EXPECT_EQ(FlagsAt(1), char_field::kAttributes);

    // The field at 1 is a character field, so a numeral handler at the same position neither reads
    // nor writes it.
    CNumeralFieldHandler notNumeral(EditRoot(), At(1));
    CNumeralFieldSettings numeral;
    EXPECT_EQ(notNumeral.GetInfo(numeral), 0);
    EXPECT_EQ(notNumeral.SetInfo(numeral, numeral_field::kAllMembers), 0);
}

// One field is changed step by step through the whole test, so each block starts from what the
// block before it left.
TEST_F(TypedFieldInfoTest, ANumeralFieldCountsFromOneAtTheCaretAndKeepsItsLowDigits) {
    SetBodyText(u"abcdef");
    CNumeralFieldSettings made;
    made.Format.IntegerDigit = 3;
    CNumeralFieldHandler maker(EditRoot(), At(1));
    // The span 1 to 5 takes "bcde", which leaves "a" and "f" around the field.
    ASSERT_EQ(maker.SetOverSpan(made, 5), 1);
    CNumeralFieldHandler field(EditRoot(), At(1));
    ASSERT_EQ(field.SetValue(u"123"), 1);

    CNumeralFieldSettings shown;
    // The calls at the caret shift choices by one: layout 0 in the field reads as 1. Counts such
    // as IntegerDigit are not shifted. SetInfoAtCaret takes the shift back, so storing what was
    // read changes nothing.
    ASSERT_EQ(field.GetInfoAtCaret(shown), 1);
    EXPECT_EQ(shown.Format.Format, 1) << "counted from 1";
    EXPECT_EQ(shown.Format.IntegerDigit, 3) << "a count, as kept";
    EXPECT_EQ(field.SetInfoAtCaret(shown, numeral_field::kAllMembers), 0);

    shown.Format.Format = 3;
    ASSERT_EQ(field.SetInfoAtCaret(shown, numeral_field::kFormatBit), 1);
    CNumeralFieldSettings read;
    ASSERT_EQ(field.GetInfoAtCaret(read), 1);
    EXPECT_EQ(read.Format.Format, 3);
    EXPECT_EQ(ShownText(), u"a金123円f") << "the value in the new format";

    // Unit 3 is kept from before the change so that its other bits can be compared.
    // CommaPeriodSize 2 at the caret is 1 in the field, and that 1 lands in bit 11.
    const char16_t before = DataAt(1)[3];
    shown.Format.CommaPeriodSize = 2;
    ASSERT_EQ(field.SetInfoAtCaret(shown, numeral_field::kCommaPeriodSizeBit), 1);
    EXPECT_EQ(DataAt(1)[3], before | 1u << 11) << "bit 11 and only bit 11";

    // The digit counts: more keep the value with leading zeros, fewer its low digits.
    struct Case {
        uint16_t integers;
        std::vector<char16_t> digits;  // units 6 on
        std::u16string value;
    };
    // The order of the cases matters. The digits 1, 2, 3 first become 0, 0, 1, 2, 3, and the
    // second case then keeps the last two of those five. Units hold digit values, not characters,
    // with the highest digit first.
    const Case cases[] = {
        {5, {0, 0, 1, 2, 3}, u"123"},
        {2, {2, 3}, u"23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.integers);
        shown.Format.IntegerDigit = c.integers;
        ASSERT_EQ(field.SetInfoAtCaret(shown, numeral_field::kIntegerDigitBit), 1);
        const std::vector<char16_t> data = DataAt(1);
        EXPECT_EQ(std::vector<char16_t>(data.begin() + 6, data.begin() + 6 + c.integers), c.digits);
        // ValueText drops leading zeros, so five stored digits still read as "123".
        EXPECT_EQ(numeral_field::ValueText(data), c.value);
    }

    // InsertSpecification chooses a computed or an editable result.
    shown.InsertSpecification = true;
    shown.InsertItem = 2;
    ASSERT_EQ(field.SetInfoAtCaret(shown, typed_info::kInsertSpecification | typed_info::kInsertItem), 1);
    // Both bits are masked out together, which also proves that the opposite one was cleared: a
    // result is either computed or editable here, not both.
    EXPECT_EQ(FlagsAt(1) & (field_rule::kComputedResult | field_rule::kEditableResult), field_rule::kComputedResult);
    ASSERT_EQ(field.GetInfoAtCaret(read), 1);
    EXPECT_EQ(read.InsertItem, 2);
    shown.InsertSpecification = false;
    ASSERT_EQ(field.SetInfoAtCaret(shown, typed_info::kInsertSpecification), 1);
    EXPECT_EQ(FlagsAt(1) & (field_rule::kComputedResult | field_rule::kEditableResult), field_rule::kEditableResult);
}

TEST_F(TypedFieldInfoTest, APageNumberFieldTakesItsPlacementAndCodeOnly) {
    SetBodyText(u"abcdef");
    CTypedFieldSettings made;
    made.KeyWord = u"%P";
    CPageNumberFieldHandler maker(EditRoot(), At(1));
    ASSERT_EQ(maker.SetOverSpan(made, 3), 1);
    // The units are kept before any change, to be compared with those after the full mask.
    const std::vector<char16_t> data = DataAt(1);
    CPageNumberFieldHandler field(EditRoot(), At(1));
    CTypedFieldSettings settings;
    settings.Assignment = 1;
    settings.KeyWord = u"page";
    settings.InsertSpecification = true;
    settings.InsertItem = 4;
    // These two members have no place in a page-number field, so a mask of them alone changes
    // nothing and gives 0.
    EXPECT_EQ(field.SetInfo(settings, typed_info::kInsertSpecification | typed_info::kInsertItem), 0);
    // The full mask gives 1 because the assignment and the key word are new; the insert members in
    // it are passed over.
    ASSERT_EQ(field.SetInfo(settings, 0x1F), 1);
    CTypedFieldSettings read;
    ASSERT_EQ(field.GetInfo(read), 1);
    EXPECT_EQ(read.Assignment, 1);
    EXPECT_EQ(read.KeyWord, u"page");
    EXPECT_EQ(DataAt(1), data) << "no merge item";
    EXPECT_EQ(AlignAt(1), CTypedFieldHandler::kAssignment1 | CTextFieldAccess::kVisibleParam);
}

TEST_F(TypedFieldInfoTest, AChangedFieldKeepsTheWayItsWidthCounts) {
    constexpr uint32_t kAbsolute = field_rule::kWidthIsAbsolute;
    CDateFieldSettings date;
    date.InputWay = kInputWayStored;
    struct Case {
        const char* what;
        uint16_t kind;
        uint32_t attributes;
        uint32_t absolute;  // the width bit after the change
    };
    // A change within the same kind keeps the width bit as it was, set or clear. A change from
    // time to date clears it, even though the time field had it set.
    const Case cases[] = {
        {"a date made over a range", kDateKind, kEditableAttributes & ~kAbsolute, 0},
        {"a date of an absolute width", kDateKind, kEditableAttributes, kAbsolute},
        {"a time changed into a date", kTimeKind, kEditableAttributes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBodyText(u"ab");
        // The units must suit the kind, since date and time fields lay out their data differently.
        const std::vector<char16_t> data =
            c.kind == kDateKind ? EncodeDate(date, {1998, 12, 31}) : EncodeTime(CTimeFieldSettings{}, {});
        ASSERT_GT(AddField(1, c.kind, u"x", c.attributes, data, 35), 0);
        // The input way is the stored value, so the change has nothing to ask a source for and a
        // null one will do.
        CDateFieldHandler change(EditRoot(), At(1), nullptr);
        ASSERT_EQ(change.Change(date), 1);
        EXPECT_EQ(FlagsAt(1) & kAbsolute, c.absolute);
        CTextFieldAccess fields(Body(), nullptr);
        EXPECT_EQ(fields.GetFieldWord(1), 35) << "the width stays";
    }
}

TEST_F(TypedFieldInfoTest, ACaretPositionStandsForTheFieldsAroundIt) {
    // "a" [field 49: "x" [field 7: "yz"] "w"] "b"
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 49, u"xw", 0x200), 0);
    const int32_t inner = ResultOf(1) + 1;
    ASSERT_GT(AddField(inner, 7, u"yz", 0x200), 0);
    CTextFieldAccess fields(Body(), nullptr);
    // Taken only after the inner field is in, because adding it moves the end of the outer field.
    const int32_t behind = fields.SkipFieldAndParams(1);
    struct Case {
        const char* where;
        int32_t pos;
        std::vector<int32_t> starts;
    };
    // Starts are listed from the innermost field outwards. A field's start, or the place directly
    // behind it, stands for that field only when no other field encloses the position: at inner
    // the answer is the outer field alone, while at 1 it is the outer field itself.
    const Case cases[] = {
        {"in the inner result", ResultOf(inner) + 1, {inner, 1}},
        {"in the outer result before the inner field", inner, {1}},
        {"at the outer field's start", 1, {1}},
        {"behind the outer field", behind, {1}},
        {"in plain text", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldsAtOrAround(fields, c.pos), c.starts) << c.where;
        // FieldAtOrAround has to agree with the first entry of the list, and gives -1 when the
        // list is empty.
        EXPECT_EQ(FieldAtOrAround(fields, c.pos), c.starts.empty() ? -1 : c.starts.front()) << c.where;
    }
}

}  // namespace
}  // namespace vlk::testing
