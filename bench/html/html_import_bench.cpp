// The generated Japanese sample text made into an HTML page of 5 MB (UTF-8): headings, centred
// paragraphs with strong and emphasised runs, lists of links, bordered tables and font sizes,
// then loaded through the document object of a fresh engine, as a user opens a page. Each run
// happens in a child process of its own, so that its peak resident memory is its own (it starts
// with what the parent held at the fork, reported as base_rss_MiB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bench/layout/sample_document.h"
#include "bench/support/child_run.h"
#include "common/macro_args.h"
#include "control/automation/document/vireon_document.h"
#include "control/fileio/file_results.h"
#include "control/textstore/text_store.h"
#include "platform/util/utf16_string.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kPageBytes = 5 * 1024 * 1024;

struct Figures {
    double seconds = 0;
    long peakKiB = 0;
    int32_t units = 0;
    int32_t result = -1;
};

// The page: the sample text's paragraphs in turn, with markup every few paragraphs, until the
// page holds kPageBytes.
std::string SamplePage(const std::u16string& text) {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>見本</title></head><body>\n";
    size_t start = 0;
    for (int32_t n = 0; page.size() < kPageBytes; ++n) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) {
            start = 0;
            continue;
        }
        const std::string paragraph = plat::Utf16ToUtf8(std::u16string_view(text).substr(start, end - start));
        start = end + 1;
        if (n % 40 == 0) page += "<h2>第" + std::to_string(n / 40 + 1) + "章</h2>\n";
        if (n % 10 == 0) {
            page += "<p align=\"center\"><strong><em>" + paragraph + "</em></strong></p>\n";
        } else if (n % 15 == 0) {
            page += "<ul>";
            for (int i = 0; i < 5; ++i) page += "<li><a href=\"part" + std::to_string(n + i) + ".htm\">項目</a>";
            page += "</ul>\n<p><font size=\"4\" color=\"#c00000\">" + paragraph + "</font></p>\n";
        } else if (n % 50 == 0) {
            page += "<table border=\"1\">";
            for (int row = 0; row < 3; ++row) {
                page += "<tr>";
                for (int column = 0; column < 4; ++column) page += row == 0 ? "<th>見出し</th>" : "<td>値</td>";
                page += "</tr>";
            }
            page += "</table>\n";
        } else {
            page += "<p>" + paragraph + "</p>\n";
        }
    }
    return page + "</body></html>\n";
}

[[nodiscard]] int32_t LoadByName(vlk::CVireonDocument& document, const std::u16string& path) {
    kelto::CMacroArgSpec name;
    name.SetWide(path.c_str());
    const std::array<const kelto::CMacroArgSpec*, 1> specs{&name};
    kelto::CMacroArgs arguments(1);
    arguments.SetFromSpecs(specs);
    return document.Load(arguments);
}

// Loads the page into a fresh engine; runs in the child.
Figures LoadPage(const std::filesystem::path& file) {
    Figures figures;
    const std::unique_ptr<bench_support::SampleDocument> engine = bench_support::SampleDocument::Create(u"");
    if (engine != nullptr) {
        vlk::CVireonDocument document(engine->Control());
        if (document.InitResult() == vlk::file_result::kOk) {
            const Clock::time_point start = Clock::now();
            figures.result = LoadByName(document, plat::Utf8ToUtf16(file.string()));
            figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            figures.units = engine->Body().GetCount();
        }
    }
    figures.peakKiB = bench_support::PeakResidentKiB();
    return figures;
}

void BM_ImportHtmlPage(benchmark::State& state) {
    const std::u16string& text = bench_support::GeneratedSampleText();
    if (text.empty()) {
        state.SkipWithError("the sample text could not be generated");
        return;
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kelto-html-bench-" + std::to_string(::getpid()) + ".htm");
    const std::string page = SamplePage(text);
    std::ofstream(file, std::ios::binary) << page;
    Figures figures;
    const long baseKiB = bench_support::PeakResidentKiB();
    for (auto _ : state) {
        const std::optional<Figures> measured = bench_support::RunInChild([&] { return LoadPage(file); });
        if (!measured || measured->result != 0) {
            state.SkipWithError("the page did not load");
            break;
        }
        figures = *measured;
        state.SetIterationTime(figures.seconds);
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    state.counters["page_MiB"] = static_cast<double>(page.size()) / (1024.0 * 1024.0);
    state.counters["units"] = figures.units;
    state.counters["peak_rss_MiB"] = static_cast<double>(figures.peakKiB) / 1024.0;
    state.counters["base_rss_MiB"] = static_cast<double>(baseKiB) / 1024.0;
}

BENCHMARK(BM_ImportHtmlPage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
