// Date, time and document-information fields: their data units, where their values come
// from, the handlers that insert, read and change them, and their refresh.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/clock_field_handler.h"
#include "control/fieldhandlers/doc_info_field_handler.h"
#include "control/fieldhandlers/field_refresh.h"
#include "control/fieldhandlers/field_value_refresher.h"
#include "control/fieldhandlers/field_value_source.h"
#include "control/fieldhandlers/value_field_data.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

using namespace value_field;

// A source with a fixed clock and its own document information. Tests change now and info directly
// to move time on, rename the document or record a print, and read noted to see how often a
// handler reported a field that shows the current value.
class FakeSource final : public IFieldValueSource {
public:
    FakeSource() { info.SetPath(u"/docs/report.qkd"); }
    plat::PropertyMoment CurrentMoment() override { return now; }
    // Hands out a pointer to the member, so the source has to outlive whatever reads through it.
    DocInfoSource Information() override { return {&info, nullptr}; }
    void NoteCurrentValueField() override { ++noted; }
    // Turns the status of SetText into yes or no, so a text that info does not accept counts as
    // not written.
    bool WriteInformationText(plat::InformationItem item, std::u16string_view text) override {
        return info.SetText(item, text) == plat::S_OK;
    }

    // Year, month, day, hour, minute, second: 15 December 2026, 09:05:07. The texts expected below
    // follow from it.
    plat::PropertyMoment now{2026, 12, 15, 9, 5, 7};
    plat::DocumentInformation info;
    int noted = 0;
};

// 2026年12月15日 style: four-place year, the word separators.
CDateFieldSettings WordDate(uint16_t way) {
    CDateFieldSettings settings;
    // These are the values as stored, counted from 0. Read through GetInfoAtCaret they are one
    // higher, so YearType 1 appears as 2 and PunctualMarkType 3 as 4.
    settings.Format.YearType = 1;
    settings.Format.PunctualMarkType = 3;
    settings.Format.NumeralType = 2;
    settings.InputWay = way;
    settings.KeyWord = u"code";
    return settings;
}

// The layout stays at its default, hours to seconds, so 9:05:07 shows as "09:05:07". Tests that
// need another layout set Format.Format themselves.
CTimeFieldSettings ColonTime(uint16_t way) {
    CTimeFieldSettings settings;
    settings.Format.NumeralType = 1;
    settings.InputWay = way;
    return settings;
}

TEST(ValueFieldDataTest, DateAndTimeDataRoundTripInTheirUnits) {
    CDateFieldSettings date = WordDate(kInputWayStored);
    date.InsertSpecification = true;
    date.InsertItem = 7;
    const std::vector<char16_t> dateData = EncodeDate(date, {1998, 12, 31});
    ASSERT_EQ(dateData.size(), kDateUnits);
    EXPECT_EQ(dateData[0], 1 | (1 << 1));
    EXPECT_EQ(dateData[1], 7);
    // Year, month and day sit in units 5, 10 and 13, not side by side. Fields already in a text
    // are read by these places, so moving one would break them.
    EXPECT_EQ(dateData[5], 1998);
    EXPECT_EQ(dateData[10], 12);
    EXPECT_EQ(dateData[13], 31);
    CDateFieldSettings dateBack;
    DateValue dateValue;
    ASSERT_TRUE(DecodeDate(dateData, dateBack, dateValue));
    EXPECT_EQ(dateBack.Format.YearType, 1);
    EXPECT_EQ(dateBack.Format.PunctualMarkType, 3);
    EXPECT_EQ(dateBack.InsertItem, 7);
    EXPECT_EQ(dateValue.year, 1998);
    // One unit too few is enough for the decoder to refuse the data.
    EXPECT_FALSE(DecodeDate(std::vector<char16_t>(kDateUnits - 1, 0), dateBack, dateValue));

    CTimeFieldSettings time = ColonTime(kInputWayNow);
    // An hour of 125 goes in and comes back unchanged: the data is not held to a 24-hour day.
    const std::vector<char16_t> timeData = EncodeTime(time, {125, 0, 59});
    ASSERT_EQ(timeData.size(), kTimeUnits);
    EXPECT_EQ(timeData[1], 0xFFFF) << "no insert item while InsertSpecification is off";
    EXPECT_EQ(timeData[4], 125);
    EXPECT_EQ(timeData[18], 59);
    CTimeFieldSettings timeBack;
    TimeValue timeValue;
    ASSERT_TRUE(DecodeTime(timeData, timeBack, timeValue));
    EXPECT_EQ(timeBack.InputWay, kInputWayNow);
    EXPECT_EQ(timeBack.InsertItem, -1);
    EXPECT_EQ(timeValue.hour, 125);
    EXPECT_EQ(timeValue.second, 59);
}

