#pragma once
// The decoration array value that carries a box frame's border and wrap outline through
// automation (the Decoration members of the frame setup and the frame items): elements 0-12 the
// border lengths as doubles in millimetres, 13-29 the other border values, 30 the outline kind,
// 31 its second word, 32-36 the five outline values (the last the point count n), then the n x
// values and the n y values.

#include <cstddef>

#include "common/macro_value.h"
#include "control/frames/frame_border.h"
#include "control/frames/frame_decoration.h"

namespace vlk {

// The array of 37 + 2n elements built from the border and the outline.
void EncodeDecoration(const CFrameBorder& border, const CFrameOutline& outline, kelto::CMacroValue& result);

enum class DecorationWrite {
    // A property write: the whole outline is replaced.
    kProperty,
    // A change: outline kind 1 takes only the second word, kind 2 only the values and the points,
    // another kind nothing more.
    kChange,
};

// Writes the array into the border and the outline (its numbered elements taken in order, so that
// an array numbered from 1 reads as one numbered from 0): the border's elements, the outline kind
// (also into border word 3), border word 2 cleared, the fine-unit flag set, and the outline as the
// mode says. The background-present word is left as it was: the array does not describe the
// background. Raises the runtime's type-mismatch error for an
// argument that is not an array, its missing-element error when an element up to 36 + 2n is
// absent, its invalid-call error for a point count outside 0-104 (elements past the points are
// ignored), and the conversion errors of an element; border and outline are unchanged then.
void DecodeDecoration(CFrameBorder& border, CFrameOutline& outline, const kelto::CMacroValue& argument,
                      DecorationWrite mode);

}  // namespace vlk
