#pragma once
// The record from which a new frame takes its properties: filled by the frame objects of the
// automation model and by the page layout, applied by CDocFrameTable::CreateFromDescriptor.

#include <cstdint>

#include "control/frames/frame_outer_rect.h"
#include "control/frames/frame_properties.h"

namespace vlk {

struct CFrameDescriptor {
    int16_t Kind = -1;
    char16_t Name[kFrameNameUnits + 1] = {};
    int16_t Type = 1;
    int16_t HAlign = 0;
    int16_t VAlign = 0;
    int32_t HOffset = 0;
    int32_t VOffset = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t TextAlign = 1;
    int32_t TextMargin = 0;
    int16_t CharFrameBasePosition = 0;  // not applied by CreateFromDescriptor
    int16_t PageFrameBasePosition = 0;
    int32_t FrameIndex = -1;  // written back by CreateFromDescriptor
    int32_t Reserved = 0;

    // (HOffset, VOffset, HOffset + Width, VOffset + Height), held to 32 bits.
    FrameRect GetRect() const;
    // Offsets and size from a rectangle (Width = right - left, Height = bottom - top).
    void SetFromRect(const FrameRect& rect);
    // Offsets and size from automation values: each times 100, truncated and held to 32 bits
    // (not-a-number gives 0).
    void SetFromAutomation(double left, double top, double width, double height);
    void SetSize(int32_t width, int32_t height) {
        Width = width;
        Height = height;
    }
};

}  // namespace vlk
