#pragma once
// The line cursors of the attribute commands: CStyleParaCursor carries the set and cancel flag
// words of the character-attribute commands, CStyleParaCursorEx the field-given flags, the
// pending message code and the ruled-line work object of the paragraph-attribute commands, and
// reads a paragraph attribute at the first line of the current paragraph.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control/editing/attr_readers.h"
#include "control/editing/char_attr_commands.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/para_cursor.h"

namespace kelto {
class CMacroArgs;
class CMacroValue;
class MacroArray;
}

namespace vlk {

class CEditCaret;
class CKeisenRowCells;
class CRangeUnit;
class CTextPos;
class CTextStore;
class ITextDocument;
struct ParagraphTrial;

// A parsed font argument: the status (0 a font of the document's table or a special code, 1-4
// a style keyword, 5 a font newly entered in the table; -1 refused) and the font id (-1 no
// font, -2 follow the Japanese font, -3 follow the Roman font).
struct CCharFontArg {
    int32_t status = -1;
    int16_t id = 0;
};

class CStyleParaCursor : public CParaCursor {
public:
    explicit CStyleParaCursor(CEditLayoutState& state) : CParaCursor(state) {}

    // The set and cancel flag words; every character-attribute command clears them first.
    uint32_t SetFlags = 0;
    uint32_t CancelFlags = 0;

    // ---- the character attribute commands (char_attr_commands.cpp) ----
    // The caret's text is the caret's open range when it has one, else the character at the
    // caret: an ordinary character or a tab where it stands, past a field that starts there the
    // character after it; nothing at any other item or control code. A range is its characters
    // between its ends, in-text items and control codes stepped over.
    // Set: the attribute of the code on every character of the text, laid out again. 1, or 0
    // (nothing changed) for an unknown code, a value the record cannot hold or no character. In
    // a range a code that names no attribute (8, 39, 41, 54, ...) changes nothing but lays the
    // range out again and answers 1; the same holds for an unknown cancel code.
    [[nodiscard]] int SetCharAttrAtCaret(const CEditCaret& caret, int32_t code, const CCharAttrValue& value);
    [[nodiscard]] int SetCharAttrInRange(const CRangeUnit& range, int32_t code, const CCharAttrValue& value);
    // Cancel: the directly set attribute goes from every character. 1, or 0 as above.
    [[nodiscard]] int CancelCharAttrAtCaret(const CEditCaret& caret, int32_t code);
    [[nodiscard]] int CancelCharAttrInRange(const CRangeUnit& range, int32_t code);
    // Read: the setting state (char_attr_state) with the value the character shows, of the
    // character at the caret, or of a range's last character (its first when the range is
    // longer than kMostComparedUnits, which reads as mixed). The spacing of a range's last
    // character is not compared and not shown (the one before it is) unless it is the only
    // one; the base shift reads as stored, negated. kMixed without a value for an unknown code
    // or no character.
    int32_t GetCharAttrAtCaret(const CEditCaret& caret, int32_t code, std::optional<CCharAttrValue>& value);
    int32_t GetCharAttrInRange(const CRangeUnit& range, int32_t code, std::optional<CCharAttrValue>& value);
    // The attribute as set directly on the range's last character (over kMostComparedUnits
    // units only the last 1,024 are searched); none when it is not set there or the code is
    // not among the local codes.
    std::optional<CCharAttrValue> GetLocalCharAttrInRange(const CRangeUnit& range, int32_t code);

