// Reads arbitrary bytes as the merge table stream (kind 0x1F) of a version-6 document: the field
// count is at most 999 or unreadable, the separator reads with the definition, and no name is
// longer than 17 bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/mergedata/v6_merge_table.h"
#include "fuzz/common/fuzz_stream.h"

using kelto::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    const auto table = kelto::fuzz::StreamOf(storage.Get(), u"table", std::span<const uint8_t>(data, size));
    if (table.Get() == nullptr) return 0;
    const uint16_t count = vlk::GetTableFieldCount(table.Get());
    Check(count <= vlk::kMaxMergeTableFields || count == vlk::kMergeTableCountUnreadable);
    vlk::MergeTableSeparator separator{};
    Check((vlk::GetTableSeparator(table.Get(), separator) == 1) == (count != vlk::kMergeTableCountUnreadable));
    if (count == vlk::kMergeTableCountUnreadable) return 0;
    std::vector<uint8_t> line;
    const uint16_t read = vlk::ReadTableNameLine(table.Get(), count, line);
    Check(read <= count && line.size() <= size_t{read} * (vlk::kMergeTableMaxNameLength + 2));
    return 0;
}
