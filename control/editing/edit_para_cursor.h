#pragma once
// The edit cursor of the edit root object: the line cursor through which every character-level
// edit runs (typing, breaks, and later delete, overwrite, lines, page breaks, undelete). Every
// operation leaves a numbered error code (edit_error_codes.h) when it refuses or fails;
// GetEditResult turns the stored code into the long result of the automation handlers, which
// clear the code before an operation and read it after.
//
// Positions are (item, line, element) triples as the line cursor sees them: line is the display
// line, item the layout item within it, element the caret stop within the item.
//
// Every public operation runs in the edit-operation frame: editing permission, the caret made
// current, the edit bracket of the edit root object (key cache, span cache, the document's
// passed-time clock) open around the change, the undo step stored once before the first change,
// a class-library exception caught and turned into 0.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/editing/pending_relayout.h"
#include "control/editing/undelete_buffer.h"

namespace vlk {

class CCorrectionRecord;
class CEditCaret;
class CEditLayoutState;
class CEditPublic;
class CVireonControl;
struct CALineCellId;
struct CMacroStep;
struct CTextAttrRecord;

class CEditParaCursor : public CParaCursor {
public:
    // Place classes of an edit position (GetPlaceClass).
    enum PlaceClass : int32_t {
        kPlacePlain = 0,       // plain text
        kPlaceInputField = 1,  // the element before is an input field (kinds 49-54)
        kPlaceKeisen = 2,      // a ruled-line table line
        kPlaceCorrection = 3,  // correction mode at element 0
    };

    // Function modes of the control that editing tells apart.
    static constexpr int32_t kNormalMode = 1;
    static constexpr int32_t kFieldInputMode = 14;
    // The in-text field kind of an insertion recorded as a correction.
    static constexpr int32_t kCorrectionFieldKind = 65;

    // Break kinds of InsertBreak.
    enum BreakKind : int32_t {
        kBreakTab = 0,
        kBreakParagraph = 1,
        kBreakPage = 2,
        kBreakKind3 = 3,
        kBreakKind4 = 4,
        kBreakSecondReturn = 5,
    };

    // Over the edit root object's layout state, on the body text with no current line, an empty
    // undelete buffer and nothing pending.
    explicit CEditParaCursor(CEditLayoutState& state);
    ~CEditParaCursor() override;
    CEditParaCursor(const CEditParaCursor&) = delete;
    CEditParaCursor& operator=(const CEditParaCursor&) = delete;

    // ---- Error codes and results ----
    // The eighth slot: stores the code as SetError does; this family reports through it.
    virtual void SetEditError(int32_t code);
    // The long result for the stored code: 1 and 100 → 502 (a failure never answers 0; 1 is the
    // line cursor's "nothing done", 100 the caret's "not placed"), 3 → 500, 4 → 501, any other
    // code below 101 (0 included) → 502, 101-200 → 500, 201-300 → 501, 301-400 → 502,
    // 401 and above → 0x010101F6.
    int32_t GetEditResult() const { return EditResultOf(GetError()); }
    static int32_t EditResultOf(int32_t code);

    // ---- The edit-operation frame ----
    // 101 outside function modes 1, 9 and 14; 105 while mouse button 1 or 3 drags; else 1.
    [[nodiscard]] int CheckEditingAllowed();
    // Brings a caret whose position went stale (an edit moved its character index) back onto
    // its character index, then makes the caret's layout key and page current. 0 with 217 when
    // that fails.
    [[nodiscard]] int PrepareCaret(CEditCaret& caret);
    // The caret stands in this cursor's text.
    bool IsCaretText(const CEditCaret& caret);
    // Units that typing held back go in before any other edit (the edit root object's
    // FlushTypeAhead); every public edit operation calls this first.
    void FlushTypeAhead();
    // Opens an undo step before the first change of an edit.
    void StoreUndoForEdit();
    CUndeleteBuffer& GetUndeleteBuffer() { return undelete_; }
    // Bits 0 (FieldMode), 1 (CorrectionMode) and 29 (DisapproveEditing) of the document's state
    // word; all clear without a document object. Correction mode also inside CForcedCorrection.
    bool IsFieldMode();
    bool IsCorrectionMode();
    bool IsEditingDisapproved();
    // The place class of (item, line, element); the line becomes current.
    int32_t GetPlaceClass(int32_t item, int32_t line, int32_t element);
    // Passes a new character position of the cursor's text to the caret: taken (and the caret's
    // position marked stale) when the caret stands in this text, the position is not -1 and the
    // caret is a text caret or in caret mode 12.
    void NotifyCaretText(int32_t position);
    // For callers outside the engine before they insert: clear the error, enter the text of the
    // key on the page (304 and 0 when that fails), then CheckInsert / CheckBreak there.
    [[nodiscard]] int CheckInsertInText(const CALayoutKey& key, int32_t page, int32_t item, int32_t line, int32_t element);
    [[nodiscard]] int CheckBreakInText(const CALayoutKey& key, int32_t page, int32_t item, int32_t line, int32_t element,
                                       int32_t kind);

