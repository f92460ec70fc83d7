#pragma once
// One character attribute of the toolbox (by its command id, see decoration_tables.h) tested,
// set and cancelled on one object: a range's character style or the input style. A value or
// colour of -1 is none. Ids outside the table are left alone. A host or control error is shown
// ("ErrorMsgBoxException") and the helper ends; work not built yet raises not-implemented.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"

namespace klib {

// On a range's character style (`onRange`): the attribute's own setting (the member read with
// Mode 100) is there. On the input style: the member's state (Mode 2) is 0. Bold and italic, which
// a cancel puts false, are set when their value is true. 0 or 1; 0 after an error.
int32_t IsCharAttributeSet(kelto::CDispatchPart& object, int32_t id, int32_t onRange);
// Bold and italic put their member true; the decorations go through SetCharAttribute with the
// value at the attribute's position (open face 20 and fill 16, reverse and shadow true) and the
// colour at its colour position, the decoration mode false.
void SetCharAttributeOnRange(kelto::CDispatchPart& charStyle, int32_t id, int32_t value, int32_t colour);
// Bold and italic put false; lines, border, pattern, aside dots and colour put Mode 2 true; open
// face, reverse and rotation cancel with the character colour, shadow alone, by
// CancelCharAttribute.
void CancelCharAttributeOnRange(kelto::CDispatchPart& charStyle, int32_t id);
// The input style's member takes the value (open face 20 and its fill 16), the colour member the
// colour.
void SetInputStyleAttribute(kelto::CDispatchPart& inputStyle, int32_t id, int32_t value, int32_t colour);
// The input style's member back to the standard (Mode 2 true), with the character colour for
// open face, reverse and rotation and the fill for open face.
void CancelInputStyleAttribute(kelto::CDispatchPart& inputStyle, int32_t id);
// The position of the attribute in SetCharAttribute's arguments; other ids map to themselves.
int32_t SetCharAttributeArgIndex(int32_t id);

}  // namespace klib
