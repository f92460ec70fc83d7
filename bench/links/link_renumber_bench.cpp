// Footnotes and numbering fields renumbered after an insert at the start of the body: a body of
// n x 2,000 footnote marks and n x 5,000 numbering fields (chapters and their sections) takes a
// new footnote and a new chapter in front of all of them, and every field's result is
// recomputed and rewritten in text order, as a refresh does. The figure is milliseconds per
// insert and refresh; the argument n shows how it grows with the number of fields.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/layout/sample_document.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace {

constexpr int32_t kFootnotes = 2000;
constexpr int32_t kNumberings = 5000;
constexpr uint32_t kFieldFlags = vlk::CTextFieldAccess::kComputedResult | vlk::CTextFieldAccess::kHasParams;

bool InsertLinkField(vlk::CTextFieldAccess& fields, int32_t at, uint16_t kind, int16_t id) {
    const std::array<char16_t, 2> data{static_cast<char16_t>(id), 0};
    const char16_t placeholder = u'?';
    return fields.InsertField(at, kind, kFieldFlags, 0xFFFF, data.data(), 2, 0, vlk::CTextFieldAccess::kVisibleParam, 1,
                              &placeholder, nullptr, nullptr) > 0;
}

int16_t NewFootnote(vlk::CFootnoteManager& footnotes) {
    const int16_t id = footnotes.AllocLinkId();
    return id >= 0 && footnotes.CreateLink(id, 0, 0, 0) == 1 ? id : int16_t{-1};
}

int16_t NewNumbering(vlk::CNumberingSettings& numbering, int16_t level) {
    const int16_t id = numbering.AllocLinkId();
    return id >= 0 && numbering.CreateLink(level, -1, id) == 1 ? id : int16_t{-1};
}

// Every field's result recomputed in text order; the number of fields rewritten.
int32_t Refresh(vlk::CTextFieldAccess& fields) {
    int32_t rewritten = 0;
    for (int32_t pos = 0; fields.NextFieldAt(pos, -1) != 0; ++pos) {
        vlk::FieldResultReport report;
        report.page = 1;
        static_cast<void>(fields.UpdateFieldResult(pos, report));
        rewritten += report.updated;
    }
    return rewritten;
}

// The body's fields, written from the end backwards: every 40th field a footnote mark, the
// rest numbering fields (a chapter, then four sections).
bool AddFields(vlk::CDocumentModel& model, vlk::CTextFieldAccess& fields, int32_t scale) {
    vlk::CFootnoteManager* footnotes = model.GetFootnoteSettings(0);
    vlk::CNumberingSettings* numbering = model.GetNumberingSettings(0);
    if (footnotes == nullptr || numbering == nullptr) return false;
    const int32_t total = (kFootnotes + kNumberings) * scale;
    const int32_t everyFootnote = (kFootnotes + kNumberings) / kFootnotes;
    int32_t placedFootnotes = 0;
    std::vector<std::pair<uint16_t, int16_t>> order;
    for (int32_t i = 0, chapterCount = 0; i < total; ++i) {
        if (i % everyFootnote == 0 && placedFootnotes < kFootnotes * scale) {
            order.emplace_back(vlk::CFootnoteManager::kMarkKind, NewFootnote(*footnotes));
            ++placedFootnotes;
        } else {
            order.emplace_back(vlk::CNumberingSettings::kNumberingKind,
                               NewNumbering(*numbering, chapterCount++ % 5 == 0 ? int16_t{0} : int16_t{1}));
        }
        if (order.back().second < 0) return false;
    }
    // Written at the end in order (positions given by the text as it grows).
    for (const auto& [kind, id] : order) {
        const int32_t end = fields.GetStore()->GetCount() - 1;
        if (!InsertLinkField(fields, end, kind, id)) return false;
    }
    return true;
}

void BM_RenumberAfterAnInsertAtTheStart(benchmark::State& state) {
    const auto scale = static_cast<int32_t>(state.range(0));
    std::unique_ptr<bench_support::SampleDocument> document = bench_support::SampleDocument::Create(u"本文");
    vlk::CDocumentModel* model = document != nullptr ? vlk::GetDocumentModel(document->Control()) : nullptr;
    if (model == nullptr || model->GetTextStores() == nullptr) {
        state.SkipWithError("no document");
        return;
    }
    vlk::CTextFieldAccess fields(&document->Body(), model->GetTextStores()->GetTextDocument());
    if (!AddFields(*model, fields, scale)) {
        state.SkipWithError("the fields did not go in");
        return;
    }
    static_cast<void>(Refresh(fields));
    vlk::CFootnoteManager& footnotes = *model->GetFootnoteSettings(0);
    vlk::CNumberingSettings& numbering = *model->GetNumberingSettings(0);
    for (auto _ : state) {
        // A new footnote and a new chapter at the start; every number after them moves.
        const int16_t footnote = NewFootnote(footnotes);
        const int16_t chapter = NewNumbering(numbering, 0);
        if (footnote < 0 || chapter < 0 || !InsertLinkField(fields, 0, vlk::CNumberingSettings::kNumberingKind, chapter) ||
            !InsertLinkField(fields, 0, vlk::CFootnoteManager::kMarkKind, footnote)) {
            state.SkipWithError("the insert failed");
            return;
        }
        footnotes.InvalidateFrom(0);
        numbering.InvalidateFrom(0, {0, 0});
        const int32_t rewritten = Refresh(fields);
        state.PauseTiming();
        if (rewritten < (kFootnotes + kNumberings) * scale / 2) {
            state.SkipWithError("the numbers did not move");
            return;
        }
        // Both fields go again, and the numbers settle back.
        for (int k = 0; k < 2; ++k) {
            if (fields.RemoveField(0) <= 0) {
                state.SkipWithError("the fields did not go");
                return;
            }
        }
        footnotes.InvalidateFrom(0);
        numbering.InvalidateFrom(0, {0, 0});
        static_cast<void>(Refresh(fields));
        state.ResumeTiming();
    }
    state.counters["fields"] = static_cast<double>((kFootnotes + kNumberings) * scale);
}
BENCHMARK(BM_RenumberAfterAnInsertAtTheStart)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(1)->Arg(2);

}  // namespace
