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

    // Adds the next records of the run: `copies` copies of one record.
    void Put(const CTextAttrRecord& record, uint32_t copies);
    // Writes a pending repeat; call after the last record.
    void Finish();

private:
    // Adds one record; true when it was one more copy of the running record, which leaves the
    // writer as it was.
    bool PutOne(const CTextAttrRecord& record);
    void WritePendingRepeat();

    CBufStreamWriter& writer_;
    CTextAttrRecord running_ = CTextAttrRecord::Blank();
    bool first_ = true;
    uint32_t pendingRepeats_ = 0;
};

class CRecordRunReader {
public:
    explicit CRecordRunReader(CBufStreamBase& reader) : reader_(reader) {}

    // Decodes n records and hands them out in order as runs: emitRun(const CTextAttrRecord&
    // record, uint32_t copies) for each item. An item that is neither a change nor a repeat,
    // or a repeat that runs past n, raises the archive exception, as does a short source.
    template <class EmitRunFn>
    void Read(uint32_t n, EmitRunFn emitRun);

private:
    // Reads the next item; returns the copies of the running record that it stands for
    // (1 for a change item).
    uint32_t NextItem(uint32_t left);

    CBufStreamBase& reader_;
    CTextAttrRecord running_ = CTextAttrRecord::Blank();
};

template <class EmitRunFn>
void CRecordRunReader::Read(uint32_t n, EmitRunFn emitRun) {
    for (uint32_t counted = 0; counted < n;) {
        const uint32_t copies = NextItem(n - counted);
        if (copies > 0) emitRun(static_cast<const CTextAttrRecord&>(running_), copies);
        counted += copies;
    }
}

}  // namespace vlk