TEST(ValueFieldDataTest, AttributesAndTexts) {
    // Only a stored value with the second argument off is editable. Either the argument or the
    // current-time input way makes the result computed, which sets 0x100000 and clears 0x200.
    EXPECT_EQ(ClockAttributes(kInputWayStored, false), 0x88061Fu);
    EXPECT_EQ(ClockAttributes(kInputWayStored, true), 0x98041Fu);
    EXPECT_EQ(ClockAttributes(kInputWayNow, false), 0x98041Fu);
    // The form for a field made at a position sets 0x1000000 and 0x100000 and clears 0x400, 0x200
    // and 0x10, so 0x88061F becomes 0x198000F.
    EXPECT_EQ(AtPositionAttributes(0x88061F), 0x198000Fu);
    CDateFieldSettings date = WordDate(kInputWayStored);
    EXPECT_EQ(DateText(date, {2026, 12, 15}), u"2026年12月15日");
    date.InsertSpecification = true;
    // InsertSpecification puts the text between percent signs; the date inside is formatted as
    // before.
    EXPECT_EQ(DateText(date, {2026, 12, 15}), u"%2026年12月15日%");
    // A computed date shows the era from 1989 whatever its format says.
    CDateFieldSettings era = WordDate(kInputWayNow);
    // YearType 3 with the current-date input way shows WaRekiType 1. Years count from 1989 as year
    // 1, so 1998 is 1998 - 1988 = 10.
    era.Format.YearType = 3;
    EXPECT_EQ(ShownDateFormat(era).WaRekiType, 1);
    EXPECT_EQ(DateText(era, {1998, 12, 31}), u"平成10年12月31日");
    EXPECT_EQ(TimeText(ColonTime(kInputWayNow), {9, 5, 7}), u"09:05:07");
}

// Each writer must leave the other's bits alone: the position is written over a value that already
// holds the assignment, and both are read back for the nine combinations.
TEST(ValueFieldDataTest, AlignmentReadsBackAsWritten) {
    for (int16_t assignment : {0, 1, 2}) {
        for (int16_t position : {1, 2, 3}) {
            // Starting at -1, which is not a value in the loops, shows up an output that was not
            // written.
            int16_t a = -1, p = -1;
            ReadAlignment(WithPosition(WithAssignment(1, assignment), position), a, p);
            EXPECT_EQ(a, assignment);
            EXPECT_EQ(p, position);
        }
    }
}

// A date of zeros stands for "no value". It comes back for the stored input way, whose value lives
// in the field and not in the source, for a null source, and for a document that was never
// printed.
TEST(ValueFieldSourceTest, ValuesByInputWay) {
    FakeSource source;
    const DateValue now = SourceDate(&source, kInputWayNow);
    EXPECT_EQ(now.year, 2026);
    EXPECT_EQ(now.day, 15);
    EXPECT_EQ(SourceTime(&source, kInputWayNow).minute, 5);
    EXPECT_EQ(SourceDate(&source, kInputWayStored).year, 0);
    EXPECT_EQ(SourceDate(nullptr, kInputWayNow).year, 0);
    EXPECT_EQ(SourceDate(&source, kInputWayLastPrint).year, 0) << "never printed";
    // The last print date reads as a two-digit year and gets its century back.
    for (const auto& [year, expected] : {std::pair{1998, 1998}, std::pair{2010, 2010}}) {
        source.info.RecordPrint({static_cast<uint16_t>(year), 1, 5, 13, 4, 2});
        const DateValue printed = SourceDate(&source, kInputWayLastPrint);
        EXPECT_EQ(printed.year, expected);
        EXPECT_EQ(printed.month, 1);
        EXPECT_EQ(printed.day, 5);
    }
    // Relies on the loop above: the last recorded print was at 13:04:02.
    const TimeValue printedAt = SourceTime(&source, kInputWayLastPrint);
    EXPECT_EQ(printedAt.hour, 13);
    EXPECT_EQ(printedAt.second, 2);
}

