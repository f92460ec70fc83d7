// The range forms of the field and ruby handlers: fields made over a span of characters,
// the typed fields of a span changed and cancelled, ruby set and cancelled, and the first
// typed field of a span read into the keys of its kind.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/fieldhandlers/char_field_handler.h"
#include "control/fieldhandlers/clock_field_handler.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/first_field_info.h"
#include "control/fieldhandlers/numeral_field_handler.h"
#include "control/fieldhandlers/ruby_handler.h"
#include "control/fieldhandlers/value_field_data.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"
#include "tests/support/test_allocator.h"

namespace vlk::testing {
namespace {

using namespace value_field;

// Turns spans of body text into date, character, numeral and ruby fields, then changes, reads and
// cancels them through spans that touch them. Span ends are exclusive, and positions count stored
// units, so a field's header, data and parameters shift all that follows; the tests therefore work
// out later positions from the text's size or from where a result starts. Most checks compare the
// stored text, which has to be untouched after a refusal, or the shown text, which leaves the
// field's own units out. Numeral fields also have to carry their value through changes of format.
class SpanFieldTest : public FieldTextFixture {
protected:
    uint32_t FlagsAt(int32_t start) {
        CTextFieldAccess fields(Body(), nullptr);
        uint32_t flags = 0;
        EXPECT_NE(fields.GetFieldFlags(start, flags), 0);
        return flags;
    }
    uint16_t ParamValue(int32_t start, int32_t key) {
        CTextFieldAccess fields(Body(), nullptr);
        uint16_t value = 0;
        EXPECT_NE(fields.GetParamValue(start, value, key), 0);
        return value;
    }
    // Gives an empty string for a missing parameter as well as for an empty one.
    std::u16string ParamText(int32_t start, int32_t key) {
        CTextFieldAccess fields(Body(), nullptr);
        std::u16string text(100, u'\0');
        const int32_t n = fields.GetParamText(start, key, text.data(), 100, nullptr);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return text;
    }
    // A typed field with its keyword (key-1 parameter).
    void AddTypedField(int32_t pos, uint16_t kind, const std::u16string& result, uint32_t flags,
                       const std::vector<char16_t>& data, uint16_t align, const std::u16string& keyword) {
        ASSERT_GT(AddField(pos, kind, result, flags, data, 0, align), 0);
        CParaCursor cursor(State());
        // The cursor has to stand on the new field before the parameter goes in. A failed
        // assertion ends this helper but not the test that called it.
        ASSERT_GE(cursor.SeekCharIndex(pos), 0);
        ASSERT_GT(cursor.InsertFieldParam(pos, kCodeKey, 0, static_cast<int32_t>(keyword.size()), keyword.data(),
                                          true),
                  0);
    }
};

// A date that shows its stored value, with year, month and day parted by slashes. Until a value is
// set it reads 0000/00/00.
CDateFieldSettings SlashDate() {
    CDateFieldSettings settings;
    settings.Format.YearType = 1;
    settings.Format.NumeralType = 1;
    settings.InputWay = kInputWayStored;
    settings.KeyWord = u"%D";
    return settings;
}

std::u16string Text(kelto::MacroArray& array, const char16_t* key) {
    const kelto::CMacroValue* value = array.Find(std::u16string(key));
    // A visible marker keeps an absent key apart from a key whose value is empty.
    if (value == nullptr) return u"<missing>";
    kelto::CMacroString holder;
    value->ToString(holder);
    // The text is copied out while the holder that the view looks into still exists.
    return std::u16string(holder.View());
}

TEST_F(SpanFieldTest, SetMakesTheSpanOneFieldAsWideAsItsCharacters) {
    SetBodyText(u"abあいcd");
    CDateFieldHandler date(EditRoot(), At(2), nullptr);
    ASSERT_EQ(date.SetOverSpan(SlashDate(), 4), 1);
    EXPECT_EQ(ShownText(), u"ab0000/00/00cd") << "a stored date with no value yet";
    CTextFieldAccess fields(Body(), nullptr);
    EXPECT_EQ(fields.GetFieldKind(2), kDateKind);
    // The field word counts 10 for each pitch: 40 for these four, 30 for the three half-width
    // characters below.
    EXPECT_EQ(fields.GetFieldWord(2), 40) << "two full-width characters: four pitches of the grid";
    EXPECT_EQ(FlagsAt(2), kEditableAttributes & ~field_rule::kWidthIsAbsolute);

    // Three half-width characters take three pitches.
    SetBodyText(u"xabcx");
    CCharFieldHandler character(EditRoot(), At(1));
    CTypedFieldSettings merged;
    merged.InsertSpecification = true;
    merged.InsertItem = 3;
    ASSERT_EQ(character.SetOverSpan(merged, 4), 1);
    EXPECT_EQ(fields.GetFieldWord(1), 30);
    // A character field tied to a merge item has no text of its own yet and shows two percent
    // signs.
    EXPECT_EQ(ShownText(), u"x%%x");
    EXPECT_EQ(FlagsAt(1), char_field::kAttributes);

    // A break that ends the span stays behind the field; one inside it refuses the span.
    SetBodyText(u"abc\ndef");
    CDateFieldHandler toBreak(EditRoot(), At(0), nullptr);
    // The span 0 to 4 includes the break at index 3, which is left out of the field.
    ASSERT_EQ(toBreak.SetOverSpan(SlashDate(), 4), 1);
    const std::u16string twoLines = BodyText();
    EXPECT_EQ(ShownText(), u"0000/00/00 def") << "the break shows as a blank";
    EXPECT_EQ(twoLines.substr(twoLines.size() - 4), u"\ndef");
    // The last four units are the break and def. Starting at the break and ending two units later
    // puts it inside the span, not at its end.
    CDateFieldHandler overBreak(EditRoot(), At(static_cast<int32_t>(twoLines.size()) - 4), nullptr);
    EXPECT_EQ(overBreak.SetOverSpan(SlashDate(), static_cast<int32_t>(twoLines.size()) - 2), 0);
    EXPECT_EQ(overBreak.GetRefusal(), field_rule::kRangeNotOnePiece);

    // A span that cuts a field or holds one (whose object the computed result would lose), or
    // ends without a character index, sets nothing.
    SetBodyText(u"abcd");
    AddTypedField(2, 49, u"", char_field::kAttributes, {0, 0xFFFF}, 1, u"k");
    const std::u16string before = BodyText();
    CDateFieldHandler overItem(EditRoot(), At(1), nullptr);
    // The end falls just behind the field's header and data, in the middle of the field.
    EXPECT_EQ(overItem.SetOverSpan(SlashDate(), ResultOf(2, 2)), 0);
    EXPECT_EQ(overItem.GetRefusal(), field_rule::kRangeCutsField);
    CDateFieldHandler overField(EditRoot(), At(1), nullptr);
    // This span runs from b to c with the whole field between them, so nothing is cut, but the
    // field inside is reason enough to refuse.
    EXPECT_EQ(overField.SetOverSpan(SlashDate(), static_cast<int32_t>(before.size()) - 1), 0);
    EXPECT_EQ(overField.GetRefusal(), field_rule::kRangeNotOnePiece);
    CDateFieldHandler noEnd(EditRoot(), At(0), nullptr);
    EXPECT_EQ(noEnd.SetOverSpan(SlashDate(), -1), 0);
    EXPECT_EQ(noEnd.GetRefusal(), field_rule::kRangeNotCharacters);
    CDateFieldHandler empty(EditRoot(), At(1), nullptr);
    // Start and end are equal, so there is no character to make a field of.
    EXPECT_EQ(empty.SetOverSpan(SlashDate(), 1), 0);
    EXPECT_EQ(BodyText(), before);
}

TEST_F(SpanFieldTest, ChangeAndCancelWorkOnTheUnprotectedFieldsOfTheSpan) {
    SetBodyText(u"ab");
    AddTypedField(1, 49, u"", char_field::kAttributes, {0, 0xFFFF}, 1, u"one");
    // One unit from the end is the place in front of b, behind everything the first field
    // occupies.
    const int32_t second = BodyText().size() - 1;
    AddTypedField(second, 49, u"", char_field::kAttributes | field_rule::kProtectedFromChange, {0, 0xFFFF}, 1,
                  u"two");
    CDateFieldSettings settings = SlashDate();
    CDateFieldHandler change(EditRoot(), At(0), nullptr);
    ASSERT_EQ(change.ChangeInSpan(settings, static_cast<int32_t>(BodyText().size())), 1);
    CTextFieldAccess fields(Body(), nullptr);
    EXPECT_EQ(fields.GetFieldKind(1), kDateKind);
    EXPECT_EQ(ParamText(1, kCodeKey), u"%D");
    // The start of the second field is worked out anew, because turning the first into a date
    // changed its size and the earlier index may no longer fit.
    const int32_t protectedField = fields.SkipFieldAndParams(1);
    EXPECT_EQ(fields.GetFieldKind(protectedField), 49) << "a field protected from changes over a range stays";
    EXPECT_EQ(ShownText(), u"a0000/00/00b");

    // The IEdit form changes the field the position stands for, protected or not.
    CCharFieldHandler atPosition(EditRoot(), At(protectedField));
    CTypedFieldSettings keyword;
    keyword.KeyWord = u"kw";
    ASSERT_EQ(atPosition.Change(keyword), 1);
    EXPECT_EQ(ParamText(protectedField, kCodeKey), u"kw");
    EXPECT_EQ(fields.GetFieldDataLength(protectedField), static_cast<int32_t>(char_field::kDataUnits));

    // Cancelled, the date keeps its text padded to its width (right-aligned: spaces in front).
    SetBodyText(u"abcdefgh");
    CDateFieldSettings right = SlashDate();
    right.Position = 3;
    CDateFieldHandler wide(EditRoot(), At(1), nullptr);
    ASSERT_EQ(wide.SetOverSpan(right, 7), 1);  // six half-width characters: three pitches
    CDateFieldHandler shorter(EditRoot(), At(1), nullptr);
    CDateFieldSettings yearOnly = right;
    yearOnly.Format.Format = 9;  // a bad layout: the digits alone, wider than the field
    // A span over the field's first unit alone is enough to reach the whole field.
    ASSERT_EQ(shorter.ChangeInSpan(yearOnly, 2), 1);
    // The kind 49 given here does not limit the cancel: the field that goes is a date.
    CTypedFieldHandler cancel(EditRoot(), At(1), 49);
    ASSERT_EQ(cancel.CancelInSpan(2), 1);
    // Year, month and day without separators are 4 + 2 + 2 = 8 zeros, more than the six characters
    // the field was made over.
    EXPECT_EQ(BodyText(), u"a00000000h") << "no spaces for a text wider than its field";
    CTypedFieldHandler nothing(EditRoot(), At(0), 49);
    // The date has become plain text, so a second cancel finds no typed field.
    EXPECT_EQ(nothing.CancelInSpan(5), 0);
}

TEST_F(SpanFieldTest, RubyWrapsItsBaseAndGoesAgainLeavingIt) {
    SetBodyText(u"今日は漢字です");
    CRubyHandler ruby(EditRoot());
    ASSERT_EQ(ruby.SetOverSpan(At(3), 5, u"kanji", false, 2), 1);
    CTextFieldAccess fields(Body(), nullptr);
    EXPECT_EQ(fields.GetFieldKind(3), ruby_field::kKind);
    EXPECT_EQ(FlagsAt(3), ruby_field::kAttributes);
    // Key 0 belongs to the base and key 1 to the reading. Each value joins the placement to the
    // role; the false passed above asks for centring, and true further down gives even spacing.
    EXPECT_EQ(ParamValue(3, 0), ruby_field::kCentred | ruby_field::kBaseValue);
    EXPECT_EQ(ParamValue(3, 1), ruby_field::kCentred | ruby_field::kReadingValue);
    EXPECT_EQ(ParamText(3, 0), u"漢字");
    EXPECT_EQ(ParamText(3, 1), u"ｋａｎｊｉ") << "the reading is made full width";

    // Cancelled from a span inside the base: the base text stays.
    CRubyHandler cancel(EditRoot());
    // The span covers 字 alone, yet the whole ruby is taken away, not just the part over that
    // character.
    ASSERT_EQ(cancel.CancelInSpan(At(ResultOf(3) + 1), ResultOf(3) + 2), 1);
    EXPECT_EQ(BodyText(), u"今日は漢字です");

    // The limits: a reading of 64 units is taken, 65 are not; a base of 65 characters refuses.
    CRubyHandler longest(EditRoot());
    EXPECT_EQ(longest.SetOverSpan(At(0), 2, std::u16string(64, u'あ'), true, 1), 1);
    EXPECT_EQ(ParamValue(0, 1), ruby_field::kEvenlySpacing | ruby_field::kReadingValue);
    // Seventy plain characters clear away the ruby just made and leave room for a base of 65, so
    // the refusal comes from the length and not from the end of the text.
    SetBodyText(std::u16string(70, u'字'));
    const std::u16string before = BodyText();
    CRubyHandler tooLong(EditRoot());
    EXPECT_EQ(tooLong.SetOverSpan(At(0), 2, std::u16string(65, u'あ'), false, 1), 0);
    CRubyHandler baseTooLong(EditRoot());
    EXPECT_EQ(baseTooLong.SetOverSpan(At(0), 65, u"じ", false, 1), 0);
    EXPECT_EQ(baseTooLong.GetRefusal(), field_rule::kRubyBaseTooLong);
    EXPECT_EQ(BodyText(), before);
}

TEST_F(SpanFieldTest, FieldsInsideARubyAreRefusedAndRunsGiveWayToTheirText) {
    SetBodyText(u"今日は漢字です");
    CRubyHandler ruby(EditRoot());
    ASSERT_EQ(ruby.SetOverSpan(At(3), 5, u"かんじ", false, 1), 1);
    const std::u16string before = BodyText();
    CCharFieldHandler inBase(EditRoot(), At(ResultOf(3)));
    // The span is exactly the base, which still counts as inside the ruby.
    EXPECT_EQ(inBase.SetOverSpan(CTypedFieldSettings{}, ResultOf(3) + 2), 0);
    EXPECT_NE(inBase.GetRefusal(), 0);
    EXPECT_EQ(BodyText(), before);

    // An evenly spaced run (kind 7) holding the position goes; its text stays.
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 7, u"均等", 0x20D), 0);
    CFieldHandler runs(&EditRoot());
    // Start and end are the same position, on the second character of the run, and the run around
    // it is found.
    ASSERT_EQ(runs.CancelKindFrom(7, At(ResultOf(1) + 1), ResultOf(1) + 1), 1);
    EXPECT_EQ(BodyText(), u"a均等b");
    // The run was removed by the first call, so there is nothing of kind 7 left.
    EXPECT_EQ(runs.CancelKindFrom(7, At(1), 2), 0);
}

