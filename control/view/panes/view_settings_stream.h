#pragma once
// The view settings as a run of sub-records in a document's view-state record: each a 16-bit
// type, a 16-bit length and the record's words, all big-endian, ending with the marker type
// 0xFFFF, length 0. The format level (0, 1 or 2) is each record's format version: only level 2
// carries the extension words and the print block. A record's length counts every byte after
// its header: its words, its extension words and the bytes kept from an earlier read.

#include <cstdint>
#include <span>
#include <vector>

#include "control/view/panes/view_settings.h"

namespace vlk {

// Results of reading.
enum : int32_t {
    kViewStreamOk = 1,
    kViewStreamDamaged = -1,      // the bytes end inside a record header, or a record is longer than what remains
    kViewStreamBadRecord = -2,    // a known record holds a value it cannot take (an unknown screen type)
};

// One record's bytes as read: its type and the data.
struct ViewStateRecordBytes {
    uint16_t type = 0;
    std::vector<uint8_t> bytes;
};

// What a read keeps beyond the settings, for the next write: per known record type, the bytes
// the record held after its words (one item a type, replaced when read again); and, in order,
// the records of types the settings do not hold.
struct ViewStateKeptBytes {
    std::vector<ViewStateRecordBytes> extensions;
    std::vector<ViewStateRecordBytes> foreign;

    // The kept extension bytes of a record type; null when none.
    const std::vector<uint8_t>* ExtensionOf(uint16_t type) const;
    void Clear() {
        extensions.clear();
        foreign.clear();
    }
};

// The format level of a document's format code (or save kind): 3, 4, 8 and 9 give 0, 5 and 10
// give 1, every other code 2.
int32_t ViewStateLevelOf(int32_t formatCode);

// Appends the settings' records at a format level (other levels write as level 2), then the
// kept extension bytes of each record after its words and the kept foreign records, then the
// end marker. Kept bytes that would make a record longer than a length can say are left out.
// The settings themselves are not changed. Growing `out` may throw std::bad_alloc.
void WriteViewSettingsRecords(const CViewSettings& settings, int32_t level, std::vector<uint8_t>& out,
                              const ViewStateKeptBytes* kept = nullptr);

// Reads records into the settings at a format level, up to the end marker or the end of the
// bytes. A record shorter than its words is passed over. With `kept`, the bytes a known record
// holds beyond its words replace the kept extension of its type, and records of other types
// are appended to the foreign records; without it both are ignored. On failure the settings
// and `kept` are left as they were. Growing `kept` may throw std::bad_alloc.
[[nodiscard]] int32_t ReadViewSettingsRecords(std::span<const uint8_t> bytes, int32_t level, CViewSettings& settings,
                                              ViewStateKeptBytes* kept = nullptr);

}  // namespace vlk
