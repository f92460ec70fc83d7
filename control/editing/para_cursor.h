#pragma once
// The line cursor: the engine's working handle on one text. It selects a text (by text id, or
// by layout key and page), stands on one display line of it and answers the questions about
// that line's items and elements through its own line table. Helpers make cursors freely on
// the stack, seek them, ask and drop them; the caret embeds one. In the names, Para is a line,
// Line an item of a line and Group a paragraph.
//
// Seeks answer -1 or 0 and set the error code; queries answer -1, 0 or null. The code stays
// until it is cleared or overwritten; successful operations do not clear it.

#include <cstdint>

#include "control/areas/text_area_context.h"
#include "control/editing/para_table.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "control/layout/pages/object_area_context.h"

namespace vlk {

class CAAreaLayout;
class CEditLayoutState;
class CInputStyle;
struct CCorrectionSetup;
struct Code32Header;
struct CTextAttrRecord;

class CParaCursor {
public:
    // Error codes of the cursor's navigation (the edit operations add their own).
    static constexpr int32_t kErrorNoBox = 2;        // the key names no box or the text cannot be entered
    static constexpr int32_t kErrorNoParaStart = 4;  // the paragraph's first line has no start
    static constexpr int32_t kErrorNoPara = 5;       // no line left to seek, or the line has no key

    // Selects the body text; no current line, error 0.
    explicit CParaCursor(CEditLayoutState& state);
    virtual ~CParaCursor();
    CParaCursor(const CParaCursor&) = delete;
    CParaCursor& operator=(const CParaCursor&) = delete;

    // Cursors alive in the process.
    static int32_t LiveCount();

    CEditLayoutState& GetState() const { return state_; }
    CParaTable& GetTable() { return table_; }
    CTextAccess& GetTextAccess() { return access_; }
    CAAreaLayout* GetAreaLayout() const { return area_; }
    // Whether the area layout the cursor holds is still alive: the layout manager has deleted
    // none since the cursor took it (a chain of boxes laid out anew gets new areas).
    bool HoldsLiveArea() const;
    CTextAccessor* GetTextAccessor() const { return accessor_.get(); }
    // The current line; -1 none.
    int32_t GetCurrentPara() const { return current_; }
    // The highest line that the insertion bookkeeping touched; -1 none.
    int32_t GetHighestTouchedPara() const { return highestTouched_; }
    void SetHighestTouchedPara(int32_t n) { highestTouched_ = n; }

    // ---- errors ----
    virtual int32_t GetError() const { return error_; }
    virtual void SetError(int32_t code) { error_ = code; }
    virtual void ClearError() { error_ = 0; }

    // ---- selecting a text ----
    // The text's area layout and its accessor: both there, they are set and 1; else 0 with the
    // text and current line unchanged. The accessor is made anew unless the cursor holds the
    // one it made for the same text and a live area while no store has left the document tables
    // since and the accessor still reads the store of that id.
    [[nodiscard]] int SelectText(uint16_t textId);
    // Holds the area layout and the accessor (the old accessor released when it differs) and
    // passes them to the table.
    void SetText(CAAreaLayout* area, TextAccessorPtr accessor);
    // The text of the box with the key on the page (the current accessor kept when it reads the
    // same text), the anchor bound there, current line = the box's first line: 1. Error 2 and 0
    // for a key of kind 0 or a box without text; nothing changes then.
    [[nodiscard]] int SeekLayoutKey(const CALayoutKey& key, int32_t page);
    // A new area context for the box; null when the box or the context cannot be had.
    AreaContextPtr MakeBoxContext(const CALayoutKey& key, int32_t page);
    // MakeBoxContext and SeekLayoutKey, the context placed at the start of line n and then, when
    // position is not -1, at the position; null when any step fails.
    AreaContextPtr MakeParaContext(const CALayoutKey& key, int32_t page, int32_t n, int32_t position);

    // ---- moving ----
    // Steps back over skipped lines from n: the line sought, or -1 (n negative, or error 5 when
    // none is left).
    virtual int32_t SeekPara(int32_t n);
    // SeekPara of the line that holds the index, searched from the current line.
    virtual int32_t SeekCharIndex(int32_t index);
    // SeekPara of the line at a page-axis offset: the draft search from the current line in the
    // draft view, else the shown line of the current box whose span holds it.
    virtual int32_t SeekAtOffset(int32_t showAll, int32_t offset);
    // The table's IsPastEnd of the current line.
    int IsPastEnd(int32_t& isLast);

    // ---- the current line (or line n) ----
    int32_t GetParaStart();
    int32_t GetParaLength();
    int IsKeisenPara();
    // The item-line mark of the line; 0xFFFF for a line of text.
    int32_t GetParaTextId();
    CAAreaLayout* GetAreaLayoutOf(int32_t n);
    int32_t GetGroupFirstPara();
    int32_t GetGroupLastPara();
    // The key of the box holding line n; Kind 0 when none.
    CALayoutKey GetParaLayoutKey(int32_t n);
    int32_t GetParaPage(int32_t n);
    // 1 with the key and page of line n; error 5 and 0 when it has no key.
    [[nodiscard]] int GetParaKeyOf(int32_t n, CALayoutKey& key, int32_t& page);
    // The last line of the current line's box; -1 when none.
    int32_t GetBlockLastPara();
    static int SameLayoutKey(const CALayoutKey* a, const CALayoutKey* b) { return CTextAccess::SameLayoutKey(a, b); }

