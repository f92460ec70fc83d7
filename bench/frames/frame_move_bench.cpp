// A move of 100 selected frames on page 500 of the generated sample text of about 1,000 pages,
// laid out as a document: 100 page-anchored layout boxes in a grid there, selected, one frame
// operation begun on them, then 200 steps of the pointer round the page, each placing the 100
// frames where the page takes them (pushed back inside it at its edges). The figures are the
// microseconds of CPU per step and the allocations per step (this program counts every
// operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "bench/layout/sample_document.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_operation.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"

namespace {

std::atomic<int64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int32_t kPage = 500;
constexpr int32_t kFrames = 100;
constexpr int kSteps = 200;

double CpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// 100 boxes of 10 by 8 mm in a grid of 10 by 10 on the page's body, selected.
bool AddSelectedFrames(vlk::CDocFrameTable& frames, vlk::CALayoutManager& layout, vlk::CFrameController& controller) {
    for (int32_t i = 0; i < kFrames; ++i) {
        const int32_t index = frames.RegisterFrame(std::make_unique<vlk::CLayoutBoxDocFrame>(-1));
        if (index < 0) return false;
        frames.SetType(index, 2);
        frames.SetSize(index, 1000, 800);
        frames.SetOffset(index, vlk::FramePoint{(i % 10) * 1200, (i / 10) * 1000});
        if (layout.PlaceTextFrame(index, nullptr, kPage, 0, 0, 0, 0) != 1) return false;
        if (controller.GetFrameSelection().Add(index) == 0) return false;
    }
    return true;
}

void BM_MoveHundredFramesOnPage500(benchmark::State& state) {
    bench_support::SampleDocument* document = bench_support::SampleDocument::Generated();
    if (document == nullptr) {
        state.SkipWithError("the sample document could not be set up");
        return;
    }
    vlk::CALayoutManager& layout = document->Manager();
    (void)layout.LayoutAll();
    vlk::CDocumentModel* model = vlk::GetDocumentModel(document->Control());
    vlk::CFrameController* controller = model != nullptr ? model->GetFrameController() : nullptr;
    if (layout.GetPageCount() <= kPage || controller == nullptr || vlk::GetEditRoot(document->Control()) == nullptr ||
        !AddSelectedFrames(*model->GetFrameTable(), layout, *controller)) {
        state.SkipWithError("no page 500 with 100 selected frames");
        return;
    }
    // The pointer goes round a rectangle of 40 by 60 mm from the press, 200 steps.
    const vlk::CFrameStepPoint press{6000, 6000, kPage};
    std::vector<vlk::CFrameStepPoint> points;
    for (int i = 0; i < kSteps; ++i) {
        const int32_t t = i * 10000 / kSteps;
        const int32_t x = t < 2500 ? t * 16 / 10 : t < 5000 ? 4000 : t < 7500 ? (7500 - t) * 16 / 10 : 0;
        const int32_t y = t < 2500 ? 0 : t < 5000 ? (t - 2500) * 24 / 10 : t < 7500 ? 6000 : (10000 - t) * 24 / 10;
        points.push_back({press.X + x, press.Y + y, kPage});
    }
    double cpu = 0;
    int64_t allocated = 0;
    for (auto _ : state) {
        vlk::CFrameOperation operation(*controller, vlk::CFrameOperation::kMove);
        if (operation.Items().size() != kFrames || operation.Begin(press, 0) != 0) {
            state.SkipWithError("the move could not begin");
            return;
        }
        const int64_t allocatedBefore = allocations.load();
        const double begin = CpuMicroseconds();
        for (const vlk::CFrameStepPoint& at : points) static_cast<void>(operation.Track(at, 0));
        cpu += CpuMicroseconds() - begin;
        allocated += allocations.load() - allocatedBefore;
        if (!operation.HasChange()) {
            state.SkipWithError("the frames did not move");
            return;
        }
    }
    const double steps = static_cast<double>(state.iterations()) * kSteps;
    state.counters["us_per_step"] = cpu / steps;
    state.counters["allocations_per_step"] = static_cast<double>(allocated) / steps;
}
BENCHMARK(BM_MoveHundredFramesOnPage500)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
