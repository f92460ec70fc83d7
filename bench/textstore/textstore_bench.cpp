// Typing into a long body text: 1,000,000 characters inserted one at a time at random
// positions through a text accessor, then read back through another accessor, one unit at a
// time and in chunks of 256. Reports the time per inserted and per read character.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>

#include "control/document/document_model.h"
#include "control/textstore/text_accessor.h"

namespace {

using namespace vlk;
using Clock = std::chrono::steady_clock;

constexpr int32_t kCharacters = 1'000'000;
constexpr int32_t kReadChunk = 256;

// Gives an accessor to the model's body text, or null when the model refuses. The caller ends its
// use with Release().
CStoreTextAccessor* MakeBodyAccessor(CDocumentModel& model) {
    void* out = nullptr;
    const AreaDescriptor body{AreaDescriptor::kBody, 0, 0, 0};
    if (model.CreateAreaObject(area_object_type::kTextAccessor, out, &body) == 0) return nullptr;
    // The void pointer is first turned back into CAreaObject and only then cast down, so that any
    // offset between base and derived class is applied.
    return static_cast<CStoreTextAccessor*>(static_cast<CAreaObject*>(out));
}

double NanosecondsPer(Clock::duration elapsed, int64_t operations) {
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(operations);
}

void BM_BodyTypingAtRandomPositions(benchmark::State& state) {
    const auto characters = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        CDocumentModel model;
        if (model.Open(nullptr) != 1) {
            state.SkipWithError("the document model did not open");
            return;
        }
        // Two accessors on one model: what the writer inserts has to be visible through the
        // reader.
        CStoreTextAccessor* writer = MakeBodyAccessor(model);
        CStoreTextAccessor* reader = MakeBodyAccessor(model);
        if (writer == nullptr || reader == nullptr) {
            state.SkipWithError("no body text accessor");
            return;
        }
        std::mt19937 random(20240601);
        uint64_t typedSum = 0;

        const Clock::time_point insertStart = Clock::now();
        for (int32_t i = 0; i < characters; ++i) {
            // The remainder is 0 to 0x55, giving units from 0x3041 to 0x3096.
            const auto unit = static_cast<char16_t>(0x3041 + random() % 0x56);  // hiragana
            // The length includes one closing element, so the modulus is 1 even for an empty body.
            // After three inserts it is 4, and positions 0 to 3 all lie at or before the closing
            // element, which stays last.
            const auto pos = static_cast<int32_t>(random() % static_cast<uint32_t>(writer->GetLength()));
            if (writer->InsertChars(pos, 1, &unit) != 1) {
                state.SkipWithError("insert refused");
                return;
            }
            // A sum does not depend on order, which suits random positions. It needs 64 bits: a
            // million units of about 12,400 exceed 32 bits.
            typedSum += unit;
        }
        const Clock::duration insertTime = Clock::now() - insertStart;

        const Clock::time_point unitReadStart = Clock::now();
        uint64_t unitSum = 0;
        for (int32_t pos = 0; pos < characters; ++pos) unitSum += reader->GetChar(pos);
        // Also marks the end of the unit-by-unit reading.
        const Clock::time_point chunkReadStart = Clock::now();
        char16_t chunk[kReadChunk];
        uint64_t chunkSum = 0;
        for (int32_t pos = 0; pos < characters; pos += kReadChunk) {
            // The last chunk may be short: 1,000,000 is 3,906 chunks of 256 and one of 64.
            const int32_t got = reader->GetChars(pos, std::min(kReadChunk, characters - pos), chunk);
            for (int32_t i = 0; i < got; ++i) chunkSum += chunk[i];
        }
        const Clock::time_point readEnd = Clock::now();

        // The extra 1 is the closing element.
        if (reader->GetLength() != characters + 1 || unitSum != typedSum || chunkSum != typedSum) {
            state.SkipWithError("the text read back differs from what was typed");
        }
        state.counters["insert_ns_per_char"] = NanosecondsPer(insertTime, characters);
        state.counters["read_unit_ns_per_char"] = NanosecondsPer(chunkReadStart - unitReadStart, characters);
        state.counters["read_chunk_ns_per_char"] = NanosecondsPer(readEnd - chunkReadStart, characters);
        // Both accessors are released before the model goes at the end of the iteration.
        writer->Release();
        reader->Release();
    }
    state.SetItemsProcessed(state.iterations() * characters);
}
BENCHMARK(BM_BodyTypingAtRandomPositions)->Arg(kCharacters)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
