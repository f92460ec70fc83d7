// Key-table files come from outside: any bytes either read into records or answer a status, and
// records read write back to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "library/keys/key_table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const klib::KeyTableContents read = klib::ReadKeyTable(std::span<const uint8_t>(data, size));
    if (read.status != klib::key_table_status::kDone) return 0;
    const klib::KeyTableContents again = klib::ReadKeyTable(klib::WriteKeyTable(read.records));
    if (again.status != klib::key_table_status::kDone || again.records.size() != read.records.size()) std::abort();
    for (size_t index = 0; index < read.records.size(); ++index) {
        const klib::KeyRecord& a = read.records[index];
        const klib::KeyRecord& b = again.records[index];
        const bool sameCaption = a.caption.value_or(u"") == b.caption.value_or(u"");
        if (a.mode != b.mode || a.keyCode != b.keyCode || a.shift != b.shift || a.kind != b.kind ||
            a.name != b.name || a.script != b.script || !sameCaption) {
            std::abort();
        }
    }
    return 0;
}
