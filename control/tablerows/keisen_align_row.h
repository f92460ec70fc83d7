#pragma once
// What the text aligner reads and changes of the row it is bound to: the laid-out elements of
// the row's line with its anchored-object spans, the line measurer's values, the characters,
// records, field kinds and cell items of the text, and the edits themselves. The editing engine's
// paragraph cursor answers in production (CKeisenCursorRow); the aligner never reaches the text
// another way.

#include <cstdint>
#include <vector>

#include "control/textstore/code48_item.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

// One laid-out element of the line. Its left edge is X - Lead, its right edge X + Offset +
// Width.
struct KeisenLineElement {
    static constexpr uint32_t kHidden = 0x80000000u;     // not shown
    static constexpr uint32_t kStopsWalk = 0x40000000u;  // bit 30: ends a cell's text
    static constexpr uint32_t kShownHidden = 0x400000;   // shown although hidden
    static constexpr uint32_t kRunStart = 0x40000;       // begins a linked run
    static constexpr uint32_t kSkipped = 0x400;

    int32_t X = 0;
    int32_t Lead = 0;
    int32_t Offset = 0;
    int32_t Width = 0;
    int32_t Pos = -1;  // -1: no character
    int32_t Code = -1;
    uint32_t Flags = 0;
    uint32_t Link = 0;   // non-zero inside a linked run
    uint32_t Style = 0;  // the style word

    int32_t Left() const { return X - Lead; }
    int32_t Right() const { return X + Offset + Width; }
    bool IsHidden() const { return (Flags & kHidden) != 0; }
    bool IsShown() const { return !IsHidden() || (Flags & kShownHidden) != 0; }
};

// The x range of an object anchored in the line.
struct KeisenAnchorSpan {
    int32_t Start = 0;
    int32_t End = 0;
};

// The bound row as the layout gave it.
struct KeisenAlignLine {
    std::vector<KeisenLineElement> Elements;
    std::vector<KeisenAnchorSpan> Anchors;
    int32_t LastRightLimit = 0;  // the right limit the layout records for the last element
    bool HasCells = false;       // the layout line records cells
    int32_t ParaStart = 0;
    int32_t ParaLength = 0;
    int32_t FirstLineStart = 0;  // the first character of the row's first line
    int32_t WidthWord = 0;       // the row's right limit for measuring
};

// The line measurer's values for the bound row.
struct KeisenRowMeasure {
    int32_t LineAdvance = 0;  // characters of the line; the row has twice as many half positions
    int32_t BlankWidth = 1;
    int32_t Proportion1 = 1;
    int32_t Proportion2 = 0;
};

class IKeisenAlignRow {
public:
    virtual ~IKeisenAlignRow() = default;

    // ---- binding ----
    // The measurer of the row's line (renew: made again). false when it cannot be made.
    [[nodiscard]] virtual bool MakeMeasure(int32_t row, bool renew, KeisenRowMeasure& out) = 0;
    // Opens the row in the mode word's mode and reads its line; false when it cannot.
    [[nodiscard]] virtual bool OpenRow(int32_t row, uint32_t modeWord, KeisenAlignLine& out) = 0;
    // The layout x of a half position of the bound row.
    virtual int32_t HalfToOffset(int32_t half) = 0;
    // The text start of the row: its first character, past its leading frame anchors.
    virtual int32_t RowTextStart() = 0;
    // The cells the layout records for the line: their count and each one's cell-item position.
    virtual int32_t CellCount() = 0;
    virtual int32_t CellItemPos(int32_t cell) = 0;
    // The text start and end of cell i as the layout records them; -1 when there is none.
    virtual int32_t CellTextStart(int32_t cell) = 0;
    virtual int32_t CellTextEnd(int32_t cell) = 0;
    // The layout's class of a style word (0 and above 4: indents are written as characters).
    virtual int32_t StyleClass(uint32_t style) = 0;
    // The paragraph table refreshes its current paragraph.
    virtual void Refresh() = 0;
    // The control's draw lock around reads of the laid-out line for other threads' callers.
    virtual void EnterDrawLock() = 0;
    virtual void LeaveDrawLock() = 0;

    // ---- reading the text ----
    [[nodiscard]] virtual bool ReadChar(int32_t pos, char16_t& out) = 0;
    [[nodiscard]] virtual bool ReadRecord(int32_t pos, CTextAttrRecord& out) = 0;
    // The kind of the field item at pos; 0xFFFF when none.
    virtual uint16_t FieldKindAt(int32_t pos) = 0;
    // The cell item at pos with its first record; false when none is there.
    [[nodiscard]] virtual bool ReadCellItem(int32_t pos, Code48Header& out, CTextAttrRecord* record) = 0;
    // Whether the transfer operation lets the characters go.
    virtual bool TransferAllowsDelete(int32_t pos, int32_t n) = 0;

    // ---- changing the text (each answers the units inserted or deleted, 0 on failure) ----
    [[nodiscard]] virtual int32_t InsertUnit(int32_t pos, char16_t unit) = 0;
    [[nodiscard]] virtual int32_t InsertCellItem(int32_t pos, const Code48Header& header,
                                                 const CTextAttrRecord* record) = 0;
    [[nodiscard]] virtual bool SetCellValue(int32_t pos, int32_t which, uint16_t value) = 0;  // 1 first, 2 end
    [[nodiscard]] virtual bool SetCellFlags(int32_t pos, uint16_t flags) = 0;
    // Deletes through the transfer operation; marked := an element reported as marked went.
    [[nodiscard]] virtual int32_t DeleteChars(int32_t pos, int32_t n, bool& marked) = 0;
    [[nodiscard]] virtual int32_t RemoveCellItem(int32_t pos) = 0;
    // After a change of delta units at pos: with note the paragraph cursor notes it, else the
    // line's positions are shifted.
    virtual void NoteChange(int32_t pos, int32_t delta, bool note) = 0;
};

}  // namespace vlk
