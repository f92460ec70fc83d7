#pragma once
// The record access of the character attribute commands, shared by the single commands, the
// font commands and the bulk commands: an attribute as a character's own record holds it, the
// values a record can hold, setting and removing it, and the read of a span.

#include <optional>

#include "control/editing/char_attr_commands.h"
#include "control/editing/char_attr_spans.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/text_attr_record.h"

namespace vlk::char_attr_record {

// The attribute as set in the record; none when the record leaves it unset.
std::optional<CCharAttrValue> OwnValue(const CTextAttrRecord& record, ECharAttrCommand attr);
// Whether the record can hold the value as a set value (the unset marks excepted).
bool Fits(ECharAttrCommand attr, const CCharAttrValue& value);
// Sets the attribute (a value that Fits); the record is no longer blank.
void SetOwn(CTextAttrRecord& record, ECharAttrCommand attr, const CCharAttrValue& value);
// Removes the attribute; a record left with nothing of its own becomes the blank record.
void ClearOwn(CTextAttrRecord& record, ECharAttrCommand attr);
void BlankIfBare(CTextAttrRecord& record);
// The text-area context at the character at index; null when its line cannot be had.
AreaContextPtr ContextAt(CParaCursor& cursor, int32_t index);
// The font the paragraph of the character at index gives a font slot (0 Japanese, 1 kana,
// 2 Roman, 3 numeric); none when the character's line cannot be had.
std::optional<int16_t> ParaSlotFont(CParaCursor& cursor, int32_t index, int32_t slot);
// The setting state over the span with the value the read character shows: the span's last
// character, or its first when readFirst or when the span is longer than kMostComparedUnits
// (then the state is mixed, as nothing was compared). Characters that were compared and differ
// show no value.
int32_t ReadSpan(CParaCursor& cursor, const char_attr_span::Span& span, ECharAttrCommand attr, bool readFirst,
                 std::optional<CCharAttrValue>& value);

// The font command on a span (see CStyleParaCursor::SetCharFontAtCaret).
int SetFontOnSpan(CStyleParaCursor& cursor, const char_attr_span::Span& span, int32_t slot, const CCharFontArg& font);

}  // namespace vlk::char_attr_record
