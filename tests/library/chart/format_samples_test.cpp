/*
 * Calls the format sample procedures with packed arguments, as a macro would, and compares the
 * texts that come back through value references. SetSamples changes the stored record, while
 * Samples and SampleType read it, so the order of calls inside a test decides what it sees. Each
 * test builds its own ChartHost first, and the first test expects the untouched record to report
 * type 1.
 */
#include "library/chart/format_samples.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

int32_t SampleType() {
    kelto::CMacroArgs args(0);
    CMacroValue result;
    GetFormatSampleTypeProcedure(args, result);
    return result.ToLong();
}

// The three samples of TVL_DF_GETSMP(type), as texts ("" for an empty one).
std::array<std::u16string, 3> Samples(int32_t type) {
    std::array<CMacroValue, 3> outputs;
    kelto::CMacroArgs args(4);
    args.GetItemAt(0)->SetLong(type);
    // Argument 0 carries the type, so output k is bound to argument k + 1. The procedure writes
    // through these references, and outputs has to live until the texts are read.
    for (uint32_t k = 0; k < 3; ++k) args.GetItemAt(k + 1)->SetValueRef(&outputs[k]);
    CMacroValue result;
    GetFormatSamplesProcedure(args, result);
    std::array<std::u16string, 3> texts;
    for (size_t k = 0; k < 3; ++k) texts[k] = TextOf(outputs[k]);
    return texts;
}

void SetSamples(int32_t type, std::u16string_view a, std::u16string_view b, std::u16string_view c) {
    kelto::CMacroArgs args(4);
    args.GetItemAt(0)->SetLong(type);
    SetTextValue(*args.GetItemAt(1), a);
    SetTextValue(*args.GetItemAt(2), b);
    SetTextValue(*args.GetItemAt(3), c);
    CMacroValue result;
    SetFormatSamplesProcedure(args, result);
}

using Texts = std::array<std::u16string, 3>;

TEST(FormatSamples, AnEmptyRecordGivesEachTypesDefaults) {
    test::ChartHost host;
    EXPECT_EQ(SampleType(), 1);
    EXPECT_EQ(Samples(1), (Texts{u"12345.123", u"0", u"-12345.123"}));
    EXPECT_EQ(Samples(4), (Texts{u"12.12345", u"1.0471975512", u"-1.0471975512"}));
    EXPECT_EQ(Samples(6), (Texts{u"12345.123", u"0", u"-12345.123"}));
    EXPECT_EQ(Samples(5), (Texts{u"45000", u"45122", u"45244"}));
    EXPECT_EQ(Samples(-1), (Texts{u"", u"", u""}));
    EXPECT_EQ(Samples(7), (Texts{u"", u"", u""}));
}

TEST(FormatSamples, StoredTextsOfAnotherTypeAnswerWhateverTypeIsAsked) {
    test::ChartHost host;
    SetSamples(3, u"a", u"b", u"c");
    EXPECT_EQ(SampleType(), 3);
    EXPECT_EQ(Samples(5), (Texts{u"a", u"b", u"c"}));
}

TEST(FormatSamples, TypeOneKeepsTheNumberDefaultsAndIgnoresTheTexts) {
    test::ChartHost host;
    SetSamples(1, u"a", u"b", u"c");
    EXPECT_EQ(SampleType(), 1);
    // Here -1 gives the number defaults, where an untouched record gave three empty texts, so the
    // type 1 call did fill the record. Type 4 still gets its own defaults, unlike under the type 3
    // record above, which answered for type 5 as well.
    EXPECT_EQ(Samples(-1), (Texts{u"12345.123", u"0", u"-12345.123"}));
    EXPECT_EQ(Samples(4), (Texts{u"12.12345", u"1.0471975512", u"-1.0471975512"}));
    EXPECT_EQ(Samples(7), (Texts{u"", u"", u""}));

    SetSamples(3, u"x", u"y", u"z");
    SetSamples(1, u"", u"", u"");  // type 1 over stored values keeps them
    EXPECT_EQ(Samples(-1), (Texts{u"x", u"y", u"z"}));
}

}  // namespace
}  // namespace klib
