/*
 * Drives a document's record stream from a caller's table of entries: reading finds the entry for
 * each record's tag, writing goes through the table in order. The follow-up steps start after the
 * record list has been read without failure, and the first failing step ends the call.
 */
#include "control/recordstreams/document_records.h"

#include "control/core/shell/engine_result_codes.h"

namespace vlk {

int32_t ReadDocumentRecords(plat::IStream* stream, std::span<const DocumentRecordEntry> entries,
                            std::span<const std::function<int32_t()>> afterRecords) {
    const int32_t read = ReadRecordList(stream, [entries](plat::IStream* at, uint16_t tag, uint32_t length) {
        for (const DocumentRecordEntry& entry : entries) {
            // The first entry with this tag decides, so a later duplicate is not reached when
            // reading, though its writer still runs in WriteDocumentRecords.
            if (entry.tag == tag) return entry.read ? entry.read(at, tag, length) : 0;
        }
        return 0;
    });
    if (read != engine_result::kOk) return read;
    for (const std::function<int32_t()>& step : afterRecords) {
        if (const int32_t settled = step(); settled != engine_result::kOk) return settled;
    }
    return engine_result::kOk;
}

int32_t WriteDocumentRecords(plat::IStream* stream, std::span<const DocumentRecordEntry> entries) {
    return WriteRecordList(stream, [entries](plat::IStream* at, uint32_t* total) {
        for (const DocumentRecordEntry& entry : entries) {
            if (!entry.write) continue;
            if (const int32_t written = entry.write(at, total); written != engine_result::kOk) return written;
        }
        return engine_result::kOk;
    });
}

}  // namespace vlk
