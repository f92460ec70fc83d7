#pragma once
// The decoration record of one character, assembled from the chain's decoration slots and the
// records and style that lie over it.

#include <span>

#include "control/styles/text_layout_style.h"
#include "control/textstore/char_format.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

// What lies over the chain at one character.
struct CDecorationSources {
    const CTextAttrRecord* RunRecord = nullptr;  // the imposed run record, if any
    std::span<const CTextAttrRecord> FieldsOutermostFirst;  // the enclosing fields' records
    int32_t InnermostFieldKind = -1;                        // -1 outside fields
    const CTextLayoutStyle* CharStyle = nullptr;            // the character style, if any
    const CTextAttrRecord* Own = nullptr;                   // the character's own record
    bool BreakChar = false;
};

// The decorations of a character over the chain's slots (Mark is not taken from the chain):
// the run record's pattern and colour, the fields from the outermost in, the character style,
// then the own record. A break character has none, unless it carries its own record inside a
// field of a decorated break kind: then that record's underline, strike-through and colour.
CDecorations BuildCharDecorations(const CDecorations& chainSlots, const CDecorationSources& sources);

}  // namespace vlk
