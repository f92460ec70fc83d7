#pragma once
// The property block of a frame: its anchoring, alignment, place, size, text wrap, name and
// print flag. The undo journal saves and restores the block whole.

#include <cstdint>

namespace vlk {

// A frame name: at most 32 UTF-16 units and a terminating 0.
inline constexpr int32_t kFrameNameUnits = 32;

struct CFrameProperties {
    int16_t Type = 1;  // anchoring type, 0-based
    int16_t PageFrameBasePosition = 0;
    int16_t CharFrameBasePosition = 0;
    int16_t HAlign = 0;
    int16_t VAlign = 0;
    int16_t Reserved0 = 0;  // keeps the block free of padding
    int32_t HOffset = 0;
    int32_t VOffset = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t TextAlign = 1;  // text wrap mode (CDocFrame::kWrap...)
    int16_t Reserved1 = 0;
    int32_t TextMargin = 0;
    int16_t TextAlignAsDecoration = 0;  // 1: text follows the decoration's outline
    int16_t Reserved2 = 0;
    char16_t Name[kFrameNameUnits + 1] = {};
    char16_t Reserved3 = 0;
    int32_t Print = 1;
    uint32_t RecordFlags = 0;  // CDocFrame::kHyperlinkRecord, kClickableMapRecord, kSourceRecord, kMayLeaveAreaFlag
    int32_t Reserved4 = 0;
};
static_assert(sizeof(CFrameProperties) == 120, "the block is saved whole, without padding");

// Length of a name in units, at most kFrameNameUnits.
int32_t FrameNameLength(const char16_t* name);
// Whether two names agree in their first kFrameNameUnits units.
bool SameFrameName(const char16_t* a, const char16_t* b);
// Copies at most kFrameNameUnits units of a name and terminates it; `out` holds 33 units.
void CopyFrameName(char16_t* out, const char16_t* name);

}  // namespace vlk
