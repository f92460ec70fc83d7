// 100,000 records of comma-separated merge data in code page 932 (five fields each: a number,
// two texts cut from the generated Japanese sample text, one of them quoted and holding a comma,
// an amount and a half-width katakana text) decoded into field values as a merge-data source
// reads a text file: 512-byte windows, the unconsumed rest carried over, room for 256 values a
// call, and the values appended to one text. The fields per line are counted the same way.
//
// With KELTO_MERGE_CSV_OUT set, the file is also written there, so that another reader can be
// timed on the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "bench/support/sample_text.h"
#include "control/mergedata/merge_text_decoders.h"
#include "platform/text/code_page_932.h"

namespace {

using namespace vlk;

constexpr int32_t kRecords = 100000;
constexpr uint16_t kFieldsPerRecord = 5;
constexpr size_t kWindowBytes = 512;
constexpr size_t kValuesPerCall = 256;

// A piece of the sample text without line ends, about `length` characters from `start`.
std::u16string SamplePiece(const std::u16string& text, size_t start, size_t length) {
    std::u16string piece = text.substr(start % (text.size() - length), length);
    std::replace(piece.begin(), piece.end(), u'\n', u'\u3000');
    return piece;
}

std::string MakeCsv() {
    const std::u16string& text = bench_support::GeneratedSampleText(100);
    if (text.size() < 64) return {};
    std::u16string csv;
    for (int32_t i = 0; i < kRecords; ++i) {
        const size_t start = static_cast<size_t>(i) * 37;
        for (const char c : std::to_string(i)) csv += static_cast<char16_t>(c);
        csv += u",\"" + SamplePiece(text, start, 8 + i % 9) + u"," + SamplePiece(text, start + 11, 4) + u"\",";
        csv += SamplePiece(text, start + 23, 12 + i % 13) + u",";
        for (const char c : std::to_string(i * 7 % 100000)) csv += static_cast<char16_t>(c);
        csv += u",\uFF83\uFF9E\uFF70\uFF80\r\n";  // half-width katakana
    }
    return plat::Utf16ToCp932Lossy(csv);
}

const std::string& Csv() {
    static const std::string csv = [] {
        std::string bytes = MakeCsv();
        if (const char* out = std::getenv("KELTO_MERGE_CSV_OUT")) std::ofstream(out, std::ios::binary) << bytes;
        return bytes;
    }();
    return csv;
}

void BM_DecodeCsvRecords(benchmark::State& state) {
    const std::string& csv = Csv();
    if (csv.empty()) {
        state.SkipWithError("no sample text");
        return;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(csv.data()), csv.size());
    std::u16string values;
    for (auto _ : state) {
        values.clear();
        MergeFieldSplitter splitter;
        splitter.SetRecordLength(kFieldsPerRecord);
        CommaDecodeState decode{comma_quote::kNone, true};
        char16_t out[kValuesPerCall];
        size_t position = 0;
        while (position < bytes.size()) {
            size_t produced = 0;
            size_t consumed = 0;
            const auto window = bytes.subspan(position, std::min(kWindowBytes, bytes.size() - position));
            if (DecodeCommaText(out, produced, window, consumed, decode, splitter) != 1 || consumed + produced == 0) break;
            values.append(out, produced);
            position += consumed;
        }
        if (std::count(values.begin(), values.end(), kRecordEnd) != kRecords) state.SkipWithError("records lost");
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["records"] = kRecords;
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeCsvRecords)->Unit(benchmark::kMillisecond);

void BM_CountCsvFields(benchmark::State& state) {
    const std::string& csv = Csv();
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(csv.data()), csv.size());
    for (auto _ : state) {
        CommaFieldCount count;
        size_t position = 0;
        while (position < bytes.size()) {
            size_t consumed = 0;
            (void)CountCommaFields(bytes.subspan(position, std::min(kWindowBytes, bytes.size() - position)), consumed, count);
            position += consumed;
        }
        if (count.largest != kFieldsPerRecord) state.SkipWithError("fields miscounted");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CountCsvFields)->Unit(benchmark::kMillisecond);

}  // namespace
