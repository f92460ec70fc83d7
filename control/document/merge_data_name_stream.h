#pragma once
// The document's merge-data-name block, kept in the stream "MergeDataName": two 16-bit values
// (big-endian), then the block's bytes to the end of the stream. The block itself is read by
// the merge-data sources; here it is carried as it is.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/fileio/doc_element_info.h"
#include "platform/storage/storage.h"

namespace vlk {

struct CMergeDataNameBlock {
    uint16_t first = 0;
    uint16_t second = 0;
    std::vector<uint8_t> bytes;

    bool operator==(const CMergeDataNameBlock&) const = default;
};

inline constexpr char kMergeDataNameStreamName[] = "MergeDataName";

// Writes the block; without one, an older stream is removed. 1, the mapped creation result, or
// -3 (the stream is removed again).
[[nodiscard]] int32_t SaveMergeDataName(const std::optional<CMergeDataNameBlock>& block, const CDocElementInfo& info,
                                        plat::IStorage* storage);

// Replaces block with the stream's: absent gives 1 and no block; a stream shorter than its two
// values or a failed read gives -2 and no block.
[[nodiscard]] int32_t LoadMergeDataName(std::optional<CMergeDataNameBlock>& block, plat::IStorage* storage);

}  // namespace vlk