TEST_F(SpanFieldTest, FirstFieldGivesTheKeysOfItsKind) {
    SetBodyText(u"ab");
    // A protected date first: passed over.
    CDateFieldSettings date = SlashDate();
    AddTypedField(1, kDateKind, u"x", kEditableAttributes | field_rule::kProtectedFromChange,
                  EncodeDate(date, {2000, 1, 2}), 1, u"%D");
    // The place in front of b, behind the protected date, so the page number is the second field
    // of the span.
    const int32_t page = static_cast<int32_t>(BodyText().size()) - 1;
    AddTypedField(page, 53, u"3", 0x90048D, {0, 0, 0}, 1 | CTypedFieldHandler::kCentred, u"%P");
    kelto::CMacroValue out;
    CFirstFieldReader reader(EditRoot(), At(0), static_cast<int32_t>(BodyText().size()));
    ASSERT_TRUE(reader.Read(out));
    kelto::MacroArray& keys = *out.GetArray();
    // The five keys are all looked up below, so this count catches any key beyond them.
    EXPECT_EQ(keys.Count(), 5u);
    EXPECT_EQ(Text(keys, u"型"), u"ﾍﾟｰｼﾞ番号型");
    EXPECT_EQ(Text(keys, u"文字割付"), u"0");
    // The centred bit put into the alignment above comes out as position 2; right alignment is 3
    // in the settings.
    EXPECT_EQ(Text(keys, u"文字位置"), u"2");
    EXPECT_EQ(Text(keys, u"ｷｰﾜｰﾄﾞ"), u"%P");
    // The key is present with an empty value, as a missing one would read <missing>.
    EXPECT_EQ(Text(keys, u"ﾍﾟｰｼﾞ飾り"), u"");

    // A date field: the five shared keys and its format, counted from 1.
    SetBodyText(u"abcd");
    CDateFieldHandler made(EditRoot(), At(1), nullptr);
    ASSERT_EQ(made.SetOverSpan(date, 3), 1);
    kelto::CMacroValue dateOut;
    CFirstFieldReader inside(EditRoot(), At(ResultOf(1, kDateUnits) + 1), ResultOf(1, kDateUnits) + 2);
    ASSERT_TRUE(inside.Read(dateOut)) << "a field whose result holds the start counts";
    kelto::MacroArray& dateKeys = *dateOut.GetArray();
    EXPECT_EQ(dateKeys.Count(), 15u);
    EXPECT_EQ(Text(dateKeys, u"型"), u"日付型");
    // The settings hold year type 1 and numeral type 1, and both are given out one higher.
    EXPECT_EQ(Text(dateKeys, u"年指定"), u"2");
    EXPECT_EQ(Text(dateKeys, u"数字ﾀｲﾌﾟ"), u"2");
    EXPECT_EQ(Text(dateKeys, u"入力方法"), u"1");
    // No merge item was set for this date, which is reported as -1.
    EXPECT_EQ(Text(dateKeys, u"差込項目"), u"-1");

    kelto::CMacroValue none;
    // The span ends at 1, where the field starts, so it holds just the letter a.
    CFirstFieldReader plain(EditRoot(), At(0), 1);
    EXPECT_FALSE(plain.Read(none));

    // While the document keeps its information, a document-information field is passed over.
    SetBodyText(u"ab");
    AddTypedField(1, kDocInfoKind, u"x", kDocInfoComputedAttributes, EncodeDocInfo(0), 1, u"%F");
    const int32_t behind = static_cast<int32_t>(BodyText().size()) - 1;
    AddTypedField(behind, kDateKind, u"y", kEditableAttributes, EncodeDate(date, {2000, 1, 2}), 1, u"%D");
    const auto end = static_cast<int32_t>(BodyText().size());
    struct Case {
        bool skip;
        std::u16string_view kind;
    };
    // The same span is read twice and the skip flag alone decides which field counts as the first.
    for (const Case c : {Case{false, u"文書情報型"}, Case{true, u"日付型"}}) {
        kelto::CMacroValue first;
        CFirstFieldReader reader(EditRoot(), At(0), end, c.skip);
        ASSERT_TRUE(reader.Read(first));
        EXPECT_EQ(Text(*first.GetArray(), u"型"), c.kind);
    }
}

