#pragma once
// The texts of chained layout boxes in a record-stream body. A chain of linked boxes has one
// text, which the record-stream format keeps as a nested document (nested_box_documents.h): a
// whole body written by a frame pass of the record serializer. Every box record of the chain
// carries the nested document's index; on load the head box's text is read from it and the
// other boxes of the chain show the head's text store.

#include <cstdint>

#include "control/recordstreams/record_serializer.h"

namespace vlk {

class CDocumentModel;

// After the main pass exported the body and before its frame records are finished: the text of
// every chain whose head box holds text saved as a nested document of outer, its index put
// into the box record of each box of the chain. 1; -32 for a frame holding text that the format
// keeps no box record for (the version-5 formats, or a frame of another kind); -7 when a nested
// document cannot be made or kept; or the frame pass's failure.
[[nodiscard]] int32_t SaveBoxChainTexts(CDocumentModel& model, const RecordSerializerDocument& bound,
                                        CRecordSerializer& outer);

// After the main pass imported the body, which made the box frames: the nested document of
// every chain head read into the head's text, and the later boxes of the chain given the head's
// text store. No box records, or none naming a nested document: nothing is opened. 1; -7 when a
// nested document cannot be opened; or the frame pass's failure.
[[nodiscard]] int32_t LoadBoxChainTexts(CDocumentModel& model, const RecordSerializerDocument& bound,
                                        CRecordSerializer& outer);

}  // namespace vlk