    // ---- Input fields (kinds 49-54: text, numeric, date, time, page number, document info) ----
    // 1 for kinds 50-52; 1 for 49, 53 and 54 unless strict; else 0.
    static int32_t ClassifyFieldKind(int32_t kind, int32_t strict);
    // Kind 54 takes every unit; else digits, "-" and "."; "+" for kind 50 only; space, "/" and
    // ":" for every kind but 50; "," for every kind but 50 when strict.
    static bool AcceptsFieldChar(int32_t kind, char16_t unit, int32_t strict);
    // Every unit passes AcceptsFieldChar (kind, unit, 0); kind 54 takes every string.
    static bool FilterFieldString(int32_t kind, std::span<const char16_t> units);
    // The kind of the field that starts at a character position of the text; 0xFFFF when none.
    int32_t FieldKindAt(int32_t position);
    // The field kind of the element before (item, element) of the current line: the field that
    // element starts, or the field whose header and parameters end at the position; 0xFFFF when
    // there is none.
    int32_t FieldKindBefore(int32_t item, int32_t element);
    int32_t FieldKindEndingAt(int32_t position);
    // The kind of the field being input in function mode 14: the field-editing object's, else
    // the field before (item, element).
    int32_t InputFieldKind(CEditCaret& caret, int32_t item, int32_t element);
    bool IsInInputField(int32_t item, int32_t element);
    // False when the element before is a numeric, date or time field.
    bool IsNotValueField(int32_t item, int32_t element);
    // Function mode 14, and the caret's field-editing object begins at the caret: 1. When it
    // does not begin, function mode 1 again and 0.
    [[nodiscard]] int EnterFieldInput(CEditCaret& caret);
    // Re-evaluates a document-information field (kind 54) at the index; always 1.
    int RefreshDocInfoFieldAt(int32_t index);

    // ---- Typing at the caret ----
    // The frame around InsertOrReplaceAtCaret; an exception gives 304 and 0.
    [[nodiscard]] int InsertTextAtCaret(CEditCaret& caret, std::span<const char16_t> units);
    // Prepares the caret, checks editing permission (a refusal beeps) and inserts. (Typing that
    // replaces a selection, and overwriting in insert mode 1, come with the range list and the
    // edit setup.)
    [[nodiscard]] int InsertOrReplaceAtCaret(CEditCaret& caret, std::span<const char16_t> units);
    // Inserts at the caret's item, line and element with the caret's input attributes.
    [[nodiscard]] int InsertAtCaret(CEditCaret& caret, std::span<const char16_t> units, bool storeUndo);
    // 1 when an insertion at (item, line, element) is allowed; else 0 with a code.
    [[nodiscard]] int CheckInsert(int32_t item, int32_t line, int32_t element);
    // The position checks shared by insertion and overwriting (flags bit 0: refuse a free
    // position).
    [[nodiscard]] int CheckPosition(int32_t item, int32_t line, int32_t element, int32_t flags);
    // The insertion by function mode and place class.
    [[nodiscard]] int InsertByClass(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                    std::span<const CTextAttrRecord> records, int32_t element, bool keep);
    // Plain text: the fast path inserts without relayout and defers it to the pending range.
    [[nodiscard]] int InsertPlain(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                  std::span<const CTextAttrRecord> records, int32_t element, bool keep);
    // In a cell of a ruled-line table (keisen_insertion.cpp).
    [[nodiscard]] int InsertInKeisen(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                     std::span<const CTextAttrRecord> records, int32_t element);
    // Next to an input field.
    [[nodiscard]] int InsertInField(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                    std::span<const CTextAttrRecord> records, int32_t element, bool caretAfter);
    // While single-key typing and the item has a position: the fast path may be taken.
    bool IsSameLineInsert(int32_t line, int32_t item);
    // The caret's remembered area position as a character index of this text; -1 for another
    // text.
    int32_t GetCaretAreaIndex(CEditCaret& caret);
    // Re-places the caret on its character index with the display frozen.
    void ReplaceCaretAfterEdit(CEditCaret& caret);
    // Lays out the lines that fast typing left pending, and re-places the caret when that moved
    // them.
    void FlushPendingRelayout(CEditCaret& caret);
    // The end of the item's leading run of elements that the caret passes over: an insertion
    // beyond it is refused (211).
    int32_t GetLeadingItemEnd(int32_t item);
    // Inserts at a character position with the records and re-lays out the line: the units
    // inserted, 0 on failure.
    int32_t InsertWithRelayout(int32_t position, std::span<const char16_t> units, std::span<const CTextAttrRecord> records);
    // Inserts without relayout and adds the line to the pending-relayout range.
    int32_t InsertNoRelayout(int32_t position, std::span<const char16_t> units, std::span<const CTextAttrRecord> records);
    // The character position of an insertion at (item, element) of the current line: the
    // element's position; for an item beyond the line's text, after the spaces inserted to
    // reach its column (padded, when given, is set to 1 when they went into a correction mark),
    // or the end of the line's last item; -1 for a negative item or an item without a position.
    int32_t FindPosNear(int32_t item, int32_t element, int32_t* padded = nullptr);
    int32_t ResolveInsertPos(int32_t item, int32_t element, int32_t* padded);

