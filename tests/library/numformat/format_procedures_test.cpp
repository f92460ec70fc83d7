/*
 * Checks the two format procedures as a macro would use them, with values and keyed arrays in
 * place of the DisplayFormat type. ToArray and ToText wrap one procedure each with a single
 * argument, and the tests chain them to see that an array composes back to its string. Further
 * cases cover nested and empty elements, input that gives no array, and settings stored as another
 * type.
 */
#include "library/numformat/format_procedures.h"

#include <gtest/gtest.h>

#include <string>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

const CMacroValue* Element(const CMacroValue& array, const char16_t* name) {
    return array.GetArray()->Find(MacroArray::Key{std::u16string(name)});
}

// The caller supplies the result value, so a test can fill it beforehand and see what the
// procedure makes of old content.
void ToArray(std::u16string_view format, CMacroValue& result) {
    kelto::CMacroArgs args(1);
    SetTextValue(*args.GetItemAt(0), format);
    FormatStringToArrayProcedure(args, result);
}

std::u16string ToText(const CMacroValue& array) {
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->Copy(array);
    CMacroValue result;
    FormatArrayToStringProcedure(args, result);
    return TextOf(result);
}

TEST(FormatProcedures, AStringBecomesAKeyedArrayThatComposesBack) {
    CMacroValue array;
    ToArray(u"#,##0", array);
    ASSERT_EQ(array.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(Element(array, u"Type")->ToLong(), 1);
    EXPECT_EQ(Element(array, u"Color")->ToLong(), -1);
    EXPECT_EQ(Element(array, u"EnableIntPl")->GetType(), kelto::macro_type::kBool);
    EXPECT_EQ(TextOf(*Element(array, u"Symbol")), u"(なし)");
    EXPECT_EQ(ToText(array), u"#,##0");
    EXPECT_EQ(array.GetArray()->Count(), 15u);  // composing filled no defaults into the caller's array
}

TEST(FormatProcedures, APeriodIsANestedArrayAndADateWithoutOneAnEmptyElement) {
    CMacroValue period;
    ToArray(u"[Q;4;1;1]\"第\"q\"四半期\"", period);
    const CMacroValue* nested = Element(period, u"Period");
    // The nested array is opened on the next line, so any other type must end the test here.
    ASSERT_EQ(nested->GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(nested->GetArray()->Find(MacroArray::Key{1})->ToLong(), 4);
    EXPECT_EQ(ToText(period), u"[Q;4;1;1]\"第\"q\"四半期\"");

    CMacroValue date;
    ToArray(u"yyyy/mm/dd", date);
    // The element is present but empty, which differs from having no "Period" key.
    EXPECT_EQ(Element(date, u"Period")->GetType(), kelto::macro_type::kEmpty);
}

TEST(FormatProcedures, ATextFormatGivesTheEmptyValueAndAnArraylessValueTheEmptyString) {
    CMacroValue result;
    // The 3 put in first shows that the empty value is written by the procedure and is not simply
    // left over.
    result.SetLong(3);
    ToArray(u"@", result);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);

    CMacroValue notArray;
    notArray.SetLong(1);
    EXPECT_EQ(ToText(notArray), u"");
}

// Type arrives as the double 1.0 and DecPl as the text "2", yet they act as the numbers 1 and 2:
// two decimal places give `0.00`. Color is set to -1 because the default would add a section for
// negative numbers.
TEST(FormatProcedures, SettingsConvertByTheRuntimesRules) {
    CMacroValue array;
    array.MakeArray();
    array.GetArray()->Slot(MacroArray::Key{std::u16string(u"Type")}).SetDouble(1.0);
    array.GetArray()->Slot(MacroArray::Key{std::u16string(u"Group")}).SetLong(2);
    array.GetArray()->Slot(MacroArray::Key{std::u16string(u"Color")}).SetLong(-1);
    SetTextValue(array.GetArray()->Slot(MacroArray::Key{std::u16string(u"DecPl")}), u"2");
    EXPECT_EQ(ToText(array), u"0.00");
}

}  // namespace
}  // namespace klib
