/*
 * Moves a note table's record block between stream and table, in two steps on load: Read keeps the
 * raw bytes once they have parsed, and ApplyTo parses them again into the document's table.
 * Writing takes its block from the table, not from the kept bytes.
 */
#include "control/recordstreams/note_record.h"

#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/note_table.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/document_records.h"

namespace vlk {

int32_t NoteRecord::Read(plat::IStream* stream, uint32_t length) {
    block_.reset();
    try {
        // The record list has checked the length against the stream's size.
        std::vector<uint8_t> block(length);
        if (const int32_t read = ReadRecordBytes(stream, block); read != engine_result::kOk) return read;
        // A throwaway table does the parsing, so bad data is found before the document's own notes
        // are touched.
        CNoteTable check;
        if (const int32_t parsed = check.ReadRecordBlock(block); parsed != engine_result::kOk) return parsed;
        block_ = std::move(block);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

int32_t NoteRecord::ApplyTo(CNoteTable& notes) const {
    return block_.has_value() ? notes.ReadRecordBlock(*block_) : engine_result::kOk;
}

int32_t NoteRecord::Write(plat::IStream* stream, const CNoteTable* notes, uint32_t* total) {
    // Without notes this succeeds and leaves *total as it was.
    if (notes == nullptr || notes->Count() == 0) return engine_result::kOk;
    try {
        // The block is built before the record is begun, so running out of memory here writes
        // nothing.
        const std::vector<uint8_t> block = notes->RecordBlock();
        return WriteRecord(stream, document_record_tag::kNotes, [&](plat::IStream* out, uint32_t* length) {
            const int32_t written = WriteRecordBytes(out, block);
            *length = static_cast<uint32_t>(block.size());
            return written;
        }, total);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

}  // namespace vlk