    // ---- fonts and character styles (char_font_commands.cpp) ----
    // A font argument for a font slot (0 Japanese, 1 kana, 2 Roman, 3 numeric, 4 all): a number
    // is a special code (0 no font, id -1, in every slot; 2 follow the Japanese font, -2, in
    // slots 1-4; 3 follow the Roman font, -3, in slots 3 and 4); a string a font of the
    // document's font table ("face,style" or the face alone), a style keyword ("不変,斜体" 1,
    // "不変,太字" or "不変,強調" 2, "不変,太字 斜体" or "不変,強調 斜体" 3, "不変,標準" 4) or a
    // font the font service knows, entered in the table (5). The font must suit its slot.
    // Status -1 for anything else.
    CCharFontArg ParseFontArg(const kelto::CMacroValue& argument, int32_t slot);
    // Puts a parsed font (status 0-5) on the characters of the slot's class (slot 4: of every
    // class the font suits): a font replaces the character's own font and removes its bold and
    // italic, no font (-1) removes its own font, a following font (-2, -3) takes the font the
    // paragraph gives the Japanese or Roman class, a keyword sets italic and bold. 1, or 0 when
    // nothing was changed.
    [[nodiscard]] int SetCharFontAtCaret(const CEditCaret& caret, int32_t slot, const CCharFontArg& font);
    [[nodiscard]] int SetCharFontInRange(const CRangeUnit& range, int32_t slot, const CCharFontArg& font);
    // A font of the document's font table by name form (0 its key "face,style", 1 its face, 2
    // its style); false for a font not in the table.
    [[nodiscard]] bool FontNameOf(int16_t id, int32_t form, std::u16string& out);
    // The face the font service draws a font of the table with when it is not the face the
    // document names (for a face the service lacks, the default face of its script); false
    // when it is that face or the font is not in the table.
    [[nodiscard]] bool VirtualFontOf(int16_t id, std::u16string& out);
    // A character style (a text style of kind 1) or a paragraph style (kind 2) by name: its id,
    // or -1.
    int32_t CharStyleIdOfName(std::u16string_view name);
    int32_t ParaStyleIdOfName(std::u16string_view name);
    [[nodiscard]] bool TextStyleNameOf(uint16_t id, std::u16string& out);

    // ---- the bulk commands (char_attr_bulk_commands.cpp) ----
    // SetCharAttribute's 32 arguments (each one not missing and not Empty sets its attribute),
    // read whole before any change, then applied to every character in one pass. 1, or 0 when
    // the text cannot be reached, a value does not fit its attribute or a font does not parse
    // (nothing changed then). Conversion errors of the runtime go to the caller.
    [[nodiscard]] int SetCharAttributesAtCaret(const CEditCaret& caret, const kelto::CMacroArgs& args);
    [[nodiscard]] int SetCharAttributesInRange(const CRangeUnit& range, const kelto::CMacroArgs& args);
    // SetCharAttribute's arguments on count units from a character index of the text of the box
    // with the key on the page (search and replace of character styles); the paragraph is made
    // current first. 1, or 0 when the box, the paragraph or the arguments fail.
    [[nodiscard]] int SetCharAttrsAt(const kelto::CMacroArgs& args, const CALayoutKey& key, int32_t page,
                                     int32_t paragraph, int32_t index, int32_t count);
    // CancelCharAttribute's 26 booleans: each true one removes its attribute. 1, or 0 when the
    // text cannot be reached.
    [[nodiscard]] int CancelCharAttributesAtCaret(const CEditCaret& caret, const kelto::CMacroArgs& args);
    [[nodiscard]] int CancelCharAttributesInRange(const CRangeUnit& range, const kelto::CMacroArgs& args);
    // The 26 named values and setting states (Empty for a mixed state). 1, or 0 when the text
    // cannot be reached.
    [[nodiscard]] int GetCharAttributesAtCaret(const CEditCaret& caret, kelto::MacroArray& values,
                                               kelto::MacroArray& states);
    [[nodiscard]] int GetCharAttributesInRange(const CRangeUnit& range, kelto::MacroArray& values,
                                               kelto::MacroArray& states);

    // ---- the ruler readers (attr_readers.cpp) ----
    // Values of the paragraph that holds the caret, read from a text-area context at the start
    // of the caret's line: the page layout's tab grid, its indent stops, the paragraph's tab
    // stops and its indents (attr_readers.h). 0 when the caret's line or its box cannot be had;
    // a count of 0 leaves the grid arrays, the value array and their kinds as they were.
    [[nodiscard]] int ReadGridArrays(const CEditCaret& caret, CRulerGridArrays& out);
    [[nodiscard]] int ReadValueArray(const CEditCaret& caret, CRulerValueArray& out);
    [[nodiscard]] int ReadTabStops(const CEditCaret& caret, CRulerTabStops& out);
    [[nodiscard]] int ReadFiveValues(const CEditCaret& caret, CRulerFiveValues& out);