    // ---- items of the current line (i item index) ----
    // The item that holds a character index; with nearest, one past the last when none does;
    // with validOnly, items without a position do not count. -1 when the index lies outside
    // the line.
    int32_t FindLine(int32_t index, bool nearest, bool validOnly);
    // The item a caret at a character index of the current line stands before: the one after
    // the item that ends at the index (never past the last item); -1 outside the line.
    int32_t CaretItemAt(int32_t index);
    int32_t GetLastLine(bool withContinued);
    // The index of the last item (count - 1), 0 for a line without items; not the count.
    int32_t GetLastLineIndex();
    int32_t GetLineItemCount(int32_t i);
    int LineHasItems(int32_t i);
    int32_t GetPosInLine(int32_t i, int32_t element, bool withContinued);
    int IsLineContinued(int32_t i);
    int IsLineExcluded(int32_t i);
    int IsLineFlagged400(int32_t i);
    // The item has a position.
    int IsLineValid(int32_t i);
    // The line exists, 0 <= i <= the last item counting a continued one (which must have
    // elements); unless any: also i <= the last own item, not excluded, not continued.
    int IsLineUsable(int32_t i, bool any);
    // In item mode: the item has a position, is neither continued nor excluded, has no elements
    // and starts with a control code other than tab and the break codes.
    int IsItemOnlyLine(int32_t i);
    // The first element of the item that is a caret stop, or the count; atEnd = 1 when that is
    // the count or the item has no elements.
    int32_t FirstStopElement(int32_t i, int32_t& atEnd);
    // The origin of item min(max(i, 0), last + 1) in the view shown.
    int GetLineOrigin(int32_t i, CALayoutPoint& out, bool relayout);
    int GetLineOriginAt(int32_t i, CALayoutPoint& out);
    // which -1: the line's span offset; 0 and 1: its upper and lower edge on the page axis.
    int32_t GetParaLayoutValue(int32_t n, int32_t which);
    // The origin of half cell 2 * i + 1 + half of the line's grid (x that many half pitches
    // along the line, text or not), y the line's edge lineHalf; 0 without a laid-out line.
    int GetHalfLineOrigin(int32_t i, int32_t half, int32_t lineHalf, CALayoutPoint& out);

    // ---- Text-edit primitives ----
    // Every change of the characters of the current text goes through these: each works at a
    // character index, changes the text through the text accessor or its field access, reports
    // the change (NoteInserted) and, when asked, lays the touched line out again. Counts are
    // code units; 0 (or -1 where stated) is failure with the error code set.
    static constexpr int32_t kErrorStoreRefused = 1;  // the store refused, or no memory was left
    static constexpr int32_t kErrorNothingToDo = 2;   // count below 1, negative position
    static constexpr int32_t kErrorAtTextEnd = 4;     // no line start, or the text's end reached
    static constexpr int32_t kErrorFrameKept = 5;     // a frame anchor whose frame cannot go
    // Element flags other operations test: the caret passes over the element; the element is a
    // caret stop of its item.
    static constexpr uint32_t kElementPassable = 0x200;
    static constexpr uint32_t kElementStop = 0x100000;

    // Insertion, overwrite, reading. Insertions answer the units inserted.
    [[nodiscard]] int32_t InsertChars(int32_t pos, int32_t n, const char16_t* units, bool relayout);
    [[nodiscard]] int32_t InsertCharsAndAttrs(int32_t pos, int32_t n, const char16_t* units,
                                              const CTextAttrRecord* records, bool relayout);
    // n units that all carry one record.
    [[nodiscard]] int32_t InsertCharsWithRecord(int32_t pos, int32_t n, const char16_t* units,
                                                const CTextAttrRecord& record, bool relayout);
    // n spaces with the default record; padded is set to 0 (no correction insertion here).
    [[nodiscard]] int32_t InsertPadSpaces(int32_t pos, int32_t n, int32_t& padded);
    // nNew units with their records in place of the nOld units at pos (at least one; the end
    // mark never among them): nNew, or 0 with the text unchanged.
    [[nodiscard]] int32_t ReplaceCharsAndAttrs(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units,
                                               const CTextAttrRecord* records, bool relayout);
    // New units over n units (their records kept) / new records over n units; n or 0.
    [[nodiscard]] int32_t OverwriteChars(int32_t pos, int32_t n, const char16_t* units, bool relayout);
    [[nodiscard]] int32_t SetCharAttrs(int32_t pos, int32_t n, const CTextAttrRecord* records, bool relayout);
    // New units and records over n units, as one change; n or 0.
    [[nodiscard]] int32_t OverwriteCharsAndAttrs(int32_t pos, int32_t n, const char16_t* units,
                                                 const CTextAttrRecord* records, bool relayout);
    // Units copied into buffer.
    int32_t ReadChars(int32_t pos, int32_t n, char16_t* buffer);

    // Deletion. DeleteChars deletes n units from pos a whole element at a time (an item always
    // whole, even past pos + n; a field's header and parameters, its result text staying), never
    // the end mark; the units deleted. DeleteUnits deletes code units without looking at items.
    [[nodiscard]] int32_t DeleteChars(int32_t pos, int32_t n, bool relayout);
    [[nodiscard]] int32_t DeleteUnits(int32_t pos, int32_t n, bool relayout);
    // What DeleteElements does with the anchor of a page reference, a protected field: steps
    // over it as the caret's steps do, or takes it (and its link) with the text around it as the
    // removal of a selection does.
    enum class PageAnchors { kKept, kTaken };
    // n units element by element by the deletability rule (protected fields stepped over,
    // parameter items and end marks kept); 1, or 0 after an error (5, 1 or 4).
    [[nodiscard]] int DeleteElements(int32_t pos, int32_t n, PageAnchors anchors = PageAnchors::kKept);
    // One element at pos when the rule lets it go: 1 deleted; 0 kept, with stop = 1 when the
    // element ends a deletion run. type and length are the element's classification.
    [[nodiscard]] int DeleteItemAt(int32_t pos, int32_t& type, int32_t& length, int32_t& stop, bool allowBlocks);
    // Every unit of the current line; 1 when all went or the line has no items yet.
    [[nodiscard]] int ClearPara(bool relayout);

