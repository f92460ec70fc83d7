#pragma once
// A new footnote at a place of the body text: its reference mark (a field of kind 14 showing
// the footnote's number) goes in at the place and its note (a field of kind 15 showing the
// number, followed by a paragraph end that closes the note's text) into the footnote text, in
// the order of the marks: right behind the note of the nearest mark before the place, or at the
// start of the footnote text. Both fields name a new entry of the document's footnote table,
// chained among the others; the page layout numbers them by page. IEdit's InsertFootnote.

#include <cstdint>

#include "control/editing/linked_field_area.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"

namespace vlk {

class CEditPublic;
class CFootnoteManager;
class CTextFieldAccess;

class CFootnoteInsertion : public CParaCursor {
public:
    // Refusals by the kind of box the place lies in.
    static constexpr int32_t kInFootnoteText = linked_field_area::kFootnote.footnoteText;
    static constexpr int32_t kInLayoutBox = linked_field_area::kFootnote.layoutBox;
    static constexpr int32_t kInHeaderFooter = linked_field_area::kFootnote.headerFooter;
    // The footnote table is full, or an edit failed.
    static constexpr int32_t kFailed = 0x01010001;

    explicit CFootnoteInsertion(CEditPublic& edit);

    // 0 when a footnote may go at the position, else the refusal.
    int32_t Check(const CTextPos& position);
    // Inserts a footnote at the position as one undo step. initValue 1-999 gives the footnote
    // that fixed number; any other value numbers it automatically. 1, or 0 with the refusal in
    // refusal (the text as it was but for what went in before a failure).
    [[nodiscard]] int Insert(const CTextPos& position, int32_t initValue, int32_t& refusal);

private:
    // Where the note of a new footnote goes in the footnote text, for a mark at t of the body:
    // before the note that follows the note of the nearest mark before t, else at the end of the
    // notes; at the start of the text without a mark before t. -1 when a text cannot be read.
    int32_t NotePlaceFor(CTextFieldAccess& body, CTextFieldAccess& notes, int32_t t);
    // The note (kind 15) and its paragraph end at pos of the footnote text (through the cursor
    // when that text is laid out, else into its store); false on failure.
    bool InsertNote(CTextFieldAccess& notes, int32_t pos, int16_t id, CFootnoteManager& footnotes);
    // The reference mark at t of the body, chained into the footnote table; false on failure.
    bool InsertMark(int32_t t, int32_t line, int16_t id, CFootnoteManager& footnotes);

    CEditPublic& edit_;
};

}  // namespace vlk
