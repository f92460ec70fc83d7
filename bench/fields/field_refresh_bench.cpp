// The field refresh of a load over the generated sample text of about 1,000 pages holding 2,000
// fields spread evenly through its body: 1,000 date fields that show the current date and 1,000
// document-information fields that show the file name. Every run moves the clock on a day and
// renames the file, so that every field takes a new result. The figure is milliseconds per
// refresh of all 2,000; argument 0 times the walk alone (no values written), 1 the refresh.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fieldhandlers/field_refresh.h"
#include "control/fieldhandlers/field_value_refresher.h"
#include "control/fieldhandlers/field_value_source.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/fields/doc_info_values.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace {

constexpr int32_t kFields = 2000;

class BenchSource final : public vlk::IFieldValueSource {
public:
    plat::PropertyMoment CurrentMoment() override { return now; }
    vlk::DocInfoSource Information() override { return {&info, nullptr}; }

    plat::PropertyMoment now{2026, 1, 1, 9, 0, 0};
    plat::DocumentInformation info;
};

// Puts the fields into the body from its end backwards, so that the places worked out first
// stay where they were; none goes inside a surrogate pair.
bool AddFields(vlk::CTextStore& body, vlk::ITextDocument* model) {
    vlk::CTextFieldAccess fields(&body, model);
    const int32_t length = body.GetCount() - 1;
    if (length < kFields * 2) return false;
    vlk::CDateFieldSettings date;
    date.Format.YearType = 1;
    date.Format.PunctualMarkType = 3;
    date.Format.NumeralType = 2;
    const std::vector<char16_t> dateData = vlk::value_field::EncodeDate(date, {});
    const std::vector<char16_t> infoData = vlk::value_field::EncodeDocInfo(0);
    const std::u16string name = u"ﾌｧｲﾙ名";
    const std::u16string blank = u" ";
    for (int32_t i = kFields - 1; i >= 0; --i) {
        int32_t at = static_cast<int32_t>(static_cast<int64_t>(length) * (i + 1) / (kFields + 1));
        char16_t unit = 0;
        if (body.GetChars(at, 1, &unit) == 0) return false;
        if (unit >= 0xDC00 && unit < 0xE000) ++at;
        const bool isDate = i % 2 == 0;
        const std::vector<char16_t>& data = isDate ? dateData : infoData;
        const uint32_t flags = vlk::value_field::AtPositionAttributes(
            isDate ? vlk::value_field::kComputedAttributes : vlk::value_field::kDocInfoComputedAttributes);
        if (fields.InsertField(at, isDate ? vlk::value_field::kDateKind : vlk::value_field::kDocInfoKind, flags, 0,
                               data.data(), static_cast<int32_t>(data.size()), 0, 1, 1, blank.data(), nullptr,
                               nullptr) <= 0) {
            return false;
        }
        if (!isDate && fields.InsertParam(at, vlk::value_field::kNameKey, 0, static_cast<int32_t>(name.size()),
                                          name.data(), nullptr, nullptr) <= 0) {
            return false;
        }
    }
    return true;
}

void BM_RefreshOf2000FieldsAtLoad(benchmark::State& state) {
    std::unique_ptr<bench_support::SampleDocument> document =
        bench_support::SampleDocument::Create(bench_support::GeneratedSampleText());
    vlk::CDocumentModel* model = document != nullptr ? vlk::GetDocumentModel(document->Control()) : nullptr;
    if (model == nullptr || model->GetTextStores() == nullptr) {
        state.SkipWithError("no sample document");
        return;
    }
    if (!AddFields(document->Body(), model->GetTextStores()->GetTextDocument())) {
        state.SkipWithError("the fields did not go in");
        return;
    }
    BenchSource source;
    vlk::CFieldValueRefresher values(source);
    const bool walkOnly = state.range(0) == 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++run;
        source.now.day = static_cast<uint16_t>(1 + run % 28);
        source.info.SetPath(u"/docs/report" + std::u16string(1, static_cast<char16_t>(u'a' + run % 26)) + u".qkd");
        state.ResumeTiming();
        vlk::CFieldRefresh refresh(*model->GetTextStores(), nullptr, walkOnly ? nullptr : &values);
        const bool whole = refresh.UpdateAll(vlk::field_refresh::kDocumentInfo | vlk::field_refresh::kCurrentDateTime,
                                             vlk::field_refresh::kAllTexts, false);
        if (!whole || refresh.GetMatchedCount() != kFields) {
            state.SkipWithError("the refresh did not reach every field");
            return;
        }
    }
}
BENCHMARK(BM_RefreshOf2000FieldsAtLoad)->Unit(benchmark::kMillisecond)->Iterations(50)->Arg(0)->Arg(1);

}  // namespace
