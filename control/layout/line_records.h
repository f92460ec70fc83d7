// The records of a text area's line table: the table's fields, its lines, their segments and
// ruled-table cells, the items of a line and the item buffer in which lines are built.
//
// Units: positions are 32-bit indexes of 16-bit code units in the area's text store; lengths,
// coordinates and pitches are signed layout units of the area; glyph widths relative to the
// character size are in 1024ths; scale factors are per mille; cell columns are half characters.
//
// The records are plain data; the operations that keep them consistent (reset, lazy position
// shifting, segment arrays, item-buffer growth, the vertical model of a line) are declared with
// the classes and live in line_table.cpp, layout_line.cpp and line_item_array.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "control/layout/line_end_rule.h"

namespace vlk {

class CTextAreaContext;
class IDocumentModel;
class CALayoutManager;
class CALayoutCursor;
class CAAreaLayout;
class CALineTable;

// ---------------------------------------------------------------------------------------------
// Line flags (CALayoutLine::Flags).
namespace line_flag {
inline constexpr uint32_t kBoxStart = 0x1;            // first line of a box: Y comes from the box
inline constexpr uint32_t kParagraphStart = 0x2;      // first line of a paragraph
inline constexpr uint32_t kLastLine = 0x4;            // the text ends in this line
inline constexpr uint32_t kObjectLine = 0x8;          // holds one block object, no characters
inline constexpr uint32_t kNoHeight = 0x10;           // next line's Y equals this line's Y
inline constexpr uint32_t kKeepWithNext = 0x20;       // paragraph setting: stays with next line
inline constexpr uint32_t kEndsAtCode11 = 0x40;       // ended by break code 11
inline constexpr uint32_t kEndsAtCode12 = 0x80;       // ended by break code 12
inline constexpr uint32_t kEndsAtCode13 = 0x100;      // ended by break code 13
inline constexpr uint32_t kHasPair7 = 0x200;          // item with second flag byte 0x8
inline constexpr uint32_t kHasPair8 = 0x400;          // item of kind 15, 65, 66 or a walker mark
inline constexpr uint32_t kHasShownText = 0x800;      // text computed when shown (pair 6)
inline constexpr uint32_t kHasRuby = 0x1000;          // a ruby (pair 4)
inline constexpr uint32_t kHasPageRef = 0x2000;       // page-dependent page reference (pair 5)
inline constexpr uint32_t kMarksProcessed = 0x4000;   // the second pending list was processed
inline constexpr uint32_t kAnchorsPlaced = 0x8000;    // anchored objects of the line were placed
inline constexpr uint32_t kHasSecondValue = 0x10000;  // second format value (pair 3)
inline constexpr uint32_t kNoLocalAttrs = 0x20000;    // no local character attributes (pair 1)
inline constexpr uint32_t kBaseFormatOnly = 0x40000;  // no character outside base format (pair 0)
inline constexpr uint32_t kHasMetrics = 0x80000;      // metrics byte set (pair 2)
inline constexpr uint32_t kHasItems = 0x100000;       // in-text items at all (pair 9)
inline constexpr uint32_t kParagraphProperty = 0x200000;  // paragraph property read
inline constexpr uint32_t kChainedBox = 0x400000;     // pagination mark of a chained box
inline constexpr uint32_t kMovedToNextBox = 0x800000;  // moved to stay with the lines after it
inline constexpr uint32_t kCellTextPending = 0x1000000;  // after a table line: cell text pending
inline constexpr uint32_t kDraftHidden = 0x2000000;   // no height in the draft view
inline constexpr uint32_t kRelayoutPending = 0x4000000;  // lay the area out again from here
inline constexpr uint32_t kTextEdited = 0x8000000;    // its text changed since it was built
inline constexpr uint32_t kCommentParagraph = 0x10000000;  // its paragraph is a comment line
// The first line of a paper whose other lines wait for re-layout: the paper is laid out again
// from here, the line itself kept when its build still stands.
inline constexpr uint32_t kPaperPending = 0x20000000;
// Either wait: the paper that starts with the line is laid out again.
inline constexpr uint32_t kPaperWaits = kRelayoutPending | kPaperPending;
// Flags that ResetMetrics keeps.
inline constexpr uint32_t kKeptOnReset = kBoxStart | kParagraphStart | kMovedToNextBox |
                                         kRelayoutPending | kPaperPending;
}  // namespace line_flag

// Segment flags (CALineSegment::Flags).
namespace segment_flag {
inline constexpr uint32_t kEndsParagraph = 0x1;   // ended at break 10-14, 18 or the end mark
inline constexpr uint32_t kEndsAtLineBreak = 0x2;  // ended at break code 16
inline constexpr uint32_t kEndsAtBreak = 0x4;     // ended at a break code (not the end mark)
inline constexpr uint32_t kJustified = 0x8;
inline constexpr uint32_t kPlaced = 0x10;
inline constexpr uint32_t kHyphenated = 0x20;     // ends in a hyphenated word
inline constexpr uint32_t kSkipped = 0x40;        // obstacle segment: no text flows in it
inline constexpr uint32_t kOpenEnd = 0x80;        // characters may hang past Right
inline constexpr uint32_t kHasCode2 = 0x100;      // holds an item of code 2: second align pass
inline constexpr uint32_t kCellTextEnds = 0x200;  // the text of its cell ends here
inline constexpr uint32_t kCellAlign = 0x400;     // alignment comes from the cell
inline constexpr uint32_t kCellTextStarts = 0x800;  // starts the text of its cell
inline constexpr uint32_t kHasMark = 0x1000;      // holds a walker mark: alignment pass
}  // namespace segment_flag

// Item flags (CALineItem::Flags).
namespace item_flag {
inline constexpr uint32_t kFixedChar = 0x1;       // fixed-character byte 1: no spacing
inline constexpr uint32_t kFixed = 0x2;           // not compressible
inline constexpr uint32_t kNoBreakAfter = 0x4;    // no line break after this item
inline constexpr uint32_t kInFieldUnit = 0x8;     // in a field laid out as a unit, not its last
inline constexpr uint32_t kStdHeight = 0x10;      // counts with the standard height
inline constexpr uint32_t kLatinSpace = 0x20;     // Japanese-Latin space switched on
inline constexpr uint32_t kDigitSpace = 0x40;     // Japanese-digit space switched on
inline constexpr uint32_t kClassSpaceAdded = 0x80;  // an inter-class space was added before it
inline constexpr uint32_t kWordSpace = 0x100;     // a space between Latin words
inline constexpr uint32_t kStretchPoint = 0x200;  // code-3 item
inline constexpr uint32_t kCellColumn = 0x400;    // a cell column
inline constexpr uint32_t kHalfWidth = 0x800;
inline constexpr uint32_t kProportional = 0x1000;  // proportional (Latin) glyph or word space
inline constexpr uint32_t kBreakNotShown = 0x2000;
inline constexpr uint32_t kHyphenAfter = 0x4000;  // a soft-hyphen position follows the item
inline constexpr uint32_t kFullWidth = 0x8000;
inline constexpr uint32_t kMetrics = 0x10000;     // drawn with the paragraph metrics record
inline constexpr uint32_t kSecondValue = 0x20000;  // the format carries the second value
inline constexpr uint32_t kEnteredField = 0x40000;  // the walker entered a field at this item
inline constexpr uint32_t kGeneratedStart = 0x40000;  // first item of a field's generated text
inline constexpr uint32_t kRubyBase = 0x80000;      // first item of a ruby's base text
inline constexpr uint32_t kFixedCharSet = 0x100000;  // fixed-character byte is 1 or 2
inline constexpr uint32_t kNoBreakSet = 0x200000;    // no-break byte is 1 or 2
inline constexpr uint32_t kFieldItem = 0x400000;     // an item of a field laid out by its kind
inline constexpr uint32_t kGeneratedItem = 0x800000;  // a character of a field's generated text
inline constexpr uint32_t kCutAtWidth = 0x1000000;   // a field's item whose text was cut at its width
inline constexpr uint32_t kPageNumberItem = 0x2000000;  // a page-number field's item in a page-element area
inline constexpr uint32_t kCellTextGoesOn = 0x4000000;  // a cell's last item where its text goes on below
inline constexpr uint32_t kCellEndInLine = 0x40000000u;  // the end item of a cell whose text ends in the line
inline constexpr uint32_t kJoinedToPrevious = 0x80000000u;  // joined for the overflow test;
                                                             // also the end mark of an item
inline constexpr uint32_t kCellEndGoesOn = kJoinedToPrevious;  // the end item of a cell part whose text goes on
}  // namespace item_flag

// Break and special codes of the text as the layout reads them.
namespace layout_code {
inline constexpr uint16_t kInlineObject = 2;
inline constexpr uint16_t kStretchPoint = 3;
inline constexpr uint16_t kSoftHyphen = 4;
inline constexpr uint16_t kInlineGroup = 6;
inline constexpr uint16_t kTab = 9;
inline constexpr uint16_t kParagraphBreak = 10;
inline constexpr uint16_t kRowEnd = 14;
inline constexpr uint16_t kLineBreak = 16;
inline constexpr uint16_t kBreak18 = 18;
inline constexpr uint16_t kItemStart = 0x1C;
inline constexpr uint16_t kParamEnd = 0x1D;
inline constexpr uint16_t kFieldEnd = 0x1E;
inline constexpr uint16_t kItemEnd = 0x1F;
inline constexpr uint16_t kSpace = 32;
inline constexpr uint16_t kHyphen = 45;
inline constexpr uint16_t kIdeographicSpace = 0x3000;
inline constexpr uint16_t kEndOfText = 0xFFFF;

// Codes 10-14, 16 and 18 end a line.
constexpr bool IsBreakCode(uint16_t code) {
    return (code >= 10 && code <= 14) || code == kLineBreak || code == kBreak18;
}
constexpr bool EndsLine(uint16_t code) { return IsBreakCode(code) || code == kEndOfText; }
}  // namespace layout_code

inline constexpr int32_t kNoPosition = 0x7FFFFFFF;  // "none" for first positions
inline constexpr int32_t kCellMarkerFlagUnit = 7;   // a cell marker's flag word, from its start
inline constexpr int32_t kLayoutTolerance = 10;     // overruns up to this still fit
inline constexpr uint16_t kNone16 = 0xFFFF;

// ---------------------------------------------------------------------------------------------
// One horizontal stretch of a line: between frames, or one ruled-table cell.
struct CALineSegment {
    int32_t StartPos = -1;    // first position of the segment's text; -1 when new
    int32_t FrameLeft = 0;    // left edge of the free stretch the segment stands for
    int32_t FrameWidth = 0;   // width of that stretch
    int32_t Left = 0;         // where text may stand (after indents): fill starts here
    int32_t Right = 0;        // the limit the text may not pass
    int32_t TextLeft = 0;     // edges of the placed text (after alignment)
    int32_t TextRight = 0;
    int32_t Cell = kNone16;   // cell index, or the obstacle identifier; 0xFFFF none
    uint16_t Align = 0;       // 0 start, 1 centre, 2 end, 3 and 4 distributed
    uint32_t Flags = 0;       // segment_flag
    LineEndRule EndRule = LineEndRule::None;  // the rule that decided where the text ends

