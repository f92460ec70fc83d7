// The merge table as a file may hold it: any bytes parsed, then every selection kind asked with
// fixed bounds and with the keys and versions that the records themselves carry. A parsed
// table's strings must lie inside it and every selection must be one run of records that fits
// its bounds; anything else aborts.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "library/menus/definition_file_codes.h"
#include "library/menus/merge_table.h"

namespace {

constexpr uint32_t kStringFields[] = {0x10, 0x14, 0x2C, 0x34, 0x3C, 0x40, 0x44, 0x4C, 0x50, 0x54, 0x58, 0x5C, 0x60};

void CheckSelection(const klib::MergeTable& table, uint32_t kind, uint32_t upperOrKey, uint32_t lower) {
    klib::MergeSelection selection{kind, upperOrKey, lower};
    klib::SelectMergeRecords(table, selection);
    if (selection.count == 0) return;
    const bool byVersion = kind == klib::merge_kind::kMenuByVersion || kind == klib::merge_kind::kToolboxByVersion;
    const klib::MergeSection section = kind == klib::merge_kind::kMenuByVersion ? klib::MergeSection::kMenuByVersion
                                       : kind == klib::merge_kind::kMenuByKey  ? klib::MergeSection::kMenuByKey
                                       : kind == klib::merge_kind::kToolboxByVersion
                                           ? klib::MergeSection::kToolboxByVersion
                                           : klib::MergeSection::kToolboxByKey;
    const std::span<const klib::MergeRecord> records = table.Records(section);
    if (selection.first < records.data() || selection.first + selection.count > records.data() + records.size()) {
        std::abort();
    }
    for (const klib::MergeRecord& record : selection.Selected()) {
        const bool fits = byVersion ? record.Version() > lower && record.Version() <= upperOrKey
                                    : record.Key() == upperOrKey;
        if (!fits) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    klib::MergeTable table;
    const int result = table.Parse(std::span<const uint8_t>(data, size));
    if (result != klib::definition_file_code::kOk) {
        if (result != klib::definition_file_code::kBadFile && result != klib::definition_file_code::kOutOfMemory) {
            std::abort();
        }
        return 0;
    }
    // Every unit of every string is read, so that a string past the pool shows under the sanitizer;
    // none holds its terminator.
    for (int s = 0; s < 4; ++s) {
        for (const klib::MergeRecord& record : table.Records(static_cast<klib::MergeSection>(s))) {
            for (uint32_t field : kStringFields) {
                for (char16_t unit : record.String(field)) {
                    if (unit == 0) std::abort();
                }
            }
        }
    }
    for (uint32_t kind = 1; kind <= 4; ++kind) {
        CheckSelection(table, kind, 0x80002, 0x80000);
        CheckSelection(table, kind, 0xFFFFFFFF, 0);
        for (int s = 0; s < 4; ++s) {
            const auto records = table.Records(static_cast<klib::MergeSection>(s));
            if (records.empty()) continue;
            CheckSelection(table, kind, records.front().Key(), 0);
            CheckSelection(table, kind, records.back().Version(), records.front().Version());
        }
    }
    return 0;
}
