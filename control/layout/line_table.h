#pragma once
// The line table of one text area: its laid-out lines with lazy position shifting, and the
// working state in which lines are walked, built and loaded.
//
// Lines are owned by the table; after Reset it holds at least two, the last being an end mark
// that is no laid-out line. Positions of line i are current only once i <= ShiftedThrough;
// GetLine brings them up to date. The operations of the table live in several files, one job
// each: line_table.cpp (lines, shifting, pending lists), line_table_edits.cpp (removing,
// inserting and truncating lines), line_walker.cpp (the text walker),
// line_building.cpp with line_fill.cpp (building one line) and line_loading.cpp (loading a
// laid-out line's items).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "control/layout/line_records.h"
#include "control/layout/measure_context.h"
#include "control/textstore/text_store.h"

namespace vlk {

class CTextFieldAccess;
struct CTextAttrRecord;
struct CALineSettings;
struct FieldHeader;
class IFieldResultSource;
class CUndoJournal;
class ILineBreakRules;
class ILineContextSource;
class ILineMeasure;
class ILineRowRules;
class CALineServices;

class CALineTable : public CALineTableFields {
public:
    // Undo record that the table appends when it shifts the positions of later lines:
    // {line index, position, delta, text identifier}, four 32-bit values, little-endian.
    static constexpr uint32_t kShiftRecordCode = 101;

    CALineTable(IDocumentModel* document, CAAreaLayout* areaLayout);
    ~CALineTable();
    CALineTable(const CALineTable&) = delete;
    CALineTable& operator=(const CALineTable&) = delete;

    // ---- collaborators (borrowed) ----
    // The text the walker reads: the area's store and the field access bound to it.
    void BindText(CTextStore* store, CTextFieldAccess* fields);
    // The journal that receives the shift records, and the 16-bit identifier of the area's text.
    void BindJournal(CUndoJournal* journal, uint16_t textId);
    // What line building asks: the area's settings and segment geometry, the measurement of
    // items and the breaking rules.
    void BindBuilding(ILineContextSource* context, ILineMeasure* measure, ILineBreakRules* rules);
    CTextStore* TextStore() const { return store_; }
    CTextFieldAccess* FieldAccess() const { return fields_; }
    ILineContextSource* Context() const { return context_; }
    ILineMeasure* Measure() const { return measure_; }
    ILineBreakRules* BreakRules() const { return rules_; }
    // The ruled-table engine's answers about rows; null: nothing there (no rule data, no row
    // edits).
    void BindRowRules(ILineRowRules* rowRules) { rowRules_ = rowRules; }
    ILineRowRules* RowRules() const { return rowRules_; }
    // The services that make a load's grid items, the items of virtual lines below the text and
    // the filler items of a table row shown (column spaces, cell end items, trailing spaces, the
    // break mark); the area layout binds its own. Without them a line loads its text alone.
    void BindLoadServices(CALineServices* services) { loadServices_ = services; }

    // ---- lines ----
    // Deletes every line and makes two fresh ones (line 0 at position 0, the end mark at 1);
    // recreates the pending lists, the run cache, the format record and the item buffer (size
    // class 1 for kind 1, 2 for kind 2, else 0). 1, or 0 when memory ran out.
    [[nodiscard]] int Reset(int32_t kind);
    void ClearLines();
    int32_t LineCount() const { return static_cast<int32_t>(Lines.size()); }
    // Counts the times a line was built or the lines were inserted, removed or cleared: what
    // was read from a line stays good while the count stays the same.
    uint32_t LineBuildCount() const { return lineBuilds_; }
    // The line with its positions brought up to date; null for an index outside the table.
    CALayoutLine* GetLine(int32_t index);
    // A new line with one segment appended; null when memory ran out.
    CALayoutLine* AppendLine();
    // The line at index + 1, appended when index + 1 is the line count; null beyond.
    CALayoutLine* GetOrAppendNextLine(int32_t index);
    // Applies the pending shifts of every line up to target.
    void ApplyShifts(int32_t target);
    // delta units were inserted (positive) or removed (negative) at position inside line.
    void ShiftLinePositions(int32_t line, int32_t position, int32_t delta);
    // The text changed by count units at a position inside line: the next line moves at once,
    // the one after owes the count, and the change is journaled.
    void ShiftFollowingLine(int32_t line, int32_t position, int32_t count);
    // Removes lines first..last (last -1: first alone; beyond the table: through the end mark)
    // after applying their shifts; the cached line and ShiftedThrough follow. The number
    // removed; 0 for a range outside the table or one that would leave fewer than two lines.
    [[nodiscard]] int32_t RemoveLines(int32_t first, int32_t last);
    // A fresh line with one segment inserted at index (up to the end mark's index), the shifts
    // applied through index; null for an index outside that range or when memory ran out.
    [[nodiscard]] CALayoutLine* InsertLine(int32_t index);
    // count fresh lines inserted at index in one move of the later lines; the first of them, or
    // null as InsertLine (and for a count below 1), with nothing inserted.
    [[nodiscard]] CALayoutLine* InsertLines(int32_t index, int32_t count);
    // Line index becomes the last line of the text and the line after it the end mark (at the
    // text end + 1, depth 0, no cells, placed below it); later lines are removed. 1, or 0 for
    // an index that is no line or when the end mark cannot be made.
    [[nodiscard]] int TruncateAfter(int32_t index);
    // RepaintState 2 for lines first..last; last -1 or beyond the table: to the last line.
    void MarkRepaint(int32_t first, int32_t last);