    // ---- Breaks ----
    // Tab, paragraph break, page break and the other kinds at the caret; the macro step (may be
    // null) is filled for the host's macro recording. 1 when the break, or the caret move that
    // stands in for it, succeeded.
    [[nodiscard]] int InsertBreak(CEditCaret& caret, int32_t kind, CMacroStep* step);
    [[nodiscard]] int DispatchBreak(CEditCaret& caret, int32_t kind, CMacroStep* step, bool selectionCleared);
    // 0 insert, 1 page-break operation, 2 DownCell (1384), 3 tab step (1385), 4 next paragraph
    // (1362), 5 refuse with a beep, 6 refuse quietly.
    int32_t ClassifyBreak(int32_t line, int32_t item, int32_t element, int32_t kind);
    [[nodiscard]] int CheckBreak(int32_t item, int32_t line, int32_t element, int32_t kind);
    [[nodiscard]] int InsertBreakPlain(CEditCaret& caret, int32_t line, int32_t item, int32_t element, int32_t kind,
                                       bool selectionCleared);
    // A paragraph break at item 0 of a paragraph's first line, outside ruled-line rows, where the
    // lines below may scroll: in the draft view, or on a line that does not end its box.
    bool StartsNewParagraphBefore(int32_t line, int32_t item, int32_t kind);
    // Inserts the units of a break at (item, element) of the line: kinds 1-3 a break run that
    // carries the paragraph's attribute block over, tab 9 and kind 4 unit 4 with the record, kind
    // 5 unit 16 with the default record; then re-lays out the line. The units inserted (0 on
    // failure) and the position they went in at.
    [[nodiscard]] int32_t InsertBreakUnits(int32_t item, int32_t line, int32_t element, int32_t kind,
                                           const CTextAttrRecord& record, int32_t& position);
    // Whether the box of the line takes page breaks (the editing controller decides; with none,
    // every box does).
    bool AdmitsPageBreak(int32_t line);

    // ---- Relayout and redraw after edits ----
    // ---- end of relayout and redraw after edits ----

private:
    CUndeleteBuffer undelete_;
    // The lines that fast typing inserted into without their full relayout.
    CPendingRelayout pendingRelayout_;

    // ---- Field edits ----
public:
    // InsertField at the position for (item, element) of the current line (FindPosNear); 0
    // with error 2 when there is none.
    [[nodiscard]] int32_t InsertFieldNear(int32_t item, uint16_t kind, uint16_t word, uint32_t flags,
                                          const char16_t* data, int32_t dataLength, uint16_t key, uint16_t paramFlags,
                                          int32_t textLength, const char16_t* text, int32_t element,
                                          const CTextAttrRecord* record, bool relayout);

private:
    // ---- end of field edits ----

