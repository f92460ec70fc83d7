#pragma once
// Page references in a text. A page reference is a pair of fields naming one entry of the
// document's page-reference table (page_ref_manager.h): a mark (kind 12) at the place referred
// to, in the body text, and the reference (kind 13), which shows the page of its mark in the
// document's page-reference format. IEdit's InsertReferPage and the test of PointReferPage.

#include <cstdint>

#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"

namespace vlk {

class CEditPublic;

class CPageRefInsertion : public CParaCursor {
public:
    // The place referred to lies in a field's computed result, or in a result that cannot be
    // edited (the first for the kinds of kFixedResultKinds, the second for the others).
    static constexpr int32_t kInFixedResult = 0x01011B8A;
    static constexpr int32_t kInComputedResult = 0x01011B8B;
    // The table is full, the place is gone or lies inside a field's own units, or an edit
    // failed.
    static constexpr int32_t kFailed = 0x01010001;

    explicit CPageRefInsertion(CEditPublic& edit);

    // Whether a page reference may go in at the position: 0, else the refusal (the area and the
    // insertion tests).
    int32_t Check(const CTextPos& position);

    // Whether the position may be referred to by a page reference: 0 with its character of the
    // body in at, else the code.
    int32_t CheckReferPoint(const CTextPos& position, int32_t& at);
    // Inserts the reference at the position and its mark at the body's character referPoint, as
    // one undo step: 1 with referPoint moved to the mark (where the place now is), or 0 with the
    // refusal in code (a mark that went in before a failure stays).
    [[nodiscard]] int Insert(const CTextPos& position, int32_t& referPoint, int32_t& code);

private:
    // The refusal of a mark at the character of the selected text: 0, else the code.
    int32_t CheckMarkPlace(int32_t at);

    CEditPublic& edit_;
};

}  // namespace vlk