    // ---- the size and spacing steps (char_size_steps.cpp) ----
    // The step kind of a range operation code: 187 size up 0, 188 size down 1, 189 spacing up 2,
    // 190 spacing down 3; -1 for any other code.
    static int32_t StepKindOf(int32_t code);
    // Moves the size or the spacing of every character of the range one step from its own
    // current value (char_size_steps.h); the range's last character keeps its spacing, tabs and
    // in-text items are passed over. 1, or 0 for another code or a range that cannot be entered.
    [[nodiscard]] int StepRangeCharAttr(const CRangeUnit& range, int32_t code);

    // ---- the range and line tests (style_para_tests.cpp), 0 or the refusal ----
    // 251: no evenly spaced run starts in a piece of the range (its shown lines) or on the unit
    // before it, else 0x01011234 (a box range's pieces are its rows: HoldsEvenlySpacedRun). 255:
    // the range's first piece has a line with a caret stop inside the piece, else 0x010110FE (also
    // when the start's line does not exist). 263: always 0. Any other code: 0.
    int32_t TestRange(int32_t code, const CRangeUnit& range);
    // 0x01011234 when an evenly spaced run starts in the units [from, to) of the current text or
    // on the unit before them, else 0.
    int32_t HoldsEvenlySpacedRun(int32_t from, int32_t to);
    // 200: the position's line exists and the item there is a caret stop that is no break, else
    // 0x01011100; 203 the same test, refusing with 0x01011101.
    int32_t TestLineAt(int32_t code, const CTextPos& position);

private:
    // A context at the start of the caret's line, the cursor selected on it; null when the
    // line or its box is missing.
    AreaContextPtr CaretLineContext(const CEditCaret& caret);
    // The document that owns the cursor's texts; null when none.
    ITextDocument* Document() const;
    int32_t TextStyleIdOfName(std::u16string_view name, uint8_t kind);
};

// The ruled-line work object the paragraph-attribute readers make; told to finish and deleted
// with the cursor.
class IKeisenParaWork {
public:
    virtual ~IKeisenParaWork() = default;
    virtual void Finish() = 0;
};

// The paragraphs a paragraph attribute command works on: first to last, widened to whole groups.
struct CParaSpan {
    int32_t first = 0;
    int32_t last = 0;
};

// The codes of the paragraph steps: at the caret, and over a range.
namespace para_step {
inline constexpr int32_t kLineSpacingUp = 152;
inline constexpr int32_t kLineSpacingDown = 153;
inline constexpr int32_t kIndentIn = 154;
inline constexpr int32_t kIndentOut = 155;
inline constexpr int32_t kIndentJumpRight = 156;
inline constexpr int32_t kIndentJumpLeft = 157;
inline constexpr int32_t kRangeLineSpacingUp = 191;
inline constexpr int32_t kRangeLineSpacingDown = 192;
inline constexpr int32_t kRangeIndentIn = 193;
inline constexpr int32_t kRangeIndentOut = 194;
inline constexpr int32_t kRangeIndentJumpRight = 195;
inline constexpr int32_t kRangeIndentJumpLeft = 196;
}  // namespace para_step

class CStyleParaCursorEx : public CParaCursor {
public:
    static constexpr int32_t kFieldGivenWords = 4;

    explicit CStyleParaCursorEx(CEditLayoutState& state) : CParaCursor(state) {}
    ~CStyleParaCursorEx() override;

    // Reads attribute key `attribute` at the start of the current paragraph's first line into
    // out (at most capacity units; count the units read); the cursor stays on its line. The
    // reader's result, 0 when nothing was read; error 4 when the first line has no start.
    int32_t GetParaAttr(uint16_t attribute, char16_t* out, int32_t capacity, int32_t& count);

    // Owns the work object from now on.
    void SetKeisenWork(IKeisenParaWork* work);
    IKeisenParaWork* GetKeisenWork() const { return keisenWork_; }

    uint32_t FieldGiven[kFieldGivenWords] = {};
    int32_t PendingMessage = 0;  // 0 none

