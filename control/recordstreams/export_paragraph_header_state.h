#pragma once
// The values of the stored paragraph header the text export is building for the current
// paragraph: where its attribute block starts, one value with a flag telling its form, a pair of
// 16-bit values and a group of four (two values, a mode byte and a flag).

#include <cstdint>

namespace vlk {

struct ExportParagraphHeaderState {
    int32_t blockPosition = -1;  // stored position of the attribute block, -1 when none
    int32_t valueFlag = 0;       // 0: value and shortValue set together; 1: one of them alone
    int32_t value = 0;
    int16_t shortValue = 0;
    int16_t pairFirst = -1;
    int16_t pairSecond = 0;
    int32_t groupFirst = -1;
    int32_t groupSecond = 0;
    uint8_t groupMode = 0;
    int32_t groupFlag = 0;

    void Reset();
    void SetBlockPosition(int32_t position) { blockPosition = position; }
    void SetValue(int32_t newValue, int16_t newShortValue);
    void SetValueOnly(int32_t newValue);
    void SetShortValue(int16_t newShortValue);
    void SetPair(int16_t first, int16_t second);
    // The group's first two values and its mode byte, keeping bit 2 of the old mode byte.
    void SetGroup(int32_t first, int32_t second, uint8_t mode);
    // A group never set: flag 1 and mode byte 2.
    void CloseGroup();
};

}  // namespace vlk
