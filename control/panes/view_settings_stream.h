#pragma once
// The view settings as a run of sub-records in a document's view-state record: each a 16-bit
// type, a 16-bit length and the record's words, all big-endian, ending with the marker type
// 0xFFFF, length 0. The format level (0, 1 or 2) is each record's format version: only level 2
// carries the extension words and the print block.

#include <cstdint>
#include <span>
#include <vector>

#include "control/panes/view_settings.h"

namespace vlk {

// Results of reading.
enum : int32_t {
    kViewStreamOk = 1,
    kViewStreamDamaged = -1,      // the bytes end inside a record header, or a record is longer than what remains
    kViewStreamBadRecord = -2,    // a known record lacks some of its words, or holds an unknown screen type
};

// Appends the settings' records at a format level (other levels write as level 2) and the end
// marker. The settings themselves are not changed. Growing `out` may throw std::bad_alloc.
void WriteViewSettingsRecords(const CViewSettings& settings, int32_t level, std::vector<uint8_t>& out);

// Reads records into the settings at a format level, up to the end marker or the end of the
// bytes; records of other types are passed over, and bytes a record holds beyond its words are
// ignored. On failure the settings are left as they were.
[[nodiscard]] int32_t ReadViewSettingsRecords(std::span<const uint8_t> bytes, int32_t level, CViewSettings& settings);

}  // namespace vlk