    // ---- the paragraph attribute commands (para_attr_commands.cpp) ----
    // The spans are lines firstPara..lastPara of the selected text, widened to whole groups. The
    // appliers write without laying out, then lay the span out again from the line before its
    // first group, and answer that line (at least 0), or -1 when the span cannot be reached.
    // Reads the 24 SetParaAttribute arguments (each given one: not missing, not Empty) into the
    // request: the absolute indents win over the relative ones; tabs count at most 32 (a single
    // tab at 0 is no tabs); the line kinds the span's area refuses are dropped with the pending
    // message of the refusal (text 1: content and chained lines; layout kinds 9 and 4: all three).
    static void ReadSetParaArgs(const kelto::CMacroArgs& args, const CParaAreaFlags& area, CParaFormatRequest& out);
    // Writes the requested entries into every group, from the last to the first: a style request
    // its style id with the group's own format entries removed, a rank request its two words,
    // else each requested item (an indent from the group's own entry in the request's unit, else
    // zeros; the line spacing twice, but the last group of a span of several lines keeps its
    // second pair unless the type is 7). Ruled-line table groups take the request when their rows
    // fit the grid it gives (TablesTakeChange), but not an indent (a head indent reported,
    // 0x01011137); else they are left alone and reported
    // (0x01011131, 0x0101129A for a style or rank). A message goes to the host (button set 1) and
    // the request's pending message is cleared.
    int32_t ApplyParaFormat(CParaFormatRequest& request, int32_t firstPara, int32_t lastPara);
    // Whether the ruled-table rows of lines first to last (their paragraphs whole) fit the grid
    // the trial gives them, re-fitted to it when they do; true for a span without rows and for
    // a trial that leaves the grid.
    bool TablesTakeChange(const ParagraphTrial& trial, int32_t firstPara, int32_t lastPara);
    // The font of one kind (0 Japanese, 1 kana, 2 Roman, 3 numeric) in every group's fonts entry;
    // the other fonts and the switch word stay as stored (unset fonts and no switches without an
    // entry). -1 for another kind.
    int32_t SetParaFont(int32_t kind, int32_t font, int32_t firstPara, int32_t lastPara);
    // The indent record in every group outside ruled-line tables: a group whose entry already
    // holds every given value is left alone; each value -1 is filled from the group's own entry
    // (0 without one).
    int32_t SetParaIndent(const CIndentRecord& record, int32_t firstPara, int32_t lastPara);
    // The setting state of an entry over the span's groups: 0 when the first group has it and
    // every later one the same, 1 when none has it, -1 otherwise or when a group cannot be
    // reached; value gets the first group's words.
    int32_t GetParaAttrState(uint16_t key, int32_t firstPara, int32_t lastPara, std::vector<char16_t>& value);

    // ---- the code dispatchers (para_attr_dispatch.cpp) ----
    // Lines first .. last take the paragraph style with the id; 1 when set.
    [[nodiscard]] int SetParaStyleOnLines(int32_t first, int32_t last, int32_t styleId);
    // The caret's paragraph group, or the groups from a range's start to its end (selected in the
    // cursor); false when the text or the paragraph is missing.
    bool CaretParaSpan(const CEditCaret& caret, CParaSpan& span);
    bool RangeParaSpan(const CRangeUnit& range, CParaSpan& span);
    // One attribute by the set code of the caret or the range numbering of the style objects:
    // the character entries (size, ratios, slants, rotation, open face, bold edge, pattern,
    // lines, colours, spacing, shift, reverse, shadow, closeness, aside dot), the fonts of one
    // kind (value: the font id) and the one-value format items (line length in half
    // characters, base position, chained, comment and content line, alignment, line-end type,
    // paragraph style id) with their area refusals. The span is laid out again and the caret
    // stays on its character. 1, or 0 for an unknown code, a span that cannot be reached or a
    // refused line kind.
    [[nodiscard]] int SetParaAttrAtCaret(CEditCaret& caret, int32_t code, const CCharAttrValue& value);
    [[nodiscard]] int SetParaAttrInRange(const CRangeUnit& range, int32_t code, const CCharAttrValue& value);
    // Removes the entry of a cancel code from every shown, unhidden group outside ruled-line
    // tables. 1, or 0 as above.
    [[nodiscard]] int CancelParaAttrAtCaret(CEditCaret& caret, int32_t code);
    [[nodiscard]] int CancelParaAttrInRange(const CRangeUnit& range, int32_t code);
    // The setting state over the groups and the first group's value (its entry, else what the
    // context resolves for size, base position, chained and content line and alignment) by read
    // code: character size 5/28 (hundredths), line length 99/127 (half characters), base
    // position, chained and content line, alignment, line-end type and paragraph style. -1
    // without a value for another code or a span that cannot be reached.
    int32_t GetParaAttrAtCaret(const CEditCaret& caret, int32_t code, std::optional<CCharAttrValue>& value);
    int32_t GetParaAttrInRange(const CRangeUnit& range, int32_t code, std::optional<CCharAttrValue>& value);
    // SetParaAttribute's 24 arguments applied to the groups (ReadSetParaArgs, ApplyParaFormat).
    // 1, or 0 when the span cannot be reached.
    [[nodiscard]] int SetParaAttributesAtCaret(CEditCaret& caret, const kelto::CMacroArgs& args);
    [[nodiscard]] int SetParaAttributesInRange(const CRangeUnit& range, const kelto::CMacroArgs& args);
    // CancelParaAttribute's 12 booleans: each true one removes its entries from the groups.
    [[nodiscard]] int CancelParaAttributesAtCaret(CEditCaret& caret, const kelto::CMacroArgs& args);
    [[nodiscard]] int CancelParaAttributesInRange(const CRangeUnit& range, const kelto::CMacroArgs& args);

