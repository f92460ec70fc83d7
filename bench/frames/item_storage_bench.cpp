// The item storage of a document with 200 embedded items, each with 1 KB of object data and a
// recorded picture: loaded without reading the objects (as a document opens), and saved over the
// file it came from with one item changed (as a save after an edit).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "control/core/olebase/snapshot_store.h"
#include "control/frames/client_document.h"
#include "platform/gfx/picture_block.h"
#include "platform/storage/memory_storage.h"

namespace {

constexpr int32_t kItems = 200;
// Structured storage expects exclusive sharing for a stream created inside a storage.
constexpr uint32_t kCreate = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

// The result code is dropped here, so callers test the returned pointer instead.
plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    static_cast<void>(plat::CreateMemoryStorage(storage.Out()));
    return storage;
}

// A file whose item storage holds the items.
plat::ComPtr<plat::IStorage> SavedFile() {
    const vlk::CSnapShotStore store;
    const plat::gfx::ImagePixels pixels{64, 48, std::vector<uint32_t>(64 * 48, 0x3366CC)};
    // The picture is given the same 1700 by 1270 size as the extents set on each item below.
    const std::vector<uint8_t> picture = plat::gfx::MakePictureBlock({1700, 1270}, plat::gfx::EncodePng(pixels));
    const std::vector<uint8_t> data(1024, 0x5A);
    vlk::CVireClientDoc document;
    // Plain pointers in the order of adding; the document owns the items, so the list is usable
    // only while the document lives.
    std::vector<vlk::CVireClientItem*> items;
    for (int32_t i = 0; i < kItems; ++i) {
        auto item = std::make_unique<vlk::CVadFrameInfo>(i);
        item->SetItemType(vlk::CVlClientItem::kEmbeddedType);
        item->SetExtents({1700, 1270}, {0, 0});
        plat::ComPtr<plat::IStorage> own = NewStorage();
        plat::ComPtr<plat::IStream> contents;
        uint32_t written = 0;
        if (!own || plat::Failed(own->CreateStream(u"CONTENTS", kCreate, contents.Out())) ||
            plat::Failed(contents->Write(data.data(), static_cast<uint32_t>(data.size()), &written))) {
            // An empty pointer is the one sign of failure, which both benchmarks turn into a
            // skipped run.
            return {};
        }
        item->SetItemStorage(own.Get());
        plat::StgMedium medium{plat::TYMED_HGLOBAL};
        // Every item gets its own copy of the picture block. Release gives up the temporary's hold
        // on the handle, which would otherwise end with this statement.
        medium.hGlobal = plat::GlobalBlock::CopyOf(picture).Release();
        item->SetPresentationFormat(store.DescriptionOf(store.SnapShot32Format()));
        item->SetPresentation(medium);
        // Has to come before the move below, after which the unique_ptr is empty.
        items.push_back(item.get());
        if (!document.AddItem(std::move(item))) return {};
    }
    plat::ComPtr<plat::IStorage> file = NewStorage();
    if (!file || !document.SaveItems(file.Get(), items)) return {};
    return file;
}

void BM_LoadUnloadedItems(benchmark::State& state) {
    const plat::ComPtr<plat::IStorage> file = SavedFile();
    if (!file) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state) {
        // A new document for each run means that every load starts without items; making and
        // destroying it is part of the measured time.
        vlk::CVireClientDoc document;
        document.SetSourceStorage(file.Get());
        // The count is checked too, so a load that succeeds with fewer than 200 items is not
        // reported as a figure.
        if (!document.LoadItems(file.Get(), false) || document.GetItemCount() != kItems) {
            state.SkipWithError("the load failed");
            return;
        }
        benchmark::DoNotOptimize(document.GetItem(kItems - 1));
    }
}
BENCHMARK(BM_LoadUnloadedItems)->Unit(benchmark::kMillisecond);

void BM_SaveItemsIncrementally(benchmark::State& state) {
    const plat::ComPtr<plat::IStorage> file = SavedFile();
    vlk::CVireClientDoc document;
    document.SetSourceStorage(file.Get());
    if (!file || !document.LoadItems(file.Get(), false)) {
        state.SkipWithError("no file");
        return;
    }
    std::vector<vlk::CVireClientItem*> items;
    for (int32_t i = 0; i < document.GetItemCount(); ++i) items.push_back(document.GetItem(i));
    // Item 100, from the middle of the list.
    vlk::CVireClientItem& edited = *items[kItems / 2];
    // The load above left the object data unread, so the edited item's data is fetched once here,
    // outside the timed loop.
    if (!document.ReadItemData(edited, file.Get())) {
        state.SkipWithError("no item data");
        return;
    }
    for (auto _ : state) {
        // Set again before each save, so that every run has a changed item to write whatever the
        // previous save did to the mark.
        edited.SetDirty(true);
        // Source and target are the same storage, so each run saves over the result of the one
        // before.
        if (!document.SaveItemsFrom(file.Get(), file.Get(), items)) {
            state.SkipWithError("the save failed");
            return;
        }
    }
}
BENCHMARK(BM_SaveItemsIncrementally)->Unit(benchmark::kMillisecond);

}  // namespace
