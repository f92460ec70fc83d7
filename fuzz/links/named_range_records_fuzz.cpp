// Reads arbitrary bytes as the named-range table's two record bodies (the first byte splits
// them). Names that load must write back and load again to the same names.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/links/named_range_table.h"
#include "fuzz/common/fuzz_stream.h"

namespace {

using kelto::fuzz::Check;
using kelto::fuzz::StreamOf;

std::vector<std::u16string> NamesOf(const vlk::CNamedRangeTable& table) {
    std::vector<std::u16string> names;
    // Names are collected in index order, so the comparison also fails on reordering. Each id in
    // the index must be one that Find knows, since its result is dereferenced at once.
    for (const uint16_t id : table.Index()) names.push_back(table.Find(id)->name);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    // The first byte counts in steps of four, up to 1020, and is capped at what is there: a 3
    // gives 12 bytes of names, but with only 10 bytes available all 10 are names and the items are
    // empty.
    const size_t split = std::min<size_t>(bytes.size(), size_t{data[0]} * 4);
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    const plat::ComPtr<plat::IStream> names = StreamOf(storage.Get(), u"n", bytes.first(split));
    const plat::ComPtr<plat::IStream> items = StreamOf(storage.Get(), u"i", bytes.subspan(split));
    if (!names || !items) return 0;

    vlk::CNamedRangeTable table;
    Check(table.Init(nullptr) == 1);
    const int32_t readNames = table.ReadNamedRangesFirst(names.Get(), static_cast<uint32_t>(split));
    const int32_t readItems = table.ReadNamedRangesSecond(items.Get(), static_cast<uint32_t>(bytes.size() - split));
    // The check comes after both reads, so the item records may not bring names into a table whose
    // name records were refused.
    if (readNames != 1) Check(table.Count() == 0);
    if (readItems == 1) {
        // A few field numbers are tried, and one that resolves must lead to a name still in the
        // table.
        for (uint16_t field = 0; field < 8; ++field) {
            uint16_t id = 0;
            uint16_t item = 0;
            if (table.ResolveItemForRecord(field, id, item) == 1) Check(table.Find(id) != nullptr);
        }
    }
    if (readNames != 1) return 0;

    // Preparing comes before the write and must report as many names as the table holds.
    Check(table.PrepareNamedRanges() == static_cast<int32_t>(table.Count()));
    const plat::ComPtr<plat::IStream> saved = StreamOf(storage.Get(), u"s");
    if (!saved) return 0;
    int32_t written = 0;
    const uint32_t length = table.WriteNamedRangesFirst(saved.Get(), &written);
    Check(written == 1);
    // Writing left the position at the end of the records, so without going back to the start the
    // second table would find nothing to read.
    if (plat::Failed(saved->Seek(0, plat::STREAM_SEEK_SET, nullptr))) return 0;
    vlk::CNamedRangeTable again;
    Check(again.Init(nullptr) == 1);
    Check(again.ReadNamedRangesFirst(saved.Get(), length) == 1);
    // Only names are compared, because the item records are not written back here.
    Check(NamesOf(again) == NamesOf(table));
    return 0;
}