    // No text goes into a skipped segment (a frame covers it).
    bool IsSkipped() const { return (Flags & segment_flag::kSkipped) != 0; }
};

// One ruled-table cell crossed by a line.
struct CALineCell {
    int32_t MarkerLength = 0;   // length of the cell marker item
    int32_t TextStart = 0;      // first position of the cell's text
    int32_t TextEnd = 0;        // position of the next cell marker
    int32_t ShiftedLength = 0;  // the cell text this row line shows ends at TextStart + this
    int16_t LeftColumn = 0;     // edges in half characters
    int16_t RightColumn = 0;
    int16_t Align = 255;        // 255 none
    uint16_t CellFlags = 0;
    int32_t RowLine = 0;        // index of the first line of the cell's row
    int16_t Column = 0;         // the cell's number in its row
};

// The cells of a row that a row action moved unchanged: {marker position, text end} each, as
// they stand after the move, valid while the text has not changed since (its change count).
struct CAMovedRow {
    std::vector<std::pair<int32_t, int32_t>> Cells;
    uint64_t Changes = 0;
};

// Cell flags (CALineCell::CellFlags).
namespace cell_flag {
inline constexpr uint16_t kMarkerFlags = 0x1C;      // from the marker: 0x4, 0x8, 0x10
inline constexpr uint16_t kMarkerCleared = 0x14;    // cleared in the marker when the row is read
inline constexpr uint16_t kWriteBack = 0x8;         // cleared in the marker after the row line
inline constexpr uint16_t kMergeCheck = 0x2;        // asks for a merge check
inline constexpr uint16_t kNoSegment = 0x800;       // no segment in this line (a frame covers it)
inline constexpr uint16_t kEndsWithBreak = 0x1000;  // the part's text ended with a break
inline constexpr uint16_t kFinished = 0x2000;       // the cell was finished in this row line
inline constexpr uint16_t kStartsHere = 0x4000;     // the visual cell starts in this line
inline constexpr uint16_t kOpen = 0x8000;           // the text goes on in the next row line
inline constexpr uint16_t kCarried = 0xF800;        // kept from the old cell when a row is read again
}  // namespace cell_flag

// Per-column flag words of a row (one per half-character column).
namespace column_flag {
inline constexpr uint16_t kCellKinds = 0x7;      // the column belongs to a cell (vertical rules)
inline constexpr uint16_t kRuled = 0x1;
inline constexpr uint16_t kSecondRule = 0x2;
inline constexpr uint16_t kNoRowMerge = 0x4;
inline constexpr uint16_t kClosedBelow = 0x8;    // a horizontal rule closes the column below
inline constexpr uint16_t kWide1 = 0x10;         // the rule stands one column further
inline constexpr uint16_t kWide2 = 0x20;         // the rule stands two columns further
}  // namespace column_flag

// The cells of a line that crosses a ruled table.
struct CALineCellList {
    std::vector<std::unique_ptr<CALineCell>> Cells;
    int32_t FreeLeft = 0;   // left end of the line's first free stretch
    int32_t FreeRight = 0;  // right end of its last one
};

// One laid-out line of an area.
class CALayoutLine {
public:
    std::vector<CALineSegment> Segments;  // at least one once the line is initialised
    int32_t NextStart = -1;     // position after the last character; -1 not laid out, -2 failed
    int32_t PendingShift = 0;   // delta this and every later line still owe
    int32_t Y = 0;              // top in the print image
    int32_t Height = 0;         // greatest ascent plus greatest descent
    int32_t Leading = 0;        // the paragraph's line spacing
    int32_t SpaceBefore = 0;    // only on a paragraph's first line
    int32_t SpaceAfter = 0;     // only on a line that ends a paragraph
    int32_t Ascent = 0;
    int32_t NativeHeight = 0;   // greatest height of items at the line's own base line
    int32_t StdHeight = 0;      // the area's standard character height
    int32_t DraftHeight = 0;
    int32_t DraftAscent = 0;
    int32_t DraftY = 0;
    uint16_t BaselineMode = 0;  // 0 bottom, 1 centre, 2 top
    uint16_t SpacingMode = kNone16;  // 0-9; 0xFFFF before the first layout
    int32_t SpacingValue = 0;   // modes 8 (an advance) and 9 (per mille)
    int32_t UsedWidth = 0;      // right end of the line's content
    uint8_t StretchMode = 0;    // 0 none, 1 with word spaces, 2 without
    uint8_t ContextSetting2 = 0;
    uint8_t ContextSetting3 = 0;
    uint8_t RepaintState = 2;   // 2 new or changed, 1 moved, 0 unchanged
    uint16_t ObjectValue = kNone16;
    uint16_t ParagraphValue = kNone16;
    int32_t Depth = 0;          // field nesting depth at the line start
    int32_t PitchBase = 0;      // x is placed at x + x * PitchExtra / PitchBase
    int32_t PitchExtra = 0;
    int32_t Pitch = 0;          // the grid step: half a full-width character
    int32_t PendingRowShift = 0;
    uint32_t Flags = 0;         // line_flag
    std::unique_ptr<CALineCellList> Cells;  // null outside tables
    // Names the line's last build (NewVersion), unique in the process; 0 before the first. A line
    // keeps it while only its positions and place move.
    uint64_t Version = 0;

