// Laying out the generated Japanese sample text with footnotes and rubies against the plain
// text: the same paragraphs, one in kNoteEvery carrying a footnote reference at its end (its
// footnote at the foot of the page) and one in kRubyEvery a ruby over two of its characters.
// Each run lays out both documents from scratch and reports the time and the peak of memory
// of each and their ratios, for 2.5 %, 5 % and all of the 1,000-page text, so that the figure
// per page shows whether the specials keep the layout linear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/layout/sample_document.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "tests/support/footnote_document.h"
#include "tests/support/test_allocator.h"

namespace {

using namespace vlk;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

constexpr int32_t kNoteEvery = 12;
constexpr int32_t kRubyEvery = 6;
constexpr char16_t kParagraphEnd = u'\n';

// The first per-mille share of the text, cut after a paragraph end.
std::u16string_view LeadingShare(std::u16string_view text, int32_t perMille) {
    size_t end = text.size() * static_cast<size_t>(perMille) / 1000;
    if (end >= text.size()) return text;
    const size_t paragraph = text.find(kParagraphEnd, end);
    return paragraph == std::u16string_view::npos ? text : text.substr(0, paragraph + 1);
}

std::vector<test_support::BodyPiece> Paragraphs(std::u16string_view text) {
    std::vector<test_support::BodyPiece> pieces;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(kParagraphEnd, start);
        end = end == std::u16string_view::npos ? text.size() : end + 1;
        test_support::BodyPiece piece{std::u16string(text.substr(start, end - start)), {}};
        if (pieces.size() % kNoteEvery == kNoteEvery / 2) {
            piece.note = u"脚注" + std::u16string(text.substr(start, std::min<size_t>(40, end - start - 1)));
        }
        pieces.push_back(std::move(piece));
        start = end;
    }
    return pieces;
}

struct SpecialsDocument {
    std::unique_ptr<SampleDocument> document;
    int32_t rubies = 0;
    int32_t footnotes = 0;
};

SpecialsDocument MakeSpecials(std::u16string_view text) {
    SpecialsDocument made{SampleDocument::Create(u""), 0, 0};
    if (made.document == nullptr) return made;
    const std::vector<test_support::BodyPiece> pieces = Paragraphs(text);
    for (const test_support::BodyPiece& piece : pieces) made.footnotes += piece.note.empty() ? 0 : 1;
    if (!test_support::SetFootnotesAtPageFoot(made.document->Control(), 1, 400) ||
        !test_support::AddBodyWithFootnotes(made.document->Control(), pieces)) {
        made.document.reset();
        return made;
    }
    // Two text columns from the start of the body: enabled once column sections lay out.
    // if (!AddTwoColumnSection(made.document->Control())) made.document.reset();
    made.rubies = test_support::WrapParagraphStartsInRuby(made.document->Body(), kRubyEvery, u"るび");
    if (made.rubies < 0) made.document.reset();
    return made;
}

struct LayoutFigure {
    Clock::duration elapsed{};
    size_t peak = 0;
    bool complete = true;
    int64_t pagesSetUp = 0;  // pages set up, counting each again, over the runs
};

void LayOut(CALayoutManager& manager, LayoutFigure& figure) {
    (void)manager.ClearPagination();
    manager.ResetFlowCounters();
    const alloc_test::AllocationMeter meter;
    const Clock::time_point start = Clock::now();
    (void)manager.LayoutAll();
    figure.elapsed += Clock::now() - start;
    figure.peak = std::max(figure.peak, meter.PeakBytes());
    figure.complete = figure.complete && manager.IsMainTextComplete() == 1;
    figure.pagesSetUp += manager.GetFlowCounters().PagesSetUp;
}

// The argument is the share of the 1,000-page text in per mille.
void BM_LayoutWithFootnotesAndRubies(benchmark::State& state) {
    const std::u16string& sample = bench_support::GeneratedSampleText();
    if (sample.empty()) {
        state.SkipWithError("the sample text could not be generated");
        return;
    }
    const std::u16string_view text = LeadingShare(sample, static_cast<int32_t>(state.range(0)));
    static std::map<int64_t, std::pair<std::unique_ptr<SampleDocument>, SpecialsDocument>> documents;
    auto& [plain, specials] = documents[state.range(0)];
    if (plain == nullptr) plain = SampleDocument::Create(text);
    if (specials.document == nullptr) specials = MakeSpecials(text);
    if (plain == nullptr || specials.document == nullptr) {
        state.SkipWithError("the documents could not be set up");
        return;
    }
    LayoutFigure plainFigure;
    LayoutFigure specialsFigure;
    for (auto _ : state) {
        LayOut(plain->Manager(), plainFigure);
        LayOut(specials.document->Manager(), specialsFigure);
    }
    if (!plainFigure.complete || !specialsFigure.complete) {
        state.SkipWithError("the pagination did not reach the end of the text");
        return;
    }
    const auto ms = [&](const LayoutFigure& figure) {
        return std::chrono::duration<double, std::milli>(figure.elapsed).count() / static_cast<double>(state.iterations());
    };
    const double pages = static_cast<double>(specials.document->Manager().GetLastShownPage() + 1);
    state.counters["pages"] = pages;
    state.counters["footnotes"] = specials.footnotes;
    state.counters["rubies"] = specials.rubies;
    state.counters["plain_ms"] = ms(plainFigure);
    state.counters["specials_ms"] = ms(specialsFigure);
    state.counters["specials_us_per_page"] = ms(specialsFigure) * 1000.0 / pages;
    state.counters["time_ratio"] = ms(specialsFigure) / ms(plainFigure);
    // How often the footnote placement makes the flow set pages up again.
    state.counters["pages_set_up_ratio"] =
        static_cast<double>(specialsFigure.pagesSetUp) / static_cast<double>(std::max<int64_t>(1, plainFigure.pagesSetUp));
    state.counters["plain_peak_bytes"] = static_cast<double>(plainFigure.peak);
    state.counters["specials_peak_bytes"] = static_cast<double>(specialsFigure.peak);
    state.counters["memory_ratio"] = static_cast<double>(specialsFigure.peak) / static_cast<double>(plainFigure.peak);
}
BENCHMARK(BM_LayoutWithFootnotesAndRubies)
    ->ArgName("per_mille")
    ->Arg(25)
    ->Arg(50)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
