// The whole generated sample text of about 1,000 pages saved as an HTML page through the
// document object of a fresh engine, as a user saves a copy as a web page. Each run happens in a
// child process of its own, so that its peak resident memory is its own (it starts with what
// the parent held at the fork, reported as base_rss_MiB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/layout/sample_document.h"
#include "bench/support/child_run.h"
#include "common/macro_args.h"
#include "control/automation/document/vireon_document.h"
#include "control/fileio/file_results.h"
#include "platform/util/utf16_string.h"

namespace {

using Clock = std::chrono::steady_clock;


struct Figures {
    double seconds = 0;
    long peakKiB = 0;
    uintmax_t bytes = 0;
    uint32_t code = 1;
};

[[nodiscard]] uint32_t SaveCopyAsHtml(vlk::CVireonDocument& document, const std::u16string& path) {
    kelto::CMacroArgSpec name;
    name.SetWide(path.c_str());
    kelto::CMacroArgSpec type;
    type.SetWide(u"HTML");
    const kelto::CMacroArgSpec none;
    const std::array<const kelto::CMacroArgSpec*, 5> specs{&name, &none, &none, &none, &type};
    kelto::CMacroArgs arguments(static_cast<int32_t>(specs.size()));
    arguments.SetFromSpecs(specs);
    return document.SaveCopyAs(arguments).code;
}

// Fills a fresh engine with the sample text and saves it; runs in the child.
Figures SavePage(const std::u16string& text, const std::filesystem::path& file) {
    Figures figures;
    const std::unique_ptr<bench_support::SampleDocument> engine = bench_support::SampleDocument::Create(text);
    if (engine != nullptr) {
        vlk::CVireonDocument document(engine->Control());
        if (document.InitResult() == vlk::file_result::kOk) {
            const Clock::time_point start = Clock::now();
            figures.code = SaveCopyAsHtml(document, plat::Utf8ToUtf16(file.string()));
            figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            std::error_code ignored;
            figures.bytes = std::filesystem::file_size(file, ignored);
        }
    }
    figures.peakKiB = bench_support::PeakResidentKiB();
    return figures;
}

void BM_SaveHtmlPage(benchmark::State& state) {
    const std::u16string& text = bench_support::GeneratedSampleText();
    if (text.empty()) {
        state.SkipWithError("the sample text could not be generated");
        return;
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kelto-html-save-bench-" + std::to_string(::getpid()) + ".htm");
    Figures figures;
    const long baseKiB = bench_support::PeakResidentKiB();
    for (auto _ : state) {
        const std::optional<Figures> measured = bench_support::RunInChild([&] { return SavePage(text, file); });
        if (!measured || measured->code != 0) {
            const std::string why = "the page was not saved: code " + std::to_string(measured ? measured->code : 0);
            state.SkipWithError(why.c_str());
            break;
        }
        figures = *measured;
        state.SetIterationTime(figures.seconds);
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    state.counters["page_MiB"] = static_cast<double>(figures.bytes) / (1024.0 * 1024.0);
    state.counters["text_units"] = static_cast<double>(text.size());
    state.counters["peak_rss_MiB"] = static_cast<double>(figures.peakKiB) / 1024.0;
    state.counters["base_rss_MiB"] = static_cast<double>(baseKiB) / 1024.0;
}

BENCHMARK(BM_SaveHtmlPage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
