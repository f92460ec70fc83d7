// 1,000 postcard address sides, one recipient after another, laid out through the auto-layout
// areas of one small document: for each recipient the name (with a title and honorific), the
// two-line address and the one-line postal code are written into the slots of their areas and
// the three areas laid out (mode 2). The first side makes the layout boxes, every later one
// moves them and replaces their texts. The figures are the CPU milliseconds of the 1,000 sides
// and the peak of the bytes held meanwhile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>

#include "bench/layout/sample_document.h"
#include "common/dispatch/dispatch_part.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/frameobjects/auto_layout_list.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/frameobjects/postcard_layout.h"
#include "control/frames/doc_frame_table.h"
#include "tests/support/test_allocator.h"

namespace {

constexpr int kSides = 1000;

double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::u16string Numbered(const char16_t* text, int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(text) + std::u16string(digits.begin(), digits.end());
}

void Fill(vlk::CAlAreaRecord& area, int32_t slot, std::u16string text) {
    if (vlk::CAlFrameRecord* record = area.FindFrameByType(slot)) record->text = std::move(text);
}

void BM_LayOutThousandPostcardSides(benchmark::State& state) {
    const std::unique_ptr<bench_support::SampleDocument> document = bench_support::SampleDocument::Create(u"はがき");
    vlk::CDocumentModel* model = document != nullptr ? vlk::GetDocumentModel(document->Control()) : nullptr;
    vlk::CAlAreas* areas = model != nullptr ? model->GetAlAreas(1) : nullptr;
    // The caret the frames are anchored at needs the laid-out text and the edit root object.
    if (document != nullptr) static_cast<void>(document->Manager().LayoutAll());
    if (areas == nullptr || vlk::GetEditRoot(document->Control()) == nullptr) {
        state.SkipWithError("the document could not be set up");
        return;
    }
    const vlk::AlDocument site{&document->Control(), model->GetFrameController(), model->GetFontTable()};
    vlk::CAlAreaList& list = areas->GetList();
    vlk::CAlAreaRecord* name = list.AddArea({209, 40, 25, 35, 110, 1, 0}).get();
    vlk::CAlAreaRecord* address = list.AddArea({207, 80, 25, 15, 110, 1, 0}).get();
    vlk::CAlAreaRecord* code = list.AddArea({211, 10, 130, 60, 8, 1, 0}).get();
    double cpu = 0;
    size_t peak = 0;
    int32_t frames = 0;
    for (auto _ : state) {
        alloc_test::AllocationMeter meter;
        const double begin = CpuMilliseconds();
        for (int side = 0; side < kSides; ++side) {
            Fill(*name, 106, u"部長");
            Fill(*name, 107, Numbered(u"山田太郎", side));
            Fill(*name, 108, u"様");
            Fill(*address, 102, Numbered(u"神奈川県横浜市中区山下町", side));
            Fill(*address, 103, u"山下ビル三階");
            Fill(*code, 101, Numbered(u"231-", 1000 + side % 9000));
            for (vlk::CAlAreaRecord* area : {name, address, code}) {
                if (!vlk::LayOutPostcardArea(site, *area, areas->GetCardKind())) {
                    state.SkipWithError("an address side could not be laid out");
                    return;
                }
            }
        }
        cpu += CpuMilliseconds() - begin;
        peak = std::max(peak, meter.PeakBytes());
        frames = model->GetFrameTable()->GetKindCount(2);
    }
    state.counters["ms_per_1000_sides"] = cpu / static_cast<double>(state.iterations());
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["boxes"] = frames;
}
BENCHMARK(BM_LayOutThousandPostcardSides)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
