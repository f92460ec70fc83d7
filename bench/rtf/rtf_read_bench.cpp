// The generated sample text of about 1,000 pages written as RTF the way word processors write
// Japanese (code page 932 bytes as hex escapes, a font and a colour table, every tenth paragraph
// centred and bold in a colour), read into a fresh text store and font table at every run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/sample_text.h"
#include "control/rtf/rtf_import.h"
#include "control/styles/font_table.h"
#include "control/textstore/text_store.h"
#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage.h"
#include "platform/text/code_page_932.h"

namespace {

void AppendCharacter(std::string& rtf, char16_t unit) {
    char escape[16];
    const std::optional<std::string> bytes = plat::Utf16ToCp932(std::u16string_view(&unit, 1));
    if (!bytes) {
        std::snprintf(escape, sizeof escape, "\\u%d?", static_cast<int16_t>(unit));
        rtf += escape;
        return;
    }
    for (const char byte : *bytes) {
        // Without the cast a signed char would compare below 0x80 and print sign-extended.
        const auto value = static_cast<uint8_t>(byte);
        // The second byte of a double-byte character can be a backslash or brace, which left bare
        // would be read as RTF syntax: 表 (95 5C) becomes \'95\'5c, while ア (83 41) becomes \'83A.
        if (value >= 0x80 || byte == '\\' || byte == '{' || byte == '}') {
            std::snprintf(escape, sizeof escape, "\\'%02x", value);
            rtf += escape;
        } else {
            rtf.push_back(byte);
        }
    }
}

std::string SampleRtf(const std::u16string& text) {
    // Entry 0 of the colour table is empty, so \cf1 means red.
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 IPAMincho;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}\\paperw11906\\paperh16838\r\n";
    int32_t paragraph = 0;
    bool open = false;
    for (const char16_t unit : text) {
        // Opening the group before looking at the unit gives an empty line its own \pard{}\par,
        // and a final newline starts no further paragraph.
        if (!open) {
            // Bold and colour sit inside the braces and end with them; centring lasts until the
            // next \pard.
            rtf += paragraph % 10 == 0 ? "\\pard\\qc{\\b\\cf1 " : "\\pard{";
            open = true;
        }
        if (unit == u'\n') {
            rtf += "}\\par\r\n";
            open = false;
            ++paragraph;
        } else if (unit == u'\t') {
            rtf += "\\tab ";
        } else if (unit >= 0x20) {
            // Other control units are dropped.
            AppendCharacter(rtf, unit);
        }
    }
    if (open) rtf += "}";
    rtf += "}";
    return rtf;
}

void BM_ReadSampleTextRtf(benchmark::State& state) {
    const std::u16string& text = bench_support::GeneratedSampleText();
    if (text.empty()) {
        state.SkipWithError("the sample text could not be generated");
        return;
    }
    const std::string rtf = SampleRtf(text);
    plat::ComPtr<plat::IStream> stream;
    uint32_t written = 0;
    if (plat::Failed(plat::CreateMemoryStream(stream.Out())) ||
        plat::Failed(stream->Write(rtf.data(), static_cast<uint32_t>(rtf.size()), &written))) {
        state.SkipWithError("the RTF could not be held");
        return;
    }
    int32_t units = 0;
    for (auto _ : state) {
        // The write, and then each import, moves the stream's position, so every run rewinds
        // first.
        if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) break;
        // Building and destroying the store and font table counts in the measured time.
        vlk::CTextStore store(nullptr, 0, false);
        vlk::CFontTable fonts(nullptr);
        if (vlk::ImportRtf(stream.Get(), store, fonts) != vlk::kRtfImported) {
            state.SkipWithError("the RTF did not read");
            return;
        }
        units = store.GetCount();
    }
    state.counters["rtf_mb"] = static_cast<double>(rtf.size()) / 1e6;
    state.counters["text_units"] = units;
}
BENCHMARK(BM_ReadSampleTextRtf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
