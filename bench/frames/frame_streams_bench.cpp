// The frames of a document saved into a memory storage and loaded into a fresh document: 1,000
// frames, 500 layout boxes in chains of two whose heads hold 2,000 characters each of the
// generated Japanese sample text, 250 merge fields and 250 figures. Each run saves into a new
// storage, or loads the one saved into a new engine (made outside the timing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/sample_text.h"
#include "control/core/runtime/runtime_library_entries.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fileio/doc_element_info.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_doc_frame.h"
#include "control/frames/figure_manager.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/modules/figures/figure_library.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;

constexpr int32_t kChains = 250;
constexpr int32_t kMergeFields = 250;
constexpr int32_t kFigures = 250;
// Each chain registers two frames, a head and its follower, so the sum is 2 * 250 + 250 + 250 =
// 1,000. Document() and the load benchmark compare this with the live frame count, so a change to
// what AddChain registers has to be matched here.
constexpr int32_t kFrames = 2 * kChains + kMergeFields + kFigures;
constexpr size_t kCharsPerChain = 2000;

// Works in every build, unlike assert, which NDEBUG removes together with its condition. That is
// why calls that do the real work can stand inside the condition.
void Require(bool condition) {
    if (!condition) std::abort();
}

// An engine whose document model holds the frame table.
class Engine {
public:
    // The body runs once both members are built, so the site already refers to a constructed
    // control when the engine is created.
    Engine() { Require(CreateEngine(control_, site_) == 1); }
    // The destructor body runs before the members go, so the site still exists while the engine is
    // torn down.
    ~Engine() { control_.DestroyEngine(); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    CDocumentModel& Model() const { return *GetDocumentModel(control_); }
    CDocFrameTable& Table() const { return *Model().GetFrameTable(); }

private:
    // Must stay declared before site_, which is built from a reference to it; members are
    // destroyed in reverse, so the site goes first.
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

// kCharsPerChain characters of the sample text for chain n (its own text when there is none).
std::u16string ChainText(int32_t n) {
    const std::u16string& sample = bench_support::GeneratedSampleText();
    // The fallback repeats one character, chosen by n modulo 64: chain 1 is all U+4E01, and chain
    // 64 has the same text as chain 0.
    if (sample.size() < kCharsPerChain) return std::u16string(kCharsPerChain, static_cast<char16_t>(u'\u4E00' + n % 64));
    const size_t start = (static_cast<size_t>(n) * kCharsPerChain) % (sample.size() - kCharsPerChain);
    return sample.substr(start, kCharsPerChain);
}

void AddChain(Engine& engine, int32_t n) {
    CDocFrameTable& table = engine.Table();
    auto head = std::make_unique<CLayoutBoxDocFrame>();
    // Taken before the pointer is moved into the table. Moving a unique_ptr leaves the object
    // where it is, so the reference stays usable for as long as the table keeps the frame.
    CLayoutBoxDocFrame& box = *head;
    box.SetOffset(1000 + n, 2000);
    box.SetSize(8000, 6000);
    const int32_t headIndex = table.RegisterFrame(std::move(head));
    // The left side is tested first, so a frame that was refused never gets a text store.
    Require(headIndex >= 0 && box.CreateTextStore() == 1);
    CTextStore* store = nullptr;
    Require(engine.Model().GetTextStores()->FindStore(static_cast<uint16_t>(box.GetTextStoreId()), store));
    const std::u16string text = ChainText(n);
    const auto length = static_cast<int32_t>(text.size());
    Require(store->InsertChars(0, length, text.data()) == length);
    // The second box gets no text, size or offset of its own; it is joined to the head by table
    // index, so both must be registered before the link.
    const int32_t nextIndex = table.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
    Require(nextIndex >= 0 && table.LinkFrames(headIndex, nextIndex) == 1);
}

void AddMergeField(CDocFrameTable& table, int32_t n) {
    auto field = std::make_unique<CMergeFieldDocFrame>();
    field->SetMergeItem(n);
    field->SetOffset(500, 700 + n);
    // The last character is the digit n % 10, so field 13 ends in 3 and each of the ten names is
    // shared by 25 of the 250 fields.
    const std::u16string name = u"\u5DEE\u8FBC" + std::u16string(1, static_cast<char16_t>(u'0' + n % 10));
    field->SetName(name.c_str());
    Require(table.RegisterFrame(std::move(field)) >= 0);
}

void AddFigure(CDocFrameTable& table, int32_t n) {
    CFigureManager* manager = table.GetFigureManager();
    Require(manager != nullptr);
    // Positions repeat every 50 figures: n = 53 gives x = 120 and the rectangle 120, 120, 149,
    // 139.
    const int32_t x = (n % 50) * 40;
    // The number n split into low and high byte keeps the data of figures 3 and 53 different
    // although their rectangles are equal.
    const uint8_t bytes[] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
    std::vector<uint8_t> data = plat::MakeFigure(3, {x, x, x + 29, x + 19}, bytes);
    Require(rtlib::VOV_putFig(manager->GetLibraryId(), data.data()) == 1);
    auto frame = std::make_unique<CFigureDocFrame>();
    // RegisterLastFigure takes no argument and relies on the figure just put into the library, so
    // no other figure may be put in between.
    frame->SetFigureNumber(manager->RegisterLastFigure());
    Require(frame->GetFigureNumber() >= 0 && table.RegisterFrame(std::move(frame)) >= 0);
}

// The document with its 1,000 frames, made once.
Engine& Document() {
    // The static initialiser runs on the first call only, and the engine is never deleted, so both
    // benchmarks share one document and no teardown runs at exit.
    static Engine* engine = [] {
        auto* made = new Engine;
        for (int32_t n = 0; n < kChains; ++n) AddChain(*made, n);
        for (int32_t n = 0; n < kMergeFields; ++n) AddMergeField(made->Table(), n);
        for (int32_t n = 0; n < kFigures; ++n) AddFigure(made->Table(), n);
        Require(made->Table().GetLiveFrameCount() == kFrames);
        return made;
    }();
    return *engine;
}

plat::ComPtr<plat::IStorage> SavedDocument() {
    plat::ComPtr<plat::IStorage> storage;
    Require(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    const CDocElementInfo info{};
    Require(Document().Table().SaveFrames(storage.Get(), 1, info) == 1);
    return storage;
}

void BM_SaveFrames(benchmark::State& state) {
    // Fetched before the loop so that building the document on first use stays out of the timing.
    Engine& document = Document();
    for (auto _ : state) {
        state.PauseTiming();
        plat::ComPtr<plat::IStorage> storage;
        Require(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
        const CDocElementInfo info{};
        state.ResumeTiming();
        Require(document.Table().SaveFrames(storage.Get(), 1, info) == 1);
    }
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_SaveFrames)->Unit(benchmark::kMillisecond);

void BM_LoadFrames(benchmark::State& state) {
    // Saved once and only loaded from afterwards, so every run reads the same storage.
    const plat::ComPtr<plat::IStorage> storage = SavedDocument();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        state.ResumeTiming();
        Require(engine->Table().LoadFrames(storage.Get(), true) == 1);
        state.PauseTiming();
        Require(engine->Table().GetLiveFrameCount() == kFrames);
        // Destroyed by hand while the clock is stopped; left to the end of the scope, the teardown
        // would run after ResumeTiming and count as loading.
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_LoadFrames)->Unit(benchmark::kMillisecond);

}  // namespace