class ValueFieldHandlerTest : public FieldTextFixture {
protected:
    // A failed read is reported here and gives 0, so a comparison after it fails as well.
    uint32_t FlagsAt(int32_t start) {
        CTextFieldAccess fields(Body(), nullptr);
        uint32_t flags = 0;
        EXPECT_NE(fields.GetFieldFlags(start, flags), 0);
        return flags;
    }

    // Each test gets its own fixture and so its own source, with noted at 0. The handlers hold its
    // address, which is why it is a member and not a temporary.
    FakeSource source_;
};

TEST_F(ValueFieldHandlerTest, InsertedFieldsShowTheirValuesAndReadBack) {
    SetBodyText(u"ab");
    CDateFieldHandler date(EditRoot(), At(1), &source_);
    ASSERT_EQ(date.Insert(WordDate(kInputWayNow)), 1);
    EXPECT_EQ(ShownText(), u"a2026年12月15日b");
    // Insert gives the field the form of one made at a position, not the plain computed attributes
    // that fields added with AddField carry in these tests.
    EXPECT_EQ(FlagsAt(1), AtPositionAttributes(kComputedAttributes));
    // One insert of a current date reports itself once.
    EXPECT_EQ(source_.noted, 1);

    CDateFieldSettings read;
    // The result starts behind the field's data, so ResultOf needs the number of data units. Two
    // further on is inside the year, and the whole field is still found.
    CDateFieldHandler reader(EditRoot(), At(ResultOf(1, kDateUnits) + 2), &source_);
    ASSERT_EQ(reader.GetInfo(read), 1);
    EXPECT_EQ(read.KeyWord, u"code");
    EXPECT_EQ(read.InputWay, kInputWayNow);
    EXPECT_EQ(read.Format.PunctualMarkType, 3);
    EXPECT_EQ(read.Position, 1);
    CTimeFieldSettings notTime;
    // The position lies in a date field, so the time handler finds nothing of its kind and returns
    // 0.
    CTimeFieldHandler wrongKind(EditRoot(), At(ResultOf(1, kDateUnits) + 2), &source_);
    EXPECT_EQ(wrongKind.GetInfo(notTime), 0);

    SetBodyText(u"ab");
    // IDName selects the item, while KeyWord is only kept and read back. The value is the last
    // part of the path, so "/docs/report.qkd" shows as "report.qkd".
    CDocInfoFieldSettings info{0, 3, u"%F", u"ﾌｧｲﾙ名"};
    CDocInfoFieldHandler file(EditRoot(), At(2), &source_);
    ASSERT_EQ(file.Insert(info), 1);
    EXPECT_EQ(ShownText(), u"abreport.qkd");
    CDocInfoFieldSettings infoBack;
    CDocInfoFieldHandler infoReader(EditRoot(), At(ResultOf(2, kDocInfoUnits) + 1), &source_);
    ASSERT_EQ(infoReader.GetInfo(infoBack), 1);
    EXPECT_EQ(infoBack.IDName, u"ﾌｧｲﾙ名");
    EXPECT_EQ(infoBack.KeyWord, u"%F");
    EXPECT_EQ(infoBack.Position, 3);
    CDocInfoFieldHandler unknown(EditRoot(), At(0), &source_);
    // An IDName that matches no item refuses the insertion.
    EXPECT_EQ(unknown.Insert({0, 1, u"", u"no such item"}), 0);
}

TEST_F(ValueFieldHandlerTest, InsertionInsideAFieldIsRefused) {
    SetBodyText(u"ab");
    // The position tested next lies between "X" and "Y", inside this field's result.
    ASSERT_GT(AddField(1, 49, u"XYZ", 0x200), 0);
    const std::u16string before = BodyText();
    CTimeFieldHandler inside(EditRoot(), At(ResultOf(1) + 1), &source_);
    EXPECT_EQ(inside.Insert(ColonTime(kInputWayNow)), 0);
    // The return value says only that nothing was inserted; GetRefusal gives the reason.
    EXPECT_EQ(inside.GetRefusal(), CValueFieldHandler::kInsideField);
    EXPECT_EQ(BodyText(), before);
}