    // A whole request on the caret's group (or the range's groups), with the area refusals; the
    // caret stays on its character. 1, or 0 when the group cannot be reached or everything was
    // refused.
    [[nodiscard]] int ApplyParaFormatAtCaret(CEditCaret& caret, CParaFormatRequest& request);
    [[nodiscard]] int ApplyParaFormatInRange(const CRangeUnit& range, CParaFormatRequest& request);
    // The setting state of an entry over the caret's group with its words (GetParaAttrState).
    int32_t GetParaEntryAtCaret(const CEditCaret& caret, uint16_t key, std::vector<char16_t>& words);
    int32_t GetParaEntryInRange(const CRangeUnit& range, uint16_t key, std::vector<char16_t>& words);

    // The alignment (0-4) of a box range: set in every ruled-line cell of the range's table rows
    // whose columns meet the columns from the cell of the range's start to the cell of its end.
    // 1, or 0 when the range holds no table row or no cell changed (para_attr_cells.cpp).
    [[nodiscard]] int SetCellAlignmentInRange(const CRangeUnit& range, int32_t alignment);

    // ---- the range and line tests, whole-line spacing (style_para_tests.cpp) ----
    // The tests by code on the range's ends, 0 or the refusal: 250 the first line of the start's
    // paragraph is not the last line of the end's (0x010110CC); 252 the range holds a line that
    // is neither a ruled-line nor a marker line (0x01011068); 254 its start's line exists
    // (0x01011130). Any other code: 0.
    int32_t TestRange(int32_t code, const CRangeUnit& range);
    // 201: the position's line exists and the item there is a caret stop, else 0x01011132; 204
    // the same test, refusing with 0x01011133.
    int32_t TestLineAt(int32_t code, const CTextPos& position);
    // The lines of the current line's paragraph that the draft view shows.
    int32_t GetDraftLineCount();
    // The paragraphs from the one that holds the range's start to the one that holds its end
    // take the absolute line pitch that makes them fill `total` (layout units) from the first
    // line's top to the last line's foot: (total - the paragraphs' spaces before and after -
    // the last line's height) / (lines - 1), at least 0 and at most 0xFFFF. result: 0,
    // 0x010110CC for a range within one line's paragraph, 0x01010001 when the pitch could not be
    // set. 1 when it was set.
    [[nodiscard]] int WholeLineSpacing(const CRangeUnit& range, int32_t total, int32_t& result);

    // ---- the line-spacing and indent steps (para_step_commands.cpp, para_steps.h) ----
    // Line spacing one step up (codes 152, 191) or down on every shown, unhidden group outside
    // ruled-line tables: each gets its stepped {type, value} twice, but the last group of a span
    // of several keeps its stored second pair ({255, 0} without one). Nothing is written when
    // a group's context cannot be made. The first group's first line, or -1.
    int32_t StepLineSpacing(int32_t firstPara, int32_t lastPara, bool up);
    [[nodiscard]] int StepLineSpacingAtCaret(CEditCaret& caret, int32_t code);
    [[nodiscard]] int StepLineSpacingInRange(const CRangeUnit& range, int32_t code);
    // Indents one pitch in (154, 193) or out; jumps to the next (156, 195) or previous tab stop.
    // At the caret: the caret's group in its own unit (a jump: in the unit of the stops or
    // interval that gave the target), the first head value, and the second when the caret
    // stands on the group's first line (a jump moves that one and the first by the same
    // amount); outward with all indents 0 answers 1 and changes nothing; 0 on a hidden or
    // ruled-line line. Over a range: the values of the range's first group in offsets, both
    // head values moved, written to every group the steps take. 1, or 0 with nothing changed.
    [[nodiscard]] int StepIndentAtCaret(CEditCaret& caret, int32_t code);
    [[nodiscard]] int StepIndentInRange(const CRangeUnit& range, int32_t code);
    [[nodiscard]] int JumpIndentAtCaret(CEditCaret& caret, int32_t code);
    [[nodiscard]] int JumpIndentInRange(const CRangeUnit& range, int32_t code);

