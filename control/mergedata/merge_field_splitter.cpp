/*
 * Counts separators against the record length: with length 3, two calls give kFieldSeparator, the
 * third gives kRecordEnd and restarts the index.
 */
#include "control/mergedata/merge_field_splitter.h"

namespace vlk {

uint32_t MergeFieldSplitter::SeparatorsToRecordEnd() const {
    return RecordLengthKnown() ? uint32_t{recordLength_} - fieldIndex_ : 1;
}

char16_t MergeFieldSplitter::EmitSeparator() {
    if (!RecordLengthKnown()) return kFieldSeparator;
    if (++fieldIndex_ < recordLength_) return kFieldSeparator;
    fieldIndex_ = 0;
    ++recordCount_;
    return kRecordEnd;
}

}  // namespace vlk
