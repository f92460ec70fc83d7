#pragma once
// The appliers of the spacing dialogs and of the line-length dialog: each reads its items from
// the dialog data (element 2, by item number), puts one attribute on every selected range's
// paragraph or character style (one argument list for all) and, when a macro is being recorded,
// records the statement. The wait message shows meanwhile; errors pass on, after the ranges
// already changed keep their change, with nothing recorded.

#include <cstdint>

#include "common/macro_value.h"

namespace klib {

// The spacing kinds: indent, character spacing, base shift, free and summed line spacing.
enum class SpacingKind : int32_t { kIndent = 1, kCharSpace = 2, kBaseShift = 4, kLineSpacingFree = 5, kLineSpacingSum = 6 };

// Items 1-4 head, end, head shift, end shift; item 5 the unit (4 relative).
void ApplyIndentValues(const kelto::CMacroValue& data);
// Item 1 the amount, item 2 the unit.
void ApplyCharSpaceValues(const kelto::CMacroValue& data);
void ApplyBaseShiftValues(const kelto::CMacroValue& data);
// Item 1 the amount, item 4 the unit.
void ApplyLineSpacingFreeValues(const kelto::CMacroValue& data);
// Item 1 the total spacing of each range's lines.
void ApplyLineSpacingSumValues(const kelto::CMacroValue& data);
// Item 1 the line length; item 2 a character size (mm), put first when item 4 is true.
void ApplyLineLengthValues(const kelto::CMacroValue& data);

// The applier of `kind`; another kind does nothing.
void ApplySpacingValues(const kelto::CMacroValue& data, int32_t kind);

}  // namespace klib
