// The frame-selection mark while ten selected frames are dragged: at each step every frame's
// outline and handles are erased and drawn again in exclusive-or at the new place on a sheet
// of 1280 x 1024 pixels at 100 %, with no repaint of the document. One iteration is one step
// of the drag (ten frame updates).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "control/view/feedback/frame_tracker.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "tests/support/bitmap_mark_sheets.h"

namespace {

using namespace vlk;

constexpr int32_t kFrames = 10;
// One step of the drag: 0.5 mm, to and fro.
constexpr int32_t kStep = 50;

void BM_DragTenFrameMarks(benchmark::State& state) {
    testing::FakeMarkSheet sheet(1, {1280, 1024}, kMappingHundredthMm);
    sheet.ShowPage(0, {0, 0});
    CATrackerList list(nullptr, std::make_unique<testing::FakeMarkSheets>(std::vector{&sheet}));
    auto* mark = dynamic_cast<CAFrameTracker*>(list.Create(404, kFrameMark));
    const CTrackShape page[] = {{{0, 0, 33000, 27000}, DrawHint{0, 0}}};
    std::vector<CFrameMarkRecord*> frames;
    std::vector<CTrackPos> corners;
    for (int32_t i = 0; i < kFrames; ++i) {
        const CTrackPos corner{1000 + (i % 5) * 6000, 2000 + (i / 5) * 9000, DrawHint{0, 0}};
        frames.push_back(mark->AddFrame(corner, {corner.x + 4000, corner.y + 3000}, kAllHandles));
        corners.push_back(corner);
    }
    mark->Show();
    int32_t direction = 1;
    for (auto _ : state) {
        for (int32_t i = 0; i < kFrames; ++i) {
            CTrackPos& start = corners[static_cast<size_t>(i)];
            start.x += direction * kStep;
            const CTrackPos end{start.x + 4000, start.y + 3000, start.page};
            benchmark::DoNotOptimize(mark->MoveFrame(frames[static_cast<size_t>(i)], start, end, page));
        }
        direction = -direction;
    }
    mark->Hide();
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_DragTenFrameMarks)->Unit(benchmark::kMicrosecond);

}  // namespace