    // ---- Deletions at the caret ----
public:
    // Each runs in the edit frame of the typing path: held typing goes in first; a refusal of
    // editing beeps; the caret is prepared; the edit bracket is open; an exception leaves 304
    // (301 for memory). A document that disapproves editing refuses them all with 102 (a
    // beep). Each opens its undo step with the caret where it began. 1 on success, else 0 with
    // a code; a refusal by a check beeps.
    //
    // Delete: `count` elements after the caret; BackSpace: before it (219 when there is none).
    // A selection that typing would replace is removed first and counts as the first element; a
    // count below 1 refuses with 211. Every element passes CheckDelete first; the steps done
    // before a refusal stay. By the insert mode: insert mode removes the element and keeps it
    // in the undelete buffer (Delete's runs forward, BackSpace's backward); overwrite mode makes
    // it a space with its record (the columns kept, as OverwriteElement does), the caret after
    // it for Delete and before it for BackSpace; the third mode changes nothing and succeeds
    // once the element passed its check. In correction mode they go to DeleteWithCorrection.
    // BackSpace right after a numeric, date or time field (outside function mode 14) deletes
    // inside the field's text instead (DeleteInField).
    // In function mode 6 (frames selected) Delete deletes the selected frames instead
    // (DeleteSelectedFrames).
    [[nodiscard]] int DeleteAtCaret(CEditCaret& caret, int32_t count);
    [[nodiscard]] int BackspaceAtCaret(CEditCaret& caret, int32_t count);
    // From the start of the caret's line to the caret; from the caret to the end of its line (its
    // break stays): CheckLineDelete first; 221 when there is nothing to delete. The caret's
    // whole line with its break (the last line: up to its end): CheckDeleteLine first.
    [[nodiscard]] int DeleteLineLeft(CEditCaret& caret);
    [[nodiscard]] int DeleteLineRight(CEditCaret& caret);
    [[nodiscard]] int DeleteCaretLine(CEditCaret& caret);
    // An empty line (a paragraph break with the paragraph's attributes) before the caret's line,
    // or after it when `before` is false; the caret keeps its text. 104 in field mode.
    [[nodiscard]] int InsertEmptyLine(CEditCaret& caret, bool before);
    // Puts the last removed run back at the caret, or every kept run (`all`): runs removed by
    // BackSpace before the caret in the order they stood, runs removed by Delete after it. 302
    // when nothing is kept (before any other check), 212 outside insert mode, then the insert
    // check. At a position inside an item or in correction mode a run that starts with a
    // control code is not restored (0, no code) and every control code of `all` becomes a
    // space. A run leaves the buffer only once it is back in the text.
    [[nodiscard]] int UndeleteAtCaret(CEditCaret& caret, bool all);
    // One unit with its own attribute record at the caret, as typed by the insert mode: inserted,
    // or overwriting the element at the caret; in correction mode it goes into the corrector's
    // insertion mark (in overwrite mode only at the text's end). A selection that typing
    // replaces goes first. The third mode refuses with 212; a refused check beeps. 1 on success.
    [[nodiscard]] int InsertUnitAtCaret(CEditCaret& caret, char16_t unit, const CTextAttrRecord& record);
    // Insert mode: CheckInsert; overwrite mode: CheckOverwriteAt, but at the text's end in
    // correction mode, which inserts; the third mode: 212.
    [[nodiscard]] int CheckInsertUnit(int32_t item, int32_t line, int32_t element);
    // The unit goes in at (item, line, element) and the caret after it: 1, else 0 with a code.
    [[nodiscard]] int PutUnit(CEditCaret& caret, int32_t item, int32_t line, char16_t unit, const CTextAttrRecord& record,
                              int32_t element);
    // Page breaks: kind 1 releases the page break that ends the caret's paragraph (it becomes a
    // paragraph break; 210 when the paragraph ends otherwise, outside a ruled-line row); kind 2
    // sets one at the end of the paragraph before the caret's, or before the text's first
    // paragraph a new line ending with one. The position checks first; in field mode only in an
    // input field (103).
    static constexpr int32_t kReleasePageBreak = 1;
    static constexpr int32_t kSetPageBreak = 2;
    [[nodiscard]] int SetPageBreakAtCaret(CEditCaret& caret, int32_t kind);
    [[nodiscard]] int ReleasePageBreakAtCaret(CEditCaret& caret);
    // Empties the text of the first parameter of the field at the caret (the field whose
    // parameter text holds the caret, else the one that ends right before it); the caret goes
    // after the field. 204 when there is no field there.
    [[nodiscard]] int ClearFieldAtCaret(CEditCaret& caret);

