// Typing 1,000 characters, one key at a time through the edit root object, near the start of a
// body of 100,000 units of the generated Japanese sample text, once with 10,000 ruled-line
// objects anchored through the text after the caret (every keystroke moves all of them) and
// once without objects. The figure is microseconds per keystroke; the difference is what the
// objects cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/layout/pages/layout_manager.h"
#include "control/shell/core/undo_journal.h"
#include "control/shell/document/document_engine.h"
#include "control/shell/document/document_model.h"

namespace {

using namespace vlk;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

constexpr size_t kTextUnits = 100000;
constexpr int32_t kObjects = 10000;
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
[[nodiscard]] bool AnchorObjects(CKeisenManager& manager) {
    if (manager.EnsureList() != 1) return false;
    constexpr int32_t step = (static_cast<int32_t>(kTextUnits) - kFirstAnchor) / kObjects;
    for (int32_t i = 0; i < kObjects; ++i) {
        CKeisenObject object;
        object.SetKind(i % 2 == 0 ? CKeisenObject::kDiagonal : CKeisenObject::kBrace);
        const int32_t start = kFirstAnchor + i * step;
        object.SetStart(start, CKeisenObject::kTopSide, 3);
        object.SetEnd(start + step / 2, CKeisenObject::kBottomSide, 11);
        if (manager.InsertObject(i, object) != 1) return false;
    }
    return true;
}

void TypeIntoBody(benchmark::State& state, bool withObjects) {
    const std::unique_ptr<SampleDocument> document = SampleDocument::Create(BodyText());
    CEditPublic* root = document != nullptr ? GetEditRoot(document->Control()) : nullptr;
    CKeisenManager* manager = document != nullptr ? GetDocumentModel(document->Control())->GetKeisenManager() : nullptr;
    if (root == nullptr || manager == nullptr || root->GetCaret().GetFunctionMode() != 1) {
        state.SkipWithError("the document or its edit root object could not be set up");
        return;
    }
    if (withObjects) {
        const CUndoSuspension quiet(document->Control().GetUndoJournal());
        if (!AnchorObjects(*manager)) {
            state.SkipWithError("the ruled-line objects could not be anchored");
            return;
        }
    }
    (void)document->Manager().LayoutAll();
    root->SetCaretPosition(kCaret);
    const char16_t typed = u'字';
    Clock::duration elapsed{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kKeystrokes; ++i) {
            if (root->TypeText({&typed, 1}, true) != 1) {
                state.SkipWithError("a keystroke was refused");
                return;
            }
        }
        elapsed += Clock::now() - start;
    }
    CKeisenObject first;
    if (withObjects && (manager->GetObject(0, first) != 1 || first.GetStartPos() != kFirstAnchor + kKeystrokes)) {
        state.SkipWithError("the objects did not follow the typed text");
        return;
    }
    const double keys = static_cast<double>(state.iterations()) * kKeystrokes;
    state.counters["us_per_keystroke"] = std::chrono::duration<double, std::micro>(elapsed).count() / keys;
    state.counters["objects"] = static_cast<double>(manager->GetObjectCount());
}

void BM_TypeWith10000Objects(benchmark::State& state) { TypeIntoBody(state, true); }
BENCHMARK(BM_TypeWith10000Objects)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TypeWithoutObjects(benchmark::State& state) { TypeIntoBody(state, false); }
BENCHMARK(BM_TypeWithoutObjects)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