    // ---- pending lists ----
    // The new entry's index; -1 when the value is listed already or memory ran out.
    int32_t AddPendingAnchor(int32_t frameId, int32_t pos);
    int32_t AddPendingMark(uint16_t id, int32_t pos);
    void ClearPendingAnchors();
    void ClearPendingMarks();

    // ---- text ----
    // The code unit at pos; 0xFFFF at or beyond the end of the text and for negative positions.
    uint16_t CodeAt(int32_t pos) const {
        // Inline for the window's hits: lines read most units through it.
        if (window_.Active && pos >= window_.Base && pos - window_.Base < window_.Count &&
            window_.Changes == store_->GetChangeCount())
            return static_cast<uint16_t>(window_.Units[pos - window_.Base]);
        return CodeAtOutsideWindow(pos);
    }
    // The last position of the area's text (that of its end-of-text unit).
    int32_t TextEnd() const;

    // ---- text walker ----
    // One raw step from p. track: count the field nesting in DepthChange; stopAtHidden: a
    // parameter with layout bits 0x180 answers.
    int32_t Step(int32_t p, bool track, bool stopAtHidden);
    // The next position of a line item after p; flag 1: a cell marker ends the walk.
    int32_t Walk(int32_t p, int32_t flag);
    // Walk (p, 0) with the walker's state, the content summary and the pending lists left as
    // they were: for asking where the text goes on without disturbing a walk in progress.
    int32_t NextPositionQuiet(int32_t p);
    // Like Walk without depth tracking and recording, objects skipped whole.
    int32_t NextVisible(int32_t p, bool stopAtCells, int32_t& enteredField);
    // One raw step back from p (the mirror of Step).
    int32_t StepBack(int32_t p, int32_t flag);
    // The last visible character position before p; -1 when none.
    int32_t StepBackVisible(int32_t p);
    // Where the next line starts after a line broken at b.
    int32_t NextLineStart(int32_t b);

    // ---- line building ----
    // Builds one line; the next line's start, -1 not finished, -2 stop here.
    int32_t BuildLine(int32_t lineIndex);
    // One attempt (pass 1 or 2); status 1 done, 0 retry with pass 2, -1 no room, -2 failed.
    int32_t TryBuildLine(int32_t lineIndex, int32_t pass, int32_t& status);
    int32_t FillSegments(CALayoutLine& line, int32_t start, int32_t pass);
    // Fills segment segmentIndex from pos; the position where its text ends.
    int32_t FillLineSegment(CALayoutLine& line, int32_t segmentIndex, int32_t pos, bool& lineEnded);
    // Fills the segment's run from the fill position under the settings its caller read for it.
    int32_t FillRun(CALayoutLine& line, CALineSegment& segment, int32_t segmentIndex, const CALineSettings& settings);
    void MoveLineDown(CALayoutLine& line);
    // Measures the current item of the fill state: sets RightEdge and OwnExtent.
    void MeasureItem();
    // Passes the current item; 0 when there is no more text, else 1.
    [[nodiscard]] int AdvanceItem(int32_t flag);
    // The record of the fill state's current item.
    CALineItem* CurrentItem() { return ItemArray ? ItemArray->RecordOfItem(Fill.ItemIndex) : nullptr; }

