/*
 * Drives a chart by member name and checks two things: the line and fill of its elements, and the
 * links from its data to the cells it was pasted from. The helpers below wrap one call each and
 * turn the result into a part, a number or text, so a test reads as a chain of lookups from the
 * chart down. The tests put values through one part and mostly read them back through a newly
 * fetched one, which shows that the chart keeps the state. Each test makes its own chart, so
 * nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chartserver/chart_server.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "tests/support/dispatch_calls.h"

namespace kchart {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;
namespace flag = kelto::invoke_flag;

// The result is handed back on the heap, so an array or object in it stays readable for as long as
// the caller holds the pointer.
std::unique_ptr<CMacroValue> ElementCall(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                                         std::vector<CMacroArgSpec> arguments = {}) {
    auto result = std::make_unique<CMacroValue>();
    vlk::testing::Invoke(part, name, flags, std::move(arguments), *result);
    return result;
}

// Passes both the get and the method flag, so one helper reaches parts that are properties and
// parts that are methods. A result that is no object gives null, which the tests assert on before
// going further.
Part ElementPart(kelto::CDispatchPart& part, const char16_t* name, std::vector<CMacroArgSpec> arguments = {}) {
    const auto value = ElementCall(part, name, flag::kPropertyGet | flag::kMethod, std::move(arguments));
    if (value->GetType() != kelto::macro_type::kObject || !value->GetObject()) return nullptr;
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value->GetObject()));
}

int32_t ElementLong(kelto::CDispatchPart& part, const char16_t* name) { return ElementCall(part, name, flag::kPropertyGet)->ToLong(); }

void ElementPut(kelto::CDispatchPart& part, const char16_t* name, int32_t value) {
    static_cast<void>(ElementCall(part, name, flag::kPropertyPut, {CMacroArgSpec().SetLong(value)}));
}

// Copies the text out, because the view points into a local string that ends with this function.
std::u16string ElementText(const CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

// The texts of an array result, in key order.
std::vector<std::u16string> TextsOf(const CMacroValue& value) {
    std::vector<std::u16string> texts;
    // Anything but an array gives an empty list, so a result without sources compares as empty and
    // does not fail here.
    if (value.GetType() != kelto::macro_type::kArray || value.GetArray() == nullptr) return texts;
    value.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) {
        kelto::CMacroString text;
        element.ToString(text);
        texts.emplace_back(text.View());
    });
    return texts;
}

// Writes to all the elements first and reads back afterwards. Checking each one straight after its
// own puts would miss a line or fill shared between elements.
TEST(ElementLookTest, EveryElementKeepsItsOwnLineAndFillAndAnUndoTakesAChangeBack) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    ASSERT_TRUE(chart);
    const Part plot = ElementPart(*chart, u"PLOTAREA");
    const Part legend = ElementPart(*chart, u"LEGEND");
    const Part series = ElementPart(*ElementPart(*chart, u"MAINGROUP"), u"SERIESCOLLECTION", {CMacroArgSpec().SetLong(1)});
    ASSERT_TRUE(plot && legend && series);
    const std::vector<Part> elements{chart, plot, legend, series};
    for (size_t i = 0; i < elements.size(); ++i) {
        const Part border = ElementPart(*elements[i], u"BORDER");
        const Part interior = ElementPart(*elements[i], u"INTERIOR");
        ASSERT_TRUE(border && interior) << i;
        // Every element gets its own number: colours 0x10 to 0x13 here and pattern styles 1 to 4
        // below. Shared state would show the last element's number everywhere.
        ElementPut(*border, u"COLOR", static_cast<int32_t>(0x10 + i));
        ElementPut(*interior, u"INTERIORTYPE", 2);
        const Part gradation = ElementPart(*interior, u"GRADATION");
        // One transition colour goes to each element, so the count of 1 below would read 4 if they
        // shared one list.
        static_cast<void>(ElementCall(*ElementPart(*gradation, u"TRANSITIONCOLORS"), u"ADD", flag::kMethod,
                                      {CMacroArgSpec().SetLong(static_cast<int32_t>(i)), CMacroArgSpec().SetLong(0xFF)}));
        // Put after the interior type, which must still read 2 below: choosing a pattern style
        // does not switch the kind of fill.
        ElementPut(*ElementPart(*interior, u"PATTERN"), u"PATTERNSTYLE", static_cast<int32_t>(i + 1));
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(ElementLong(*ElementPart(*elements[i], u"BORDER"), u"COLOR"), static_cast<int32_t>(0x10 + i));
        const Part interior = ElementPart(*elements[i], u"INTERIOR");
        EXPECT_EQ(ElementLong(*interior, u"INTERIORTYPE"), 2);
        EXPECT_EQ(ElementLong(*ElementPart(*interior, u"PATTERN"), u"PATTERNSTYLE"), static_cast<int32_t>(i + 1));
        EXPECT_EQ(ElementLong(*ElementPart(*ElementPart(*interior, u"GRADATION"), u"TRANSITIONCOLORS"), u"COUNT"), 1);
    }
    // A weight past the drawable range changes nothing.
    const Part border = ElementPart(*chart, u"BORDER");
    EXPECT_THROW(static_cast<void>(ElementCall(*border, u"WEIGHT", flag::kPropertyPut, {CMacroArgSpec().SetDouble(10.5)})),
                 kelto::CMacroException);
    // Clears the error recorded by the refused put, so that the calls after it start without one.
    kelto::ResetMacroError();
    // No weight was put before the refused one, so this is the weight a new border starts with.
    EXPECT_DOUBLE_EQ(ElementCall(*border, u"WEIGHT", flag::kPropertyGet)->ToDouble(), 0.2);

    // A series' picture fill names a picture of a table; a negative number is refused.
    const Part picture = ElementPart(*ElementPart(*series, u"INTERIOR"), u"PICTURE");
    static_cast<void>(ElementCall(*picture, u"LOAD", flag::kMethod, {CMacroArgSpec().SetWide(u"VLC_PIC.TBL"), CMacroArgSpec().SetLong(5)}));
    EXPECT_THROW(static_cast<void>(ElementCall(*picture, u"LOAD", flag::kMethod, {CMacroArgSpec().SetWide(u"x"), CMacroArgSpec().SetLong(-1)})),
                 kelto::CMacroException);
    kelto::ResetMacroError();
    // The refused load carried another name as well as the bad number. Both old values remain, so
    // a load is taken whole or not at all.
    EXPECT_EQ(vlk::testing::GetText(*picture, u"FILENAME"), u"VLC_PIC.TBL");
    EXPECT_EQ(ElementLong(*picture, u"NUMBER"), 5);

    // Marks the point that the undo returns to, so it has to come before the change.
    static_cast<void>(ElementCall(*chart, u"XVLUNDOSTART", flag::kMethod));
    ElementPut(*border, u"LINESTYLE", 4);
    static_cast<void>(ElementCall(*chart, u"XVLUNDO", flag::kMethod));
    // The border part fetched before the undo reads the restored style, so parts held by a caller
    // stay in step with the chart.
    EXPECT_EQ(ElementLong(*border, u"LINESTYLE"), 0);

    // Clearing the figure formats gives every element its first line and fill back.
    static_cast<void>(ElementCall(*chart, u"CLEARFORMATS", flag::kMethod, {CMacroArgSpec().SetLong(2076)}));
    for (const Part& element : elements) EXPECT_EQ(ElementLong(*ElementPart(*element, u"INTERIOR"), u"INTERIORTYPE"), 0);
    // The chart was element 0 and had colour 0x10, so this reading shows the line is reset along
    // with the fill.
    EXPECT_EQ(ElementLong(*border, u"COLOR"), 0x808080);
}

TEST(ElementLookTest, PastedDataKnowsItsCellsAndTypedDataForgetsThem) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    // Tabs part the columns and line ends the rows, with an empty corner cell. The first row names
    // the categories and the first column the series, so series 2 is 乙 with the values 3 and 4
    // from row 3.
    const auto pasted = ElementCall(*chart, u"PASTE", flag::kMethod, {CMacroArgSpec().SetWide(u"\t東\t西\n甲\t1\t2\n乙\t3\t4")});
    ASSERT_TRUE(pasted->ToBool());
    const Part series = ElementPart(*ElementPart(*chart, u"MAINGROUP"), u"SERIESCOLLECTION", {CMacroArgSpec().SetLong(2)});
    const Part categories = ElementPart(*chart, u"CATEGORIES");
    ASSERT_TRUE(series && categories);
    // Asks a part which cell its name or values came from. The first argument says which of them
    // is meant.
    const auto sourceOf = [&](kelto::CDispatchPart& part, std::vector<CMacroArgSpec> arguments) {
        return ElementCall(part, u"GETSOURCENAME", flag::kMethod, std::move(arguments));
    };
    EXPECT_EQ(ElementText(*sourceOf(*series, {CMacroArgSpec().SetWide(u"Name")})), u"R3C1");
    EXPECT_EQ(TextsOf(*sourceOf(*series, {CMacroArgSpec().SetWide(u"Values"), CMacroArgSpec().SetLong(2044)})),
              (std::vector<std::u16string>{u"R3C2", u"R3C3"}));
    EXPECT_EQ(TextsOf(*sourceOf(*categories, {CMacroArgSpec().SetWide(u"Names")})), (std::vector<std::u16string>{u"R1C2", u"R1C3"}));

    // A linked point handed back as its source's text keeps value and source; a typed one loses it.
    kelto::MacroArray values;
    // The source's own reference stands in for the value here, while slot 2 below holds a plain
    // typed number.
    kelto::CMacroString linked;
    linked.AssignWide(u"R3C2");
    values.Slot(1).SetString(linked);
    values.Slot(2).SetDouble(9);
    CMacroValue ignored;
    vlk::testing::Invoke(*series, u"VALUES", flag::kPropertyPut, {CMacroArgSpec().SetLong(2044), CMacroArgSpec().SetArray(&values)}, ignored);
    const auto now = ElementCall(*series, u"VALUES", flag::kPropertyGet, {CMacroArgSpec().SetLong(2044)});
    // R3C2 was pasted as 3, so the reference is resolved to the value already linked and is not
    // stored as text.
    EXPECT_EQ(now->GetArray()->Slot(1).ToDouble(), 3.0);
    EXPECT_EQ(now->GetArray()->Slot(2).ToDouble(), 9.0);
    // The typed point keeps its place with an empty source, so the list still lines up with the
    // values.
    EXPECT_EQ(TextsOf(*sourceOf(*series, {CMacroArgSpec().SetWide(u"Values"), CMacroArgSpec().SetLong(2044)})),
              (std::vector<std::u16string>{u"R3C2", u""}));
    // A single number in place of an array drops the sources of all the points, and the list comes
    // back empty.
    vlk::testing::Invoke(*series, u"VALUES", flag::kPropertyPut, {CMacroArgSpec().SetLong(2044), CMacroArgSpec().SetLong(5)}, ignored);
    EXPECT_TRUE(TextsOf(*sourceOf(*series, {CMacroArgSpec().SetWide(u"Values"), CMacroArgSpec().SetLong(2044)})).empty());
    static_cast<void>(ElementCall(*series, u"NAME", flag::kPropertyPut, {CMacroArgSpec().SetWide(u"typed")}));
    EXPECT_EQ(ElementText(*sourceOf(*series, {CMacroArgSpec().SetWide(u"Name")})), u"");

    // Rows and columns exchanged, the sources follow their names and values.
    ASSERT_TRUE(ElementCall(*chart, u"PASTE", flag::kMethod, {CMacroArgSpec().SetWide(u"\t東\t西\n甲\t1\t2\n乙\t3\t4")})->ToBool());
    // The puts above cut links, so the data was pasted afresh first. Series now run down the
    // columns: the first is 東 from R1C2 with its values from R2C2 and R3C2, and the row names in
    // column 1 become the categories.
    static_cast<void>(ElementCall(*chart, u"EXCHANGEPLOTBY", flag::kMethod));
    const Part first = ElementPart(*ElementPart(*chart, u"MAINGROUP"), u"SERIESCOLLECTION", {CMacroArgSpec().SetLong(1)});
    EXPECT_EQ(ElementText(*sourceOf(*first, {CMacroArgSpec().SetWide(u"Name")})), u"R1C2");
    EXPECT_EQ(TextsOf(*sourceOf(*first, {CMacroArgSpec().SetWide(u"Values"), CMacroArgSpec().SetLong(2044)})),
              (std::vector<std::u16string>{u"R2C2", u"R3C2"}));
    EXPECT_EQ(TextsOf(*sourceOf(*ElementPart(*chart, u"CATEGORIES"), {CMacroArgSpec().SetWide(u"Names")})),
              (std::vector<std::u16string>{u"R2C1", u"R3C1"}));
}

}  // namespace
}  // namespace kchart