    // Fields and items; insertions answer the units inserted, removals the units removed.
    // A field item (word, 32-bit flags, data) with one parameter holding text when text is
    // given; records (or the default record) are the store's.
    [[nodiscard]] int32_t InsertField(int32_t pos, uint16_t kind, uint16_t word, uint32_t flags, const char16_t* data,
                                      int32_t dataLength, uint16_t key, uint16_t paramFlags, int32_t textLength,
                                      const char16_t* text, const CTextAttrRecord* record, bool relayout);
    // A parameter of the field at pos; its units take the record (the blank record when null).
    [[nodiscard]] int32_t InsertFieldParam(int32_t pos, uint16_t key, uint16_t paramFlags, int32_t textLength,
                                           const char16_t* text, bool relayout,
                                           const CTextAttrRecord* record = nullptr);
    [[nodiscard]] int32_t InsertParamItem(int32_t pos, uint16_t key, uint16_t paramFlags,
                                          const CTextAttrRecord* record, bool relayout);
    [[nodiscard]] int32_t InsertEndMark(int32_t pos, bool relayout);
    [[nodiscard]] int32_t InsertFieldText(int32_t pos, int32_t n, const char16_t* units, bool relayout);
    // Replaces the text of parameter key of the field at pos; the length change in change.
    [[nodiscard]] int32_t SetFieldParamText(int32_t pos, const char16_t* text, int32_t textLength, uint16_t key,
                                            uint16_t paramFlags, int32_t& change, bool relayout);
    // Replaces the field's data; the length change.
    [[nodiscard]] int32_t SetFieldData(int32_t pos, int32_t n, const char16_t* units, bool relayout);
    // Makes units [pos, pos + n) the first parameter of a new field.
    [[nodiscard]] int32_t WrapInField(int32_t pos, int32_t n, uint16_t kind, uint16_t word, uint32_t flags,
                                      const char16_t* data, int32_t dataLength, uint16_t key, uint16_t paramFlags,
                                      bool relayout);
    // WrapInField, then text2 (NUL-terminated) as a further parameter key2 of the new field.
    [[nodiscard]] int32_t WrapInFieldWithParam(int32_t pos, int32_t n, uint16_t kind, uint16_t word, uint32_t flags,
                                               const char16_t* data, int32_t dataLength, uint16_t key,
                                               uint16_t paramFlags, uint16_t key2, uint16_t flags2,
                                               const char16_t* text2, bool relayout);
    // Removes the field's header and parameters; its result text stays. The element form takes
    // the field at an element of an item of the current line.
    [[nodiscard]] int32_t RemoveField(int32_t pos, bool relayout);
    [[nodiscard]] int32_t RemoveFieldAtElement(int32_t item, int32_t element, bool relayout);
    // The kind-48 field that anchors a frame.
    [[nodiscard]] int32_t InsertFrameAnchor(int32_t pos, int32_t frameIndex, bool variant, bool relayout);
    // -1 when none in [from, to].
    int32_t FindFrameAnchor(int32_t from, int32_t to, int32_t frameIndex);
    [[nodiscard]] int32_t RemoveFrameAnchor(int32_t pos, bool relayout);

    // Paragraph attribute keys at the current line's start (its attribute block). 1, else 0
    // with 4 (no start) or 1 (the store refused).
    [[nodiscard]] int SetParaAttrValue(uint16_t key, int32_t n, const char16_t* values, bool relayout);
    [[nodiscard]] int SetAttrValueAt(int32_t pos, uint16_t key, int32_t n, const char16_t* values, int32_t line);
    [[nodiscard]] int RemoveParaAttrValue(uint16_t key, bool relayout);
    // Copies the block of the first line of line's paragraph to the current line's start when
    // that lies after it; the units copied (0 on the paragraph's first line).
    [[nodiscard]] int32_t CopyGroupAttrBlock(int32_t line, bool relayout);

    // Element queries. ClassifyItemAt answers the item type (-1 a plain unit) with its length
    // (a field: up to its result text; 0 at the text's end; a damaged item's stored length that
    // reaches past the text's end unit ends there) and a plain unit's class.
    int32_t ClassifyItemAt(int32_t pos, int32_t& length, int32_t& cls);
    // How many plain units (no item, not the text's end) follow one another from pos, at most
    // limit: what ClassifyItemAt answers as plain units one position after the other.
    int32_t PlainUnitRun(int32_t pos, int32_t limit);
    int32_t ParseItemAt(int32_t pos, int32_t& length);
    // The start of the current line's item's last element (a field whole, up to its result text);
    // -1 for no item or an empty one.
    int32_t LastElementOfItem(int32_t item);
    // Frame anchor: 1 when its frame may go. Other fields: 0 protected (0x400), 1 (0x100), 2.
    int IsFieldDeletable(int32_t pos);
    int32_t GetFieldResultStart(int32_t pos);
    int32_t GetFieldParamStart(int32_t pos);
    // One past the start of the end mark right before the field's result text; 0 when none.
    int32_t GetFieldEnd(int32_t pos);
    int32_t GetFieldDataLength(int32_t pos);
    int32_t GetFieldData(int32_t pos, char16_t* buffer, int32_t capacity);
    int32_t GetFieldParamText(int32_t pos, int32_t key, char16_t* buffer, int32_t capacity);
    // The shown text from pos into buffer (size units with the ending 0); 1.
    int CopyShownText(int32_t pos, int32_t size, char16_t* buffer);
    // The field value of the field at pos (0 when none), adjusted for the print view.
    uint32_t GetElementFlags(int32_t pos);
    uint32_t GetElementFlagsAt(int32_t item, int32_t element);
    // Whether the caret passes over element max(b - 1, 0) of the item.
    int IsPassableElement(int32_t item, int32_t b);