    // ---- fields laid out as units (field_unit_kinds.cpp, field_unit_text.cpp,
    // field_unit_ruby.cpp, ruby_text_loading.cpp) ----
    // The text of a field's parameter: its positions up to the first item or mark in it (or, read
    // with its nested fields, the first that is not such a field).
    struct FieldText {
        int32_t Start = 0;
        int32_t End = 0;
        uint16_t LayoutFlags = 0;
    };
    FieldText ReadFieldText(int32_t field, int32_t key);
    // The text of the parameter whose item starts at param; empty when none does. With nested,
    // fields nested in the text and the text after them belong to it.
    FieldText ReadParamText(int32_t param, bool nested = false);
    // The text of the field's first shown parameter with its nested fields; empty (Start == End)
    // when it has none.
    FieldText ReadShownFieldText(int32_t field);
    // Whether the field at pos flows as its shown text: neither shown as a unit nor entered,
    // with a shown parameter that holds text.
    bool ShowsFieldText(int32_t field);
    // The field handlers that give generated fields their results when a line is loaded for
    // display with field results (borrowed; null: such fields show their stored text).
    void BindFieldResults(IFieldResultSource* results) { fieldResults_ = results; }
    IFieldResultSource* FieldResults() const { return fieldResults_; }
    // At a field the walker answered (the fill's current item): lays all the field's items out
    // at once, never to be divided by a line break, and leaves the fill on its last item with
    // RightEdge and OwnExtent set. A field shown as a unit with a width of its own (and a ruby)
    // is laid out by its kind; one whose text is computed when shown, and a field that flows as
    // its shown text, as that text (a field without text stands as one item). The field is
    // held to the segment's room when it starts the line; elsewhere the line breaks before it.
    // The width the field takes; -1 (nothing changed: the field stands as one item) otherwise.
    int32_t MeasureFieldUnit();
    // The field at field laid out by its kind or as its shown text, within limit; -1 (nothing
    // changed) when it stands as one item.
    int32_t LayoutFieldAt(int32_t field, int32_t limit);
    // The position after the field nested in a field's text at pos, its parameters passed whole;
    // pos when no field that ends within end starts there.
    int32_t SkipNestedField(int32_t pos, int32_t end);
    // ---- hidden-text mode (hidden_text_mode.cpp) ----
    // Whether the area context draws the code at pos in the hidden-text mode in force.
    bool IsCodeDrawn(int32_t pos);
    // Whether the plain code at pos is passed by the walker: the hidden-text mode is on and the
    // code is neither a break (other than 16) nor an end mark, and draws nothing (a group: holds
    // no drawn code).
    bool PassesHiddenCode(int32_t pos);
    // Whether the inline group at pos holds a code that is drawn.
    bool GroupHasVisibleContent(int32_t pos);
    // Whether the shown text of the field at field (its shown parameters, fields nested in them
    // counted by theirs) draws anything: a break code other than 16, or a drawn code. seen is
    // set when the text holds anything at all. level: how deep the field is nested.
    bool FieldHasVisibleContent(int32_t field, bool& seen, int32_t level = 0);
    // The same for one parameter's text from start until its end mark (or end).
    bool ParamHasVisibleContent(int32_t start, int32_t end, bool& seen, int32_t level);
    // The field laid out by its kind (ruby, fixed blank, generated text, text in its width).
    int32_t LayoutFieldByKind(int32_t field, const FieldHeader& header, int32_t limit);
    // The field's own text (its first parameter's) in the field's width: cut at the width, the
    // free width shared by the text's layout flags; an empty field takes its width all the same.
    int32_t LayoutFieldInWidth(int32_t field, const FieldHeader& header, int32_t limit);
    // A fixed blank: one item exactly as wide as the field.
    int32_t LayoutFixedBlank(int32_t field, const FieldHeader& header, int32_t limit);
    // A numeral, date or time field whose handler gives its result while results are shown:
    // the result's characters in the field's width; otherwise as LayoutFieldInWidth.
    int32_t LayoutGeneratedText(int32_t field, const FieldHeader& header, int32_t limit);
    // A ruby: its base text at least as wide as its ruby text (set at half size); a wider ruby
    // spreads the base by the base's layout flags. -1 for a ruby without base text.
    int32_t LayoutRubyBase(int32_t field, int32_t limit);
    // A field that flows as its shown text: that text as one unit within limit, its first item
    // standing at the field's start; a text cut at the limit fills it. A field shown as a unit
    // (unit) has every item at the field's start and is one element in an editing load.
    int32_t LayoutPlainFieldText(int32_t field, int32_t limit, bool unit);
    // Options of LayoutFieldText.
    static constexpr uint32_t kFieldMayOverflow = 0x1;      // the text may pass the limit
    static constexpr uint32_t kFieldRemoveSpacing = 0x2;    // the items' spacing is taken out
    static constexpr uint32_t kFieldClearPunctuation = 0x4;  // the items keep no punctuation squeeze
    static constexpr uint32_t kFieldShownAtUnits = 0x8;      // shown characters stand at the units
    // Lays the text's units (or, when shown is not empty, its characters) out from the fill's
    // current record at pen as the items of one unit: cut at limit unless it may overflow (the
    // kept items marked cut), every item but the last kept from a line break after it. The items
    // laid out: none when none could be (the fill as it was).
    std::span<CALineItem> LayoutFieldText(const FieldText& text, int32_t pen, int32_t limit, uint32_t options,
                                          std::u16string_view shown = {});
    // Lays the text's units or the shown characters out from the fill's current record at pen,
    // at the fill's depth, the pitch spread off; the number of items made (0 when none could
    // be: the fill is as it was). Shown characters are generated ones set in the format of the
    // text's start; with atUnits they stand in place of the units instead, each at a unit of the
    // text (the later ones at its last) and measured as that unit.
    int32_t MeasureFieldItems(const FieldText& text, int32_t pen, std::u16string_view shown = {},
                              bool atUnits = false);
    // The text the document shows for the field at pos in place of its result; false when none.
    bool FieldDisplayText(int32_t field, std::u16string_view& display) const;
    // The field's text in the field's width, or the shown characters: generated ones set in its
    // format, or with display a display text standing in place of its units.
    int32_t LayoutTextInWidth(int32_t field, const FieldHeader& header, int32_t limit, std::u16string_view shown,
                              bool display = false);
    // The field nested in a field's text at pos laid out by its own path from the fill's current
    // record at pen: the number of items made, the pen moved past them; 0 when it cannot be
    // (nested too deep, or it stands as one item), the fill as it was.
    int32_t LayoutNestedField(int32_t pos, int32_t& pen);
    // The field's own width at pen: its width word in layout units, widened by the pitch spread
    // when it lies on the character grid.
    int32_t FieldWidthAt(const FieldHeader& header, int32_t pen) const;
    // The field item itself measured into the fill's current record at pen, then given the
    // width and the space after it (no other spacing); null when there is no record.
    CALineItem* MeasureFieldAsOneItem(int32_t field, int32_t pen, int32_t width, int32_t spaceAfter);
    // The field's items, laid out from the record first at pen, replaced by the field item alone
    // as wide as they are: what the editing engine takes of a field (one element). Empty when
    // there is no record.
    std::span<CALineItem> AsOneEditingElement(std::span<CALineItem> items, int32_t field, int32_t pen, int32_t first);
    // The field's items laid out from the record first: closes the unit (no break inside), passes
    // the spread accumulator over its width and leaves the fill on its last item; the width.
    int32_t CloseFieldUnit(std::span<CALineItem> items, int32_t first, int32_t field, int32_t fieldEnd,
                           int32_t pen, int32_t depth);
    // The advance of the ruby text at half size, measured until it passes cap; the fill and
    // measurement state stay as they were.
    int32_t MeasureRubyText(const FieldText& ruby, int32_t cap);
    // Measures the unit at pos (while ModeFlags.Generated, GeneratedCode in the format at pos)
    // into the fill's current record at pen; MeasureFillItem's answer.
    int32_t MeasureUnitAt(int32_t pos, int32_t pen);
    // The array that inner texts are laid out in, created on first use; null when memory ran out.
    CALineItemArray* GetSecondItemArray();
    // The n-th ruby of the loaded line laid out into the second array over its base (HalfSize 1);
    // null when the line has none such or its ruby has no text, the second array then emptied.
    CALineItemArray* LoadRubyText(int32_t n);