TEST_F(ValueFieldHandlerTest, ChangeRewritesTheTypedFieldAtItsPosition) {
    SetBodyText(u"ab");
    // A field of another typed kind with 12 data units. The change replaces its kind, its data and
    // its result, so the old "123" leaves no trace and the data grows or shrinks to kTimeUnits.
    ASSERT_GT(AddField(1, 50, u"123", 0x90041F, std::vector<char16_t>(12, 0)), 0);
    CTimeFieldHandler change(EditRoot(), At(ResultOf(1, 12) + 1), &source_);
    ASSERT_EQ(change.Change(ColonTime(kInputWayNow)), 1);
    EXPECT_EQ(ShownText(), u"a09:05:07b");
    CTextFieldAccess fields(Body(), nullptr);
    EXPECT_EQ(fields.GetFieldKind(1), kTimeKind);
    EXPECT_EQ(fields.GetFieldDataLength(1), static_cast<int32_t>(kTimeUnits));

    // A date field of a stored value keeps it when changed to another format.
    SetBodyText(u"ab");
    CDateFieldSettings stored = WordDate(kInputWayStored);
    ASSERT_GT(AddField(1, kDateKind, u"old", kEditableAttributes, EncodeDate(stored, {1998, 12, 31})), 0);
    stored.Format.PunctualMarkType = 0;
    stored.Format.NumeralType = 1;
    CDateFieldHandler dates(EditRoot(), At(ResultOf(1, kDateUnits)), &source_);
    // The settings passed in carry no date. The handler takes 1998-12-31 from the field's own
    // units and only formats it anew.
    ASSERT_EQ(dates.Change(stored), 1);
    EXPECT_EQ(ShownText(), u"a1998/12/31b");

    // A field made at a position is changed through its position and stays in the form of
    // one made there (protected from changes over a range).
    SetBodyText(u"ab");
    CDateFieldHandler inserter(EditRoot(), At(1), &source_);
    ASSERT_EQ(inserter.Insert(WordDate(kInputWayNow)), 1);
    CEditCaret& caret = EditRoot().GetCaret();
    // Places the caret directly behind the field. The change below replaces 11 shown units by 10
    // and alters the data length too, so a caret left at its old index would no longer stand
    // there.
    ASSERT_GE(caret.MoveToCharIndex(fields.SkipFieldAndParams(1), 2, 0), 0);
    CDocInfoFieldHandler madeAtPosition(EditRoot(), At(ResultOf(1, kDateUnits)), &source_);
    ASSERT_EQ(madeAtPosition.Change({0, 1, u"%F", u"ﾌｧｲﾙ名"}), 1);
    EXPECT_EQ(ShownText(), u"areport.qkdb");
    // The kind changed from date to document information, yet the attributes keep the at-position
    // form instead of falling back to the plain computed ones.
    EXPECT_EQ(FlagsAt(1), AtPositionAttributes(kDocInfoComputedAttributes));
    EXPECT_EQ(caret.GetCharIndex(), fields.SkipFieldAndParams(1)) << "the caret stays behind the field";

    // A position outside every typed field changes nothing.
    const std::u16string before = BodyText();
    // Position 0 is in front of "a" and touches no field.
    CTimeFieldHandler outside(EditRoot(), At(0), &source_);
    EXPECT_EQ(outside.Change(ColonTime(kInputWayNow)), 0);
    EXPECT_EQ(BodyText(), before);
}

