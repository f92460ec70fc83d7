#pragma once
// What the line table's services ask of the area context and of the layout cursor, each behind
// a small interface: ILineAreaContext (the values of the area context at a line: character
// sizes, line spaces, pitch and spread, tab stops) and ILineLayoutCursor (the box that holds a
// line, the bands and free stretches of lines not laid out yet). CALineRect is the rectangle of
// a line, also of a virtual line below the text.

#include <cstdint>

#include "control/layout/free_stretches.h"

namespace vlk {

class CALayoutLine;

// {line index, left, top, right, bottom, draft top, draft height}.
struct CALineRect {
    int32_t Line = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t DraftTop = 0;
    int32_t DraftHeight = 0;
};

// A character size with its two per-mille scale factors.
struct CALineCharScale {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t WidthPermille = 1000;
    int32_t HeightPermille = 1000;
};

class ILineAreaContext {
public:
    virtual ~ILineAreaContext() = default;
    // Makes the paragraph that starts at a position current; -1 resets the paragraph state.
    virtual void LoadParagraph(int32_t pos) = 0;
    // Makes the paragraph at a position current inside up to depth levels of enclosing fields.
    virtual void SetFieldNesting(int32_t pos, int32_t depth) = 0;
    // The base character size and the base format's per-mille factors.
    virtual CALineCharScale GetBaseCharScale() = 0;
    // The current character size and its per-mille factors.
    virtual CALineCharScale GetCurrentCharScale() = 0;
    // The height of an empty line: the base character size scaled by the per-mille height.
    virtual int32_t GetStdTextHeight() = 0;
    virtual int32_t GetClearance() = 0;
    virtual int32_t GetSpaceAboveLines() = 0;
    virtual int32_t GetSpaceBelowLines() = 0;
    // Characters per line of the current line.
    virtual int32_t GetLineAdvance() = 0;
    virtual int32_t GetCharacterPitch() = 0;
    // With the grid: base = pitch x characters per line, extra = line length - base.
    virtual void GetPitchSpread(int32_t& base, int32_t& extra) = 0;
    // The width of one full-width character at the current format.
    virtual int32_t GetParaPitchWord() = 0;
    virtual int32_t GetCharSize() = 0;
    // Whether a code is drawn full width: no proportional glyph of its font, and a full-width
    // glyph for the measuring device.
    virtual bool IsFullWidthCode(uint16_t code) = 0;
    // The next tab stop after x in the current paragraph.
    virtual int32_t NextTabStop(int32_t x) = 0;
    virtual int32_t GetTableEditSetting() = 0;
    // Forgets the cached line values so that the next queries compute them again.
    virtual void ResetLineState() = 0;
    // Whether the current paragraph has no height in the draft view.
    virtual bool IsDraftHidden() = 0;
    // 1 when an object item starts at the position, with its sub-kind and value; else 0.
    [[nodiscard]] virtual int ReadObjectItem(int32_t pos, int32_t& subKind, int32_t& value) = 0;
};

class ILineLayoutCursor {
public:
    virtual ~ILineLayoutCursor() = default;
    // Stands on the box that holds the line (keep: the positioning mode); the area context of
    // that box, null when the cursor cannot stand there.
    virtual ILineAreaContext* MoveToLine(int32_t line, int32_t keep) = 0;
    // The area context of the box the cursor stands on; null when it stands on none.
    virtual ILineAreaContext* CurrentAreaContext() = 0;
    // The left and right edges of the current box; 0 when there is none.
    [[nodiscard]] virtual int CurrentBoxEdges(int32_t& left, int32_t& right) = 0;
    // The cursor's line-metric record of a line not laid out yet: 1 with the rectangle, else 0.
    [[nodiscard]] virtual int GetLineMetrics(int32_t line, CALineRect& rect) = 0;
    // The line the cursor stands at and the top it reports for it: 1, or 0 when it stands at none.
    [[nodiscard]] virtual int CurrentLine(int32_t& line, int32_t& top) = 0;
    // Whether the fit of a band includes the clearance (a body or footnote box).
    virtual bool AsksClearance() = 0;
    // The free stretches of the band {top, bottom} in the boxes from the current one on: their
    // count with the first stretch's left and the last one's right; 0 none; negative past the
    // last box.
    virtual int32_t BandStretches(int32_t top, int32_t bottom, int32_t& left, int32_t& right) = 0;
    // The free and occupied stretches of a line's band {top, bottom}, measured from the top of
    // the current box's flow rectangle, from the left edge of that rectangle: 1 with them (an
    // empty list: the line takes the box's whole width), 0 when obstacles or the box's own shape
    // leave no free stretch. The line being built (null: none) lets a frame's wrap on a row of
    // ruled-table cells take whole cells.
    virtual int32_t GetLineStretches(int32_t /*top*/, int32_t /*bottom*/, const CALayoutLine* /*line*/,
                                     CAFreeStretchList& stretches) {
        stretches.Clear();
        return 1;
    }
    // The layout stops before the line: it moves to the next box.
    virtual void StopAt(int32_t line) = 0;
    // The current box's first and last line index and the top of its flow rectangle: 1, or 0
    // when the cursor stands on no box.
    [[nodiscard]] virtual int CurrentBoxLines(int32_t& firstLine, int32_t& lastLine, int32_t& flowTop) = 0;
    // Whether a run of object lines may pull the layout back to its first line, whether the
    // layout manager confirms that a box begins at the line, and the restart there.
    virtual bool AllowsObjectRunRestart() = 0;
    virtual bool BoxBeginsAt(int32_t line) = 0;
    virtual void RestartAt(int32_t line) = 0;
    // The draft positions are computed anew: the cursor forgets its change mark and tells the
    // layout manager.
    virtual void DraftPositionsChanging() = 0;
    // The obstacles of the current box are collected before a walk of bands and freed after it.
    virtual void CollectObstacles() = 0;
    virtual void FreeObstacles() = 0;
    // The box the cursor places lines into is being deleted: the cursor forgets it.
    virtual void ForgetBox() {}
};

// The re-layout of changed lines as the page layout runs it through the line table, and the
// document status bits that a layout leaves as it found them.
class ILineRelayout {
public:
    virtual ~ILineRelayout() = default;
    // Re-lays out the changed lines from the line, bounded by the table's RelayoutRange.
    virtual void LayoutRunsFrom(int32_t line) = 0;
    // Lays out the virtual lines after the text as far as the layout cursor asks; the line reached.
    virtual int32_t LayoutVirtualLines() = 0;
    virtual uint32_t GetDocumentStatus() = 0;
    virtual void SetDocumentStatus(uint32_t status) = 0;
};

}  // namespace vlk