    // ---- inline groups (group_text.cpp) ----
    // The inner text of the inline group whose code 6 stands at pos: from the unit after it to
    // its end mark. A group holds plain units only and ends within kMaxGroupUnits; a code 6
    // without such an end is no group (Valid false) and stands as one empty item. In the plain
    // text that opens a parameter (whose end mark closes the parameter) a code 6 opens a group
    // only as that parameter's whole text with a key-1 parameter behind it: the group's text is
    // that parameter's (an upright run).
    static constexpr int32_t kMaxGroupUnits = 256;
    struct GroupText {
        int32_t Start = -1;
        int32_t End = -1;    // the end mark's first unit
        int32_t After = -1;  // the position after the end mark
        bool Valid() const { return Start >= 0; }
    };
    GroupText FindGroupText(int32_t pos) const;
    // The code 6 of the field at field when the field is shown as a unit and its shown text is
    // that code opening a group (an upright run); else -1.
    int32_t UprightGroupOfField(int32_t field);
    // The code 6 of the group a group item stands for: at its position, or the upright run's of
    // the field there; -1 when none.
    int32_t GroupCodeOfItem(const CALineItem& item);
    // The code 6 of the group whose end mark ends just before p; -1 when none does.
    int32_t GroupStartBefore(int32_t p) const;
    // The group at pos measured in the other writing direction: Width the tallest inner item,
    // Height the inner advance less the last SpaceAfter. {0, 0} for no group, or while an
    // inner text is measured.
    InlineExtent MeasureGroup(int32_t pos);
    // The n-th inline group of the loaded line laid out into the second array (HalfSize 2) in
    // line coordinates, over the group item; null when the line has none such, the second
    // array then emptied.
    CALineItemArray* LoadGroupText(int32_t n);

    // ---- loading ----
    // Load flags.
    static constexpr int32_t kLoadDraft = 0x1;
    static constexpr int32_t kLoadGrid = 0x10;
    static constexpr int32_t kLoadGridAfter = 0x100;
    static constexpr int32_t kLoadSecondMode = 0x200;
    static constexpr int32_t kLoadSecondModeAlias = 0x400;
    static constexpr int32_t kLoadRefreshFields = 0x1000;
    // Loads a line's items into ItemArray (mode 1 display, 2 editing); 1 when the buffer holds
    // the line afterwards, 0 when the line does not exist. A reload in the same mode with the
    // same flags reuses the buffer; a line loaded for one mode is never handed out for another.
    // With the load services bound (BindLoadServices): kLoadGrid loads the line's grid items in
    // place of its text, kLoadGridAfter fills the rest of each text segment with grid items and
    // loads a line below the text as a virtual line; a table row shown (not loaded for the
    // editing engine, which places its own caret stops) gets its filler items.
    [[nodiscard]] int LoadLine(int32_t lineIndex, int32_t mode, int32_t flags);
    // Fills the buffer for a line; 1 on success.
    [[nodiscard]] int BuildItems(int32_t lineIndex, int32_t flags);
    // Measures and places the items of a laid-out line into ItemArray; the item count.
    int32_t LoadItems(int32_t lineIndex);
    // The cell a segment of a table line shows; null for other segments and lines.
    static const CALineCell* CellOfSegment(const CALayoutLine& line, const CALineSegment& segment);
    // Measures the items of a segment from the fill state up to end; the width taken.
    int32_t MeasureRun(CALineSegment& segment, int32_t end);
    // Measures the hyphen shown at the end of a segment broken at a soft hyphen into the item
    // after the measured ones; the pen and the item index move past it.
    void AddHyphenItem();
    // Places a segment's measured text by its alignment.
    void PlaceSegmentText(CALayoutLine& line, CALineSegment& segment, int32_t width);