TEST_F(SpanFieldTest, NumeralFieldsKeepTheirValueAsTheirDigitCountsKeepIt) {
    // 123.4 kept in a field of five integer and two decimal places.
    CNumeralFieldSettings settings;
    settings.Format.IntegerDigit = 5;
    settings.Format.DecimalDigit = 2;
    settings.Format.CommaPeriodSize = 1;
    std::vector<char16_t> data = numeral_field::Encode(settings, {});
    EXPECT_EQ(data[3], 1u << 11) << "CommaPeriodSize 2 (kept as 1) sets bit 11 alone";
    // The integer places take the low four bits and the decimal places the next ones: 5 + 2 * 16 =
    // 37.
    EXPECT_EQ(data[4], 5 | 2 << 4);
    // Integer digits start at unit 6, highest first, so five places end at unit 10: 0, 0, 1, 2, 3.
    // Decimals start at unit 19, where 4 and the 0 behind it give .40.
    data[8] = 1;
    data[9] = 2;
    data[10] = 3;
    data[19] = 4;
    EXPECT_EQ(numeral_field::ValueText(data), u"123.40");
    settings.Format.IntegerDigit = 2;
    // The old value is read by the format kept in its own data, then lined up at the decimal
    // point. With two integer places the 1 of 123.40 falls off.
    EXPECT_EQ(numeral_field::ValueText(numeral_field::Encode(settings, data)), u"23.40") << "the low digits stay";
    settings.Format.IntegerDigit = 7;
    settings.Format.DecimalDigit = 0;
    // More integer places add no leading zeros to the value, and without decimal places the point
    // goes too.
    EXPECT_EQ(numeral_field::ValueText(numeral_field::Encode(settings, data)), u"123");
    // A 1 in unit 5 makes the value negative. Unit 9 is the tens digit, so with 77 read as 0 the
    // number is 103.40.
    data[5] = 1;
    data[9] = 77;  // damaged: read as 0
    EXPECT_EQ(numeral_field::ValueText(data), u"-103.40");
    // Three units are too few to hold any digits, and the value falls back to 0.
    EXPECT_EQ(numeral_field::ValueText(std::vector<char16_t>(3, 0)), u"0");

    // Made over a span it shows 0; changed to other settings it keeps its value, but not when the
    // settings take a merge item.
    SetBodyText(u"abcdef");
    CNumeralFieldSettings made;
    made.Format.IntegerDigit = 3;
    made.Format.ZeroSuppress = 3;  // leading zeros left out
    CNumeralFieldHandler numeral(EditRoot(), At(1));
    ASSERT_EQ(numeral.SetOverSpan(made, 5), 1);
    EXPECT_EQ(ShownText(), u"a0f");
    CTextFieldAccess fields(Body(), nullptr);
    std::vector<char16_t> stored(numeral_field::kDataUnits, 0);
    ASSERT_EQ(fields.GetFieldData(1, stored.data(), static_cast<int32_t>(stored.size())),
              static_cast<int32_t>(numeral_field::kDataUnits));
    // With three integer places the digits lie in units 6 to 8, so this is the ones digit.
    stored[8] = 7;
    ASSERT_EQ(fields.SetFieldData(1, static_cast<int32_t>(stored.size()), stored.data()), 1);
    CNumeralFieldSettings wide = made;
    wide.Format.NumeralType = 1;  // full-width digits
    CNumeralFieldHandler change(EditRoot(), At(1));
    // The 7 was written straight into the data while 0 was on show, so the change has to take the
    // value from the data and not from the shown text.
    ASSERT_EQ(change.ChangeInSpan(wide, 2), 1);
    EXPECT_EQ(ShownText(), u"a７f");
    CNumeralFieldSettings merged = wide;
    merged.InsertSpecification = true;
    merged.InsertItem = 1;
    CNumeralFieldHandler toMerge(EditRoot(), At(1));
    ASSERT_EQ(toMerge.ChangeInSpan(merged, 2), 1);
    // The stored 7 is given up for the merge item: a zero, still in full-width digits, stands
    // between percent signs.
    EXPECT_EQ(ShownText(), u"a%０%f");
    EXPECT_EQ(FlagsAt(1), numeral_field::kComputedAttributes);
}

