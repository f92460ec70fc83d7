#pragma once
// The handler of note fields (kind 25): the comment mark that anchors a note of the document's
// note table at a place of the text, its data the note's id and its result the reference mark
// "※", underlined in red. A whole mark is 26 units.

#include <cstdint>

#include "control/editing/text_pos.h"
#include "control/fields/field_handler.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CNoteFieldHandler final : public CFieldHandler {
public:
    static constexpr uint16_t kFieldKind = 25;
    static constexpr uint32_t kFieldFlags = 0x510107;
    static constexpr char16_t kMark = u'\u203B';
    static constexpr int32_t kMarkUnits = 26;
    // Red, as a colour value of the platform.
    static constexpr uint32_t kMarkColor = 255;
    // The attribute record of the mark's character: the blank record, underlined (kind 1) and
    // red in its character and decoration colours.
    static CTextAttrRecord MarkLook();
    // The summary status bit of the document's summary interface under which a new mark is
    // marked as summary text.
    static constexpr uint32_t kSummaryHighlighted = 0x200;

    // At the position, which the handler copies.
    CNoteFieldHandler(CEditPublic& edit, const CTextPos& position);

    // Whether a note field may go at the position: 0, else the refusal code.
    int32_t Check() override;
    // The note's mark at the position; a caret that stood there goes behind it. 1, or 0 when
    // Check refuses, the position cannot be had, memory runs out or the mark does not go in
    // whole; nothing changes then.
    [[nodiscard]] int32_t Insert(int32_t noteId);
    // The id of the note whose field the position stands for; -1 when there is none.
    int32_t FindNoteId();
    // Removes the field found as FindNoteId finds it: 1 when it went (its note released by the
    // note table as for any deleted note field).
    [[nodiscard]] int32_t Remove();

private:
    // MarkLook with the summary mark of a mark made here (attached): 1 while the document shows
    // its summary highlighted (kSummaryHighlighted), else the caret's input attributes' own.
    CTextAttrRecord MarkLookAt();
    // The start of the note field the position stands for, the cursor attached; -1 when none.
    int32_t FindNoteField();

    CTextPos position_;
};

}  // namespace vlk