    // A full-width character's pitch, two grid steps: the justification of a line without
    // cells stretches it when it is short by less than two of them.
    int32_t FullCharacterPitch() const {
        const int64_t pitch = 2 * int64_t{Pitch};
        return pitch > INT32_MAX ? INT32_MAX : static_cast<int32_t>(pitch);
    }

    int32_t SegmentCount() const { return static_cast<int32_t>(Segments.size()); }
    // The line's start: its first segment's StartPos (-1 without segments).
    int32_t StartPos() const { return Segments.empty() ? -1 : Segments.front().StartPos; }
    // The units from the line's start to the next line's; -1 before the line is laid out.
    int64_t TextUnits() const { return NextStart >= 0 && StartPos() >= 0 ? int64_t{NextStart} - StartPos() : -1; }

    // A version no line build had before.
    static uint64_t NewVersion();
    // Drops the cell list and sets one segment.
    [[nodiscard]] int Init();
    // Same count: re-initialises each segment keeping its StartPos; another count: n new
    // segments, the first taking the old first StartPos (-1 when there was none). n < 1 is 1.
    [[nodiscard]] int SetSegmentCount(int32_t n);
    CALineSegment* GetSegment(int32_t i);
    const CALineSegment* GetSegment(int32_t i) const;
    void ClearCells();
    // Clears the working fields before a layout; keeps Y, Height, DraftY, Depth, segments, cells.
    void ResetMetrics();
    // Moves every position of the line by delta.
    void Shift(int32_t delta);

