/*
 * Keeps the header values that the export gathers for one paragraph. A groupFirst of -1 means that
 * no group was given since Reset, and CloseGroup relies on that, so it belongs after a possible
 * SetGroup.
 */
#include "control/recordstreams/export_paragraph_header_state.h"

namespace vlk {

void ExportParagraphHeaderState::Reset() {
    blockPosition = -1;
    pairFirst = -1;
    groupFirst = -1;
    groupSecond = 0;
    groupMode = 0;
    groupFlag = 0;
}

void ExportParagraphHeaderState::SetValue(int32_t newValue, int16_t newShortValue) {
    valueFlag = 0;
    value = newValue;
    shortValue = newShortValue;
}

void ExportParagraphHeaderState::SetValueOnly(int32_t newValue) {
    valueFlag = 1;
    value = newValue;
}

void ExportParagraphHeaderState::SetShortValue(int16_t newShortValue) {
    valueFlag = 1;
    shortValue = newShortValue;
}

void ExportParagraphHeaderState::SetPair(int16_t first, int16_t second) {
    pairFirst = first;
    pairSecond = second;
}

void ExportParagraphHeaderState::SetGroup(int32_t first, int32_t second, uint8_t mode) {
    groupFirst = first;
    groupSecond = second;
    // With an old mode of 6, a new mode of 1 is stored as 5.
    groupMode = static_cast<uint8_t>(mode | (groupMode & 0x04));
}

void ExportParagraphHeaderState::CloseGroup() {
    // A group that SetGroup has filled is left untouched.
    if (groupFirst == -1) {
        groupFlag = 1;
        groupMode = 2;
    }
}

}  // namespace vlk
