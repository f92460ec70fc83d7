// Ruled-line objects anchored through a body of 100,000 units of the generated Japanese sample
// text. Typing: 1,000 characters, one key at a time through the edit root object, near the start
// of the body, with 0, 2,500, 5,000 and 10,000 objects after the caret (every keystroke moves all
// of them); the figure is microseconds per keystroke, and its growth with the count is what the
// objects cost. Segment: the body's position segment with 10,000 objects written into a memory
// stream, the objects removed and read back from it; milliseconds for each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "bench/support/typing_loop.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_store.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

constexpr size_t kTextUnits = 100000;
constexpr int32_t kFirstAnchor = 200;
constexpr int32_t kCaret = 100;
constexpr int kKeystrokes = 1000;

// The first 100,000 units of the sample text (a repeated sentence without the generator).
std::u16string BodyText() {
    std::u16string text = bench_support::GeneratedSampleText().substr(0, kTextUnits);
    const std::u16string sentence = u"罫線の斜線と括弧は本文の文字位置に結び付いている。\r";
    while (text.size() < kTextUnits) text += sentence;
    return text.substr(0, kTextUnits);
}

// Diagonal lines and braces in turn, spread evenly over the text after the caret, appended in
// the list's order.
[[nodiscard]] bool AnchorObjects(CKeisenManager& manager, int32_t count) {
    if (manager.EnsureList() != 1) return false;
    const int32_t step = (static_cast<int32_t>(kTextUnits) - kFirstAnchor) / count;
    for (int32_t i = 0; i < count; ++i) {
        CKeisenObject object;
        object.SetKind(i % 2 == 0 ? CKeisenObject::kDiagonal : CKeisenObject::kBrace);
        const int32_t start = kFirstAnchor + i * step;
        object.SetStart(start, CKeisenObject::kTopSide, 3);
        object.SetEnd(start + step / 2, CKeisenObject::kBottomSide, 11);
        if (manager.InsertObject(i, object) != 1) return false;
    }
    return true;
}

void BM_TypeAmongObjects(benchmark::State& state) {
    const auto objects = static_cast<int32_t>(state.range(0));
    const bool withObjects = objects > 0;
    const std::unique_ptr<SampleDocument> document = SampleDocument::Create(BodyText());
    CEditPublic* root = document != nullptr ? GetEditRoot(document->Control()) : nullptr;
    CKeisenManager* manager = document != nullptr ? GetDocumentModel(document->Control())->GetKeisenManager() : nullptr;
    if (root == nullptr || manager == nullptr || root->GetCaret().GetFunctionMode() != 1) {
        state.SkipWithError("the document or its edit root object could not be set up");
        return;
    }
    if (withObjects) {
        const CUndoSuspension quiet(document->Control().GetUndoJournal());
        if (!AnchorObjects(*manager, objects)) {
            state.SkipWithError("the ruled-line objects could not be anchored");
            return;
        }
    }
    (void)document->Manager().LayoutAll();
    root->SetCaretPosition(kCaret);
    if (!bench_support::TimeKeystrokes(state, *root, kKeystrokes)) return;
    CKeisenObject first;
    if (withObjects && (manager->GetObject(0, first) != 1 || first.GetStartPos() != kFirstAnchor + kKeystrokes)) {
        state.SkipWithError("the objects did not follow the typed text");
        return;
    }
    state.counters["objects"] = static_cast<double>(manager->GetObjectCount());
}

BENCHMARK(BM_TypeAmongObjects)->Arg(0)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SegmentWith10000Objects(benchmark::State& state) {
    constexpr int32_t kSegmentObjects = 10000;
    const std::unique_ptr<SampleDocument> document = SampleDocument::Create(BodyText());
    CKeisenManager* manager = document != nullptr ? GetDocumentModel(document->Control())->GetKeisenManager() : nullptr;
    plat::ComPtr<plat::IStorage> storage;
    plat::ComPtr<plat::IStream> stream;
    constexpr uint32_t mode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
    if (manager == nullptr || plat::CreateMemoryStorage(storage.Out()) != plat::S_OK ||
        plat::Failed(storage->CreateStream(u"Positions", mode, stream.Out()))) {
        state.SkipWithError("the document or its stream could not be set up");
        return;
    }
    const CUndoSuspension quiet(document->Control().GetUndoJournal());
    if (!AnchorObjects(*manager, kSegmentObjects)) {
        state.SkipWithError("the ruled-line objects could not be anchored");
        return;
    }
    Clock::duration saving{};
    Clock::duration loading{};
    for (auto _ : state) {
        CSegmentStream segments;
        const Clock::time_point start = Clock::now();
        const bool saved = segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode) &&
                           document->Body().SavePositionEntries(segments, 0, 0) && segments.Detach(true);
        const Clock::time_point written = Clock::now();
        if (!saved || manager->RemoveTextObjects(0) != 1 || manager->GetObjectCount() != 0) {
            state.SkipWithError("the position segment could not be written");
            return;
        }
        const Clock::time_point emptied = Clock::now();
        const bool loaded = segments.Attach(stream.Get(), true, 0) && document->Body().LoadPositionEntries(segments, 0);
        loading += Clock::now() - emptied;
        saving += written - start;
        if (!loaded || manager->GetObjectCount() != kSegmentObjects) {
            state.SkipWithError("the objects did not come back");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["save_ms"] = std::chrono::duration<double, std::milli>(saving).count() / runs;
    state.counters["load_ms"] = std::chrono::duration<double, std::milli>(loading).count() / runs;
}
BENCHMARK(BM_SegmentWith10000Objects)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
