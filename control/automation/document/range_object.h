#pragma once
// The range object (interface IRange): the automation face of one range unit of the edit root
// object's range list. The unit keeps its face with one reference (range_face.h), so every read
// of the same range hands out the same object; the face reaches the unit only while the unit
// lives: once the unit goes (released, dropped with its list, or with the edit root object) and
// once the control is gone, a kept object answers Empty. CharStyle and Paragraph hand out the
// character and the paragraph style object of the range, each made on the first read and the same
// object on every later one; KeisenCell likewise hands out the ruled-line cell object.

#include <cstdint>
#include <functional>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/editing/range_face.h"
#include "platform/com/unknown.h"

namespace vlk {

class CCharStyle;
class CEditPublic;
class CKeisenCell;
class CParaStyle;
class CRangeUnit;
class CRankOp;
struct CRangeCommandRecord;
class CVireonControl;
class CVireonDocument;

class CRangeObject final : public kelto::CAutomationObject<CRangeObject, CLiveControlDispatchPart<CRangeObject>>,
                           public IRangeFace {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from range_object.members

    CRangeObject(CVireonControl& control, const CRangeUnit& range) : control_(control), live_(control), range_(&range) {}
    // The style objects a client still holds forget their range.
    ~CRangeObject() override;
    CRangeObject(const CRangeObject&) = delete;
    CRangeObject& operator=(const CRangeObject&) = delete;

    // The face of a unit: the one the unit keeps, else a new one that the unit keeps from now on.
    // Null when memory runs out.
    static kelto::CDispatchPart* FaceOf(CVireonControl& control, const CRangeUnit& range);

    bool IsControlLive() const { return live_.IsLive(); }
    // Whether the unit the object answers for still lives.
    bool HasRange() const { return range_ != nullptr; }
    void RangeGone() override;

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Always Empty.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Where the range starts and ends, each counted from 1: the page, the row (the line, counted
    // on its page in the body text) and the column (the item of the line).
    void GetStartPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStartRow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStartColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEndPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEndRow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEndColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The automation unit of the range type: 1, 6, 2, 3, 4, 5, 20, 30 for types 0-7.
    void GetUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The character style object of the range; Empty when it cannot be made.
    void GetCharStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The paragraph style object of the range's paragraphs (made on the first read, the same on
    // every later one); Empty when it cannot be made.
    void GetParagraph(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The ruled-line cell object of the range (keisen_cell_object.h), made on the first read, the
    // same on every later one; Empty when it cannot be made.
    void GetKeisenCell(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The puts of the object properties, Debug and SearchStyle change nothing.
    void PutNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SaveAs(FullName, Title, PassWord, KeyWord, FileType, TextCodeSet, ReadOnly, LinkItemNumber,
    // Extract): the selection (the range list's ranges, the caret's range ended onto the list
    // first) into a file through the document's file object; the document keeps its file. The
    // message code, or the array of it with the sub-results, as the document's SaveAs answers;
    // the general failure 0x01010838 when the list holds no range (nothing is written). Several
    // ranges are written one after another.
    void SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- commands through the range-command dispatcher (range_object_commands.cpp) ----
    // Copy and Cut: 0, else the transfer result of the dispatcher's finer code.
    void Copy(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Cut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Clear(Target): targets 1-4 run the clears of everything, text, ruled lines and frames; 0,
    // else the code of the dispatcher's finer answer (a refusal by range type beeps and gives 0).
    void Clear(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // One step of the characters' size or spacing, one undo step.
    void CharSizePlus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CharSizeMinus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CharSpacePlus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CharSpaceMinus(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- field and ruby commands (range_object_fields.cpp), each one undo step ----
    // Over the characters of the range (not a rectangle): True when anything changed, else
    // False (LastError the refusal when there is one). The Set members make the characters one
    // field, the Change members rewrite the typed fields that start there, CancelField turns
    // them into padded plain text; SetRuby(String, EvenlySpacing, Position); CancelRuby and
    // CancelEvenlySpacing leave the text of the ruby and of the evenly spaced runs.
    void SetRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetIndexEntry(Reading, ParentName): the characters become an entry of the document's index,
    // under the main entry named "IndexEntry" and its number in digits (any other name: a main
    // entry); CancelIndexEntry removes the entries there, their words staying.
    void SetIndexEntry(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelIndexEntry(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetCharacterField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetNumeralField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetDateField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetTimeField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetDocumentInfoField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetPageNumberField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeCharacterField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeNumeralField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeDateField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeTimeField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeDocumentInfoField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangePageNumberField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The associative array of the range's first typed field; Empty when there is none.
    void GetFirstField(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- outline ranks (range_object_rank.cpp), each one undo step ----
    // Rank(n) gives the range's paragraphs rank n (0 clears it); RankShift(s) moves their ranks
    // by s. 0, or -1 when refused.
    void Rank(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RankShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // OverlaySet(mode): the overlay command with the mode; the command's result word.
    void OverlaySet(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ConvertCode(Roman, Space, Numeric, Symbol, Kana, Kanji): each class of the range's
    // characters to half width (1) or full width (2), or left (0), as one undo step: 0 when
    // converted; all 0 does nothing and gives 0; a box range gives 0x01011004; 0x01010001 when
    // the conversion failed (the document as it was).
    void ConvertCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- the range's text (range_object_text.cpp) ----
    // GetString(form): 1 one string per row, 3 the whole stretch in one element, 4 the rows'
    // strings ("文字列") with a flag per character ("属性ﾌﾗｸﾞ", true when it carries formatting of
    // its own), 5 one string per paragraph, any other form the text as one string; each cut at
    // the range's ends. Empty when an end has no character index (form 5 of a whole-text range:
    // one empty string). A box range's segments are its rows (the characters inside its band):
    // forms 1 and 5 give one string per row, form 3 one per row that holds characters, form 4 its
    // rows flagged, any other form the rows' texts as one string, a line each.
    void GetString(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- the range's contents as a transfer object (range_object_leaf.cpp) ----
    // GetLeafContent(Result): the range's contents rendered as a data object (what a copy would
    // offer), without touching the clipboard or the document; Empty when it cannot be made.
    // Result receives 0, else the transfer code of the failure. Not built for box ranges.
    void GetLeafContent(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- executability (range_object_executable.cpp) ----
    // IsExecutable(Command): 0 when the command can run on the range, else the code that says
    // why not. Command is a kind, or an array of the kind and further command words. Answered:
    // 1 (evenly spaced text), 250-255 and 263 (the paragraph tests of the style cursors; a box
    // range's pieces are its rows), 256 (the page-style check), 262 (upright runs), 700 (the
    // rank commands: body text only) and every kind no command object answers for (0). The
    // kinds whose objects are not built yet answer not implemented.
    void IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- page layout commands (range_object_page_style.cpp, range_object_line_spacing.cpp,
    // range_object_print.cpp) ----
    // ChangePageStyle(styleID): the range's paragraphs take the page style (0: the document's
    // own page layout) as one undo step, through page-style boundaries before and after them
    // (CPageStyleBoundaries). A range the page-style check refuses changes nothing, silently;
    // a style the document lacks, or one whose grid the range's ruled-line tables do not fit,
    // changes nothing and shows 0x01011263 to the host. No result.
    void ChangePageStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // WholeLineSpacing(Total): the range's paragraphs take the absolute line pitch that makes
    // them fill Total millimetres (CStyleParaCursorEx::WholeLineSpacing), one undo step: 0, or
    // 0x010110CC when the range lies within one paragraph group, 0x01010001 when the pitch could
    // not be set.
    void WholeLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PrintOut(Copies, SimplePrint, FieldPrint, FillRangeMode, FromRecord, ToRecord,
    // PrintToFile): the range's paragraphs printed alone on their pages (a range print, without
    // headers and footers): page breaks set before and behind them (and a blank page when they
    // would start on the second page of a two-page paper) are taken back through the undo
    // journal afterwards, which is then emptied. 0 when printed, else the print's code;
    // 0x01010A30 for a range outside the body text; 0x01010001 (nothing set or printed) when
    // the journal could not take the breaks back alone (suspended, or inside a group of steps).
    void PrintOut(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- the caret and the list (range_object_caret.cpp) ----
    // The caret to the range's start, its end, or one caret stop before its end.
    void StartOfRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void EndOfRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void XvlEndOfRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The standard column (as ICursor's StandardColumn counts it) of the range's start, and of
    // its end stepped back by one stop for ranges of characters and words, + 1; Empty when it
    // cannot be computed (also when the range lies in another text than the caret).
    void GetXvlStartColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetXvlEndColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Takes the range off the range list and lets it go: False when it is not listed. An empty
    // list afterwards tells the host (xvlRangeStatusChanged 2, 10 in function mode 4, else 1, 0
    // when the caret has no range of its own).
    void Release(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- search (range_object_search.cpp) ----
    // SearchString(String, Direction, UseDava, SearchNextChar): a forward search of the range's
    // text for the string from the range's start (behind it when SearchNextChar is 0); the
    // outcome goes to the document's search result object. Direction is not read; always Empty.
    void SearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The replace-alls walk the range's characters, or a box range's rows (the characters inside
    // its band), in one run.
    // ReplaceStringAll(SearchString, ReplaceString, UseDava, EnableStop): the replace-all of the
    // document over the range, one undo step; the replace-all's code, its count in the document's
    // search result object.
    void ReplaceStringAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ReplaceStyleAll(32 attribute values, Style, EnableStop, StyleDetail): the style replace-all
    // of the document over the range, one undo step; its code (0x1010643 also when the range has
    // no characters of one text), its count in the document's search result object.
    void ReplaceStyleAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- correction marks (range_object_corrections.cpp) ----
    // The marks of a box range are those of its rows (the characters inside its band).
    // CancelCorrection: every correction mark in the range is cancelled (an insertion goes with
    // its text, a deletion's text stays): 1, or 0 when the range has no text or a cancel failed.
    void CancelCorrection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CorrectionDelete: 0x010101F6 when the range holds no correction mark, 0x01010001 when a box
    // range's rows cannot be had; the deletion of marked text is not built yet (not implemented).
    void CorrectionDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ---- the rectangle unit over the range (range_object_manager.cpp) ----
    // CreateEvenlySpacingManager: function mode 13, the rectangle unit laid over the range
    // (kind 1); its IRectangleUnit object, or Empty (and function mode 1 again) when it cannot
    // start there.
    void CreateEvenlySpacingManager(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- hyperlinks (range_object_hyperlinks.cpp); a change is one undo step ----
    // SetHyperlink(Address, SubAdress) makes the range's text a link; CancelHyperlink turns the
    // links it touches into plain text; HasHyperlink tells whether one link holds the range;
    // GetHyperlink gives {"Caption", "Address", "SubAddress"} of that link (Empty when none);
    // ChangeHyperlink(Caption, Address, SubAdress) writes the texts given into it. False when
    // refused or when nothing changed.
    void SetHyperlink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelHyperlink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void HasHyperlink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHyperlink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeHyperlink(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- upright runs in vertical text (range_object_cross.cpp), each one undo step ----
    // SetCross(Numeral, Alphabet, Japanese, Length): the runs of the chosen character classes
    // not longer than Length become upright runs (with no class chosen, the first run of each
    // piece, whatever its characters); CancelCross: the upright runs the range touches become
    // plain text. True when anything changed; a refusal goes to LastError.
    void SetCross(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelCross(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The control's document object; null when it has none.
    CVireonDocument* Document() const;
    // The caret moved to one of the range's ends (stepped back by one stop when asked).
    void MoveCaretToEnd(bool end, bool stepBack);
    void ReadStandardColumn(bool end, kelto::CMacroValue& result);
    // The edit of the range inside the edit bracket, after an undo step when asked; every listed
    // range then follows what it changed. False when the ranges could not follow.
    bool RunRangeEdit(CEditPublic& root, bool undoStep, const std::function<void()>& edit);
    // The operation run with a hyperlink handler over the range, a change as a range edit with its
    // undo step; -1 when the range, the control or its edit root object is gone.
    template <class Operation>
    int RunHyperlinkOperation(Operation&& operation, bool change);
    // The field command on the range's characters inside the edit bracket, every listed range
    // brought up to date afterwards: False when the range, the control, its edit root object or
    // the field commands are gone, or the range has no characters to work on.
    template <class Command>
    void RunFieldCommand(kelto::CMacroValue& result, const Command& command);
    // Whether the range's paragraphs may take another page style: 0, 0x01011268 for a range
    // within one page-style boundary paragraph, 0x01011262 outside the body text, 0x010110B9
    // for a start (end) on a page of a run a break with a value (a paper break) opened, other
    // than at that break's own paragraph.
    int32_t CheckPageStyleChange(CEditPublic& root);
    // The test of a command that wraps the range's characters in an item: a character or word
    // range (else 0x01010FD5) of one piece of one text, then the test on the field commands.
    template <class Test>
    int32_t TestWrapOfRange(CEditPublic& root, const Test& test);
    // IsExecutable 2 and 257: whether ruby may be set over the range (mode 1 every check, mode 2
    // only those of the base text). 0, else the refusal.
    int32_t TestRuby(CEditPublic& root, int32_t mode);
    // IsExecutable 4: whether the range may become an index entry. 0, else the refusal.
    int32_t TestIndexEntry(CEditPublic& root);
    int32_t RunRankOperation(int (CRankOp::*operation)(const CRangeUnit&, int32_t), int32_t value);
    // The operation of a cross handler over the range as a range edit with its undo step.
    template <class Operation>
    void RunCrossOperation(kelto::CMacroValue& result, Operation&& operation);
    // IsExecutable 262: whether the range may take upright runs (CCrossHandler::Check).
    int32_t CheckCross(CEditPublic& root);
    // IsExecutable 1: whether the range's pieces may be evenly spaced (range_object_even_spacing.cpp).
    int32_t CheckEvenSpacing(CEditPublic& root);
    // The dispatcher's command on the range, after an undo step when asked: its answer, -1 when
    // the range, the control or its edit root object is gone (nothing ran).
    int RunCommand(int32_t code, CRangeCommandRecord* record, bool undoStep);
    // The style object held in held (its reference in ref), made over the range on the first
    // call, as the result; Empty when the range is gone or the object cannot be made.
    template <typename Style>
    void HandOutStyle(Style*& held, plat::ComPtr<kelto::CDispatchPart>& ref, kelto::CMacroValue& result);

    CVireonControl& control_;
    CLiveControlRef live_;
    const CRangeUnit* range_;                     // null once the unit is gone
    CCharStyle* charStyle_ = nullptr;             // held through charStyleRef_
    plat::ComPtr<kelto::CDispatchPart> charStyleRef_;
    CParaStyle* paraStyle_ = nullptr;             // held through paraStyleRef_
    plat::ComPtr<kelto::CDispatchPart> paraStyleRef_;
    CKeisenCell* keisenCell_ = nullptr;           // held through keisenCellRef_
    plat::ComPtr<kelto::CDispatchPart> keisenCellRef_;
};

}  // namespace vlk
