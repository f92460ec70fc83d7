// StyleFormats.Item by name among 1,000 paragraph styles of a document, called through the
// member table as a host calls it: the sheet's name lookup and the item of the style, found in
// the collection's slots (every style's item made before the clock runs) and refreshed from the
// sheet. The figure is microseconds per lookup.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/layout/sample_document.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "control/automation/formats/style_formats.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kStyles = 1000;

std::u16string StyleName(int32_t index) {
    std::u16string name = u"段落";
    for (const char digit : std::to_string(index)) name.push_back(static_cast<char16_t>(u'０' + (digit - '0')));
    return name;
}

// Item(name) by the member table; false when it gave no item.
bool ItemByName(kelto::CDispatchPart& collection, const std::u16string& name) {
    kelto::CMacroArgs args(1);
    kelto::CMacroString text;
    text.AssignWide(name.c_str());
    args.GetItemAt(0)->SetString(text);
    args.GetItemAt(0)->TakeOwnership();
    kelto::CMacroValue result;
    collection.InvokeByDispid(collection.GetDispidOfName(u"Item"), u"Item", 1, args, result);
    return result.GetType() == kelto::macro_type::kObject;
}

void BM_StyleFormatsItemByName(benchmark::State& state) {
    const auto document = bench_support::SampleDocument::Create(u"本文");
    vlk::CDocumentModel* model = document != nullptr ? vlk::GetDocumentModel(document->Control()) : nullptr;
    if (model == nullptr) {
        state.SkipWithError("no document");
        return;
    }
    vlk::CTextLayoutStyle record{};
    vlk::ResetTextLayoutStyle(record);
    std::vector<std::u16string> names;
    for (int32_t index = 0; index < kStyles; ++index) {
        names.push_back(StyleName(index));
        if (model->GetStyleSheet()->AddTextStyle(record, names.back(), nullptr, vlk::CLayoutStyleSheet::kAnyStyleId) != 0) {
            state.SkipWithError("no style");
            return;
        }
    }
    auto* formats = new vlk::CStyleFormats(document->Control(), vlk::CStyleFormats::kDocumentKind, nullptr);
    const plat::ComPtr<kelto::CDispatchPart> collection = kelto::AdoptDispatch(formats);
    for (const std::u16string& name : names) {
        if (!ItemByName(*collection.Get(), name)) {
            state.SkipWithError("no item");
            return;
        }
    }
    size_t next = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // A name from all over the list, the last ones the slowest to find.
        const bool found = ItemByName(*collection.Get(), names[next]);
        const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (!found) {
            state.SkipWithError("no item");
            break;
        }
        state.SetIterationTime(elapsed);
        next = (next + 389) % names.size();
    }
    formats->ReleaseItems();
}

}  // namespace

BENCHMARK(BM_StyleFormatsItemByName)->UseManualTime()->Unit(benchmark::kMicrosecond);
