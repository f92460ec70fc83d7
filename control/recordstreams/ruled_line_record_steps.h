#pragma once
// The serializer's steps of the ruled-line object records: stream kind 0x17 over the main list
// and kind 0x18 over the footnote list of a pass's CRuledLineRecords, which empty with the
// serializer's tables. The records must outlive the serializer's use of them.

#include "control/recordstreams/record_serializer_steps.h"
#include "control/recordstreams/ruled_line_records.h"

namespace vlk {

void BindRuledLineRecordSteps(RecordSerializerSteps& steps, CRuledLineRecords& records);

}  // namespace vlk