TEST_F(ValueFieldHandlerTest, TypedTextBecomesTheStoredValue) {
    SetBodyText(u"ab");
    CDateFieldSettings date = WordDate(kInputWayStored);
    ASSERT_GT(AddField(1, kDateKind, u"old", kEditableAttributes, EncodeDate(date, {2000, 1, 1})), 0);
    CDateFieldHandler dates(EditRoot(), At(1), &source_);
    // The numbers are taken in the order year, month, day, with spaces between them. The result is
    // written in the field's own format, not as it was typed.
    ASSERT_EQ(dates.SetValueFromText(u"1998 12 31"), 1);
    EXPECT_EQ(ShownText(), u"a1998年12月31日b");
    CDateFieldSettings read;
    ASSERT_EQ(dates.GetInfo(read), 1);
    EXPECT_EQ(read.InputWay, kInputWayStored);
    CTimeFieldHandler notATime(EditRoot(), At(1), &source_);
    EXPECT_EQ(notATime.SetValueFromText(u"1"), 0) << "a field of another kind takes no text";

    // Minutes and seconds (0-based layout 2) read as if an hour of 0 came first; a text that
    // does not read gives zeros.
    struct Case {
        uint16_t layout;
        std::u16string text;
        std::u16string shown;
    };
    // "5 7" in layout 2 is read as 0, 5, 7 and shows the last two parts. The field holds 1:02:03
    // beforehand, so a part left over from the old value would be visible.
    const Case cases[] = {
        {2, u"5 7", u"05:07"},
        {5, u"9", u"09"},
        {0, u"x", u"00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        SetBodyText(u"ab");
        CTimeFieldSettings time = ColonTime(kInputWayStored);
        time.Format.Format = c.layout;
        ASSERT_GT(AddField(1, kTimeKind, u"old", kEditableAttributes, EncodeTime(time, {1, 2, 3})), 0);
        CTimeFieldHandler times(EditRoot(), At(1), &source_);
        // An unreadable text is not refused: the call still gives 1 and the old time is replaced
        // by zeros.
        ASSERT_EQ(times.SetValueFromText(c.text), 1);
        EXPECT_EQ(ShownText(), u"a" + c.shown + u"b");
    }
}

TEST_F(ValueFieldHandlerTest, InformationReadAtTheCaretIsStoredBackUnchanged) {
    SetBodyText(u"ab");
    CDateFieldHandler date(EditRoot(), At(1), &source_);
    ASSERT_EQ(date.Insert(WordDate(kInputWayNow)), 1);
    // Inserted at the same position as the date, so the time field comes first and the date is
    // pushed behind it with no plain text in between.
    CTimeFieldHandler time(EditRoot(), At(1), &source_);
    ASSERT_EQ(time.Insert(ColonTime(kInputWayNow)), 1);
    const std::u16string before = BodyText();
    CDateFieldSettings shownDate;
    CTextFieldAccess fields(Body(), nullptr);
    // This position is both the end of the time field and the start of the date field. The date
    // handler must find the field that begins here, not the one that ends here.
    CDateFieldHandler dateAt(EditRoot(), At(fields.SkipFieldAndParams(1)), &source_);
    ASSERT_EQ(dateAt.GetInfoAtCaret(shownDate), 1);
    EXPECT_EQ(shownDate.Format.YearType, 2) << "counted from 1";
    EXPECT_EQ(shownDate.Format.PunctualMarkType, 4);
    // Reading added one to the choices and storing takes it off again. If the two did not match,
    // an unchanged dialog would alter the field.
    EXPECT_EQ(dateAt.SetInfoAtCaret(shownDate, DateFieldTraits::kAllMembers), 0);
    CTimeFieldSettings shownTime;
    CTimeFieldHandler timeAt(EditRoot(), At(1), &source_);
    ASSERT_EQ(timeAt.GetInfoAtCaret(shownTime), 1);
    // MaxDigit is not shifted by one as the choices of the date format are.
    EXPECT_EQ(shownTime.Format.MaxDigit, 2) << "kept as stored";
    EXPECT_EQ(timeAt.SetInfoAtCaret(shownTime, TimeFieldTraits::kAllMembers), 0);
    EXPECT_EQ(BodyText(), before);

    // The era alone: only the era changes, and the date shows in the new format.
    CDateFieldSettings era;
    era.Format.WaRekiType = 2;
    // The other members of era hold defaults that differ from the field's, so only the mask keeps
    // them out of it.
    ASSERT_EQ(dateAt.SetInfoAtCaret(era, 0x80), 1);
    CDateFieldSettings read;
    ASSERT_EQ(dateAt.GetInfoAtCaret(read), 1);
    EXPECT_EQ(read.Format.WaRekiType, 2);
    read.Format.WaRekiType = shownDate.Format.WaRekiType;
    EXPECT_EQ(read.Format.YearType, shownDate.Format.YearType);
    EXPECT_EQ(read.Format.PunctualMarkType, shownDate.Format.PunctualMarkType);
    EXPECT_EQ(read.InputWay, kInputWayNow);
    EXPECT_EQ(read.KeyWord, u"code");
}

TEST_F(ValueFieldHandlerTest, SetInfoShowsTheNewFormatAndMakesTheResultEditableOrComputed) {
    // 1998-12-31 stored; the layout changed to the day with its ordinal.
    SetBodyText(u"ab");
    CDateFieldSettings stored = WordDate(kInputWayStored);
    ASSERT_GT(AddField(1, kDateKind, u"old", kEditableAttributes, EncodeDate(stored, {1998, 12, 31})), 0);
    CDateFieldSettings layout;
    layout.Format.Format = 7;
    CDateFieldHandler date(EditRoot(), At(1), &source_);
    // SetInfo takes the values as stored, so 7 goes in as 7, unlike SetInfoAtCaret, which counts
    // choices from 1. The other format members come from the field and not from layout.
    ASSERT_EQ(date.SetInfo(layout, clock_info::kFormat), 1);
    // The expected text is built by DateText from the old settings with only the layout replaced,
    // so the check does not repeat the wording of that layout.
    CDateFieldSettings shown = stored;
    shown.Format.Format = 7;
    EXPECT_EQ(ShownText(), u"a" + DateText(shown, {1998, 12, 31}) + u"b");

    // InputWay set to the stored value while InsertSpecification is on: a date becomes
    // editable, a time keeps its attribute value. A new input way takes the source's value.
    struct Case {
        uint16_t kind;
        uint32_t flagsAfter;
    };
    // Both kinds start computed, with InsertSpecification on. The date ends editable although
    // InsertSpecification was not in the mask; the time keeps kComputedAttributes.
    const Case cases[] = {{kDateKind, kEditableAttributes}, {kTimeKind, kComputedAttributes}};
    for (const Case& c : cases) {
        SetBodyText(u"ab");
        CDateFieldSettings merged = WordDate(kInputWayNow);
        merged.InsertSpecification = true;
        merged.InsertItem = 1;
        CTimeFieldSettings mergedTime = ColonTime(kInputWayNow);
        mergedTime.InsertSpecification = true;
        mergedTime.InsertItem = 1;
        const std::vector<char16_t> data =
            c.kind == kDateKind ? EncodeDate(merged, {}) : EncodeTime(mergedTime, {});
        ASSERT_GT(AddField(1, c.kind, u"%1%", kComputedAttributes, data), 0);
        if (c.kind == kDateKind) {
            CDateFieldSettings way;
            way.InputWay = kInputWayStored;
            CDateFieldHandler handler(EditRoot(), At(1), &source_);
            ASSERT_EQ(handler.SetInfo(way, DateFieldTraits::kInputWay), 1);
        } else {
            CTimeFieldSettings way;
            way.InputWay = kInputWayStored;
            CTimeFieldHandler handler(EditRoot(), At(1), &source_);
            ASSERT_EQ(handler.SetInfo(way, TimeFieldTraits::kInputWay), 1);
        }
        EXPECT_EQ(FlagsAt(1), c.flagsAfter) << c.kind;
    }
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, kDateKind, u"old", kEditableAttributes, EncodeDate(stored, {1998, 12, 31})), 0);
    CDateFieldSettings now;
    now.InputWay = kInputWayNow;
    CDateFieldHandler toNow(EditRoot(), At(1), &source_);
    // Going from the stored value to the current one replaces 1998-12-31 by the source's date and
    // makes the result computed.
    ASSERT_EQ(toNow.SetInfo(now, DateFieldTraits::kInputWay), 1);
    EXPECT_EQ(ShownText(), u"a2026年12月15日b");
    EXPECT_EQ(FlagsAt(1), kComputedAttributes);
    // The source is shared by the whole test, so 1 also means that the earlier changes, to a
    // layout and to the stored value, did not report a current-value field.
    EXPECT_EQ(source_.noted, 1);
    CTimeFieldSettings notADate;
    CTimeFieldHandler wrongKind(EditRoot(), At(1), &source_);
    EXPECT_EQ(wrongKind.SetInfo(notADate, clock_info::kFormat), 0);
}

