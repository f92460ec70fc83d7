#pragma once
// The width of a variable space or an evenly spaced run as a rectangle unit measures and sets
// it: the field's width word counts tenths of the character pitch, or with bit 0x10 of its
// attribute value absolute layout units; the unit keeps the two widths, the one not in use -1.

#include <cstdint>

namespace vlk {

class CFieldHandler;
class CParaCursor;
class CTextPos;

struct CRectWidths {
    int32_t pitch = -1;     // tenths of the character pitch; -1 when the width is absolute
    int32_t absolute = -1;  // layout units; -1 when the width is in tenths of the pitch
};

// The field of the kind that a caret at pos stands for in the cursor's current text: the
// innermost field of the kind whose result holds pos, else the field starting there or ending
// right before it; -1 when there is none.
int32_t WidthFieldAt(CParaCursor& cursor, int32_t pos, uint16_t kind);

// The widths of the field of the kind at the position (the handler attached there): true with
// the word in the width its attribute value names.
[[nodiscard]] bool ReadFieldWidths(CFieldHandler& handler, const CTextPos& position, uint16_t kind, CRectWidths& out);

// The field of the kind at the position takes the unit's widths: the absolute width (at most
// `cap`, bit 0x10 set) when the pitch width is -1, else the pitch width (bit 0x10 cleared); its
// line is laid out again, the caret goes behind the field and the text is redrawn to its end.
// 1, or 0 when there is no such field or it cannot be written.
[[nodiscard]] int32_t ApplyFieldWidths(CFieldHandler& handler, const CTextPos& position, uint16_t kind,
                                       const CRectWidths& widths, int32_t cap);

}  // namespace vlk
