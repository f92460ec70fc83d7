/*
 * Turns record specs filled in by a test into the bytes of a whole table: a header, the records of
 * the four sections one after another, then a pool of 16-bit text. Records and pool grow side by
 * side in Build, because a record stores the pool offset of its text and the header needs the
 * final pool size. Nothing is validated here, so a test can set odd values or patch the finished
 * bytes.
 */
#pragma once
// Builds merge table files for the tests: records by section, strings placed in the pool.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "library/menus/merge_table.h"
#include "platform/util/byte_order.h"

namespace klib::test {

struct MergeRecordSpec {
    uint16_t major = 8;
    uint16_t minor = 0;
    uint32_t operation = 0;
    uint32_t key = 0;
    // Offsets count bytes from the start of the record. Each value takes four bytes that must fit
    // inside kMergeRecordSize, since Build does not check.
    std::vector<std::pair<uint32_t, std::u16string>> strings;  // field offset, text
    std::vector<std::pair<uint32_t, int32_t>> numbers;          // field offset, value
};

class MergeTableBytes {
public:
    std::vector<MergeRecordSpec> sections[4];
    uint16_t versionWords[2] = {1, 0};
    std::string baseName = "KEH_MRG";

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> pool(2, 0);  // offset 0 means no string
        std::vector<uint8_t> records;
        for (const auto& section : sections) {
            for (const MergeRecordSpec& spec : section) {
                std::vector<uint8_t> record(kMergeRecordSize, 0);
                plat::StoreLittle<uint16_t>(record.data(), spec.major);
                plat::StoreLittle<uint16_t>(record.data() + 2, spec.minor);
                plat::StoreLittle<uint32_t>(record.data() + 4, spec.operation);
                plat::StoreLittle<uint32_t>(record.data() + 8, spec.key);
                for (const auto& [field, number] : spec.numbers) {
                    plat::StoreLittle<uint32_t>(record.data() + field, static_cast<uint32_t>(number));
                }
                for (const auto& [field, text] : spec.strings) {
                    // The offset is taken before the text is appended: the first string gets 2,
                    // and after seven units and a terminator the next one gets 18. Equal texts are
                    // stored again, not shared.
                    plat::StoreLittle<uint32_t>(record.data() + field, static_cast<uint32_t>(pool.size()));
                    for (char16_t unit : text) {
                        pool.push_back(static_cast<uint8_t>(unit));
                        pool.push_back(static_cast<uint8_t>(unit >> 8));
                    }
                    pool.push_back(0);
                    pool.push_back(0);
                }
                records.insert(records.end(), record.begin(), record.end());
            }
        }
        std::vector<uint8_t> bytes(kMergeHeaderSize, 0);
        bytes[0] = 'T';
        bytes[1] = 'B';
        bytes[2] = 'L';
        for (size_t i = 0; i < baseName.size() && i < 8; ++i) bytes[8 + i] = static_cast<uint8_t>(baseName[i]);
        const uint8_t signature[4] = {0x19, 0x89, 0x02, 0x22};
        for (size_t i = 0; i < 4; ++i) bytes[0x3C + i] = signature[i];
        plat::StoreLittle<uint16_t>(bytes.data() + 128, versionWords[0]);
        plat::StoreLittle<uint16_t>(bytes.data() + 130, versionWords[1]);
        for (size_t s = 0; s < 4; ++s) {
            // The counts follow the order of the records, as nothing else in the bytes marks where
            // a section ends.
            plat::StoreLittle<uint16_t>(bytes.data() + 256 + 2 * s, static_cast<uint16_t>(sections[s].size()));
        }
        plat::StoreLittle<uint32_t>(bytes.data() + 256 + 26, static_cast<uint32_t>(pool.size()));
        bytes.insert(bytes.end(), records.begin(), records.end());
        bytes.insert(bytes.end(), pool.begin(), pool.end());
        return bytes;
    }
};

}  // namespace klib::test
