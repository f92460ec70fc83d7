// SETFIGSTYLE on 100 selected figures: the record read, the weight number resolved, the
// drawing object's border saved, set, applied to the selection and put back, over the
// scripted drawing object (tests/library/drawing/drawing_host_fixture.h) whose selection's
// SetBorder writes the border's style, weight and colour into each of the 100 figures. The
// figure is the time of one call; the limit is 50 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "common/macro_args.h"
#include "library/drawing/line_style.h"
#include "tests/library/drawing/drawing_host_fixture.h"

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

constexpr int32_t kSelectedFigures = 100;

struct FigureLine {
    int32_t style = 0;
    double weight = 0.0;
    int32_t colour = 0;
};

void BM_SetFigStyleOnSelectedFigures(benchmark::State& state) {
    klib::test::DrawingHost host;
    host.selected = kSelectedFigures;
    std::vector<FigureLine> figures(kSelectedFigures);
    host.Object("range").behaviours[u"SETBORDER"] = [&](CMacroArgs&, CMacroValue&) {
        const FigureLine line{host.StoredLong("border", u"LINESTYLE"), host.StoredDouble("border", u"WEIGHT"),
                              host.StoredLong("border", u"COLOR")};
        for (FigureLine& figure : figures) figure = line;
    };
    CMacroValue record;
    klib::test::MakeKeyedRecord(record, {{u"LINESTYLE", 2}, {u"WEIGHT_NO", 4}, {u"WEIGHT", 0}, {u"COLOR", 255}});
    for (auto _ : state) {
        klib::test::Call(klib::SetFigStyleProcedure, klib::test::Ref(record));
        benchmark::DoNotOptimize(figures.back().weight);
    }
    if (figures.back().weight != 0.8) state.SkipWithError("the figures did not get the weight");
}
BENCHMARK(BM_SetFigStyleOnSelectedFigures)->Unit(benchmark::kMillisecond);

}  // namespace