    // The checks, each keeping the current line. CheckDelete: the position checks (flag 1),
    // then CheckDeleteAt for the element [position, end), (item, line, element) standing before
    // it. CheckDeleteAt, first match: 204 an unusable item, 209 the end of a continued item,
    // 201 an item line, 202 a flagged item, 103 field mode outside an input field; a break:
    // 205 in overwrite mode or for code 13, 216 a page break in a ruled-line row, 213 a join
    // with an item line or of a plain line with a ruled-line row; then 106 after a deletion
    // mark (or an insertion mark outside correction mode), refused without a code for anything
    // else in correction mode; then for each field of the element, 214 a protected field and,
    // with `asks` outside correction mode, a footnote (kind 14) or a kind-25 field goes only
    // when the host answers 5 to its question (else 214 and -1, no beep). 1 allowed, 0 refused,
    // -1 declined by the host.
    [[nodiscard]] int CheckDelete(int32_t item, int32_t line, int32_t element, int32_t position, int32_t end,
                                  bool asks);
    [[nodiscard]] int CheckDeleteAt(int32_t item, int32_t line, int32_t element, int32_t position, int32_t end,
                                    bool asks);
    // DeleteLine: the position checks, 204 a line that does not exist, 201 a line of item
    // kind 16, 204 the text's last line when it is empty, 208 a line ended by code 13, 220 the
    // first line of a box of the footnote text.
    [[nodiscard]] int CheckDeleteLine(int32_t line, uint16_t textId);
    // DeleteLeft and DeleteRight: the position checks (flag 1), 204, 201 an item line, 202 a
    // flagged item, 104 field mode outside an input field, 106 correction mode, 109 next to a
    // numeric, date or time field.
    [[nodiscard]] int CheckLineDelete(int32_t item, int32_t line, int32_t element);

private:
    using CaretEditStep = int (CEditParaCursor::*)(CEditCaret& caret, int32_t value);
    // The undelete buffer's directions of removed runs; the line deletions keep nothing.
    static constexpr int32_t kDirectionBackspace = 0;
    static constexpr int32_t kDirectionDelete = 1;
    static constexpr int32_t kNotKept = -1;
    // The frame described above around one step.
    [[nodiscard]] int RunCaretEdit(CEditCaret& caret, CaretEditStep step, int32_t value);
    // The selected frames deleted through the editing controller, unless the document refuses
    // editing or a frame operation runs (then 0, nothing changed).
    int DeleteSelectedFrames();
    int DeleteForwardStep(CEditCaret& caret, int32_t count);
    int BackspaceStep(CEditCaret& caret, int32_t count);
    int DeleteElementsAtCaret(CEditCaret& caret, int32_t count, int32_t direction);
    // Correction mode's deletion: each element goes into the deletion mark beside it (or a new
    // one) and the caret steps past it; 0 with a code when the first element cannot.
    int DeleteWithCorrection(CEditCaret& caret, int32_t count, int32_t direction);
    // BackSpace inside the value field before the caret: a temporary field-edit object takes
    // the field's text less its last `count` units to the field kind's handler; the handler's
    // result (0 with a beep when it refuses, or without an editing controller). Correction mode
    // refuses with 106 and a beep.
    int DeleteInField(CEditCaret& caret, int32_t count);
    // One element in the direction, checked and removed by the insert mode; 0 with a code.
    int DeleteOneElement(CEditCaret& caret, int32_t direction);
    // The caret's step may pass a character and the field codes after it, which are no caret
    // stops: a field is an element of its own. Narrows [start, end) to the element next to the
    // caret: for Delete what lies before the first field after start, for BackSpace the span from
    // the last field on.
    void NarrowToOneElement(int32_t& start, int32_t& end, int32_t direction);
    // Overwrite mode: the element [start, end) becomes a space with its record.
    int BlankElement(CEditCaret& caret, int32_t start, int32_t end, int32_t direction, int32_t origin);
    int DeleteLineLeftStep(CEditCaret& caret, int32_t unused);
    // DeleteLeft at a line's start: the paragraph-start attribute of the caret's paragraph goes
    // (key 38, else key 36); 107 outside insert mode, 221 on a line that starts no paragraph or
    // a paragraph with neither key.
    int RemoveParaStartAttrAtCaret(CEditCaret& caret);
    int DeleteLineRightStep(CEditCaret& caret, int32_t unused);
    int DeleteCaretLineStep(CEditCaret& caret, int32_t unused);
    int InsertEmptyLineStep(CEditCaret& caret, int32_t before);
    int UndeleteStep(CEditCaret& caret, int32_t all);
    int SetPageBreakStep(CEditCaret& caret, int32_t kind);
    int ClearFieldStep(CEditCaret& caret, int32_t unused);
    // CheckLineDelete at the caret's first stop element; true (with a beep) when it refuses.
    bool RefusedLineDelete(CEditCaret& caret);
    // In field mode, outside an input field: true with 103.
    bool RefusedOutsideInputField(int32_t item, int32_t line);
    // The break checks of CheckDeleteAt, and its check of one field of the element.
    int CheckBreakDelete(int32_t item, int32_t line, int32_t element, char16_t code);
    int CheckFieldDelete(int32_t position, bool asks);
    // Sets the code and answers 0.
    int Refuse(int32_t code);
    // The break code of the plain unit at the position; 0 when it is no break.
    char16_t BreakCodeAt(int32_t position);
    // Every control code that stands outside an in-text item becomes a space.
    static void BlankControlCodes(std::vector<char16_t>& units);
    // The caret's character index after the caret ran the move codes in turn (each at most
    // `count` times while it moves); the caret is left there.
    int32_t IndexAfterMoves(CEditCaret& caret, std::initializer_list<int32_t> codes, int32_t count);
    // Removes [start, end) of the caret's text by the deletion rule, keeps the removed run in
    // the undelete buffer (direction 1 Delete, 0 BackSpace; -1 empties it) and places the caret
    // at start. `emptyCode` is the error when the span is empty.
    int RemoveSpan(CEditCaret& caret, int32_t start, int32_t end, int32_t direction, int32_t emptyCode);
    // A paragraph that holds nothing but its attribute blocks and its break, joined with the one
    // after it, takes that one's attributes: when [start, end) is the break followed only by the
    // next paragraph's blocks, the span becomes the empty paragraph's own blocks and its break
    // (the next blocks stay) and true is answered; else the span stays and false.
    bool TakeNextParaAttributes(int32_t& start, int32_t& end);
    // Whether [from, to) holds attribute blocks only (true when empty).
    bool HoldsOnlyAttrBlocks(int32_t from, int32_t to);
    // Whether a field starts in [from, to).
    bool HoldsField(int32_t from, int32_t to);
    // RemoveSpan; on any failure the caret goes back to `origin`.
    int DeleteSpan(CEditCaret& caret, int32_t start, int32_t end, int32_t direction, int32_t emptyCode,
                   int32_t origin);
    // The start of Delete and BackSpace: a count below 1 refuses; a selection goes first and
    // counts as the first element. 1 or 0 when that ends the step, -1 to go on with `count` left.
    int TakeSelectionFirst(CEditCaret& caret, int32_t& count);

