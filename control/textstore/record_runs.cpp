#include "control/textstore/record_runs.h"

#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "platform/base/exceptions.h"

namespace vlk {

void CRecordRunWriter::Put(const CTextAttrRecord& record, uint32_t copies) {
    while (copies > 0) {
        // A record equal to the running one, flags and all, changes nothing: it is one more copy.
        if (record == running_) {
            pendingRepeats_ += copies;
            return;
        }
        --copies;
        // A copy that changed nothing leaves the writer as it was, so every further copy is one
        // more as well.
        if (PutOne(record)) {
            pendingRepeats_ += copies;
            return;
        }
    }
}

bool CRecordRunWriter::PutOne(const CTextAttrRecord& record) {
    CTextAttrRecord next = record;
    const bool firstBefore = first_;
    const uint32_t mask = DiffAndAdopt(running_, next, first_);
    if (mask == 0) {
        ++pendingRepeats_;
        return true;
    }
    WritePendingRepeat();
    WriteTaggedChanges(writer_, running_, mask);
    first_ = !firstBefore && running_ == CTextAttrRecord::Blank();
    return false;
}

void CRecordRunWriter::Finish() { WritePendingRepeat(); }

void CRecordRunWriter::WritePendingRepeat() {
    if (pendingRepeats_ == 0) return;
    writer_.WriteByte(kRepeatItem).WriteU32(pendingRepeats_);
    pendingRepeats_ = 0;
}

uint32_t CRecordRunReader::NextItem(uint32_t left) {
    const uint8_t item = reader_.ReadByte();
    if (item == attr_tags::kRecordStart) {
        ReadTaggedChanges(reader_, running_);
        return 1;
    }
    if (item != CRecordRunWriter::kRepeatItem) {
        throw plat::CArchiveException(plat::CArchiveException::badSchema);
    }
    const uint32_t repeats = reader_.ReadU32();
    if (repeats > left) throw plat::CArchiveException(plat::CArchiveException::badSchema);
    return repeats;
}

}  // namespace vlk