TEST_F(ValueFieldHandlerTest, DocumentInformationSetInfoWritesTheMaskedMembers) {
    SetBodyText(u"ab");
    CDocInfoFieldHandler file(EditRoot(), At(1), &source_);
    ASSERT_EQ(file.Insert({0, 1, u"%F", u"ﾌｧｲﾙ名"}), 1);
    // Differs from the inserted field in each of its four members, so the two masked ones can be
    // told from the two that must stay.
    const CDocInfoFieldSettings other{2, 3, u"%X", u"総ﾍﾟｰｼﾞ数"};
    // An empty mask changes nothing and gives 0.
    EXPECT_EQ(file.SetInfo(other, 0), 0);
    ASSERT_EQ(file.SetInfo(other, CDocInfoFieldHandler::kInfoPosition | CDocInfoFieldHandler::kInfoIDName), 1);
    CDocInfoFieldSettings read;
    ASSERT_EQ(file.GetInfo(read), 1);
    EXPECT_EQ(read.Assignment, 0);
    EXPECT_EQ(read.Position, 3);
    EXPECT_EQ(read.KeyWord, u"%F");
    EXPECT_EQ(read.IDName, u"総ﾍﾟｰｼﾞ数");
    // A new IDName renews the result at once. No page count was put into the information, so the
    // item shows 0.
    EXPECT_EQ(ShownText(), u"a0b") << "the new item's value";
    EXPECT_EQ(FlagsAt(1), AtPositionAttributes(kDocInfoComputedAttributes));
}

