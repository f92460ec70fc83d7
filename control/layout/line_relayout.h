#pragma once
// Re-layout of an area's lines after its text changed: the lines are built again from the first
// one an edit can reach, and only for as long as the result differs from the old layout. A run
// stops as soon as a rebuilt line ends where an unchanged old line starts (its positions already
// moved by the table's lazy shift) with the same paragraph state, depth and top; lines whose top
// moved but whose text did not are moved, not rebuilt. Lines are inserted or removed where a
// paragraph grew or shrank.
//
// Repaint marks: rebuilt lines carry RepaintState 2, moved ones 1; lines past the run keep theirs.
// The position shift of an edit is journaled by the table (its shift record).

#include <cstdint>

namespace vlk {

class CALineTable;

class CALineRelayout {
public:
    explicit CALineRelayout(CALineTable& table) : table_(table) {}

    // At most this many lines are rebuilt by one run; 0: as many as the text has units (every
    // line holds at least one), so a run always ends. Beyond the bound the run fails.
    void SetLineBound(int32_t bound) { lineBound_ = bound; }

    // Lays out every line from the first until the text ends. 1, or 0 when a line could not be
    // built or the bound was reached.
    [[nodiscard]] int LayoutAll();

    // The text store has changed: count units were inserted (count > 0) or removed (count < 0)
    // at position, which lay inside line (between its start and the next line's start) before
    // the change. Moves the positions of the following lines and re-lays out what the change
    // reaches. 1; 0 when the change is refused (a line or range outside the laid-out text) or
    // the re-layout failed.
    [[nodiscard]] int TextChanged(int32_t line, int32_t position, int32_t count);

    // The line at which re-layout for an edit in the given line starts: the line before it,
    // unless it begins both a paragraph and a box that the line before ended by a box break.
    int32_t FindRelayoutStart(int32_t line);

    // Rebuilds lines from first: at least through lastChanged (-1: until the text ends), then
    // until the layout has caught up with the old lines. 1, or 0 on failure (first outside the
    // table, a line that could not be built, the bound reached); after a line that could not
    // be built the text is cut there: that line becomes the last one.
    [[nodiscard]] int LayoutLines(int32_t first, int32_t lastChanged);

    // Lines built by the last run.
    int32_t LinesRebuilt() const { return rebuilt_; }

private:
    // Moves the lines from index on to follow the line before them, until one already stands
    // where it belongs (a box's first line keeps the box's top, its draft place follows); moved
    // lines get RepaintState 1.
    void MoveUnchangedLines(int32_t index);
    // The table's TruncateAfter; when lines were removed the table rows are checked again.
    void Truncate(int32_t index);
    // Gives the fresh or reused line after a built one its start and paragraph state.
    void PrepareNextLine(int32_t index, int32_t start, bool paragraphStart);
    int32_t Bound() const;

    CALineTable& table_;
    int32_t lineBound_ = 0;
    int32_t rebuilt_ = 0;
};

}  // namespace vlk