    // ---- In a line of a ruled-line table (keisen_deletions.cpp) ----
    // Delete on a row item that ends with a page break (12) or code 11 releases that break: true
    // with the release's result in `result`.
    bool ReleasesRowBreak(CEditCaret& caret, int32_t direction, int& result);
    // Delete and BackSpace in a row: the elements go as in plain text (a row's end never goes),
    // each laid out again with its row; a single deletion inside one item leaves the row's
    // relayout pending as fast typing does and repaints the cell's items only (reaching past the
    // line's last cell column when no cell column follows the item). The caret stays in its cell.
    int DeleteInKeisen(CEditCaret& caret, int32_t count, int32_t direction);
    // Whether an item after `item` on the current line is a cell column (flag 0x400).
    bool IsFlaggedLineInside(int32_t item);
    // The text range [start, end] of the cell of line `line` that holds the position; false (both
    // -1) when no cell of the line holds it.
    bool FindCellAround(int32_t line, int32_t position, int32_t& start, int32_t& end);
    // How the removal and overwrite primitives lay out the line they changed: as a plain line, a
    // row of a table laid out whole, or a row whose relayout waits in the pending range.
    enum class RowRelayout { kPlain, kWholeRow, kDeferred };
    RowRelayout rowRelayout_ = RowRelayout::kPlain;
    // Sets the relayout kind for as long as it lives.
    class CRowRelayoutScope {
    public:
        CRowRelayoutScope(CEditParaCursor& cursor, RowRelayout kind) : cursor_(cursor), saved_(cursor.rowRelayout_) {
            cursor_.rowRelayout_ = kind;
        }
        ~CRowRelayoutScope() { cursor_.rowRelayout_ = saved_; }
        CRowRelayoutScope(const CRowRelayoutScope&) = delete;
        CRowRelayoutScope& operator=(const CRowRelayoutScope&) = delete;

