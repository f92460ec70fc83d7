// A page of 20 embedded pictures drawn from their presentations: the client items of a
// container document, each holding the metafile picture its object gave it, replayed into their
// places on a bitmap the size of an A4 page at 96 dots an inch.

#include <benchmark/benchmark.h>

#include <vector>

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/com/class_registry.h"
#include "platform/gfx/devices.h"
#include "platform/objects/stand_in_servers.h"

namespace {

constexpr int32_t kPageWidth = 794;
constexpr int32_t kPageHeight = 1123;
constexpr int32_t kColumns = 4;
constexpr int32_t kRows = 5;

void BM_DrawPageOfTwentyPictures(benchmark::State& state) {
    static_cast<void>(plat::objects::RegisterStandInServers(plat::TheClassRegistry()));
    vlk::CVlClientDoc document(nullptr);
    std::vector<vlk::CVlClientItem*> items;
    for (int32_t i = 0; i < kColumns * kRows; ++i) {
        auto* item = new vlk::CVlClientItem();
        if (!document.AddItem(item) || plat::Failed(item->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false))) {
            state.SkipWithError("no picture");
            return;
        }
        // Drawn from the presentation alone, as after a load with the server absent.
        item->Release(plat::OLECLOSE_NOSAVE);
        items.push_back(item);
    }
    auto page = plat::gfx::CreateBitmapDevice({0, 0, kPageWidth, kPageHeight}, 24, plat::gfx::kWhite);
    const int32_t cellWidth = kPageWidth / kColumns;
    const int32_t cellHeight = kPageHeight / kRows;
    for (auto _ : state) {
        for (int32_t i = 0; i < kColumns * kRows; ++i) {
            const int32_t left = (i % kColumns) * cellWidth + 8;
            const int32_t top = (i / kColumns) * cellHeight + 8;
            if (!items[static_cast<size_t>(i)]->Draw(*page, {left, top, left + cellWidth - 16, top + cellHeight - 16})) {
                state.SkipWithError("a picture did not draw");
                return;
            }
        }
        benchmark::ClobberMemory();
    }
    document.CloseAllItems(plat::OLECLOSE_NOSAVE);
    plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
}
BENCHMARK(BM_DrawPageOfTwentyPictures)->Unit(benchmark::kMillisecond);

}  // namespace
