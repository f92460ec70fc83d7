#pragma once
// Field separators of merge data turned into values. A merge-data source delivers UTF-16 values
// in which kFieldSeparator separates the fields of a record and kRecordEnd ends a record (the
// record store keeps kFieldSeparator in its place). With a known record length every that many
// separators end a record; without one, every separator is kFieldSeparator and the whole text is
// one record.

#include <cstdint>

namespace vlk {

inline constexpr char16_t kFieldSeparator = 0xFFFE;
inline constexpr char16_t kRecordEnd = 0x000C;

class MergeFieldSplitter {
public:
    // The record length in fields; 0 splits no records.
    void SetRecordLength(uint16_t fields) {
        recordLength_ = fields;
        fieldIndex_ = 0;
    }
    bool RecordLengthKnown() const { return recordLength_ != 0; }
    uint16_t RecordLength() const { return recordLength_; }
    // Separators given in the current record.
    uint16_t FieldIndex() const { return fieldIndex_; }
    // Records ended by a separator.
    uint16_t RecordCount() const { return recordCount_; }
    // Separators still to give before the current record ends (1 without a record length).
    uint32_t SeparatorsToRecordEnd() const;
    // The value of the next field separator: kRecordEnd when it completes a record of the known
    // length (the field index starts again and the record count grows), else kFieldSeparator.
    char16_t EmitSeparator();

private:
    uint16_t recordLength_ = 0;
    uint16_t fieldIndex_ = 0;
    uint16_t recordCount_ = 0;
};

}  // namespace vlk
