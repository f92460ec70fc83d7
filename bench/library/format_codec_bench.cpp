// 100,000 format strings of every kind read into display-format arrays and composed back, in
// the codec's own form and through the procedures' macro arrays. The codec's form should take
// well under 100 ms.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/macro_text_value.h"
#include "library/numformat/format_composer.h"
#include "library/numformat/format_parser.h"
#include "library/numformat/format_procedures.h"

namespace {

// Sixteen formats, so taking them by i % 16 over 100,000 strings uses each one exactly 6,250 times
// per iteration; adding or removing an entry changes the mix and makes earlier figures
// incomparable.
constexpr std::u16string_view kFormats[] = {
    u"#,##0",
    u"#,##0.00;[C;R255G0B0]!-#,##0.00",
    u"0.0%",
    u"#,##0,,",
    u"\"＋\"#,##0;\"▲\"#,##0;\"±\"0",
    u"[V;3]#\"億\"####\"万\"###0",
    u"\\#,##0;[C;Red]\\-#,##0",
    u"0.00E+00",
    u"[D;2]hh:nn:ss",
    u"[S;p;\"午前\";\"午後\"] hh\"時\"nn\"分\"",
    u"yyyy/mm/dd",
    u"gggjj\"年\"m\"月\"d\"日\" wwww",
    u"[Q;12;4;1]yyyy\"年度\" m\"月度\"",
    u"[I;2]hh\"h.\"nn\"min.\"ss.ss\"sec.\"",
    u"[A;2]h\"度\"n\"分\"s\"秒\"",
    u"[L;General]",
};
constexpr size_t kStrings = 100000;

// One array outside the timed loop receives every parse, so its construction is not part of the
// figure. The summed lengths give the composed strings a use that the optimizer must keep.
void ParseAndComposeHundredThousand(benchmark::State& state) {
    klib::DisplayFormat array;
    for (auto _ : state) {
        size_t length = 0;
        for (size_t i = 0; i < kStrings; ++i) {
            // SkipWithError marks the run as failed but does not leave the inner loop, so the
            // remaining strings of this iteration are still processed.
            if (!klib::ParseFormatString(kFormats[i % std::size(kFormats)], array)) state.SkipWithError("no format");
            length += klib::ComposeFormatString(klib::DisplayFormatSource(array)).size();
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(ParseAndComposeHundredThousand)->Unit(benchmark::kMillisecond);

// Unlike the direct run, arguments and values are built anew for every string, so their
// construction and release count in the time.
void ProceduresHundredThousand(benchmark::State& state) {
    for (auto _ : state) {
        size_t length = 0;
        for (size_t i = 0; i < kStrings; ++i) {
            kelto::CMacroArgs text(1);
            klib::SetTextValue(*text.GetItemAt(0), kFormats[i % std::size(kFormats)]);
            kelto::CMacroValue array;
            klib::FormatStringToArrayProcedure(text, array);
            kelto::CMacroArgs arrayArgs(1);
            // The second call gets the array by reference, so array must outlive arrayArgs;
            // declaring it first ensures that, as locals are destroyed in reverse order.
            arrayArgs.GetItemAt(0)->SetValueRef(&array);
            kelto::CMacroValue composed;
            klib::FormatArrayToStringProcedure(arrayArgs, composed);
            length += klib::TextOf(composed).size();
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(ProceduresHundredThousand)->Unit(benchmark::kMillisecond);

}  // namespace