    private:
        CEditParaCursor& cursor_;
        RowRelayout saved_;
    };
    // What a removal changed beyond its line: only the line's own paragraph (characters and
    // tabs went), the paragraphs its removed paragraph breaks joined (with characters and tabs
    // besides), or anything from the line on (other breaks, items).
    enum class RemovalReach { kOwnParagraph, kJoinedParagraphs, kOnward };
    // Lays line `line` out again after a removal by the relayout kind and the removal's reach.
    void RelayoutAfterRemoval(int32_t line, RemovalReach reach);

public:
    // ---- end of deletions at the caret ----

    // ---- Typing over selections and overwrite ----
public:
    // Removes the caret's open range before an edit that replaces it (one undo step for both):
    // its units are deleted by the deletion rule (protected items stay), the range ends and the
    // caret goes to where the range began. In correction mode the units stay inside a deletion
    // mark (MarkSpanDeleted) and the caret goes after it. 0 with a beep: 108 for a rectangle
    // range (nothing changes), 303 when the deletion failed (204 when the mark refused).
    [[nodiscard]] int ClearSelectionForEdit(CEditCaret& caret);
    // Overwrite mode: the typed units replace the elements from the caret on, one unit each,
    // with the caret's input attributes; the caret goes after the last one. 0 (a beep, the input
    // method refreshed) when nothing was overwritten.
    [[nodiscard]] int OverwriteAtCaret(CEditCaret& caret, std::span<const char16_t> units);
    // One attribute record per typed unit, each the caret's input attributes; false with 301
    // when memory runs short.
    [[nodiscard]] bool MakeInputRecords(CEditCaret& caret, size_t count, std::vector<CTextAttrRecord>& records);
    // The overwrite by function mode and place class from (item, line, element).
    [[nodiscard]] int OverwriteString(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                      std::span<const CTextAttrRecord> records, int32_t element);
    // 1 when the element at (item, line, element) may be overwritten; else 0 with a code: the
    // position checks, 221 a line not shown, 211 an element beyond the item's elements, 204 an
    // unusable item, 205 a break item or an excluded item, 103
    // outside an input field in field mode, 201 an item line, 202 a flagged item.
    [[nodiscard]] int CheckOverwriteAt(int32_t item, int32_t line, int32_t element);
    // Over one element: the unit and its record by the column-keeping overwrite
    // (OverwriteElement), the line laid out again; index receives the element's character
    // index. 1, or 0 (205 for a break, the text's end mark or an in-text item, which stay whole,
    // and for a unit that frames items; the overwrite's own codes otherwise).
    [[nodiscard]] int OverwriteUnit(int32_t item, int32_t line, char16_t unit, const CTextAttrRecord& record,
                                    int32_t element, int32_t& index);
    // The units typed in field input pass its filter; a refusal sets 218. Right after a
    // numeric, date or time field, a first unit the field can take (a digit) switches to field
    // input, and (item, line, element) are the caret's afterwards; any other unit is plain text
    // behind the field.
    // In field input (function mode 14, the caret's field edit object at a field): the end of
    // that field's result text, with fieldEnd set to the end of the whole field; else -1.
    int32_t FieldInputResultEnd(CEditCaret& caret, int32_t& fieldEnd);
    [[nodiscard]] bool PassesFieldFilter(CEditCaret& caret, int32_t& item, int32_t& line, int32_t& element,
                                         std::span<const char16_t> units);
    // In correction mode: the units go into a correction mark (an insertion mark of the
    // corrector's own that ends at the position takes them, else a new one is made); the caret
    // follows them. 1 or 0.
    [[nodiscard]] int InsertWithCorrection(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                           int32_t element);
    // The insertion mark (kind 65) of the current line that ends right before the position: its
    // start, and in target where units typed at the position go into its text (before its end
    // mark); -1 when none.
    int32_t InsertionMarkEndingAt(int32_t position, int32_t& target);
    // The mark's correction record lists the corrector; record receives it.
    bool IsOwnCorrection(int32_t mark, std::u16string_view corrector, CCorrectionRecord& record);
    // The input method of the control window refreshes its state (through the view).
    void RefreshImeContext();
    // The edit setup's insert mode: 0 insert, 1 overwrite, 2 neither (typing does nothing).
    static constexpr int32_t kInsertModeInsert = 0;
    static constexpr int32_t kInsertModeOverwrite = 1;
    static constexpr int32_t kInsertModeNeither = 2;
    int32_t GetInsertMode();

