/*
 * Converts a grouping entry between its 288-byte image and a struct, field by field at fixed
 * offsets. The fields cover the image without gaps, so reading an entry and writing it back gives
 * the same bytes. Neither direction interprets the type, the flag or the path.
 */
#include "control/records/packed_grouping_entry.h"

#include <algorithm>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// Each offset builds on the one before: 4, 260, 276 and 286. The assertion stops the build if a
// changed size no longer adds up to 288.
constexpr size_t kPathAt = 4;
constexpr size_t kKeptAt = kPathAt + kGroupingPathSize;
constexpr size_t kCountsAt = kKeptAt + 16;
constexpr size_t kFlagAt = kCountsAt + 10;
static_assert(kFlagAt + 2 == kGroupingEntrySize);

}  // namespace

GroupingEntry ReadGroupingEntry(std::span<const uint8_t, kGroupingEntrySize> stored) {
    GroupingEntry entry;
    entry.type = plat::LoadLittle<uint16_t>(stored.data());
    entry.reference = plat::LoadLittle<uint16_t>(stored.data() + 2);
    // The whole field is copied, including whatever follows the terminator.
    std::copy_n(stored.begin() + kPathAt, entry.path.size(), entry.path.begin());
    std::copy_n(stored.begin() + kKeptAt, entry.kept.size(), entry.kept.begin());
    for (size_t i = 0; i < entry.counts.size(); ++i) {
        entry.counts[i] = plat::LoadLittle<uint16_t>(stored.data() + kCountsAt + 2 * i);
    }
    entry.flag = plat::LoadLittle<uint16_t>(stored.data() + kFlagAt);
    return entry;
}

size_t WriteGroupingEntry(const GroupingEntry& entry, std::span<uint8_t, kGroupingEntrySize> stored) {
    plat::StoreLittle<uint16_t>(stored.data(), entry.type);
    plat::StoreLittle<uint16_t>(stored.data() + 2, entry.reference);
    std::copy(entry.path.begin(), entry.path.end(), stored.begin() + kPathAt);
    std::copy(entry.kept.begin(), entry.kept.end(), stored.begin() + kKeptAt);
    for (size_t i = 0; i < entry.counts.size(); ++i) {
        plat::StoreLittle<uint16_t>(stored.data() + kCountsAt + 2 * i, entry.counts[i]);
    }
    plat::StoreLittle<uint16_t>(stored.data() + kFlagAt, entry.flag);
    return kGroupingEntrySize;
}

}  // namespace vlk