    // Vertical model.
    int32_t GetSpacingTerm() const;
    int32_t GetNextLineTop() const;
    int32_t GetAdvance() const;
    int32_t GetDraftHeight() const;
    int32_t GetNextDraftY() const;
};

// ---------------------------------------------------------------------------------------------
// One measured and placed character, control code or object of a line.
struct CALineItem {
    int32_t Width = 0;        // glyph advance
    int32_t Height = 0;       // size across the line
    int32_t X = 0;            // pen position where the glyph starts (after SpaceBefore)
    int32_t Top = 0;          // includes the line's Y
    int32_t Baseline = 0;
    uint16_t Code = 0;
    int16_t FormatId = 0;     // character format or font
    int32_t Pos = 0;          // text position; -1 for filler items
    int32_t SpaceBefore = 0;  // inter-class spacing
    int32_t SpaceAfter = 0;   // inter-character spacing
    int32_t Squeeze = 0;      // squeezable when pushing in; negative nothing
    int32_t Extra = 0;        // share of the pitch spread
    int16_t Raise = 0;        // vertical offset
    int16_t Rotation = 0;     // tenths of a degree
    uint8_t ClassMark = 0;    // 1 for SqueezeState 2 or 3 once loaded
    uint8_t VerticalAlign = 0;
    uint8_t SqueezeSide = 0;  // 1 before the glyph, 2 after it, 3 a quarter each side, 0 none
    uint8_t SqueezeState = 0;  // 0 none, 1 squeezable, 2 partly, 3 half width
    int32_t SqueezeReserve = 0;
    int16_t ParagraphLevel = 0;
    int32_t RunSum = 0;       // field nesting depth relative to the line start
    int32_t Segment = 0;      // index of the segment holding the item
    uint32_t Flags = 0;       // item_flag