    // ---- Correction marks at the caret (correction_edits.cpp) ----
    // Marks the n units from position of the current text deleted: they stay in the text inside
    // a deletion mark (kind 66). A deletion mark that ends right before them or starts right
    // after them takes them, whoever made it (backward, as BackSpace goes, tries the mark after
    // first), else a new mark is wrapped around them; the mark is stamped. Only ordinary units
    // and tabs outside every field's text go: anything else refuses with 204 and a beep, the
    // text unchanged. caretIndex receives where the caret goes: after the mark, or backward at
    // its start. 1, or 0 with a code.
    [[nodiscard]] int MarkSpanDeleted(int32_t position, int32_t n, bool backward, int32_t& caretIndex);
    // Resolves the correction mark at the caret (edit frame as the deletions'): accept keeps an
    // insertion's text and drops a deletion's, cancel the reverse. 1 when a mark was resolved,
    // 0 when the caret stands next to none.
    [[nodiscard]] int ResolveCorrectionAtCaret(CEditCaret& caret, bool accept);
    // Edits in its scope go as in correction mode, whatever the document's mode.
    class CForcedCorrection {
    public:
        explicit CForcedCorrection(CEditParaCursor& cursor) : cursor_(cursor), saved_(cursor.correctionForced_) {
            cursor_.correctionForced_ = true;
        }
        ~CForcedCorrection() { cursor_.correctionForced_ = saved_; }
        CForcedCorrection(const CForcedCorrection&) = delete;
        CForcedCorrection& operator=(const CForcedCorrection&) = delete;

    private:
        CEditParaCursor& cursor_;
        bool saved_;
    };

private:
    int ResolveCorrectionStep(CEditCaret& caret, int32_t accept);
    bool correctionForced_ = false;

    // Overwrites unit by unit from (item, line, element) while each element passes the check and
    // the next one stands at the same stop element: the last character index, -1 when nothing
    // was overwritten.
    // cellEnd (-1 none): the end of the caret's cell part in a ruled-line row; after the cell's
    // last part the loop stops.
    int32_t OverwriteLoop(int32_t item, int32_t line, std::span<const char16_t> units,
                          std::span<const CTextAttrRecord> records, int32_t element, int32_t cellEnd = -1);
    // The ruled-line cell whose part in `line` holds the position, and the position's offset in
    // the text the cell's row lines show; false when no cell holds it.
    bool StartCellWalk(int32_t line, int32_t position, CALineCellId& cell, int32_t& offset);
    // After the unit at `offset` of the cell's text was overwritten: last = the position of the
    // cell's next unit, partEnd = the end of its row line's part, offset moved to it; false, with
    // last after the written unit, when the cell's text ends.
    bool NextUnitInCell(CALineCellId cell, int32_t& offset, int32_t& last, int32_t& partEnd);
    // Whether the unit over (item, line, element) stays inside a cell whose text ends at cellEnd.
    bool FitsCell(int32_t item, int32_t line, int32_t element, char16_t unit, int32_t cellEnd);
    // A ruled-line row: the loop inside the caret's cell, each overwritten unit laid out with its
    // row; the cell's items repainted unless the cell took another number of row lines.
    [[nodiscard]] int OverwriteInKeisen(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                        std::span<const CTextAttrRecord> records, int32_t element);
    // After an edit in a cell: the caret on the index when a shown line holds it, else at the
    // same offset into the cell that starts at cellStart (no further than the cell's text end),
    // or re-placed where it stands when no cell holds that place any more.
    void PlaceCaretAfterKeisenEdit(CEditCaret& caret, int32_t cellStart, int32_t index);
    // Plain text and the tail of an input field: the loop inside a redraw tracker, the caret
    // after the last overwritten element.
    [[nodiscard]] int OverwritePlain(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                     std::span<const CTextAttrRecord> records, int32_t element, bool fieldTail);
    // The character class of the plain unit at a position (0 ordinary, 1 control code, 2 tab,
    // 3 break, 4 the text's end); -1 for an in-text item or no unit.
    static constexpr int32_t kUnitClassBreak = 3;
    static constexpr int32_t kUnitClassTextEnd = 4;
    int32_t UnitClassAt(int32_t position);
    // The number of spaces that bring an insertion at item (a filler item after the line's text,
    // or past the line's last item) to the caret's column, and the position they go in at: the
    // end of the last item with text, or before it when it is a break or the text's end mark.
    // 0 when the item is no such place.
    int32_t CountPadSpaces(int32_t item, int32_t& position);
    // ---- end of typing over selections and overwrite ----
};

}  // namespace vlk
