// The results of generated fields as the layout gets them: formatted from the data the handlers
// write, the same text the handlers put into the field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/fieldhandlers/field_result_texts.h"
#include "control/fieldhandlers/numeral_field_handler.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

// Round trip: the settings go through Encode into units and come back through DecodeSettings into
// a separate object, so the values checked at the end come from the units alone.
TEST(FieldResultTexts, NumeralSettingsReadBackAsTheyWereWritten) {
    CNumeralFieldSettings settings;
    settings.InsertSpecification = true;
    settings.Format = NumeralFormat{.Format = 2, .NumeralType = 1, .CommaInsertion = 1, .CommaPeriodSize = 1,
                                    .SymbolSize = 1, .PositiveSign = 1, .NativeSign = 2, .ZeroSuppress = 3,
                                    .IntegerDigit = 7, .DecimalDigit = 2};
    const std::vector<char16_t> data = numeral_field::Encode(settings, {});
    CNumeralFieldSettings read;
    ASSERT_TRUE(numeral_field::DecodeSettings(data, read));
    EXPECT_TRUE(read.InsertSpecification);
    const NumeralFormat& f = read.Format;
    // The ten members are compared as one list, so a failure prints them all; both lists must keep
    // the same member order, from Format (2) to DecimalDigit (2).
    EXPECT_EQ((std::vector<int>{f.Format, f.NumeralType, f.CommaInsertion, f.CommaPeriodSize, f.SymbolSize,
                                f.PositiveSign, f.NativeSign, f.ZeroSuppress, f.IntegerDigit, f.DecimalDigit}),
              (std::vector<int>{2, 1, 1, 1, 1, 1, 2, 3, 7, 2}));
    // Refusal shows only in the return value, here for three zero units, so callers have to test
    // it before they use the settings.
    EXPECT_FALSE(numeral_field::DecodeSettings(std::vector<char16_t>(3, 0), read));
}

TEST(FieldResultTexts, ADateFieldGivesItsHandlersTextAndOtherFieldsNone) {
    CTextStore store{nullptr, 2, false};
    CTextFieldAccess fields{&store, nullptr};
    const std::u16string text = u"前後";
    // With two units in the store, a field put at 1 lies between them and position 0 stays plain
    // text, which the last check relies on.
    ASSERT_EQ(store.InsertChars(0, 2, text.data()), 2);
    CDateFieldSettings settings;
    settings.InputWay = kInputWayStored;
    const DateValue value{2026, 12, 16};
    const std::vector<char16_t> data = value_field::EncodeDate(settings, value);
    // Deliberately not the formatted date: if GeneratedResult returned the text kept in the field
    // instead of formatting its data, the comparison with DateText would fail.
    const std::u16string stale = u"旧";
    ASSERT_GT(fields.InsertField(1, value_field::kDateKind, value_field::kComputedAttributes, 0, data.data(),
                                 static_cast<int32_t>(data.size()), 0, 0, 1, stale.c_str(), nullptr, nullptr),
              0);
    CFieldResultTexts results;
    EXPECT_EQ(results.GeneratedResult(fields, 1, value_field::kDateKind), value_field::DateText(settings, value));
    // Asked as another kind, or where no field starts: none.
    EXPECT_EQ(results.GeneratedResult(fields, 1, value_field::kTimeKind), std::nullopt);
    EXPECT_EQ(results.GeneratedResult(fields, 0, value_field::kDateKind), std::nullopt);
}

}  // namespace
}  // namespace vlk