// A value set while memory runs out at any step either shows with its data or leaves the
// field's data as it was.
TEST_F(SpanFieldTest, ANumeralValueThatCannotBeShownLeavesTheFieldsData) {
    SetBodyText(u"abcdef");
    CNumeralFieldSettings made;
    made.Format.IntegerDigit = 3;
    CNumeralFieldHandler numeral(EditRoot(), At(1));
    ASSERT_EQ(numeral.SetOverSpan(made, 5), 1);
    // The units are read from the text at each call, so the comparisons see what is stored at that
    // moment.
    auto data = [&] {
        CTextFieldAccess fields(Body(), nullptr);
        std::vector<char16_t> units(numeral_field::kDataUnits, 0);
        EXPECT_EQ(fields.GetFieldData(1, units.data(), static_cast<int32_t>(units.size())),
                  static_cast<int32_t>(units.size()));
        return units;
    };
    const std::vector<char16_t> before = data();
    int32_t set = 0;
    int attempt = 0;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] {
            CNumeralFieldHandler setter(EditRoot(), At(1));
            // The answer is kept outside the loop, for the check of each attempt and for the last
            // one after it.
            set = setter.SetValue(u"42");
        },
        [&](bool failed) {
            ++attempt;
            // An attempt may meet a failed allocation and still set the value. The old data is
            // demanded just when the setter answered 0.
            if (failed && set == 0) EXPECT_EQ(data(), before) << "allocation " << attempt << " failed";
            // After an attempt without a failure the data is not put back, so the new value is
            // still there for the final comparison.
            if (!failed) return;
            CTextFieldAccess fields(Body(), nullptr);  // the next attempt starts from the old value
            ASSERT_EQ(fields.SetFieldData(1, static_cast<int32_t>(before.size()), before.data()), 1);
        });
    // Had no allocation failed, the check on the old data would never have run.
    EXPECT_GT(failures, 0u);
    EXPECT_EQ(set, 1);
    EXPECT_NE(data(), before);
}

}  // namespace
}  // namespace vlk::testing