    // Breaks of a kind (1 paragraph, 2 page, 3 line) at pos: count units, each after a copy of
    // the attribute block of paraStart; the units inserted, or 0 with the text as it was.
    [[nodiscard]] int32_t InsertBreakRun(int32_t pos, int32_t paraStart, int32_t kind, int32_t count, int32_t flags);

    // The primitives' helpers: the frame index that the anchor at pos carries (-1 when its data
    // is not two units); whether the frame controller may delete that frame, and its deletion;
    // the removal of an anchor with its frame, and of a field's header and parameters (units
    // removed, 0 when nothing went); the report of an item change (the change, or 0 with
    // error 1); the document's state word.
    int32_t AnchoredFrameAt(int32_t pos);
    bool CanDeleteAnchoredFrame(int32_t frameIndex);
    bool DeleteAnchoredFrame(int32_t frameIndex);
    int32_t RemoveAnchorWithFrame(int32_t pos);
    int32_t RemoveFieldCode(int32_t pos);
    // Recomputes the results of the text's fields that depend on other fields (numbering and
    // references) and the footnote numbers, after a field went; each change is noted for the
    // relayout.
    void RefreshDependentResults();
    // After the footnotes' sequence changed (a footnote went in or out, a document was read):
    // every mark in the body and every number in the footnote text whose footnote's number
    // changed shows it, in text order, each change noted for the relayout. The cursor keeps its
    // text; nothing happens in a document without footnotes.
    void RefreshFootnoteNumbers();
    // Recomputes the result of the computed field at pos of the current text (its link's table
    // gives it) and notes the change for the relayout.
    void RefreshFieldResult(int32_t pos);
    // Recomputes the result of every field of the kind in the text (selected for it), each
    // change noted for the relayout.
    void RefreshResultsOfKind(uint16_t textId, uint16_t kind);
private:
    // An area context of the current text, for the result updates; null when none can be made.
    AreaObjectPtr MakeTextAreaContext();
    void RefreshResultAt(CTextAreaContext& context, int32_t pos);
public:
    int32_t ReportItemChange(int32_t pos, int32_t line, int32_t change, bool relayout);
    uint32_t DocumentStateWord();
    // The view's notice of a line join or line insertion about to be made (the view holds its
    // paints until the edit's redraw), and its cancel when the edit failed. Nothing without an
    // edit root object.
    void SendJoinNotice();
    void CancelJoinNotice();
    // ---- end of text-edit primitives ----

    // ---- Relayout notices ----
    // After delta units were inserted (negative: removed) at pos in line: the page layout
    // shifts the later lines and flags the changed ones for re-layout, the caret is told, and
    // the highest touched line is raised to line.
    void NoteInserted(int32_t pos, int32_t line, int32_t delta);
    // After an overwrite in line: a line of a ruled-line table is reported to the caret, and
    // the highest touched line is raised to line.
    void NoteOverwritten(int32_t pos, int32_t line, int32_t n);
    // Lays lines first..last out again (last -1: until the layout stops changing, -2: as far as
    // it changes; a last at or above 0 is raised to the highest touched line, which is reset)
    // and queues the repaint of what moved on the edit root object. 1, or 0 with error 1 when
    // the layout failed.
    int RelayoutParas(int32_t first, int32_t last);
    // The same in table mode: the relayout of a row of a ruled-line table starts at the first
    // line of its row (KeisenRelayoutStart).
    int RelayoutParasKeisen(int32_t first, int32_t last);
    // After a removal whose paragraph breaks joined paragraphs at line `first`: lays out again
    // the lines from first through the end of the paragraph that holds the join, when the paper
    // of first shows that end; else as RelayoutParas(first, -1).
    int RelayoutJoinedParas(int32_t first);
    // RelayoutParas(current line, a).
    int RelayoutTo(int32_t a);
    // The records of the main text from position firstPos to lastPos changed, written straight
    // to the store: the page layout flags the laid-out lines that hold them (each paper is laid
    // out again when it is next asked for), the paper of the first is laid out again now and the
    // flagged lines are queued for repaint. 1, or 0 with error 1 when the layout failed.
    int RelayoutRestyledRange(int32_t firstPos, int32_t lastPos);
    // RelayoutParas(first, last) after paragraph formats of lines from first on changed, the
    // text as it was: the relayout starts at first itself.
    int RelayoutParaFormats(int32_t first, int32_t last);
    // From line b as far as the changes go, at most to the end of b's paragraph: whether the
    // layout stopped changing there.
    int RelayoutOneLine(int32_t b);
    // Makes line a exist and be laid out, adding paragraph breaks at the text's end when it
    // lies beyond it (at most 4096 lines at once); 1, or 0 with error 1 (the breaks added are
    // taken back).
    int LayoutPara(int32_t a, bool relayout);
    int LayoutCurPara();
    // Makes the current line start a paragraph of its own (a break before it, the paragraph's
    // attribute block copied unless flags bit 1); 1, or 0 with error 1 or 4.
    int RebreakBefore(bool relayout, int32_t flags);
    // Repaints count lines from the current one (-1: to the end of the text).
    void RedrawParas(int32_t count, bool fullLines, int32_t flags);
    // ---- end of relayout notices ----