    // ---- ruled-table rows (line_table_rows.cpp) ----
    // Reads the cell markers of the row whose first marker stands at p into cells (TextStart,
    // TextEnd, columns, alignment, marker flags); marker flags 0x4 and 0x10 are cleared in the
    // text. The position after the row's end code (11, 12, 14 or the end of the text).
    int32_t ScanRowMarkers(int32_t p, CALineCellList& cells);
    // Whether a cell marker (a code-48 item) starts at q.
    bool IsCellMarkerAt(int32_t q);
    // The cell of the marker at q (its text end left to the caller), the marker flags cleared as
    // ScanRowMarkers does; null when the marker's header cannot be read.
    std::unique_ptr<CALineCell> ReadCellMarker(int32_t q);
    // The row of MovedRow when its first marker stands at p and the text has not changed since
    // it was kept: its cells into cells and the position after its end code, as ScanRowMarkers
    // reads them, without walking the cells' text; -1 otherwise (cells left empty). MovedRow is
    // used up once read or once the text changed.
    int32_t ReadMovedRow(int32_t p, CALineCellList& cells);
    // Keeps the cells of a row, moved by shift, as MovedRow.
    void KeepMovedRow(const CALineCellList& cells, int32_t shift);
    // Gives each cell of table line k its identity: the cell above it that it continues (no
    // horizontal rule below it or on this row's top closes every column of their overlap),
    // else {k, its index}.
    void LinkCellsToRowAbove(int32_t k);
    // The cursor walk that links the cells {left, right} of a row to those of the row above:
    // for each cell of the row, the index of the cell above that it continues, or -1. closed
    // (first, end): every column of an overlap is closed by a rule below the row above.
    static std::vector<int32_t> LinkColumns(const std::vector<std::pair<int32_t, int32_t>>& above,
                                            const std::vector<std::pair<int32_t, int32_t>>& row,
                                            const std::function<bool(int32_t, int32_t)>& closed);
    // Reads the rows from line a (its first marker at m) into their lines, one line a row,
    // inserting lines where the following rows have none; rows already checked are not read
    // again, only CellsChanged is found anew (an open cell that holds text). RowsCheckedThrough
    // afterwards; -1 when memory ran out.
    int32_t UpdateTableRows(int32_t a, int32_t m);
    // The rows from line k on are read again when next built: their markers changed where the
    // lines still start.
    void RereadRowsFrom(int32_t k) { RowsCheckedThrough = std::min(RowsCheckedThrough, std::max(k, 0)); }
    // The row of line k: when its start is a cell marker and the rows from there have not been
    // checked, reads them; a line that no longer starts at a marker drops its cells. Without
    // row rules (BindRowRules) nothing is read and rows lay out as plain text.
    void CheckTableRow(int32_t k);
    // The per-column flag words of the row of line k into ColumnFlags; the number read.
    int32_t ReadColumnFlags(int32_t k);
    void FreeColumnFlags() { ColumnFlags.clear(); }
    // 1 when every column from first to end - 1 is closed (also for an empty range): its flag
    // word has 0x8 (a rule below the row read) or rowBelow's has 0x4 (a rule on the top of the
    // row under it); words that were not read count as closed.
    [[nodiscard]] int ColumnsClosed(int32_t first, int32_t end, const std::vector<uint16_t>& rowBelow) const;
    // The part of cell {cellLine, column} in line; null when the line does not hold it.
    CALineCell* FindCell(int32_t cellLine, int32_t column, int32_t line, int32_t& index);
    // {text start, text start + ShiftedLength} of the cell's part in line; 0 when absent.
    [[nodiscard]] int GetCellRange(int32_t cellLine, int32_t column, int32_t line, int32_t& start, int32_t& end);
    // The cell whose text range holds the position in line (TextStart <= position <= TextEnd);
    // false when none.
    bool GetCellOfPosition(int32_t line, int32_t position, int32_t& cellLine, int32_t& column);
    // The cell a segment of line shows; false for a skipped segment or a line without cells.
    bool GetCellOfSegment(int32_t line, int32_t segment, int32_t& cellLine, int32_t& column);
    // The number of cells of line (0 for other lines).
    int32_t GetLineCellCount(int32_t line);
    // {RowLine, Column} of the index-th cell of line; {0, 0} for a bad index.
    void GetCellIdentity(int32_t line, int32_t index, int32_t& cellLine, int32_t& column);

