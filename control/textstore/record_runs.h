#pragma once
// The run form in which saved texts carry their character records: a sequence of change items
// (one record's tagged field encoding, standing for the running record with those fields
// applied) and repeat items (the byte 0 and a 32-bit count k, standing for k more copies of the
// running record). The running record starts blank.

#include <cstdint>

#include "control/textstore/text_attr_record.h"

namespace vlk {

class CBufStreamBase;
class CBufStreamWriter;

class CRecordRunWriter {
public:
    static constexpr uint8_t kRepeatItem = 0;

    explicit CRecordRunWriter(CBufStreamWriter& writer) : writer_(writer) {}

    // Adds the next records of the run.
    void Put(const CTextAttrRecord* records, uint32_t n);
    // Writes a pending repeat; call after the last record.
    void Finish();

private:
    void WritePendingRepeat();

    CBufStreamWriter& writer_;
    CTextAttrRecord running_ = CTextAttrRecord::Blank();
    bool first_ = true;
    uint32_t pendingRepeats_ = 0;
};

class CRecordRunReader {
public:
    // Records handed out at a time.
    static constexpr uint32_t kBatch = 32;

    explicit CRecordRunReader(CBufStreamBase& reader) : reader_(reader) {}

    // Decodes n records and hands them, in order, to emit(const CTextAttrRecord*, uint32_t k)
    // in batches of at most kBatch. An item that is neither a change nor a repeat, or a repeat
    // that runs past n, raises the archive exception, as does a short source.
    template <class EmitFn>
    void Read(uint32_t n, EmitFn emit);

private:
    // Reads the next item; returns the copies of the running record that it stands for
    // (1 for a change item).
    uint32_t NextItem(uint32_t left);

    CBufStreamBase& reader_;
    CTextAttrRecord running_ = CTextAttrRecord::Blank();
};

template <class EmitFn>
void CRecordRunReader::Read(uint32_t n, EmitFn emit) {
    CTextAttrRecord batch[kBatch];
    uint32_t filled = 0;
    for (uint32_t counted = 0; counted < n;) {
        const uint32_t copies = NextItem(n - counted);
        for (uint32_t i = 0; i < copies; ++i) {
            batch[filled++] = running_;
            if (filled == kBatch) {
                emit(static_cast<const CTextAttrRecord*>(batch), filled);
                filled = 0;
            }
        }
        counted += copies;
    }
    if (filled > 0) emit(static_cast<const CTextAttrRecord*>(batch), filled);
}

}  // namespace vlk
