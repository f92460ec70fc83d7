#pragma once
// The pieces the character attribute appliers share: the record changes common to characters,
// control units and field records, and the walks over a text's units with their records.

#include <array>
#include <cstdint>
#include <string_view>

#include "control/editing/char_attr_apply.h"

namespace vlk {

class CFontTable;

namespace char_attr_apply {

// The decorations: what control units and item heads take, and what decoration replace resets.
inline constexpr std::array<ECharAttrCommand, 14> kDecorations{
    ECharAttrCommand::kUnderLine,    ECharAttrCommand::kUpperLine,       ECharAttrCommand::kStrikeThrough,
    ECharAttrCommand::kCharBorder,   ECharAttrCommand::kPattern,         ECharAttrCommand::kCharColor,
    ECharAttrCommand::kDecoColor,    ECharAttrCommand::kRotateAngle,     ECharAttrCommand::kAsideDot,
    ECharAttrCommand::kReverse,      ECharAttrCommand::kOpenFaceEdge,    ECharAttrCommand::kOpenFacePattern,
    ECharAttrCommand::kShadow,       ECharAttrCommand::kShadowColor,
};
// The attributes of a character's record before the fonts and decorations, in the order they
// are set.
inline constexpr std::array<ECharAttrCommand, 6> kSizeAndForm{
    ECharAttrCommand::kCharSize, ECharAttrCommand::kAdjustment, ECharAttrCommand::kVRatio,
    ECharAttrCommand::kHRatio,   ECharAttrCommand::kCharSpace,  ECharAttrCommand::kBaseShift,
};

// Fields of kinds 49-54 carry decorations over their text.
inline bool IsDecorationFieldKind(uint16_t kind) { return kind >= 49 && kind <= 54; }

// Prohibit-divide and closeness, with the run-end option on the last character (tag 1).
void SetTriStates(const CCharAttrChange& change, CTextAttrRecord& record, int32_t tag);
// The decorations the change sets; with decoration replace the others are reset.
void ApplyDecorations(const CCharAttrChange& change, CTextAttrRecord& record);
// The style format alone: every attribute reset but the two run states and mask bits 16-17.
void ApplyStyle(const CCharAttrChange& change, CTextAttrRecord& record);

// The walks of the appliers over units whose records the chunks hold. The setter knows the
// text through the cursor (null: none; unit 0 is character index first); fieldsOnly changes
// only the text inside decoration fields, startInside as when the units start inside one;
// closesRun as the span's (see char_attr_span::Span).
bool WalkSetting(std::u16string_view units, IRecordChunks& chunks, const CCharAttrChange& change,
                 CParaCursor* cursor, int32_t first, bool fieldsOnly, bool startInside, bool closesRun = true);
bool WalkCancelling(std::u16string_view units, IRecordChunks& chunks, const CCharAttrCancel& cancel,
                    CFontTable* fonts, bool fieldsOnly, bool startInside);

}  // namespace char_attr_apply
}  // namespace vlk