    // ---- Caret stops, columns and line queries ----
    // Caret stops of the current line (a item, b element; b = the element count is the item's
    // end). Items that are continued or hold only an in-text item are skipped items.
    int IsCaretStop(int32_t a, int32_t b);
    // b < 0: n. Else from item n down the first item whose element b is a stop; -1 when none.
    int32_t PrevCaretStopLine(int32_t n, int32_t b);
    // n < 0: n; n + 1 past the last item: the last item. Else the item before the first item
    // after n whose element b is a stop; last + 1 when none is.
    int32_t NextCaretStopLine(int32_t n, int32_t b);
    // n when element b of item n is a stop, else NextCaretStopLine + 1.
    int32_t CaretStopLineFrom(int32_t n, int32_t b);
    // Skipped items among a..b.
    int32_t CountSkippedLines(int32_t a, int32_t b);
    // Item mode only: the unit that ends item a is the text's end mark.
    int IsTextEndLine(int32_t a);
    // Item a ends at a caret stop: it has a position and is no inner part of a field laid out
    // as one unit.
    int TestLineEnd(int32_t a);

    // Items and columns.
    // The position count items on from the item that holds index (skipped items not counted),
    // walking on to the next lines: mode 0 the item's start, 1 its first stop element (its start
    // when none), other modes -1; past the text's last line the end of that line. item and line
    // receive where it landed; the current line is kept.
    int32_t MoveLines(int32_t index, int32_t count, int32_t mode, int32_t& item, int32_t& line);
    // Column conversion over the items of a line: mode 1 column to item, mode 2 item to column.
    // -1 for a negative value or line, or a line that cannot be read; 0 for the value 0; else
    // 1 with the converted value. A zero tab width or pitch counts a tab as one column.
    int32_t ConvertColumn(int32_t& value, int32_t line, int32_t mode);
    int32_t ConvertColumnKeepMode(int32_t& value, int32_t line, int32_t mode);
    int32_t ElementToColumn(int32_t& value, int32_t line) { return ConvertColumnKeepMode(value, line, 2); }
    int32_t ColumnToElement(int32_t& value, int32_t line) { return ConvertColumnKeepMode(value, line, 1); }
    // The item at half the line's thickness along the line; the last item when none.
    int32_t GetSpanMidLine();
    // Half cells in half-cell mode: the last item index split into pairs (i / 2, i % 2).
    void GetHalfLineCount(int32_t& pairs, int32_t& half);
    // The last half cell of the current line's grid, the farthest the ruled-line cursor goes:
    // the grid has two half cells per column of the line's advance, text or not, so it is
    // 2 x advance - 1; a line without an advance reaches its items' last half cell.
    int32_t GetLastHalfCell();
    // The half cell of the current line's grid whose origin lies nearest x along the line, from
    // 0 to the last half cell.
    int32_t NearestHalfCell(int32_t x);
    // GetLineOrigin in item mode.
    int GetTextLineOrigin(int32_t item, CALayoutPoint& out);
    CParaItemSize GetLineSize(int32_t item) { return table_.GetLineSize(item, current_); }
    // Width and thickness of the item; 176 and 352 when it does not exist.
    CParaItemSize GetRowSize(int32_t item);
    // The item's width; 0 when there is no item.
    int32_t GetRowWord0(int32_t item);
    int IsLineUsableAny(int32_t item) { return IsLineUsable(item, true); }
    // The table's IsSkipped of the line that holds the index.
    int IsParaSkippedAt(int32_t index);
    // 1 when line n has no valid layout yet: beyond the laid-out lines or flagged for re-layout.
    int NeedsLayout(int32_t n);
    // 1 when line n is laid out and shown in the current view.
    int IsParaShown(int32_t n);
    // The last laid-out line of the text that is shown; -1 when none is.
    int32_t GetLastVisiblePara();
    // The items of line p's text (never the half cells of the ruled-line mode's grid).
    CALineItemArray* GetParaLineLayout(int32_t p) { return table_.GetTextLineLayout(p); }
    // The draft-view line at an offset, searched from line 0.
    int32_t FindParaAtDraftOffset(int32_t offset);
    CAAreaLayout* GetParaAreaLayout() { return area_; }

    // Pages and boxes.
    int32_t FirstParaOfPage(int32_t page) { return access_.GetPageFirstPara(page); }
    int32_t LastParaOfPage(int32_t page);
    int32_t GetCurParaPage() { return GetParaPage(current_); }
    int32_t FirstParaOfCurPage() { return FirstParaOfPage(GetCurParaPage()); }
    int32_t LastParaOfCurPage() { return LastParaOfPage(GetCurParaPage()); }
    // min(last line of the page, first line of the page + a); -1 when the page has none.
    int32_t PageRelativeToAbsolute(int32_t a, int32_t page);
    int32_t GetPaperOfPage(int32_t page) { return access_.GetPaperOfPage(page); }
    // The rectangle given in the current line's box coordinates, in page coordinates; unchanged
    // (0) when the line has no key.
    int GetBoxRect(CALayoutRect& rect);
    // Redraws what the view shows: the whole draft view, or in the page view every page of the
    // papers the pane shows. Nothing without an edit root object or a view.
    void RedrawShownPages();
    // The first line of the run of ruled-line table rows that holds the current line; 0 when the
    // run reaches line 0.
    int32_t FirstParaOfKeisenRun();

