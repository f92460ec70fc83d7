/*
 * Checks that the look of one chart can be saved under a name in a formats file and applied to
 * another chart. Objects are created by their server names and driven by member name: one helper
 * invokes a member and keeps its result, one turns an object result into a part for the next call,
 * and one tells whether a call was refused. State passes between the steps through the file on
 * disk, so FULLPATH has to be set before formats are added or looked up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chartserver/chart_server.h"
#include "common/runtime/macro_error.h"
#include "tests/support/dispatch_calls.h"

namespace kchart {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;
namespace flag = kelto::invoke_flag;

// The result is held by pointer so its address stays put while the caller owns it; the GALLERY
// call passes such an address as its argument.
std::unique_ptr<CMacroValue> FormatsCall(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                                         std::vector<CMacroArgSpec> arguments = {}) {
    auto result = std::make_unique<CMacroValue>();
    vlk::testing::Invoke(part, name, flags, std::move(arguments), *result);
    return result;
}

Part FormatsObject(const CMacroValue& value) {
    if (value.GetType() != kelto::macro_type::kObject || !value.GetObject()) return nullptr;
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

// True only for kInvalidCall: a call that succeeds or fails with another macro error gives false,
// and other exceptions pass through.
bool FormatsRefused(kelto::CDispatchPart& part, const char16_t* name, std::vector<CMacroArgSpec> arguments) {
    try {
        static_cast<void>(FormatsCall(part, name, flag::kMethod | flag::kPropertyGet, std::move(arguments)));
    } catch (const kelto::CMacroException& error) {
        // Cleared here so that an expected refusal leaves no error behind for the calls that
        // follow.
        kelto::ResetMacroError();
        return error.GetError().code == kelto::MacroErrorCode::kInvalidCall;
    }
    return false;
}

TEST(ChartFormatsObjectTest, AChartsFormatIsSavedFoundByNameOrIndexAndAppliedByGallery) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "chart_formats_object_test";
    // Formats left by an interrupted run would break the count of 0 expected below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::u16string path = (folder / "formats.kcf").u16string();

    const auto formats = CreateChartServerObject(u"VL.ChartFormats.1");
    ASSERT_TRUE(formats);
    EXPECT_EQ(vlk::testing::GetText(*formats, u"FULLPATH"), u"ChartFormats.kcf");
    static_cast<void>(FormatsCall(*formats, u"FULLPATH", flag::kPropertyPut, {CMacroArgSpec().SetWide(path.c_str())}));
    EXPECT_EQ(FormatsCall(*formats, u"COUNT", flag::kPropertyGet)->ToLong(), 0);
    EXPECT_TRUE(FormatsRefused(*formats, u"ITEM", {CMacroArgSpec().SetLong(1)}));

    const auto source = CreateChartServerObject(u"VL.Chart.1");
    static_cast<void>(FormatsCall(*source, u"TYPE", flag::kPropertyPut, {CMacroArgSpec().SetLong(7)}));
    const Part interior = FormatsObject(*FormatsCall(*source, u"INTERIOR", flag::kPropertyGet));
    static_cast<void>(FormatsCall(*interior, u"INTERIORTYPE", flag::kPropertyPut, {CMacroArgSpec().SetLong(2)}));
    for (const char16_t* name : {u"Pie look", u"Second"}) {
        static_cast<void>(FormatsCall(*formats, u"ADD", flag::kMethod, {CMacroArgSpec().SetWide(name), CMacroArgSpec().SetObject(source.Get())}));
    }
    // A name saved again replaces its format.
    static_cast<void>(FormatsCall(*formats, u"ADD", flag::kMethod, {CMacroArgSpec().SetWide(u"PIE LOOK"), CMacroArgSpec().SetObject(source.Get())}));
    // Three ADD calls leave two entries, because PIE LOOK matches Pie look whatever the case.
    // Second is still at place 2, so the replacement did not reorder them; places count from 1.
    EXPECT_EQ(FormatsCall(*formats, u"COUNT", flag::kPropertyGet)->ToLong(), 2);
    const Part second = FormatsObject(*FormatsCall(*formats, u"ITEM", flag::kMethod, {CMacroArgSpec().SetLong(2)}));
    ASSERT_TRUE(second);
    EXPECT_EQ(vlk::testing::GetText(*second, u"NAME"), u"Second");

    const auto target = CreateChartServerObject(u"VL.Chart.1");
    const auto named = FormatsCall(*formats, u"ITEM", flag::kMethod, {CMacroArgSpec().SetWide(u"pie look")});
    ASSERT_TRUE(FormatsObject(*named));
    static_cast<void>(FormatsCall(*target, u"GALLERY", flag::kMethod, {CMacroArgSpec().SetValueRef(named.get())}));
    EXPECT_EQ(FormatsCall(*target, u"TYPE", flag::kPropertyGet)->ToLong(), 7);
    const Part applied = FormatsObject(*FormatsCall(*target, u"INTERIOR", flag::kPropertyGet));
    EXPECT_EQ(FormatsCall(*applied, u"INTERIORTYPE", flag::kPropertyGet)->ToLong(), 2);

    // Names and places the file lacks, another object as a format, a damaged file: refused.
    EXPECT_TRUE(FormatsRefused(*formats, u"ITEM", {CMacroArgSpec().SetWide(u"none")}));
    EXPECT_TRUE(FormatsRefused(*formats, u"ITEM", {CMacroArgSpec().SetLong(3)}));
    // The argument is a valid object, but a chart and not a format.
    EXPECT_TRUE(FormatsRefused(*target, u"GALLERY", {CMacroArgSpec().SetObject(source.Get())}));
    // The temporary stream closes at the end of the statement, so the four bytes are on disk
    // before the next call reads them.
    std::ofstream(folder / "formats.kcf", std::ios::binary | std::ios::trunc) << "KCFM";
    EXPECT_TRUE(FormatsRefused(*formats, u"ITEM", {CMacroArgSpec().SetLong(1)}));
    // Adding must fail too, not start a new file over the damaged one.
    EXPECT_TRUE(FormatsRefused(*formats, u"ADD", {CMacroArgSpec().SetWide(u"x"), CMacroArgSpec().SetObject(source.Get())}));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kchart
