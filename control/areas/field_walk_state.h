#pragma once
// The field state that the walk over an area's text keeps while it passes through nested
// fields: the nesting depth, the state of the field being walked and the attribute record in
// force, and two stacks on which the outer fields' states and records wait while a nested field
// is walked. An entry is only pushed or popped while the depth is one more than the stack
// holds, so a walk whose depth and stacks have gone out of step changes nothing.

#include <cstdint>
#include <vector>

#include "control/textstore/text_attr_record.h"

namespace vlk {

// Where the walk stands in the text.
struct FieldWalkPosition {
    int32_t position = -1;  // text index
    int32_t element = 0;    // element within the item there
};

// The state of an outer field while a nested one is walked.
struct SavedFieldState {
    FieldWalkPosition position;
    int16_t kind = 0;
    uint32_t value = 0;
    int32_t start = -1;
};

class CFieldWalkState {
public:
    // The current field: the walk's nesting depth, the field's kind, start and value, and the
    // attribute record in force.
    int32_t depth = 0;
    FieldWalkPosition position;
    int16_t kind = 0;
    int32_t start = -1;
    int32_t value = 0;
    CTextAttrRecord attrRecord = CTextAttrRecord::Blank();

    // Saves a copy (with the current field start) when the depth is one more than the stack
    // holds; otherwise, or when memory runs out, nothing.
    void PushFieldState(const FieldWalkPosition& fieldPosition, int16_t fieldKind, uint32_t fieldValue);
    void PushAttrRecord(const CTextAttrRecord& record);
    // Takes the last entry back out (its field start back into start) when the depth is one
    // more than the stack holds and the stack is not empty; otherwise the outputs stay as they
    // are. True when an entry was taken.
    bool PopFieldState(FieldWalkPosition& fieldPosition, int16_t& fieldKind, uint32_t& fieldValue);
    bool PopAttrRecord(CTextAttrRecord& record);

    int32_t GetSavedFieldCount() const { return static_cast<int32_t>(savedFields_.size()); }
    int32_t GetSavedRecordCount() const { return static_cast<int32_t>(savedRecords_.size()); }

private:
    std::vector<SavedFieldState> savedFields_;
    std::vector<CTextAttrRecord> savedRecords_;
};

}  // namespace vlk