    // Width + SpaceBefore + SpaceAfter + Extra.
    int32_t FullAdvance() const { return Width + SpaceBefore + SpaceAfter + Extra; }
    // Width + SpaceBefore + SpaceAfter.
    int32_t OwnExtent() const { return Width + SpaceBefore + SpaceAfter; }
};

// The character-format record in force while items are measured; the layout beyond these
// values belongs to the measurement.
struct CALineCharFormat {
    static constexpr int32_t kSlotCount = 4;
    int32_t Size = 0;            // full-width extent of an item
    int16_t FontId = -1;         // -1: not fixed for the run
    int16_t FontBySlot[kSlotCount] = {-1, -1, -1, -1};
    uint16_t WidthScale = 1000;  // per mille
    uint16_t HeightScale = 1000;
    int16_t Rotation = 0;        // tenths of a degree
    int16_t Raise = 0;
    uint8_t VerticalAlign = 0;   // 0, 1, 2
    uint8_t NoOwnHeight = 0;     // 0 gives item flag kStdHeight
    uint8_t LatinSpace = 0;      // Japanese-Latin space
    uint8_t DigitSpace = 0;      // Japanese-digit space
    uint8_t FixedChar = 0;       // 1 or 2
    uint8_t NoBreak = 0;         // 1 or 2
    uint8_t Metrics = 0;         // drawn with the paragraph metrics record
    uint8_t SpacingByte1 = 0;
    uint8_t SpacingByte2 = 0;
    int32_t SecondValue = 0;     // not 0: item flag kSecondValue
    uint8_t FixedFont = 0;       // CharFormat only: FontId is fixed
    uint8_t UseForAll = 0;       // CharFormat only: use for all characters

    friend bool operator==(const CALineCharFormat&, const CALineCharFormat&) = default;
};

// One entry of the character-run cache.
struct CALineRunEntry {
    int32_t Pos = 0;
    uint16_t Code = 0;
    int16_t FontId = 0;
    int32_t BaseFormat = 0;  // the character stands in the paragraph's base format
    int32_t Width = 0;       // 1024ths of the character size
};

// The character-run cache of the measurement.
struct CALineRunCache {
    std::vector<CALineRunEntry> Entries;  // capacity: the initial capacity of ItemArray
    int32_t Count = 0;
    int32_t CurrentIndex = -1;            // -1 none
    CALineRunEntry* Current = nullptr;
    int32_t ValidThrough = kNoPosition;   // 0x7FFFFFFF: invalid
    int32_t LineStart = -1;               // where the line being measured starts; -1 none yet
    int32_t FillAhead = 0;                // entries a fill takes; 0: as many as fit
};

// Obstacle segment of a loaded line.
struct CALineObstacle {
    int32_t Owner = 0;
    int32_t Left = 0;
    int32_t Right = 0;
};

// The item buffer of a line table and its iterator. Record 0 is a header that precedes item 0,
// so item n is record n + 1.
class CALineItemArray {
public:
    static constexpr int32_t kMaxCapacity = 514;  // a line never holds more than 513 items

    CALineItemArray(CALineTable* table, int32_t sizeClass);

