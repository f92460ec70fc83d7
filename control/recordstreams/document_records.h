#pragma once
// The document record stream (kind 0x10): a record list of the document-wide tables. One table
// of entries, in the order in which the records are written, says for each tag how it is read
// and how it is written; the two drivers below walk it.

#include <cstdint>
#include <functional>
#include <span>

#include "control/records/record_streams.h"
#include "platform/storage/storage.h"

namespace vlk {

namespace document_record_tag {
inline constexpr uint16_t kPageStyles = 0x4001;
inline constexpr uint16_t kTextStyles = 0x4011;
inline constexpr uint16_t kFootnoteLinks = 0x4021;
inline constexpr uint16_t kFootnoteTextBytes = 0x4022;
inline constexpr uint16_t kFootnoteTextRuns = 0x4023;
inline constexpr uint16_t kNumberingLinks = 0x4031;
inline constexpr uint16_t kNumberingReferences = 0x4041;
inline constexpr uint16_t kPageReferences = 0x4051;
inline constexpr uint16_t kNamedRangeNames = 0x4081;
inline constexpr uint16_t kNamedRangeItems = 0x4082;
inline constexpr uint16_t kNotes = 0x40A1;
inline constexpr uint16_t kChain = 0x40B1;
inline constexpr uint16_t kLayoutBoxes = 0x4101;
inline constexpr uint16_t kFrameDocuments = 0x4102;
inline constexpr uint16_t kFramePictures = 0x4103;
inline constexpr uint16_t kMergeFields = 0x4111;
}  // namespace document_record_tag

// How one tag of the stream is read and written. The reader gets the stream at the body's start
// and answers 1 or a failure code; without one the tag is skipped. The writer writes its
// records at the stream's position (none when it has nothing), adding each record's size to the
// total: 1 or a failure code; without one nothing is written under the tag.
struct DocumentRecordEntry {
    uint16_t tag = 0;
    RecordReader read;
    RecordGroupsWriter write;
};

// Reads the stream's records through the entries, then runs each step of afterRecords once:
// 1, or the first failure (-2 for a broken list).
[[nodiscard]] int32_t ReadDocumentRecords(plat::IStream* stream, std::span<const DocumentRecordEntry> entries,
                                          std::span<const std::function<int32_t()>> afterRecords);
// Writes the entries' records in table order: 1, -9 when none was written (the stream is to
// go), or the first failure.
[[nodiscard]] int32_t WriteDocumentRecords(plat::IStream* stream, std::span<const DocumentRecordEntry> entries);

}  // namespace vlk
