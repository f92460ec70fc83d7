#pragma once
// Column sections of the body text: the marker paragraphs that start a section of 2 to 9
// columns (an object item of sub-kind 0 whose value is the column count minus one) or end one
// (sub-kind 1), and the column break (unit 11) that sends the text after it to the next column.
// The page layout lays the sections out from the markers; the cursor only writes and removes
// markers and breaks, each command as one undo step, and answers IEdit's InsertColumns and
// InsertColumnBreak and IsExecutable's tests 100-102.
//
// Every operation takes a position of the body text (a copy may be moved to the marker it
// works on) and answers 1 with code 0, or 0 with one of the codes below.

#include <cstdint>

#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"

namespace vlk {

class CEditPublic;

class CColumnCursor : public CParaCursor {
public:
    // Columns cannot start or end here: not body text, a ruled-line paragraph, a first line
    // without a caret stop at its end, or already a column-start marker.
    static constexpr int32_t kColumnsRefused = 0x0101109A;
    // A column break goes at the start of a line of body text only.
    static constexpr int32_t kBreakNotAtLineStart = 0x0101109B;
    // A column break outside a section of more than one column.
    static constexpr int32_t kBreakOutsideColumns = 0x0101109C;
    // A column break that the engine's break test refuses for another reason.
    static constexpr int32_t kBreakRefused = 0x0101109E;
    // A value outside 0 to 8, or an edit that failed.
    static constexpr int32_t kFailed = 0x01010001;

    // The sub-kinds of the marker items.
    static constexpr uint16_t kColumnStartMarker = 0;
    static constexpr uint16_t kColumnEndMarker = 1;
    // The most columns a section has, less one.
    static constexpr int32_t kMostColumnsValue = 8;

    explicit CColumnCursor(CEditPublic& edit);

    // Test 100: a section may start at the position's line.
    int32_t TestColumnsAt(const CTextPos& position);
    // Test 101: a section may end at the position's line; the line worked on (a column marker
    // among the item lines right before it, else the position's own) goes into `target`.
    int32_t TestColumnsEndAt(const CTextPos& position, CTextPos& target);
    // Test 102: a column break may go at the position.
    int32_t TestColumnBreakAt(const CTextPos& position);

    // IsExecutable's tests 100-102 at the position into answer; false (answer untouched) for
    // any other command number.
    static bool CheckExecutable(CEditPublic& edit, const CTextPos& position, int32_t command, int32_t& answer);

    // value 1-8: a section of value + 1 columns starts at the start of the position's line (the
    // paragraph broken before it); 0: the section ends there (a marker at or right before the
    // line is removed, else an end marker goes in when the line lies in a section). The caret
    // goes to the line after the new marker. code receives 0 or the refusal.
    [[nodiscard]] int InsertColumns(const CTextPos& position, int32_t value, int32_t& code);
    // A column break at the position (nothing changes when one is already there); the caret goes
    // behind it.
    [[nodiscard]] int InsertColumnBreak(const CTextPos& position, int32_t& code);

private:
    // Makes the position's box and line current; the line's box kind (0 when none).
    int32_t SeekPosition(const CTextPos& position);
    // The line's first item has no elements or ends with a caret stop.
    bool FirstItemEndsWithStop();
    // Columns may start or end at the current line of a box of that kind.
    bool CanHoldMarkerHere(int32_t kind);
    // The current line is an item paragraph (a line of an object item alone).
    bool IsItemLine();
    // The columns of the section holding line n (1 outside any).
    int32_t ColumnsAt(int32_t n);
    // Writes what InsertColumns changes at the current line; false when an edit failed. count
    // gets the units of a marker that went in (0 when none did).
    bool WriteColumnMarker(int32_t value, int32_t& count);
    // Takes back the units from `from` to the start of line n after a failure.
    void TakeBack(int32_t from, int32_t n);
    // Writes the column break at the current line; false when an edit failed. caretIndex gets
    // the place behind an inserted break (-1 when the break took the place of a line end).
    bool WriteColumnBreak(const CTextPos& position, int32_t& caretIndex);

    CEditPublic& edit_;
};

}  // namespace vlk