    // Geometry of the current line for the caret and the mouse.
    // Makes the text of the box at a point of a paper current (its first line): 1; error 2 and
    // 0 when no text box lies there.
    [[nodiscard]] int SeekPoint(int32_t paper, int32_t x, int32_t y);
    // The half-pitch offset v of line p at offset b less 1, split into v / 2 and v % 2.
    void GetHalfUnitPos(int32_t p, int32_t b, int32_t& pairs, int32_t& half);
    CALayoutKey GetCurParaLayoutKey() { return GetParaLayoutKey(current_); }
    // The line's extent on the page axis, and its offset there.
    int32_t GetParaThickness();
    int32_t GetParaSpanValue();
    // The smaller of the last item index and the item at x (LineAtCoordinate); the last item
    // index when no item is found.
    int32_t ClampLine(int32_t x, int32_t mode);
    // 1 when the point (box-local, x along the line) lies before the line's text start or after
    // its text end; 1 when there is no current line.
    int IsOutsideText(const CALayoutPoint& point);
    // 1 when an item of the line holds the coordinate along the line (with its leading extent);
    // outside the draft view the line needs a key, and the last line of its box must reach
    // limit on the page axis.
    int IsPointOnLine(int32_t line, int32_t coordinate, int32_t limit);
    // The kind word of an item (its code); 0 when none.
    int32_t GetLineKind(int32_t item);
    // The end of the item's extent (start + width + trailing); 0 when none.
    int32_t GetLineExtentEnd(int32_t item);
    // ---- end of caret stops, columns and line queries ----

protected:
    // The overwrite of units or records at pos: `write`(pos, n) writes them and answers how many
    // it wrote; the overwrite is noted and, when asked, the line laid out again.
    template <typename Write>
    [[nodiscard]] int32_t OverwriteAt(int32_t pos, int32_t n, bool valid, bool relayout, Write write);
    // The item mode forced for one query and restored after it.
    class ScopedItemMode {
    public:
        ScopedItemMode(CEditLayoutState& state, int32_t mode);
        ~ScopedItemMode();
        ScopedItemMode(const ScopedItemMode&) = delete;
        ScopedItemMode& operator=(const ScopedItemMode&) = delete;

    private:
        CEditLayoutState& state_;
        int32_t saved_;
    };

    CEditLayoutState& state_;
    CTextAccess access_;
    CParaTable table_;
    CAAreaLayout* area_ = nullptr;
    TextAccessorPtr accessor_;
    // What SelectText made the accessor for: the text id (kNoSelectedText after any other
    // SetText) and the store removal count then.
    static constexpr int32_t kNoSelectedText = -1;
    int32_t selectedText_ = kNoSelectedText;
    uint64_t selectedRemovals_ = 0;
    // The layout manager's area removal count when SetText took the area.
    uint64_t areaRemovals_ = 0;
    // Whether the accessor made for the text can be kept (see SelectText).
    bool KeepsAccessorFor(uint16_t textId, const CAAreaLayout* area) const;
    int32_t highestTouched_ = -1;
    int32_t current_ = -1;
    int32_t error_ = 0;

    // ---- Line and cell queries ----
public:
    // The offset along line p of half-cell coordinate b (2 x item + 1 + half); 0 when the line
    // has no grid.
    int32_t AreaLineQuery(int32_t p, int32_t b);
    // In item mode: the character index of the start of the item under half cell (item, half)
    // of the current line (ClampLine of its offset); -1 when that item is none.
    int32_t GetHalfLinePos(int32_t item, int32_t half);
    // The ruled-table cell {row line, column} that the layout gives for an item of the current
    // line; {-1, -1} when the item is none or lies in no cell.
    void GetLineRange(int32_t item, int32_t& rowLine, int32_t& column);
    // The item of the current line that holds the end of the cell's text there; -1 when the
    // line holds no part of the cell.
    int32_t LineAtRangeEnd(int32_t rowLine, int32_t column);
    // The table's caret index: the place `count` units after `position`, in the cell of line
    // `line` that holds position, kept by the table's layout while the row's cells move (text
    // flowing between row lines, rows made in front of it) until it is taken. False when no cell
    // of the line holds the position.
    bool MarkKeisenCaretIndex(int32_t line, int32_t position, int32_t count);
    // The marked place after the edits and relayouts since; the mark goes. -1 without one.
    int32_t TakeKeisenCaretIndex();
    // The cell and row queries of the current line (para_cell_queries.h), cell the index of a
    // cell among the line's cells.
    int32_t FindCellItem(int32_t cell);
    int32_t GetCellTextStart(int32_t cell);
    int32_t GetCellTextEnd(int32_t cell);
    int32_t NextCellRowStart(int32_t item);
    int32_t PrevCellRowStart(int32_t item);
    int32_t StepFlaggedRows(int32_t item, int32_t stride);
    int32_t StepFlaggedRowsBack(int32_t item, int32_t stride);
protected:
    // ---- end of line and cell queries ----

