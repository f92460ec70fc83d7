#pragma once
// An imposed pair of paragraph settings and the mask that selects which of them apply, merged
// into the paragraph attribute data after it is read from its block.

#include <cstdint>

#include "control/textstore/para_attr_data.h"

namespace vlk {

struct CParaOverrideSettings {
    uint8_t Alignment;
    uint8_t LineEndType;
    int16_t Indents[4];        // head, end, head shift base, end shift base
    uint8_t LineSpacingFlag;   // non-zero: absolute line gap; also the line spacing type
    uint16_t LineSpacingValue;
    int32_t ParaTopSpace;
    int32_t ParaBottomSpace;
    uint8_t BasePosition;
    uint16_t ContentLine;
    uint8_t ChainedLine;       // non-zero on
    uint8_t CommentLine;       // non-zero on
    uint16_t LineValue;        // characters per line
    uint8_t TabMode;           // non-zero absolute
    uint16_t TabCount;
    uint8_t TabKinds[CParaAttrData::kMaxTabs];
    int16_t TabPositions[CParaAttrData::kMaxTabs];
};

// One word a setting; a non-zero word selects it.
struct CParaOverrideMask {
    uint32_t Alignment;
    uint32_t LineEndType;
    uint32_t AbsoluteIndents[4];
    uint32_t RelativeIndents[4];
    uint32_t LineGap[2];
    uint32_t TopSpace;
    uint32_t TopSpaceAbsolute;
    uint32_t BottomSpace;
    uint32_t BottomSpaceAbsolute;
    uint32_t BasePosition;
    uint32_t ContentLine;
    uint32_t ChainedLine;
    uint32_t CommentLine;
    uint32_t LineValue;
    uint32_t Tabs[2];
};

// With settings: copies each selected setting into data (indents take the absolute kind when
// an absolute indent is selected, zeroed first when their kind changes; at most kMaxTabs tab
// stops). Without settings (null): clears each selected setting back to unset.
void MergeOverridePair(const CParaOverrideSettings* settings, CParaAttrData& data, const CParaOverrideMask& mask);

}  // namespace vlk
