// Key-table files come from outside: any bytes either read as a whole table or are refused; a
// table read writes again into bytes that read back as the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "host/objects/key_table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kMaxKeys = 1024;
    const auto read = khost::ParseKeyTable(std::span<const uint8_t>(data, size), kMaxKeys);
    if (!read) return 0;
    const auto again = khost::ParseKeyTable(khost::EncodeKeyTable(*read), kMaxKeys);
    if (!again || *again != *read) std::abort();
    return 0;
}
