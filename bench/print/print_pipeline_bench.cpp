// The generated Japanese sample text as a document's body, laid out and printed through the
// control's document printer into a PDF file, in horizontal and in vertical writing: the texts
// of 1,000 and 3,000 pages, and to show how the time grows from small documents those of 25 and
// 50 pages. Each run happens in a child process of its own, so that its peak resident memory is
// its own: the figures are seconds for layout plus PDF, pages per second, and the child's peak
// resident set (which starts with what the parent held at the fork, reported as base_rss_MiB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/support/child_run.h"
#include "bench/support/sample_text.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"
#include "platform/registry/registry.h"
#include "tests/support/vertical_writing.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double layoutSeconds = 0;
    double printSeconds = 0;
    int32_t papers = 0;
    long peakKiB = 0;
    int ok = 0;
};

// Lays the text out and prints it into the file; runs in the child.
Figures LayOutAndPrint(bool vertical, std::u16string_view text, const std::filesystem::path& pdf) {
    Figures figures;
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    {
        vlk::CVireonControl control;
        vlk::HeadlessUndoSite site(control);
        if (vlk::CreateEngine(control, site) == 1) {
            vlk::CDocumentModel* model = vlk::GetDocumentModel(control);
            const bool ready = model != nullptr && (!vertical || test_support::SetVerticalWriting(control));
            vlk::CTextStore* body =
                ready ? model->FindTextStore(vlk::AreaDescriptor{vlk::AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
            const auto n = static_cast<int32_t>(text.size());
            vlk::CALayoutManager* manager = vlk::GetLayoutManager(control);
            if (body != nullptr && manager != nullptr && n > 0 && body->InsertChars(0, n, text.data()) == n) {
                const auto start = Clock::now();
                const bool laidOut = manager->ResetLayout(0) == 1 && manager->LayoutAll() == 1;
                const auto laid = Clock::now();
                vlk::CDocumentPrinter* printer = vlk::GetDocumentPrinter(control);
                if (laidOut && printer != nullptr) {
                    printer->SetOutputPath(pdf);
                    vlk::CPrintRequest request;
                    vlk::InitPrintRequest(request, vlk::kPrintOut);
                    figures.ok = printer->PrintDocument(request, 1, nullptr) == 1 ? 1 : 0;
                }
                const auto printed = Clock::now();
                figures.layoutSeconds = std::chrono::duration<double>(laid - start).count();
                figures.printSeconds = std::chrono::duration<double>(printed - laid).count();
                while (manager->GetPaper(figures.papers) != nullptr) ++figures.papers;
            }
            control.DestroyEngine();
        }
    }
    (void)plat::InstallRegistry(previous);
    figures.peakKiB = bench_support::PeakResidentKiB();
    return figures;
}

void BM_LayOutAndPrint(benchmark::State& state) {
    const bool vertical = state.range(0) != 0;
    const std::u16string& text = bench_support::GeneratedSampleText(static_cast<int32_t>(state.range(1)));
    if (text.empty()) {
        state.SkipWithError("the sample text could not be generated");
        return;
    }
    const std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("kelto-print-bench-" + std::to_string(::getpid()) + ".pdf");
    Figures figures;
    const long baseKiB = bench_support::PeakResidentKiB();
    for (auto _ : state) {
        const std::optional<Figures> measured =
            bench_support::RunInChild([&] { return LayOutAndPrint(vertical, text, pdf); });
        if (measured) figures = *measured;
        if (!measured || figures.ok != 1) {
            state.SkipWithError("the document could not be laid out and printed");
            break;
        }
        state.SetIterationTime(figures.layoutSeconds + figures.printSeconds);
    }
    std::error_code ignored;
    const auto pdfBytes = std::filesystem::file_size(pdf, ignored);
    std::filesystem::remove(pdf, ignored);
    const double seconds = figures.layoutSeconds + figures.printSeconds;
    state.counters["pages"] = figures.papers;
    state.counters["layout_s"] = figures.layoutSeconds;
    state.counters["pdf_s"] = figures.printSeconds;
    state.counters["pages_per_s"] = seconds > 0 ? figures.papers / seconds : 0;
    state.counters["peak_rss_MiB"] = static_cast<double>(figures.peakKiB) / 1024.0;
    state.counters["base_rss_MiB"] = static_cast<double>(baseKiB) / 1024.0;
    state.counters["pdf_MiB"] = ignored ? 0.0 : static_cast<double>(pdfBytes) / (1024.0 * 1024.0);
}

BENCHMARK(BM_LayOutAndPrint)
    ->ArgNames({"vertical", "pages"})
    ->ArgsProduct({{0, 1}, {25, 50, 1000, 3000}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
