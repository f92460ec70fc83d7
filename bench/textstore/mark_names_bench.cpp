// Loading the "MarkTag" name stream of a document with the most marks a table holds (65,535),
// each name unique: once with the identifiers ascending, as a save writes them, and once
// descending. Reports the time per loaded name.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/util/byte_order.h"
#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/text_position_table.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;

constexpr uint32_t kNames = CTextPositionTable::kMaxMarkId + 1;
constexpr uint32_t kNameStreamMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

std::u16string NameOf(uint32_t id) {
    std::u16string name = u"見出し";
    for (const char digit : std::to_string(id)) name.push_back(static_cast<char16_t>(digit));
    return name;
}

// A "MarkTag" stream of kNames marks in a memory storage, positioned at its start.
plat::ComPtr<plat::IStream> MakeNameStream(plat::IStorage* storage, bool descending) {
    plat::ComPtr<plat::IStream> stream;
    if (storage->CreateStream(u"MarkTag", kNameStreamMode, stream.Out()) != plat::S_OK) return {};
    CBufStreamWriter writer(stream.Get());
    writer.WriteU32(plat::FourCharTag("Mark")).WriteU32(plat::FourCharTag("V.01")).WriteU16(static_cast<uint16_t>(kNames));
    for (uint32_t i = 0; i < kNames; ++i) {
        const uint32_t id = descending ? kNames - 1 - i : i;
        writer.WriteU16(static_cast<uint16_t>(id));
        writer.WriteCountedString(NameOf(id));
    }
    writer.Detach();
    return stream;
}

void BM_LoadMarkNames(benchmark::State& state) {
    const bool descending = state.range(0) != 0;
    plat::ComPtr<plat::IStorage> storage;
    if (plat::CreateMemoryStorage(storage.Out()) != plat::S_OK) {
        state.SkipWithError("no memory storage");
        return;
    }
    plat::ComPtr<plat::IStream> stream = MakeNameStream(storage.Get(), descending);
    if (!stream) {
        state.SkipWithError("the name stream cannot be made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<CTextPositionTable>(nullptr);
        const bool rewound = stream->Seek(0, plat::STREAM_SEEK_SET, nullptr) == plat::S_OK;
        state.ResumeTiming();
        if (!rewound) {
            state.SkipWithError("the name stream cannot be rewound");
            break;
        }
        if (table->LoadMarkNames(stream.Get()) != 1 || table->GetCount() != kNames) {
            state.SkipWithError("the names did not load");
            return;
        }
        uint16_t id = 0;
        if (!table->FindMarkByName(NameOf(kNames / 2), id) || id != kNames / 2) {
            state.SkipWithError("a loaded name is not found");
            return;
        }
        // The table's destruction is not part of the load.
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_LoadMarkNames)->ArgName("descending")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