    // ---- cell segments (line_cell_segments.cpp) ----
    // Cuts the line's free segments at the column edges of its cells: one segment a cell, the
    // obstacles kept. A cell that gets no segment keeps 0x800.
    void SegmentsFromCells(CALayoutLine& line);
    // The x of a column edge (half characters) with the line's pitch and pitch spread.
    int32_t ColumnEdgeX(const CALayoutLine& line, int32_t column) const;
    // Snaps a range {start, end} along a line with cells to whole cells: a start inside a cell
    // moves to that cell's left edge, an end inside a cell to its right edge. Only a range that
    // starts after the row's first cell ends or ends before its last cell begins is changed (1);
    // one reaching over the whole row, or a line without cells, stays (0).
    int32_t RowCellExtent(const CALayoutLine& line, int32_t& start, int32_t& end) const;

    // ---- cell flow while a row line is built (line_cell_flow.cpp) ----
    // Starts building table line k: the flow states, the cells' per-line flags.
    [[nodiscard]] int PrepareCells(int32_t k);
    // One state a cell of k, the row lines k + 1, k + 2 linked by identity; the cell count.
    int32_t BuildFlowStates(int32_t k);
    // Links the next row line below those linked; 1 when any cell matched it.
    [[nodiscard]] int LinkNextRowLine(int32_t k);
    // The cell's part in row line i; null beyond its row lines.
    CALineCell* GetFlowCell(int32_t cell, int32_t rowLine);
    // Moves the cell's flow to its next row line that holds text: its first position, or -1.
    int32_t NextCellRowLine(int32_t cell);
    // Where the cell's text goes on: its current part's start plus the consumed offset; -1
    // past its last row line.
    int32_t GetCellTextStart(int32_t cell);
    // The length the cell consumed: its whole parts before RowLineIndex plus Offset.
    int32_t GetCellConsumed(int32_t cell);
    // Where the cell's text would go on once its consumed parts stand together in row line 0:
    // its first text start plus what it consumed, after stepping back over end marks.
    int32_t GetCellNextStart(int32_t cell);
    // Where the cell's text in the line being built ends (for the content summary).
    int32_t GetCellEndPosition(int32_t cell);
    // Whether the cell's text taken from later row lines must stay there while text is pending
    // or cells changed.
    [[nodiscard]] int CellHasPendingText(int32_t cell);
    // Fills segment segmentIndex of a table line with its cell's text through its row lines;
    // where the fill stopped.
    int32_t FillCellSegment(CALayoutLine& line, int32_t segmentIndex);
    // The fill's next position: at the end of the current cell part it goes on in the cell's
    // next row line that holds text; without one the cell's text is done (CellTextDone).
    int32_t ContinueCellFlow(int32_t next);
    // The cell's flow stands at pos (in one of its row lines up to the current one).
    void TakeCellFlowTo(int32_t cell, int32_t pos);
    // The {row line, column} key that links a cell's parts.
    static int64_t IdentityKeyOf(const CALineCell& cell);

    // ---- the empty tail of a cell's flow (line_cell_tail.cpp) ----
    // The cell at its next row line to link, the only one still linked: links at once the empty
    // row lines the build of the line above found for it (EmptyTail). Whether it did.
    [[nodiscard]] bool PassEmptyTail(int32_t cell);
    // The cell's flow found no more text in its row lines: its empty last row lines are kept
    // for the build of the next line.
    void KeepEmptyTail(int32_t cell);
    void DropEmptyTail() { EmptyTail = {}; }
    // The cell's state lists its tail's row lines one by one (before they change or it links on).
    void ListTail(int32_t cell);
    // The part of the tail's cell in a line; null when the line holds none.
    CALineCell* TailPart(CALayoutLine& line) const;
    // The first row line below CellLine in which the cell's part has a segment; -1 none.
    int32_t FirstRowLineWithSegment(int32_t cell);
    // Of the state's tail row lines: how many parts have no segment (from row line `from` on),
    // and whether any spans columns.
    int32_t TailNoSegmentParts(const CACellFlowState& state, int32_t from) const;
    bool TailSpansColumns(const CACellFlowState& state) const;