TEST_F(ValueFieldHandlerTest, AResultOfAnotherLengthKeepsTheFontOfEachGroup) {
    // "1998年": the digits in font 5, the kanji in font 7.
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, kDateKind, u"1998年", kComputedAttributes, EncodeDate(WordDate(kInputWayNow), {})), 0);
    const int32_t result = ResultOf(1, kDateUnits);
    std::vector<CTextAttrRecord> records(5, CTextAttrRecord::Blank());
    // The first four records belong to "1998" and the fifth to the kanji behind it.
    for (size_t i = 0; i < records.size(); ++i) records[i].Font = i < 4 ? 5 : 7;
    ASSERT_EQ(Body()->SetCharAttrs(result, 5, records.data()), 5);
    CTextFieldAccess fields(Body(), nullptr);
    // The new text has 8 units where the old had 5, so fonts cannot be copied unit by unit. The
    // digits of the year and of the month take font 5, both kanji take font 7.
    ASSERT_TRUE(CValueFieldHandler::ReplaceResult(fields, 1, u"2027年1月か"));
    std::vector<CTextAttrRecord> now(8, CTextAttrRecord::Blank());
    // The replacement starts where the old result did, so result is still the right place to read
    // from.
    ASSERT_EQ(Body()->GetCharAttrs(result, 8, now.data()), 8);
    const uint16_t expected[] = {5, 5, 5, 5, 7, 5, 7, 5};  // the kana takes the digits' font
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].Font, expected[i]) << i;
}

TEST_F(ValueFieldHandlerTest, TypedTextWritesTheItemsThatMayBeWrittenBack) {
    SetBodyText(u"ab");
    CDocInfoFieldHandler subject(EditRoot(), At(1), &source_);
    ASSERT_EQ(subject.Insert({0, 1, u"%M", u"見出し"}), 1);
    // An item without text shows one space, so the result does not become empty.
    EXPECT_EQ(ShownText(), u"a b") << "no subject yet";
    CDocInfoFieldHandler typed(EditRoot(), At(1), &source_);
    // The text goes to the source and into the result. Storing it in the information is what lets
    // a later refresh show the same text instead of undoing the change.
    ASSERT_EQ(typed.SetValueFromText(u"報告書"), 1);
    EXPECT_EQ(ShownText(), u"a報告書b");
    std::u16string stored;
    ASSERT_EQ(source_.info.GetText(plat::InformationItem::kSubject, stored), plat::S_OK);
    EXPECT_EQ(stored, u"報告書");
    ASSERT_EQ(typed.SetValueFromText(u""), 1);
    EXPECT_EQ(ShownText(), u"a b") << "an emptied item shows its blank";

    // The file name comes from the path: its field keeps what it shows.
    SetBodyText(u"ab");
    CDocInfoFieldHandler file(EditRoot(), At(1), &source_);
    ASSERT_EQ(file.Insert({0, 1, u"%F", u"ﾌｧｲﾙ名"}), 1);
    const std::u16string before = BodyText();
    // The path is not changed from here, so the call gives 0 and the result must not show the
    // typed name either.
    EXPECT_EQ(file.SetValueFromText(u"other.qkd"), 0);
    EXPECT_EQ(BodyText(), before);
    CDocInfoFieldHandler noSource(EditRoot(), At(1), nullptr);
    EXPECT_EQ(noSource.SetValueFromText(u"x"), 0);
}

