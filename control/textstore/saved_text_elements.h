#pragma once
// Saved texts keep n code units and then n records in run form. A loader reads a saved text's
// bytes once, and takes memory for its elements only once their records are known to be whole:
// the records (the rest of the segment after the units, short in run form) are read first and
// checked in memory, then the units are read, then the records held are handed out.

#include <cstdint>
#include <vector>

#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/record_runs.h"
#include "control/textstore/segment_hash.h"

namespace vlk {

class CSegmentStream;

class CSavedTextElements {
public:
    // The text of n elements whose units start at byte unitsAt of the current segment. Reads and
    // checks the records; raises the archive exception when the segment does not hold n units
    // and n records.
    CSavedTextElements(CSegmentStream& segments, uint64_t unitsAt, uint32_t n);
    CSavedTextElements(const CSavedTextElements&) = delete;
    CSavedTextElements& operator=(const CSavedTextElements&) = delete;

    // The next units, at most capacity of them; 0 once all n were read. Raises the archive
    // exception when the segment breaks off.
    [[nodiscard]] uint32_t ReadUnits(char16_t* units, uint32_t capacity);
    // Hands the n records out as runs to emitRun(const CTextAttrRecord&, uint32_t copies), as
    // CRecordRunReader does.
    template <class EmitRunFn>
    void ReadRecords(EmitRunFn emitRun) const {
        CByteSpanReader reader(records_);
        CRecordRunReader(reader).Read(n_, emitRun);
    }
    // The hash of the segment's bytes from the units on, once every unit was read.
    uint64_t Hash() const;

private:
    CSegmentStream& segments_;
    uint32_t n_;
    uint32_t unitsRead_ = 0;
    std::vector<uint8_t> records_;
    CSegmentHash unitsHash_;
};

}  // namespace vlk