    // ---- settling a row line (line_row_settle.cpp) ----
    // After table line CellLine was filled: moves each cell's text so that the text the line
    // shows stands in the line's own part and the rest in the next row line; requests a new row
    // for a cell whose text overflows its only row line. The next line's start, moved by what
    // the settling inserted or removed.
    int32_t SettleRowLine(int32_t next);
    // n units inserted in (or moved into, at the front of row line k's part) the cell's text:
    // the positions of the cells of row lines 0..k follow.
    void ShiftRowCells(int32_t cell, int32_t rowLine, int32_t n);
    // The segments of the row lines 0..k follow such a shift; what the result moves by.
    int32_t ShiftRowSegments(int32_t cell, int32_t n, int32_t rowLine);
    // Moves count units with their records from one position to another; the count, or 0 when
    // nothing moved (a failed insertion takes back what was copied).
    [[nodiscard]] int32_t MoveText(int32_t from, int32_t to, int32_t count);
    [[nodiscard]] int32_t InsertText(int32_t pos, int32_t count, const char16_t* units, const CTextAttrRecord* records);
    [[nodiscard]] int32_t DeleteText(int32_t pos, int32_t count);
    // A row line whose cell text moved: repainted and built again by the running re-layout.
    void MarkRowLineChanged(int32_t line);
    // Whether the units are all tabs, spaces and ideographic spaces without attributes.
    bool IsBlankRun(int32_t pos, int32_t count);
    // The last segment of the cell in the line gets the cell-text-ends flag.
    void MarkCellTextEnd(CALayoutLine& line, int32_t cell);
    // The cell's only row line holds its text exactly, ended by a break: the break goes while
    // text is pending or the marker asks for it, else a new row is asked for. The change of
    // the text length (0 or -1).
    int32_t SettleExactFit(CALayoutLine& line, int32_t cell);
    // The text the cell took from its later row lines stays there: a paragraph break ends the
    // cell's part in row line 0 when the text ended in this line. The units inserted (0 or 1).
    int32_t SplitCell(CALayoutLine& line, int32_t cell);
    // Moves the text the cell took from its later row lines to the end of its part in row line 0.
    void MoveCellTextBack(int32_t cell);
    // The number of finished row lines of the cell (its row lines whose text ended).
    int32_t CountFinishedCells(int32_t cell);
    // The open, starting and finished flags of the cell and of its next row line with a segment.
    void UpdateCellFlags(int32_t cell);
    // Whether the row line CellLine may be merged into the next one.
    bool CheckRowMerge();

    // ---- row actions (line_row_actions.cpp) ----
    // Does the row action that building line requested: 0 none or failed, 1 a row was made,
    // 2 the row line was merged into the next one.
    [[nodiscard]] int DoRowAction(int32_t line);
    // A layout run starts: it may carry out as many row actions as the text has units, since
    // each row made gives an overflowing cell's text room for one more unit at least.
    void BeginRowActions() {
        RowActionsLeft = TextEnd() + 1;
        NewRowLine = -1;
        DropEmptyTail();
    }
    // After a run built line `line` (the run began at `first`): carries out the row action it
    // requested when the line holds cells and the run has actions left. Answers the line to
    // build next: the line again after a row was made in front of it, the table line before it
    // (when the run passed that one) after the line was merged into the next; -1 when nothing
    // was done.
    [[nodiscard]] int32_t RunRowAction(int32_t line, int32_t first);
    // Moves the text of each cell of the row line into the same cell of the next row line and
    // removes the row line's markers. 1 or 0 (the text as it was).
    [[nodiscard]] int MergeRowLine(int32_t line);
    // A copy of the attribute block at position inserted at target; length 0 when there is no
    // block at position. 0 when the copy failed (the text as it was).
    [[nodiscard]] int CopyAttrBlock(int32_t position, int32_t target, int32_t& length);
    // Deletes the attribute block at position; length 0 when there is none. 0 on failure.
    [[nodiscard]] int DeleteAttrBlock(int32_t position, int32_t& length);
    // Whether a new row may be made in front of the row line for the cell.
    bool RowMayBeMade(int32_t cell);
    // Puts a row of empty cells, continued by the line's row, in front of the line. 1 or 0.
    [[nodiscard]] int MakeRow(int32_t line);
    // The rule data of a row that a new row is put in front of, when its top carries rules: the
    // rules move to the new row's top and the row's vertical rules run on through its upper half
    // wherever they stand in its lower half. Empty when the row's top carries none (it stays).
    static std::vector<uint16_t> RowUnderNewRow(const std::vector<uint16_t>& flags);
    // Inserts the markers and end code of a new row at position, with the line's columns that
    // ReadColumnFlags read (freed in every case). 1 with the units inserted, 0 with the text as
    // it was.
    [[nodiscard]] int InsertCellMarkers(int32_t line, int32_t position, int32_t& inserted);
    // The rule boundary at a column of ColumnFlags: 1 with its width in columns, 0 none.
    [[nodiscard]] int ColumnBoundary(int32_t column, int32_t& width) const;
    // The {left, right} columns of the cells of a new row over ColumnFlags: a cell between each
    // two rule boundaries; one cell {0, 0} when the walk leaves none.
    std::vector<std::pair<int32_t, int32_t>> NewRowCells() const;
    // Whether cell {left, right} of a new row holds every column of `other` that lies in no rule
    // boundary of ColumnFlags.
    bool HoldsTextColumns(std::pair<int32_t, int32_t> cell, std::pair<int32_t, int32_t> other) const;