    // ---- Field edits ----
public:
    // Puts a field (first parameter holding text) in place of the units and fields of
    // [pos, pos + n); the length change, 0 with error 1 when the field could not go in. When a
    // removed field asks for it, the page that shows the line is redrawn after the relayout.
    [[nodiscard]] int32_t ReplaceWithField(int32_t pos, int32_t n, uint16_t kind, uint16_t word, uint32_t flags,
                                           const char16_t* data, int32_t dataLength, uint16_t key, uint16_t paramFlags,
                                           int32_t textLength, const char16_t* text, bool relayout);
    // Moves n units across the boundary of the field at pos into its first parameter's text
    // (direction 0 the units before the field, 1 those after its code); the units moved, 0
    // with error 1. The text keeps its length: the change reported is 0.
    [[nodiscard]] int32_t AbsorbIntoField(int32_t pos, int32_t n, int32_t direction, bool relayout);
    // Moves the first (direction 0) or last (1) n units of the first parameter's text out of the
    // field, before it or after its code; a field left empty is removed and that removal
    // reported. The units moved, 0 with error 1.
    [[nodiscard]] int32_t ReleaseFromField(int32_t pos, int32_t n, int32_t direction, bool relayout);
    // Removes the field's code and keeps the text it shows; the units removed, 0 with error 1.
    [[nodiscard]] int32_t StripField(int32_t pos, bool relayout);
    [[nodiscard]] int32_t StripFieldAtElement(int32_t item, int32_t element, bool relayout);
    // Splits the field whose parameter text runs through pos (an end mark at pos, then a copy of
    // the field's header opening the rest); the units inserted with the new field's start, 0
    // with error 1 when the field access refuses.
    [[nodiscard]] int32_t SplitFieldAt(int32_t pos, int32_t& newField);
    // The length of the text GetFieldParamText gives for the key; 0 when there is none.
    int32_t GetFieldParamTextLength(int32_t pos, int32_t key);
    // A code-32 item with the values and a paragraph break after it at the current line's
    // start: 1 with count = the units inserted; 0 with error 4 (no start) or 1 (the text as it
    // was, also when the edit root's line-insertion bracket refused to open). A line in a box is
    // inserted inside that bracket.
    [[nodiscard]] int InsertItemParagraph(uint16_t firstWord, uint32_t value, uint16_t secondWord,
                                          const char16_t* payload, int32_t n, int32_t* count);
    // Removes the code-32 item at the current line's start (behind its attribute block) and the
    // paragraph break that follows it; 1, or 0 with error 4 or 1.
    [[nodiscard]] int RemoveItemParagraph();
    // The first word of the code-32 item that line n holds alone (behind its attribute block),
    // which names what the item paragraph marks; -1 for any other line. Line n becomes current.
    int32_t GetItemParagraphKind(int32_t n);
    // The header of the code-32 item that line n holds alone; false for any other line. Line n
    // becomes current.
    bool ReadItemParagraph(int32_t n, Code32Header& header);
    // The indent key of the block at pos gets its second pair equal to its first; the units
    // added (0 when the block has no indent key), -1 when the store refused.
    int32_t EqualizeIndentPairs(int32_t pos);
    // The id of the page-layout style in force at pos of line; 0xFFFF when none is.
    uint16_t PageStyleIdAt(int32_t pos, int32_t line);

protected:
    // InsertItemParagraph at start without telling the document.
    [[nodiscard]] int InsertItemParagraphAt(int32_t start, uint16_t firstWord, uint32_t value, uint16_t secondWord,
                                            const char16_t* payload, int32_t n, int32_t* count);
    // The report of a store edit measured by the text's length before and after: NoteInserted
    // of the change (also of a partial one), the relayout when asked; the change.
    int32_t ReportMeasuredChange(int32_t pos, int32_t line, int32_t lengthBefore, bool relayout);
    // ---- end of field edits ----

    // ---- Ruled lines in edits and redraw ----
public:
    // The first line that the relayout of line n lays out in table mode: for a row of a
    // ruled-line table the first line of its row, else the layout's start for n.
    int32_t KeisenRelayoutStart(int32_t n);
    // Before a key of the current line's paragraph attributes changes: the caret is told.
    void NoteParaAttrKey(uint16_t key);

private:
    // Where a relayout from a line starts: the line before, which may take text of it back (a
    // text edit); the first line of a ruled-line row (table mode); after a restyle, which leaves
    // the text as it was, the line itself when it begins a paragraph; after a change of
    // paragraph formats, the line itself (the lines before keep their text and formats).
    enum class RelayoutStart { kTextEdited, kTableRow, kRestyled, kParaFormats };
    // RelayoutParas with the start of the relayout found as `start` says.
    int RelayoutParasFrom(int32_t first, int32_t last, RelayoutStart start);
    int32_t RelayoutStartLine(int32_t line, RelayoutStart start);

protected:
    // ---- end of ruled lines in edits and redraw ----

    // ---- Line end codes ----
public:
    // The break code for a type: 1 → 14, 2 → 12 (page break), 3 → 11, any other type itself.
    static char16_t EndCodeOfType(int32_t type);
    // The break that ends the current line gets the code of the type; the line and the next
    // are laid out again. 1, or 0 with error 5 when the line is empty at the text's start, does
    // not end with a break, or the type names no break code.
    [[nodiscard]] int SetParaEndCode(int32_t type);

protected:
    // ---- end of line end codes ----

    // ---- Column-keeping overwrite ----
public:
    // Width classes of a unit or of the element at a position: full width (two columns), half
    // width (one), a tab, a deletable field, the text's end mark, anything else.
    static constexpr int32_t kWidthFull = 0;
    static constexpr int32_t kWidthHalf = 1;
    static constexpr int32_t kWidthTab = 2;
    static constexpr int32_t kWidthField = 3;
    static constexpr int32_t kWidthTextEnd = 16;
    static constexpr int32_t kWidthOther = 4096;
    static int32_t ClassifyUnitForOverwrite(char16_t unit);
    // The width class of the element at pos (length receives its units); kWidthOther for a
    // negative position, a break, an in-text item other than a deletable field.
    int32_t ClassifyOverwriteTarget(int32_t pos, int32_t& length);
    // The unit with its record replaces the element at pos, the columns after it kept: a
    // half-width unit over a full-width character inserts a space after it; a full-width unit
    // over a half-width character takes the next column too (a half-width character goes, a
    // full-width one becomes a space; before a break, a tab, an item or the text's end the
    // line widens instead); a tab or a deletable field becomes spaces of its width, the unit
    // taking the first one or two; at the text's end the unit is inserted. 1, or 0 with error 5 for a
    // tab as the unit, 4 for another refused unit or a target that is not replaced (a break,
    // a protected field, an in-text item). Relayout of the current line when asked.
    [[nodiscard]] int OverwriteElement(int32_t pos, char16_t unit, const CTextAttrRecord& record, bool relayout);

private:
    // The next column after a half-width character for a full-width unit: true when it was
    // made free (or stays, see OverwriteElement).
    bool TakeNextHalfColumn(int32_t pos);
    // The unit and its record over the unit at pos.
    bool ReplaceUnit(int32_t pos, char16_t unit, const CTextAttrRecord& record);
    // The tab or field of length units at pos becomes as many spaces (with the record) as it
    // took half-width columns, less `used`, and the unit goes in before them; the named
    // positions on it stay, at pos.
    bool ReplaceWithSpacesAndUnit(int32_t pos, int32_t length, int32_t used, char16_t unit, const CTextAttrRecord& record);

protected:
    // The half-width columns that the items of the units [pos, pos + length) of the current line
    // take; 0 when they are not laid out or the line has no pitch.
    int32_t ElementColumns(int32_t pos, int32_t length);
    // ---- end of column-keeping overwrite ----

