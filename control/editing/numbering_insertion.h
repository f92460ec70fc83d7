#pragma once
// Numberings and the references to them in a text. A numbering (a field of kind 10) shows the
// number of its level that the document's numbering counts in text order; a numbering reference
// (kind 11) shows the number of the numbering it names. Each field names an entry of the
// document's numbering tables (numbering_settings.h), which render their results. IEdit's
// InsertNumbering and InsertReferNumbering, and the test of PointReferNumbering.

#include <cstdint>

#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"

namespace vlk {

class CEditPublic;
class CTextFieldAccess;

class CNumberingInsertion : public CParaCursor {
public:
    // The numbering went in, under a format of its text's own that was made current for it.
    static constexpr int32_t kFormatSwitched = 0x01011B5A;
    // No numbering stands right before the place a reference is to refer to.
    static constexpr int32_t kNoNumberingBefore = 0x01011B8D;
    // The table is full, the arguments name no level, or an edit failed.
    static constexpr int32_t kFailed = 0x01010001;

    explicit CNumberingInsertion(CEditPublic& edit);

    // Whether a numbering, or a numbering reference, may go in at the position: 0, else the
    // refusal (the area and the insertion tests).
    int32_t Check(const CTextPos& position);
    int32_t CheckReference(const CTextPos& position);

    // Inserts a numbering of the level (0-13) at the position as one undo step; fixedNumber
    // 0-999 gives it that number, any other value counts it. 1 with code 0 or kFormatSwitched,
    // else 0 with the refusal in code (the text as it was but for what went in before a failure).
    [[nodiscard]] int Insert(const CTextPos& position, int32_t level, int32_t fixedNumber, int32_t& code);
    // Whether the position may be referred to by a numbering reference: 0 with the id of the
    // numbering that stands right before it (only fields between) in numbering and its level
    // (0-13; -1 when its record cannot be read) in level, else the code.
    int32_t CheckReferPoint(const CTextPos& position, int16_t& numbering, int16_t& level);
    // Inserts at the position a reference to the numbering of that id as one undo step: 1, or
    // 0 with the refusal in code.
    [[nodiscard]] int InsertReference(const CTextPos& position, int16_t numbering, int32_t& code);

private:
    // The insertion place of a field at the position: its text made current, the cursor on its
    // line; -1 when it cannot be had.
    int32_t PlaceOf(const CTextPos& position);
    // The field of the kind at t naming the link id, laid out again from the line on.
    bool PutLinkedField(int32_t t, int32_t line, uint16_t kind, uint32_t flags, int16_t id);

    CEditPublic& edit_;
};

}  // namespace vlk