TEST_F(ValueFieldHandlerTest, RefreshBringsFieldsUpToDateByMask) {
    SetBodyText(u"abc");
    // The fields go in from the back to the front, 3, then 2, then 1, so that no insertion moves a
    // position still to be used.
    ASSERT_EQ(CDocInfoFieldHandler(EditRoot(), At(3), &source_).Insert({0, 1, u"", u"ﾌｧｲﾙ名"}), 1);
    // No print is recorded yet, so the last-print time starts as 00:00:00.
    ASSERT_EQ(CTimeFieldHandler(EditRoot(), At(2), &source_).Insert(ColonTime(kInputWayLastPrint)), 1);
    ASSERT_EQ(CDateFieldHandler(EditRoot(), At(1), &source_).Insert(WordDate(kInputWayNow)), 1);
    EXPECT_EQ(ShownText(), u"a2026年12月15日b00:00:00creport.qkd");

    // Changing the source does not touch the text. The shown values follow only when a refresh
    // names their group.
    source_.now = {2027, 1, 2, 3, 4, 5};
    source_.info.SetPath(u"/docs/renamed.qkd");
    source_.info.RecordPrint({2026, 12, 20, 18, 30, 0});
    CFieldValueRefresher values(source_);
    // Makes a refresher for each call and takes only the mask of groups. The steps below build on
    // each other, so the text after one call is the starting point of the next.
    auto refresh = [&](uint32_t kinds) {
        CFieldRefresh refresher(*GetDocumentModel(Control())->GetTextStores(), &EditRoot(), &values);
        EXPECT_TRUE(refresher.UpdateAll(kinds, field_refresh::kAllTexts, true));
    };
    // A save renews the document information only.
    refresh(field_refresh::kDocumentInfo);
    EXPECT_EQ(ShownText(), u"a2026年12月15日b00:00:00crenamed.qkd");
    // A load renews the current dates and times too; a print the last-print ones.
    refresh(field_refresh::kDocumentInfo | field_refresh::kCurrentDateTime);
    EXPECT_EQ(ShownText(), u"a2027年1月2日b00:00:00crenamed.qkd");
    // Without kCurrentDateTime the date is not asked for again; the time field changes because a
    // print at 18:30:00 is now recorded.
    refresh(field_refresh::kDocumentInfo | field_refresh::kPrintDateTime);
    EXPECT_EQ(ShownText(), u"a2027年1月2日b18:30:00crenamed.qkd");
}

TEST_F(ValueFieldHandlerTest, RefreshWithoutRedrawKeepsTheLinesInStepWithTheText) {
    SetBodyText(u"abc");
    ASSERT_EQ(CDocInfoFieldHandler(EditRoot(), At(3), &source_).Insert({0, 1, u"", u"ﾌｧｲﾙ名"}), 1);
    // The new name is longer than the one shown, so the paragraph grows. Line data left as it was
    // would end before the end of the text.
    source_.info.SetPath(u"/docs/a-much-longer-name.qkd");
    CFieldValueRefresher values(source_);
    CFieldRefresh refresher(*GetDocumentModel(Control())->GetTextStores(), &EditRoot(), &values);
    // The load's refresh: nothing redrawn, yet the paragraph ends where the text now ends.
    EXPECT_TRUE(refresher.UpdateAll(field_refresh::kDocumentInfo, field_refresh::kAllTexts, false));
    EXPECT_EQ(ShownText(), u"abca-much-longer-name.qkd");
    CParaCursor lines(EditRoot().GetLayoutState());
    // The cursor needs a text selected before it can look for a paragraph in it.
    ASSERT_NE(lines.SelectText(0), 0);
    ASSERT_EQ(lines.SeekPara(0), 0);
    // BodyText counts the field's codes and data as well as the shown characters, and the
    // paragraph length has to cover the same units.
    EXPECT_EQ(lines.GetParaStart() + lines.GetParaLength(), static_cast<int32_t>(BodyText().size()));
}

}  // namespace
}  // namespace vlk::testing
