#include "control/textstore/record_runs.h"

#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "platform/base/exceptions.h"

namespace vlk {

void CRecordRunWriter::Put(const CTextAttrRecord* records, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        // A record equal to the running one, flags and all, changes nothing: it is one more copy.
        if (records[i] == running_) {
            ++pendingRepeats_;
            continue;
        }
        CTextAttrRecord next = records[i];
        const bool firstBefore = first_;
        const uint32_t mask = DiffAndAdopt(running_, next, first_);
        if (mask == 0) {
            ++pendingRepeats_;
            continue;
        }
        WritePendingRepeat();
        WriteTaggedChanges(writer_, running_, mask);
        first_ = !firstBefore && running_ == CTextAttrRecord::Blank();
    }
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