    int32_t SizeClass = 0;        // 0: 256 records, 1: 128, 2: 16, 3: 256
    int32_t HalfSize = 0;         // 1 ruby text loaded, 2 inline group text, 0 otherwise
    CALineTable* Table = nullptr;
    std::vector<CALineItem> Records;  // Records.size() is the capacity, header included
    int32_t CurrentIndex = 0;     // the iterator's item index (current record is +1)
    int32_t ItemCount = 0;        // items of the loaded line; capacity - 1 while building
    int32_t TextItemCount = 0;    // items through the break item, without a final end mark
    int32_t RubyCount = 0;
    int32_t InlineObjects = 0;    // code-6 items met while building
    int32_t LoadedLine = -1;
    int32_t LoadedMode = -1;      // the load mode the buffer's line was loaded for
    int32_t LoadedFlags = -1;
    int32_t LoadedPage = -1;
    int32_t LoadedMergeRecord = -1;
    CALineCharFormat FormatA;     // format of the iterator's current item
    int32_t FormatValid = 0;
    CALineCharFormat FormatB;
    CALineCharFormat* CurrentFormat = nullptr;
    int32_t MinTop = 0;
    int32_t MaxBottom = 0;
    int32_t HasStretchPoint = 0;
    int32_t ShiftedOnLoad = 0;    // 1 when the last load found its line laid out anew
    int32_t RelaidLine = -1;      // a line laid out anew for a reader since the last load
    int32_t CurrentCell = -1;
    std::vector<CALineObstacle> Obstacles;

    int32_t Capacity() const { return static_cast<int32_t>(Records.size()); }
    static int32_t InitialCapacity(int32_t sizeClass);
    static int32_t GrowthStep(int32_t sizeClass);

    // Creates the records for the initial capacity; 0 when memory runs out.
    [[nodiscard]] int Allocate();
    // Grows by the size class's step up to kMaxCapacity; 0 at the limit or out of memory.
    [[nodiscard]] int Grow();
    void Clear();
    // Item n (record n + 1), or null when n is negative or n >= ItemCount.
    CALineItem* GetItem(int32_t n);
    // Record of item n for writing while building (no ItemCount test), null beyond capacity.
    CALineItem* RecordOfItem(int32_t n);
    CALineItem& Header() { return Records.front(); }

    // The iterator over the loaded line's items: 0 when there is no item (no more items).
    [[nodiscard]] int MoveFirst();
    [[nodiscard]] int MoveNext();
    // The same over the items that are shown: hidden are filler items without the cell-column
    // flag and items flagged 0x40000000; the walk ends at TextItemCount.
    [[nodiscard]] int MoveFirstVisible();
    [[nodiscard]] int MoveNextVisible();
    // The iterator's current item, or null.
    CALineItem* Current() { return GetItem(CurrentIndex); }
};

// ---------------------------------------------------------------------------------------------
// A frame anchored in the line being built.
struct CAPendingAnchor {
    int32_t FrameId = 0;
    int32_t Pos = 0;
    int32_t Done = 0;
};
// A note anchor met while the line was built.
struct CAPendingMark {
    uint16_t Id = 0;
    int32_t Pos = 0;
    int32_t Done = 0;
};
template <typename Entry>
struct CAPendingList {
    std::vector<Entry> Entries;
    int32_t Collecting = 0;
};

// Content kinds met while a line is built; each pair becomes a line flag at the line's end.
struct CALineContentSummary {
    static constexpr int32_t kPairCount = 10;
    struct Pair {
        int32_t Seen = 0;
        int32_t FirstPos = kNoPosition;
    };
    Pair Pairs[kPairCount];