    // ---- outline ranks (rank_para_entries.cpp) ----
    // The rank entry {rank, heading style id} of each group of lines first..last, from the last
    // group to the first: step gets a group's rank (0 none) and answers its new rank with the
    // style (rank 0 removes the entry; nothing leaves the group as it is). Ruled-line table groups
    // are left alone. The span is laid out again; 1, or 0 when it cannot be reached.
    using RankStep = std::function<std::optional<std::pair<int32_t, uint16_t>>(int32_t rank)>;
    [[nodiscard]] int StepParaRanks(int32_t firstPara, int32_t lastPara, const RankStep& step);

private:
    // The context at the start of a line's group.
    struct GroupIndentRead {
        int32_t groupFirst = -1;
        AreaContextPtr context;
    };
    int ReadGroupIndents(int32_t line, GroupIndentRead& out);
    // The cells of a ruled-line table row; false for another line or a row without cells.
    bool LoadRowCells(int32_t line, CTextStore& store, CKeisenRowCells& cells);
    // Whether the current line's group takes a step or a removal: shown, not hidden, not a
    // ruled-line table row.
    bool TakesParaStep();
    int ChangeIndentAtCaret(CEditCaret& caret, int32_t code, bool jump);
    int ChangeIndentInRange(const CRangeUnit& range, int32_t code, bool jump);
    CParaAreaFlags AreaOf(const CParaSpan& span);
    int SetParaAttrOnSpan(const CParaSpan& span, bool range, int32_t code, const CCharAttrValue& value);
    int32_t GetParaAttrOnSpan(const CParaSpan& span, bool range, int32_t code, std::optional<CCharAttrValue>& value);
    int RemoveParaKeys(const CParaSpan& span, std::span<const uint16_t> keys);
    int SetParaAttributesOnSpan(const CParaSpan& span, const kelto::CMacroArgs& args);
    int CancelParaAttributesOnSpan(const CParaSpan& span, const kelto::CMacroArgs& args);
    int ApplyParaFormatOnSpan(const CParaSpan& span, CParaFormatRequest& request);
    // Deletes the blanks (space, ideographic space, tab, control unit 5) without attributes of
    // their own at the start and the end of the current line's group, before its line end; the
    // units deleted. The cursor stays on the group's first line.
    int32_t TrimBlanksForAlignment();
    // The entry of the current line's group: 1 with its words, 0 when the group has none.
    int ReadGroupEntry(uint16_t key, std::vector<char16_t>& words);
    // Writes (n 0: removes) the entry at the start of the current line's group, without re-layout.
    int WriteParaEntry(uint16_t key, const char16_t* words, int32_t n);
    // Calls visit(group start) for each group of the span from the last to the first, with the
    // cursor on the group's first line; the span's first group start, or -1.
    template <class Visit>
    int32_t VisitGroupsBackward(int32_t firstPara, int32_t lastPara, Visit visit) {
        if (firstPara < 0 || lastPara < firstPara || SeekPara(firstPara) < 0) return -1;
        const int32_t firstGroup = GetGroupFirstPara();
        for (int32_t para = lastPara; para >= firstGroup;) {
            if (SeekPara(para) < 0) break;
            const int32_t groupStart = GetGroupFirstPara();
            if (groupStart < 0) break;
            static_cast<void>(SeekPara(groupStart));
            visit(groupStart);
            para = groupStart - 1;
        }
        return firstGroup;
    }
    // The re-layout of the span and the host message (0: none).
    void FinishSpan(int32_t firstGroup, int32_t lastPara, uint32_t message);

    IKeisenParaWork* keisenWork_ = nullptr;
};

}  // namespace vlk
