// Reads arbitrary bytes as a document's "AbstractRange" stream. What loads must save and load
// back to the same ranges.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/abstract_range_table.h"
#include "platform/storage/memory_storage.h"

namespace {

// The same name is used to write the fuzz bytes and to open both storages, so the first load reads
// exactly what was planted and the second reads what SaveRanges left under that name.
constexpr char16_t kStreamName[] = u"AbstractRange";
constexpr uint32_t kWriteMode = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;
// Flat looks only at these two keys, so ranges held under another key would not be compared.
constexpr int16_t kKeys[] = {vlk::CAbstractRangeTable::kPickedOut, vlk::CAbstractRangeTable::kHiddenBySelectList};

int32_t LoadFrom(plat::IStorage* storage, vlk::CAbstractRangeTable& table) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(kStreamName, plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) {
        return vlk::engine_result::kOk;  // no element: no ranges
    }
    return table.LoadRanges(stream.Get());
}

std::vector<int32_t> Flat(const vlk::CAbstractRangeTable& table) {
    std::vector<int32_t> values;
    for (const int16_t key : kKeys) {
        // The count goes ahead of each key's pairs, so a range that moves to the other key changes
        // the result: a single range 2 to 5 gives 1, 2, 5, 0 under the first key and 0, 1, 2, 5
        // under the second.
        values.push_back(table.RangeCount(key));
        for (int32_t i = 0; i < table.RangeCount(key); ++i) {
            values.push_back(table.GetRange(i, key)->start);
            values.push_back(table.GetRange(i, key)->end);
        }
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::CreateMemoryStorage(storage.Out()) != plat::S_OK) std::abort();
    {
        // The inner block releases this exclusive stream before LoadFrom opens the same name
        // again.
        plat::ComPtr<plat::IStream> stream;
        if (storage->CreateStream(kStreamName, kWriteMode, stream.Out()) != plat::S_OK) std::abort();
        uint32_t written = 0;
        // Empty input skips the write but leaves a stream of zero length, so LoadRanges still runs
        // on it instead of the missing-element path being taken.
        if (size > 0 && stream->Write(data, static_cast<uint32_t>(size), &written) != plat::S_OK) std::abort();
    }
    vlk::CAbstractRangeTable table(nullptr);
    if (LoadFrom(storage.Get(), table) != vlk::engine_result::kOk) return 0;

    plat::ComPtr<plat::IStorage> saved;
    if (plat::CreateMemoryStorage(saved.Out()) != plat::S_OK) std::abort();
    if (table.SaveRanges(saved.Get()) != vlk::engine_result::kOk) return 0;
    vlk::CAbstractRangeTable again(nullptr);
    // The load has to succeed before the ranges are compared. If the save left no stream, LoadFrom
    // reports success with an empty table, and the comparison then aborts when the first table
    // held ranges.
    if (LoadFrom(saved.Get(), again) != vlk::engine_result::kOk || Flat(again) != Flat(table)) std::abort();
    return 0;
}