    void Clear() {
        for (Pair& p : Pairs) p = Pair{};
    }
    void Lower(int32_t pair, int32_t pos) {
        if (Pairs[pair].FirstPos > pos) Pairs[pair].FirstPos = pos;
    }
};

// The fill state: five values always saved and restored together.
struct CALineFillState {
    int32_t Pos = 0;        // current text position
    int32_t ItemIndex = 0;  // counted from the line's first item, across its segments
    CALineItem* Item = nullptr;  // the current item (record ItemIndex + 1 of the buffer)
    int32_t Pen = 0;        // pen position
    int32_t Depth = 0;      // field nesting depth
};

// Position of a cell's text flow: the row line holding it and the offset in that part.
struct CACellFlowPos {
    int32_t RowLineIndex = 0;
    int32_t Offset = 0;
};

// The flow of one cell of the line being built through its row lines: row line 0 is the cell
// in CellLine, row line i its part in line CellLine + i (cell RowLineCells[i] there). The row
// lines after those listed are the empty tail the table's CAEmptyCellTail describes.
struct CACellFlowState {
    int32_t RowLineIndex = 0;   // the row line holding the text being filled
    int32_t Offset = 0;         // text consumed in that row line's part
    int32_t EndSegment = -1;    // the segment of CellLine in which the text ended; -1 goes on
    std::vector<uint16_t> RowLineCells;  // index of the cell in each listed row line
    int32_t TailLines = 0;      // empty row lines linked after the listed ones
    int32_t ListedCount() const { return static_cast<int32_t>(RowLineCells.size()); }
    int32_t RowLineCount() const { return ListedCount() + TailLines; }
};

// The row lines First..Last below a table line whose parts of one cell hold no text, the part
// in the line after Last being no part of it, as the build of table line FoundAt linked them.
// An open cell (the free area right of a table) reaches down through every row of its table:
// the build of the next table line passes these row lines at once instead of linking each
// again, which would grow with the square of the rows. It holds while nothing but that build
// changed the lines: it is dropped when rows are read again, the table writes text, lines are
// inserted or removed, and when a layout run starts.
struct CAEmptyCellTail {
    int64_t Identity = -1;   // the cell's {row line, column} key; -1 none
    int32_t First = 0;
    int32_t Last = -1;
    int32_t FoundAt = -1;
    uint32_t Builds = 0;     // the line table's build count when it was found
    std::vector<int32_t> NoSegmentLines;  // ascending: lines whose part has no segment
    std::vector<int32_t> WideLines;       // ascending: lines whose part spans columns
    bool Holds(int64_t identity) const { return Identity >= 0 && Identity == identity && First <= Last; }
};

// A caret position kept inside a cell while the cells of a table move: {row-line offset from
// the cell line, offset in the cell's part, cell line, column}; {line, offset, -1, -1} when the
// position lies in no cell.
struct CATrackedCell {
    int32_t RowOffset = -1;
    int32_t Offset = -1;
    int32_t CellLine = -1;
    int32_t Column = -1;
    bool InCell() const { return CellLine >= 0; }
};

// The compressible totals of a segment: three classes, each a count and an amount.
struct CACompressTotals {
    int32_t Count[3] = {0, 0, 0};   // [0] punctuation, [1] word spaces, [2] character spacing
    int32_t Amount[3] = {0, 0, 0};
    void Clear() { *this = CACompressTotals{}; }
};

// The mode words of a run.
struct CALineModeFlags {
    int32_t Draft = 0;          // draft-mode word (set while a line is loaded)
    int32_t Second = 0;         // second mode word
    int32_t Hidden = 0;         // hidden-text mode: skip what the context does not draw
    int32_t Generated = 0;      // a generated field text is laid out: GeneratedCode is measured
    int32_t FieldLayout = 0;
    int32_t HalfSize = 0;       // ruby text is measured
    int32_t OtherDirection = 0;  // an inline group in the other writing direction
    int32_t Editing = 0;        // loaded for the editing engine: a field laid out by kind is one item
};

// ---------------------------------------------------------------------------------------------
// The fields of a text area's line table. The table owns its lines, both item arrays, the run
// cache, both pending lists and the format record; it borrows the area context, the document
// and the layout manager. Its operations are declared in line_table.h.
struct CALineTableFields {
    std::vector<std::unique_ptr<CALayoutLine>> Lines;
    int32_t LastLaidOutLine = -1;
    int32_t ShiftedThrough = -1;   // lines 0..this carry up-to-date positions
    int32_t CachedIndex = -1;
    CALayoutLine* CachedLine = nullptr;
    std::unique_ptr<CALineItemArray> ItemArray;
    std::unique_ptr<CALineItemArray> InnerItemArray;  // size class 3, created on first use
    std::unique_ptr<CALineRunCache> CharRunCache;
    std::unique_ptr<CAPendingList<CAPendingAnchor>> PendingAnchors;
    std::unique_ptr<CAPendingList<CAPendingMark>> PendingMarks;
    // The note marks the last built line holds, in text order, for the line flow to place.
    std::vector<CAPendingMark> BuiltLineMarks;
    // The frame anchors the last built line holds, in text order, for the line flow to place.
    std::vector<CAPendingAnchor> BuiltLineAnchors;
    IDocumentModel* Document = nullptr;
    CALayoutManager* LayoutManager = nullptr;
    CALayoutCursor* LayoutCursor = nullptr;
    CTextAreaContext* AreaContext = nullptr;
    CAAreaLayout* AreaLayout = nullptr;
    int32_t ContextBorrowed = 0;

    // Text walker state.
    int32_t LastStepKind = -1;     // -1 character, 0 field, 1 parameter, 16 item, 32 object,
                                   // 48 cell marker
    int32_t DepthChange = 0;
    int32_t EnteredField = 0;
    int32_t FirstItemPos = -1;
    int32_t FirstItemPos2 = -1;
    int32_t LastFieldPos = -1;
    int32_t ParagraphLimit = -1;
    int32_t SoftHyphenPos = 0;     // 0 none
    int32_t StepPlain = 0;
    int32_t LineDepth = 0;
    int32_t LineStartIndex = 0;
    int32_t LineEndIndex = kNoPosition;
    int32_t StretchFromIndex = 0;
    int32_t TableMarkerPos = -1;