    // ---- Typing over selections and overwrite ----
public:
    // A new insertion mark (a correction field of kind 65) at pos whose text is the n units,
    // with the correction setup's insertion attributes, stamped with the corrector and the
    // local time: the units inserted (0 with the error of the insertion when nothing went in).
    [[nodiscard]] int32_t InsertCorrectionInsertion(int32_t pos, int32_t n, const char16_t* units, bool relayout);
    // The document's correction setup; false when it has none.
    bool GetCorrectionSetup(CCorrectionSetup& setup);

    // ---- Correction marks (correction_marks.cpp) ----
    // Types of the attributes of marked text: an insertion's (the setup's underline kind and
    // colours over the default record), a deletion's (the record kept, with the setup's
    // strike-through kind and colour; kind 1 without a setup), an insertion's keeping each
    // record's font.
    static constexpr int32_t kCorrectionInsertion = 0;
    static constexpr int32_t kCorrectionDeletion = 1;
    static constexpr int32_t kCorrectionInsertionKeepFont = 2;
    static void SetCorrectionAttrs(CTextAttrRecord* records, int32_t n, int32_t type, const CCorrectionSetup* setup);
    // Reads, changes and writes back the records of n units, 128 at a time, without relayout:
    // n, or the units changed before a read or write failed.
    [[nodiscard]] int32_t MarkCorrectionChars(int32_t pos, int32_t n, int32_t type);
    // Takes a mark's lines off n units: kind 65 the underline and the character colour, kind 66
    // the strike-through; both the line colour.
    [[nodiscard]] int32_t UnmarkCorrectionChars(int32_t pos, int32_t n, uint16_t kind);
    // Wraps n units in a new deletion mark (kind 66) stamped with the corrector and the local
    // time: the units the mark's code added, 0 with the error of the wrap.
    [[nodiscard]] int32_t InsertCorrectionDeletion(int32_t pos, int32_t n, bool relayout);
    // The kind (65 or 66) of a correction mark that starts at pos; 0 for anything else.
    uint16_t CorrectionKindAt(int32_t pos);
    // The correction mark that a caret at the index stands for: the one that starts at the index,
    // else the one that ends right before it; -1 when none.
    int32_t CorrectionMarkAround(int32_t index);
    // Replaces the text of the mark at pos, each unit with the record of the mark's first unit of
    // text (of its parameter item when it has none), and lays the mark's line out again. 1, or 0
    // when no mark starts at pos, its text cannot be read or the store refused.
    [[nodiscard]] int32_t SetCorrectionText(int32_t pos, std::u16string_view text);
    // The end of the mark's code (its text included): where the caret stands after it; -1 when
    // it cannot be measured.
    int32_t CorrectionCodeEnd(int32_t pos);
    // Stamps the mark's record with the time and adds the current corrector; false when its data
    // is not a correction record.
    bool TouchCorrection(int32_t pos);
    // Resolves the mark at pos: its text stays as plain text or goes with the mark. Kept text
    // takes the mark's lines off; an insertion's text kept with an input style given takes the
    // attributes its neighbours share instead (ApplyCommonAttrsToMark). 1, or 0 when no mark
    // starts there or the store refused.
    [[nodiscard]] int32_t ResolveCorrectionAt(int32_t pos, bool keepText, const CInputStyle* style = nullptr);
    // Gives the text of the mark at pos the attributes that the characters before and after the
    // mark share, through the input style's records of inserted text. 1; 0 when the mark's
    // text cannot be read or written or no memory can be had for it.
    [[nodiscard]] int32_t ApplyCommonAttrsToMark(const CInputStyle& style, int32_t pos);

private:
    int32_t ChangeCorrectionChars(int32_t pos, int32_t n, int32_t type, bool unmark);

protected:
    // ---- end of typing over selections and overwrite ----
};

// The view's join notice for one edit: sent when made; cancelled when it goes (a failed or
// abandoned edit), unless the edit's redraw took the notice over to end it.
class CJoinNoticeScope {
public:
    explicit CJoinNoticeScope(CParaCursor& cursor) : cursor_(&cursor) { cursor.SendJoinNotice(); }
    ~CJoinNoticeScope() {
        if (cursor_ != nullptr) cursor_->CancelJoinNotice();
    }
    CJoinNoticeScope(const CJoinNoticeScope&) = delete;
    CJoinNoticeScope& operator=(const CJoinNoticeScope&) = delete;
    void HandToRedraw() { cursor_ = nullptr; }

private:
    CParaCursor* cursor_;
};

}  // namespace vlk
