/*
 * Runs CTextFieldAccess over texts built unit by unit and compares the text, the character records
 * and the return values after each call. A field is an item of 12 units plus its data, followed by
 * its parameters, each made of 7 header units, the text and an end mark of 5 units; the positions
 * in the tests are sums of these. The access finds a parameter by walking on from the field item,
 * so most calls want the position of an item's first unit. The two binding tests at the end use a
 * document model, because ranges and areas belong to the document.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_range_table.h"
#include "item_test_text.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk {
namespace {

using namespace item_test;

class FieldAccessTest : public StoreTest {
protected:
    // The access gets a store but no document, so what these tests call must work without one.
    FieldAccessTest() { access.Init(&store, nullptr); }

    CTextFieldAccess access;
};

TEST_F(FieldAccessTest, ReadsAndWritesTheFieldHeader) {
    Fill(u"a" + FieldItem(10, 0x85, u"xyz", 7) + Param(0, 1, u"1"));
    // The field item has 12 units and 3 of data, so it fills 1 to 15 and the parameter starts at
    // 16.
    EXPECT_EQ(access.GetFieldKind(1), 10);
    EXPECT_EQ(access.GetFieldKind(16), 0xFFFF);  // a parameter item
    EXPECT_EQ(access.GetFieldWord(1), 7);
    EXPECT_EQ(access.SetFieldKind(16, 3), 0);
    EXPECT_EQ(access.SetFieldKind(1, 11), 1);
    EXPECT_EQ(access.SetFieldWord(1, 9), 1);
    // The flags are 32 bits wide; 0x20085 has a bit above the low 16, which would be lost if only
    // one unit were written.
    EXPECT_EQ(access.SetFieldFlags(1, 0x20085), 1);
    uint32_t flags = 0;
    ASSERT_EQ(access.GetFieldFlags(1, flags), 1);
    EXPECT_EQ(flags, 0x20085u);
    EXPECT_EQ(access.TouchFieldFlags(1), 1);

    FieldHeader header;
    ASSERT_EQ(access.ReadFieldHeader(1, header), 1);
    EXPECT_EQ(header.kind, 11);
    EXPECT_EQ(header.word, 9);
    EXPECT_EQ(header.flags, 0x20085u);
    EXPECT_EQ(header.dataLength, 3);

    char16_t data[3] = {};
    EXPECT_EQ(access.GetFieldData(1, data, 2), -1);  // does not fit
    EXPECT_EQ(access.GetFieldData(1, data, 3), 3);
    EXPECT_EQ(std::u16string(data, 3), u"xyz");
    // Position 2 lies inside the item. A field is known only by its first unit.
    EXPECT_EQ(access.GetFieldData(2, data, 3), -1);
}

TEST_F(FieldAccessTest, ReplacingFieldDataRewritesBothLengths) {
    Fill(FieldItem(17, 0x84, u"abc") + Param(0, 1, u"t"));
    // Returns the change in length, 5 - 3 = 2, while SetFieldData below returns only 1 for
    // success. The item stores its length at both ends, and both must agree with the new data.
    EXPECT_EQ(access.ReplaceFieldData(0, 5, u"12345"), 2);
    EXPECT_EQ(Text(), FieldItem(17, 0x84, u"12345") + Param(0, 1, u"t"));
    EXPECT_EQ(access.SetFieldData(0, 0, nullptr), 1);
    EXPECT_EQ(Text(), FieldItem(17, 0x84) + Param(0, 1, u"t"));
    // The code length covers the field item and its parameters: 12 and 7 + 1 + 5.
    EXPECT_EQ(access.GetFieldCodeLength(0), 12 + 13);
    EXPECT_EQ(access.SetFieldData(12, 1, u"x"), 0);
}

TEST_F(FieldAccessTest, OverwritingFieldDataStaysInsideTheData) {
    Fill(FieldItem(17, 0x84, u"abcd") + Param(0, 1, u"t"));
    // Writes two units from offset 1 without changing the length. Offset and count together may
    // reach the data's end but not pass it: 4 + 0 is accepted, 3 + 2 is refused in data of 4.
    EXPECT_EQ(access.OverwriteFieldData(0, 1, 2, u"XY"), 1);
    EXPECT_EQ(Text(), FieldItem(17, 0x84, u"aXYd") + Param(0, 1, u"t"));
    EXPECT_EQ(access.OverwriteFieldData(0, 4, 0, nullptr), 1) << "nothing at the data's end";
    EXPECT_EQ(access.OverwriteFieldData(0, 3, 2, u"ZZ"), 0) << "past the data";
    EXPECT_EQ(access.OverwriteFieldData(0, -1, 1, u"Z"), 0);
    EXPECT_EQ(access.OverwriteFieldData(12, 0, 1, u"Z"), 0) << "no field item there";
    EXPECT_EQ(Text(), FieldItem(17, 0x84, u"aXYd") + Param(0, 1, u"t"));
}

TEST_F(FieldAccessTest, InsertFieldWritesTheLayoutAndItsRecords) {
    Fill(u"ab");
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.CharSize = 353;
    record.Font = 4;
    const char16_t data[2] = {0xD0, 0xD1};
    const char16_t text = 0x31;
    const uint16_t fonts[4] = {1, 2, 3, 4};
    // The 27 units are 12 + 2 for the field item and 7 + 1 + 5 for the parameter, which therefore
    // starts at 1 + 14 = 15.
    EXPECT_EQ(access.InsertField(1, 10, 0x85, 0xFFFF, data, 2, 0, 1, 1, &text, &record, fonts), 27);
    EXPECT_EQ(Text(), u"a" + FieldItem(10, 0x85, Units({0xD0, 0xD1})) + Param(0, 1, u"1") + u"b");

    CTextAttrRecord got;
    EXPECT_TRUE(store.GetCharAttr(1, got));
    // The field item's first unit takes the size from the record but not its font 4.
    EXPECT_EQ(got.Font, 0xFFFF);
    EXPECT_EQ(got.CharSize, 353);
    EXPECT_TRUE(got.Flags & CTextAttrRecord::kNotBlank);
    EXPECT_TRUE(store.GetCharAttr(15 + 2, got));  // the first four header units carry the fonts
    EXPECT_EQ(got.Font, 3);
    EXPECT_TRUE(store.GetCharAttr(15 + 7, got));  // the text carries the record
    EXPECT_EQ(got, record);
    EXPECT_TRUE(store.GetCharAttr(15 + 8, got));  // the end mark is blank
    EXPECT_EQ(got, CTextAttrRecord::Blank());
}

TEST_F(FieldAccessTest, FailedStepsLeaveTheTextAsItWas) {
    Fill(u"ab");
    const char16_t text = u'x';
    // A text length of -1 is refused before the field item goes in, so no field is left without
    // its parameter.
    EXPECT_EQ(access.InsertField(1, 10, 0x85, 0, nullptr, 0, 0, 1, -1, &text, nullptr, nullptr), 0);
    EXPECT_EQ(access.InsertFieldItem(9, 10, 0x85, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(access.WrapTextInField(1, 5, 10, 0x85, 0, nullptr, 0, 0, 1), 0);  // runs into the end unit
    EXPECT_EQ(access.WrapTextInField(1, 0, 10, 0x85, 0, nullptr, 0, 0, 1), 0);
    EXPECT_EQ(Text(), u"ab");
}

TEST_F(FieldAccessTest, ParametersAreFoundAndPlacedByKey) {
    Fill(FieldItem(12, 0x84) + Param(1, 1, u"one") + Param(5, 0, u"five"));
    // The first parameter has 7 + 3 + 5 = 15 units, so the one with key 5 starts at 27. For a
    // missing key FindParam answers -1, but FindParamByKey answers 0.
    EXPECT_EQ(access.FindParam(0, 5), 12 + 15);
    EXPECT_EQ(access.FindParam(0, 2), -1);
    EXPECT_EQ(access.FindParamByKey(0, 2), 0);
    EXPECT_EQ(access.GetParamLengthByKey(0, 5), 16);
    EXPECT_EQ(access.GetParamLengthByKey(0, -1), -1);
    EXPECT_EQ(access.GetParamLengthByKey(0, 2), 0);
    // Asked at a parameter item, the call gives that item's own length: its key is 1, yet key 0 is
    // answered with 15.
    EXPECT_EQ(access.GetParamLengthByKey(12, 0), 15);

    // Parameters stand in ascending key order, so 3 goes between 1 and 5, and 0 goes before them
    // all. The return value is the length of the new item.
    EXPECT_EQ(access.InsertParam(0, 3, 1, 3, u"333", nullptr, nullptr), 15);
    EXPECT_EQ(Text(), FieldItem(12, 0x84) + Param(1, 1, u"one") + Param(3, 1, u"333") + Param(5, 0, u"five"));
    EXPECT_EQ(access.InsertParam(0, 0, 0, 0, nullptr, nullptr, nullptr), 12);
    EXPECT_EQ(access.FindParam(0, 0), 12);
    EXPECT_EQ(access.DeleteParam(0, 3), 15);
    EXPECT_EQ(access.DeleteParam(0, 3), 0);
    EXPECT_EQ(Text(), FieldItem(12, 0x84) + Param(0, 0, u"") + Param(1, 1, u"one") + Param(5, 0, u"five"));
}

TEST_F(FieldAccessTest, ParameterFlagsAreReachedFromFieldHeaderOrEndMark) {
    Fill(FieldItem(12, 0x84) + Param(1, 1, u"one") + Param(5, 6, u"five"));
    const int32_t second = 12 + 15;
    // The end mark starts after 7 header units and the 4 units of "five", at 27 + 11 = 38.
    const int32_t secondEndMark = second + 7 + 4;
    uint16_t flags = 0;
    // With key -1 the position decides: an end mark leads to its own parameter, and a field item
    // to its first one. A key of 0 or more is looked up among the field's parameters.
    ASSERT_EQ(access.GetParamValue(secondEndMark, flags, -1), 1);
    EXPECT_EQ(flags, 6);
    ASSERT_EQ(access.GetParamValue(0, flags, -1), 1);
    EXPECT_EQ(flags, 1);
    ASSERT_EQ(access.GetParamValue(0, flags, 5), 1);
    EXPECT_EQ(flags, 6);
    EXPECT_EQ(access.GetParamValue(0, flags, 4), 0);
    EXPECT_EQ(access.GetParamValue(3, flags, -1), 0);
    EXPECT_EQ(access.SetParamValue(second, 0, -1), 1);
    ASSERT_EQ(access.GetParamFlags(second, flags), 1);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(access.GetParamKey(second), 5);
}

TEST_F(FieldAccessTest, ParamTextCollectsTheKeysTextWithNestedResults) {
    // Only "in" may show: "zz" is marked hidden, and "!" has another key although its flag is set.
    const std::u16string nested = FieldItem(7, 0x5) + Param(0, 1, u"in") + Param(1, 0, u"zz") + Param(2, 1, u"!");
    Fill(FieldItem(5, 0x5) + Param(0, 1, u"a" + nested + u"b") + Param(2, 0, u"hidden"));
    char16_t text[16] = {};
    CTextAttrRecord records[15];
    // The nested field shows its first parameter; its parameter with another key is passed
    // over whole and the text after it still counts.
    EXPECT_EQ(access.GetParamText(0, 0, text, 16, records), 4);
    EXPECT_EQ(std::u16string(text), u"ainb");
    // The hidden flag does not matter for the key that is asked for; it only keeps the text from
    // being shown.
    EXPECT_EQ(access.GetParamText(0, 2, text, 16, nullptr), 6);
    EXPECT_EQ(std::u16string(text), u"hidden");
    EXPECT_EQ(access.GetParamText(0, 9, text, 16, nullptr), 0);
    // A buffer of 3 holds 2 units and the closing zero, which is why 15 records are enough for the
    // buffer of 16.
    EXPECT_EQ(access.GetParamText(0, 0, text, 3, nullptr), 2);  // cut to the buffer
    EXPECT_EQ(std::u16string(text), u"ai");
}

TEST_F(FieldAccessTest, ParamTextRefusesFieldsWithoutParamsAndForeignItems) {
    Fill(FieldItem(5, 0x1) + Param(0, 1, u"x") + FieldItem(5, 0x5) +
         Param(0, 1, u"y" + Item(16, Units({0xFFFF, 0}))));
    // The second field starts at 12 + 13 = 25. Its parameter holds an item that is not a field,
    // and the answer is -1 so that callers can tell this from an empty text.
    char16_t text[8] = {};
    EXPECT_EQ(access.GetParamText(0, 0, text, 8, nullptr), 0);  // flag bit 2 clear
    EXPECT_EQ(access.GetParamText(25, 0, text, 8, nullptr), -1);
}

// The whole text of a key however long; empty without such a parameter or field; none when a
// foreign item stands among the parameters.
TEST_F(FieldAccessTest, ReadParamTextTellsAnEmptyParameterFromOneThatCannotBeRead) {
    const std::u16string longText(300, u'8');
    const std::u16string withParams = FieldItem(5, 0x5) + Param(0, 1, longText) + Param(1, 1, u"");
    const std::u16string foreign = FieldItem(5, 0x5) + Param(0, 1, u"y" + Item(16, Units({0xFFFF, 0})));
    Fill(withParams + FieldItem(5, 0x1) + Param(0, 1, u"x") + foreign);
    const auto withoutParams = static_cast<int32_t>(withParams.size());
    const int32_t damaged = withoutParams + static_cast<int32_t>((FieldItem(5, 0x1) + Param(0, 1, u"x")).size());
    const struct {
        const char* name;
        int32_t pos;
        int32_t key;
        // No value means that the text could not be read, and an empty string that there is none.
        // A caller that treats both alike would take damage for an empty parameter.
        std::optional<std::u16string> expected;
    } cases[] = {
        {"a long text", 0, 0, longText},
        {"an empty parameter", 0, 1, u""},
        {"no parameter with the key", 0, 9, u""},
        {"a field without parameters", withoutParams, 0, u""},
        {"no field", 2, 0, u""},
        {"a foreign item", damaged, 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(access.ReadParamText(c.pos, c.key), c.expected) << c.name;
}

TEST_F(FieldAccessTest, ReplaceParamTextKeepsTheKeyAndTakesTheRecords) {
    Fill(FieldItem(12, 0x84) + Param(1, 1, u"one") + u"z");
    CTextAttrRecord records[7];
    for (int i = 0; i < 7; ++i) {
        records[i] = CTextAttrRecord::Blank();
        records[i].CharSize = static_cast<uint16_t>(100 + i);
    }
    const uint16_t fonts[4] = {7, 7, 7, 7};
    // Returns the length of the new item, 7 + 7 + 5 = 19, not the change. The flags go from 1 to 3
    // with the text, and the fonts go to the header units.
    EXPECT_EQ(access.ReplaceParamText(0, 1, 3, 7, u"1234567", records, fonts), 19);
    EXPECT_EQ(Text(), FieldItem(12, 0x84) + Param(1, 3, u"1234567") + u"z");
    CTextAttrRecord got;
    EXPECT_TRUE(store.GetCharAttr(12 + 7 + 6, got));
    EXPECT_EQ(got.CharSize, 106);
    EXPECT_TRUE(store.GetCharAttr(12 + 1, got));
    EXPECT_EQ(got.Font, 7);
    EXPECT_TRUE(store.GetCharAttr(12 + 14 + 4, got));  // last end-mark unit: fifth record
    EXPECT_EQ(got.CharSize, 104);

    // No parameter has key 2, so one is inserted after key 1. The records and the fonts may be
    // null.
    EXPECT_EQ(access.ReplaceParamText(0, 2, 0, 2, u"ab", nullptr, nullptr), 14);
    EXPECT_EQ(Text(), FieldItem(12, 0x84) + Param(1, 3, u"1234567") + Param(2, 0, u"ab") + u"z");
}

TEST_F(FieldAccessTest, WrapTextInFieldPutsTheTextInsideTheFirstParameter) {
    Fill(u"<abcd>");
    const char16_t data[3] = {1, 2, 3};
    // The result counts only the units added around the text, 27, and not the 4 wrapped units;
    // GetFieldCodeLength below counts these too and gives 31.
    EXPECT_EQ(access.WrapTextInField(1, 4, 21, 0x5, 0, data, 3, 0, 1), 12 + 3 + 7 + 5);
    EXPECT_EQ(Text(), u"<" + FieldItem(21, 0x5, u"\x0001\x0002\x0003", 0) + Param(0, 1, u"abcd") + u">");
    EXPECT_EQ(access.GetFieldCodeLength(1), 12 + 3 + 7 + 4 + 5);

    // The last 15 units are the second parameter, 7 + 3 + 5, which follows the end mark of the
    // first.
    EXPECT_EQ(access.WrapTextInFieldWithParam(0, 1, 9, 0x5, 0, nullptr, 0, 0, 1, 4, 0, u"tab"), 12 + 7 + 5 + 15);
    EXPECT_EQ(Text().substr(0, 12 + 13 + 15),
              FieldItem(9, 0x5, u"", 0) + Param(0, 1, u"<") + Param(4, 0, u"tab"));
}

TEST(FieldAccessBindingTest, WrapSetsTheRangeBehaviourOnlyWhileItWorks) {
    test::FakeUndoControlSite site;
    CVireonControl control;
    ASSERT_EQ(CreateEngine(control, site), 1);
    CDocumentModel& model = *GetDocumentModel(control);
    CTextRangeTable* ranges = model.GetRangeTable(1);
    ASSERT_NE(ranges, nullptr);
    // Set before the wrap, so that a setting of the wrap's own left in the table would be seen
    // afterwards.
    ranges->SetBehaviour(CTextRangeTable::kInsertMovesEnd);
    CTextFieldAccess access(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, &model);
    ASSERT_TRUE(access.Rebind());
    ASSERT_EQ(access.GetStore()->InsertChars(0, 4, u"abcd"), 4);
    uint16_t range = 0;
    ASSERT_TRUE(ranges->AddRange(0, 1, 3, range));

    EXPECT_NE(access.WrapTextInField(1, 2, 21, 0x5, 0, nullptr, 0, 0, 1), 0);
    EXPECT_EQ(ranges->GetBehaviour(), CTextRangeTable::kInsertMovesEnd);
    // The items went in at the range's start, which moved with them.
    TextRange moved;
    ASSERT_TRUE(ranges->CopyEntry(range, moved));
    EXPECT_EQ(moved.start, 1 + 12 + 7);
}

TEST(FieldAccessBindingTest, SelectAreaFallsBackWhenTheAreaHasNoText) {
    CDocumentModel model;
    ASSERT_EQ(model.Open(nullptr), 1);
    CTextFieldAccess access(AreaDescriptor{AreaDescriptor::kBody, 5, 0, 0}, &model);
    ASSERT_TRUE(access.Rebind());
    CTextStore* body = access.GetStore();
    EXPECT_EQ(access.GetArea().A, 5);
    // Choosing an area resets A: the footnote area gives 1, and the body 0 instead of the 5 it
    // began with. An unknown kind is refused and leaves the chosen area and its store in place.
    EXPECT_TRUE(access.SelectArea(AreaDescriptor::kFootnote));
    EXPECT_EQ(access.GetArea().A, 1);
    EXPECT_NE(access.GetStore(), body);
    EXPECT_FALSE(access.SelectArea(9));
    EXPECT_EQ(access.GetArea().Kind, AreaDescriptor::kFootnote);
    EXPECT_TRUE(access.SelectArea(AreaDescriptor::kBody));
    EXPECT_EQ(access.GetStore(), body);
    EXPECT_EQ(access.GetArea().A, 0);
    EXPECT_NE(access.GetNumberingSettings(), nullptr);
}

}  // namespace
}  // namespace vlk