    // Measurement state.
    std::unique_ptr<CALineCharFormat> CharFormat;
    CALineCharFormat* ActiveFormat = nullptr;
    CALineCharFormat LocalFormat;
    int32_t PrevMeasure = 0;
    int32_t PrevClass = 0;         // 0 none, 1 Latin, 2 Japanese, 3 half digit, 4 other half
    int32_t PrevClassSize = 0;
    int32_t PendingClassSpace = 0;
    CACompressTotals CompressTotals;
    int32_t SavedCompress = 0;
    int32_t TabSeen = 0;           // an item of code 3 was met in the segment
    int32_t PitchBase = 0;
    int32_t PitchExtra = 0;
    int32_t SpreadAccumulator = 0;
    CALineModeFlags ModeFlags;
    char16_t GeneratedCode = 0;    // the character measured while ModeFlags.Generated is on
    int32_t AbortLayout = 0;
    // The area is a page element (header or footer): its page-number fields show the number of
    // the page they are drawn on, and their items carry item_flag::kPageNumberItem.
    int32_t PageNumberItems = 0;

    // Fill state of the line being built.
    CALineFillState Fill;
    CALineFillState Candidate;     // the break candidate
    CACellFlowPos CandidateCellPos;
    CALayoutLine* FillLine = nullptr;
    CALineSegment* FillSegment = nullptr;
    int32_t FillSegmentIndex = 0;
    int32_t RightEdge = 0;         // pen position plus the current item's advance
    int32_t OwnExtent = 0;         // the current item's own extent
    int32_t Limit = 0;             // the segment's Right
    int32_t CurrentCell = kNone16;
    int32_t WordSpaceMin = 0;      // word-space minimum width of the current item
    int32_t LineStartType = 0;     // type of the in-text item the line starts at (32 object)
    int32_t StopRequested = 0;     // set by an object line; cleared by re-layout
    int32_t BoundedEnd = -1;       // re-layout end position in bounded mode; -1 unbounded
    LineEndRule BreakRule = LineEndRule::None;  // the rule that handled the last overflow

    CALineContentSummary ContentSummary;
    int32_t FirstCode2Pos = kNoPosition;
    int32_t FirstMarkPos = kNoPosition;

    // Ruled-table state.
    int32_t CellLine = -1;
    int32_t CellsMoved = 0;
    int32_t CellTextPending = 0;
    int32_t CellsChanged = 0;
    uint16_t RowAction = 0;        // 0 none, 1 make a row, 2 merge a row line
    int32_t RowActionCell = -1;
    int32_t RowsCheckedThrough = 0;
    int32_t RowCheckRequest = 0;
    int32_t RowRescanPending = 0;
    int32_t RowRescanActive = 0;
    int32_t PropagateIdentities = 0;
    int32_t RelayoutRange[2] = {-1, -1};  // {line index, last position}
    int32_t LastBuildResult = 0;
    int32_t SingleLineRelayout = 0;
    std::vector<CACellFlowState> FlowStates;  // one per cell of CellLine while it is built
    std::vector<uint16_t> ColumnFlags;       // per-column flag words of the row being read
    int32_t MatchedRowLines = -1;  // row lines below CellLine linked to its cells
    int32_t FieldUnitStart = -1;   // fill: the field laid out as a unit last, its start
    int32_t FieldUnitEnd = -1;     //   and the position after it
    int32_t NestedFieldLevel = 0;  // fill: fields nested in a field's text being laid out
    int32_t CellPartEnd = -1;      // fill: where the current cell part's text ends
    int32_t CellTextDone = 0;      // fill: the current cell has no more text
    int32_t RowMade = 0;           // a row was made by the last row action
    int32_t NewRowLine = -1;       // the line of the row it made, until that line is settled
    int32_t RowLimitLine = -1;     // no row is made above this line; -1 no limit
    int32_t RowActionsLeft = 0;    // row actions the current layout run may still carry out
    CAMovedRow MovedRow;           // the row a made row moved down, read again without its text
    int64_t RowUnitsScanned = 0;   // positions ScanRowMarkers walked, for the growth tests
    int64_t CellPartsRead = 0;     // cell parts the flow states read, for the growth tests
    CAEmptyCellTail EmptyTail;
    CATrackedCell TrackedCell;

    // Whether the fill stands on the last item of the field it laid out as a unit: that item
    // neither protrudes nor hangs past the line's end, the field moves to the next line whole.
    bool FillEndsFieldUnit() const { return Fill.Pos >= FieldUnitStart && Fill.Pos < FieldUnitEnd; }
};

}  // namespace vlk