    // ---- the tracked cell position (line_tracked_cell.cpp) ----
    // Keeps a caret at offset in line inside cell {cellLine, column}; the stored offset.
    int32_t SetTrackedCell(int32_t line, int32_t offset, int32_t cellLine, int32_t column);
    // The tracked position as {line, position}; inside: the offset lies at or beyond the part's
    // shown length while the cell's text goes on.
    void GetTrackedCell(int32_t& line, int32_t& position, bool& inside);
    // No position tracked any more.
    void ClearTrackedCell();
    // Keeps the tracked position valid after a row action: 1 a row made at line, 2 row line
    // line merged into the next one.
    void FixTrackedCell(int32_t line, int32_t action);
    void TrackRowMade(int32_t line);
    void TrackRowLineMerged(int32_t line);
    // A run of |count| units moved between the cell's part in row line 0 (at pos0) and in row
    // line k (at posK): positive from row line k into row line 0, negative the other way.
    void MoveTrackedCell(int32_t cell, int32_t rowLine, int32_t pos0, int32_t posK, int32_t count);

private:
    uint32_t lineBuilds_ = 0;
    // Creates both pending lists, the run cache, the format record and the item buffer.
    [[nodiscard]] int CreateHelpers(int32_t sizeClass);
    void JournalShift(int32_t line, int32_t position, int32_t delta);
    // Places a segment's text at once after filling it (segments holding inline objects or
    // walker marks): aligns it and puts its inline objects where the aligned text has them.
    void PlaceAtOnce(CALayoutLine& line, CALineSegment& segment, int32_t firstItem);
    // Marks the content summary pairs whose first position lies before end as seen.
    void MarkSummarySeen(int32_t end);
    // Line flags from the content summary.
    uint32_t SummaryFlags() const;
    // The fill loop's line end at a break code or the end mark (G is the current item's code).
    void TakeLineEnd(CALayoutLine& line, CALineSegment& segment);
    // Classifies an overflowing item and applies the breaking rule; true when the loop
    // re-tests the new current item, false when it stops (take: the item goes into the line,
    // else the fill state is cut at the candidate).
    bool HandleOverflow(CALineSegment& segment, bool& take);
    // The position the following text starts at after the fill loop stopped.
    int32_t FinishRun(CALineSegment& segment);
    // Whether nothing precedes the current item in the segment.
    bool NothingPrecedes() const;
    // Walks the line's text from its start for in-text items and anchors.
    void ScanLineStart(CALayoutLine& line);

    // Keeps the measurement state of the line while an inner text is measured.
    class MeasureStateScope {
    public:
        explicit MeasureStateScope(CALineTable& table);
        ~MeasureStateScope();
        MeasureStateScope(const MeasureStateScope&) = delete;
        MeasureStateScope& operator=(const MeasureStateScope&) = delete;

    private:
        CALineTable& table_;
        CALineFillState fill_;
        int32_t prevMeasure_, prevClass_, prevClassSize_, pendingClassSpace_;
        CACompressTotals compress_;
        int32_t pitchExtra_, spread_;
        CALineContentSummary summary_;
        CALineModeFlags modes_;
    };

    // While one line is built or loaded its units are read through a window of the store rather
    // than one unit at a time. A fill reads about the units the line is expected to span (its
    // own length when loaded, the line before's when built): a store read costs by the unit, and
    // a longer line only refills the window. Building a table row's line writes the text (cell
    // text moves between row lines, markers and rule data are written), so the window holds
    // the store's change count of its fill and is refilled once the store has changed since.
    class ScopedTextWindow {
    public:
        ScopedTextWindow(CALineTable& table, int64_t expectedUnits)
            : table_(table), wasActive_(table.window_.Active), wasFill_(table.window_.Fill) {
            table_.window_.Active = true;
            table_.window_.Count = 0;
            table_.window_.Fill = TextWindow::FillFor(expectedUnits);
        }
        ~ScopedTextWindow() {
            table_.window_.Active = wasActive_;
            table_.window_.Fill = wasFill_;
        }
        ScopedTextWindow(const ScopedTextWindow&) = delete;
        ScopedTextWindow& operator=(const ScopedTextWindow&) = delete;

    private:
        CALineTable& table_;
        bool wasActive_;
        int32_t wasFill_;
    };
    uint16_t CodeAtOutsideWindow(int32_t pos) const;
    struct TextWindow {
        static constexpr int32_t kUnits = 256;
        static constexpr int32_t kLookBack = kUnits / 8;  // read behind pos for the walker's look-backs
        static constexpr int32_t kLookAhead = 16;         // read past the expected end for the break rules
        // The units a fill reads for a line expected to span the given units (negative: unknown).
        static int32_t FillFor(int64_t expectedUnits) {
            if (expectedUnits < 0) return kUnits;
            return static_cast<int32_t>(std::clamp<int64_t>(expectedUnits + kLookBack + kLookAhead,
                                                            kLookBack + kLookAhead, kUnits));
        }
        bool Active = false;
        int32_t Base = 0;
        int32_t Count = 0;
        int32_t Fill = kUnits;
        uint64_t Changes = 0;  // the store's change count when the window was filled
        char16_t Units[kUnits] = {};
    };

    mutable TextWindow window_;
    CTextStore* store_ = nullptr;
    CTextFieldAccess* fields_ = nullptr;
    CUndoJournal* journal_ = nullptr;
    uint16_t textId_ = 0;
    ILineContextSource* context_ = nullptr;
    ILineMeasure* measure_ = nullptr;
    ILineBreakRules* rules_ = nullptr;
    ILineRowRules* rowRules_ = nullptr;
    CALineServices* loadServices_ = nullptr;
    IFieldResultSource* fieldResults_ = nullptr;
};

}  // namespace vlk
