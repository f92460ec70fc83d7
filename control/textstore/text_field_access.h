#pragma once
// The accessor of the in-text items of one text store: it binds to a store directly or
// through an area descriptor (resolved through the document model on demand) and carries the
// scanners that find, measure and skip items, and the operations that read, write, create and
// remove fields and their parameters.
//
// A field is a field item (type 0) followed by its parameters; a parameter is a parameter item,
// the parameter's text (which may hold complete nested items and fields) and an end mark.
// Positions are element indexes in the store; the text length is the store's element count.
// Not found is reported as 0, -1 or 0xFFFF as each operation says, never by an exception.
// Items whose stored lengths cannot be right (below the item's least length, or reaching past
// the text) and fields nested deeper than kMaxFieldNesting are treated as damaged: the scanners
// report them as not found and never step by such a length.

#include <cstdint>
#include <optional>
#include <string>

#include "control/textstore/area_descriptor.h"
#include "control/textstore/field_link_tables.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CFootnoteManager;
class CNumberingSettings;
class CPageRefManager;
class CStoreUnitCursor;
class CTextStore;
class CVireonControl;
class ITextDocument;

// The look a field's parameter gives generated text: the font ids of the records of the
// parameter item's first four units and the first record's style and character attributes.
struct ParamFormat {
    uint16_t fonts[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    uint16_t styleFormatId = 0xFFFF;
    uint16_t charSize = 0;
    uint8_t charHRatio = 0;
    uint8_t charVRatio = 0;
};

// How plain-text extraction renders fields and control units.
enum class PlainTextForm {
    kSearch,  // kind 9 and unit 9 as tab, other control units as spaces
    kFlat,    // one line: tabs and breaks as spaces (raw: control units copied)
    kLines,   // breaks kept as line feeds, tabs kept (raw: control units copied)
};

// The header values of a field item.
struct FieldHeader {
    uint16_t kind = 0;
    uint16_t word = 0;
    uint32_t flags = 0;
    int32_t dataLength = 0;
};

class CTextFieldAccess {
public:
    // Bits of a field item's flag word that the text code reads.
    static constexpr uint32_t kShowsParamText = 0x1;
    static constexpr uint32_t kHasParams = 0x4;
    static constexpr uint32_t kComputedResult = 0x80;
    static constexpr uint32_t kReportedOnReplace = 0x100;
    static constexpr uint32_t kBlockFollowsParams = 0x20000;
    // Bit 0 of a parameter's flags: its text is shown as the field's result.
    static constexpr uint16_t kVisibleParam = 0x1;
    // Kinds that may be written without parameters (flag bit 2 then tells whether any follow).
    static constexpr uint16_t kNamedRangeKind = 69;
    static constexpr uint16_t kParamOptionalKind = 73;

    CTextFieldAccess() = default;
    // Bound directly to a store (see Init).
    CTextFieldAccess(CTextStore* store, ITextDocument* model) { Init(store, model); }
    // Bound through an area descriptor; the store is found by Rebind.
    CTextFieldAccess(const AreaDescriptor& area, ITextDocument* model) : model_(model), area_(area) {}
    CTextFieldAccess(const CTextFieldAccess&) = delete;
    CTextFieldAccess& operator=(const CTextFieldAccess&) = delete;

    // ---- binding ----
    // Bound directly to a store; the area kind becomes -1.
    void Init(CTextStore* store, ITextDocument* model);
    // Resolves the store from the area descriptor through the document model; with area kind
    // -1 tells whether a document is set.
    [[nodiscard]] bool Rebind();
    // Sets the area kind (kind 0 also sets word A to 0, kind 1 to 1) and resolves the store;
    // when that fails the previous descriptor is restored and resolved again.
    [[nodiscard]] bool SelectArea(int32_t kind);
    CTextStore* GetStore() const { return store_; }
    ITextDocument* GetModel() const { return model_; }
    const AreaDescriptor& GetArea() const { return area_; }

    // The document's managers, made by the document model when missing; null without a
    // document or when they cannot be made.
    CNumberingSettings* GetNumberingSettings();
    CPageRefManager* GetPageReferSettings();
    CFootnoteManager* GetFootnoteSettings();

    // The store's units pos .. pos+n-1; returns the number copied.
    [[nodiscard]] int32_t GetChars(int32_t pos, char16_t* units, int32_t n);

    // ---- scanners ----
    bool IsFieldAt(int32_t pos);
    bool IsParamItemAt(int32_t pos);
    // The length in units pos+2, pos+3 of the item of the type in unit pos+1 (no check of unit
    // pos); -1 when unreadable, below the type's least length or reaching past the text.
    int32_t GetItemLength(int32_t pos);
    // The same for a field item only; -1 when none starts at pos.
    int32_t GetFieldInt(int32_t pos);
    // Header, text and end mark of the parameter whose header starts at pos; -1 when the text
    // ends first.
    int32_t GetParamLength(int32_t pos);
    // The field item with all its parameters and what is nested in them; -1 when no field
    // item starts at pos or the text ends first.
    int32_t GetFieldCodeLength(int32_t pos);
    [[nodiscard]] int32_t SkipFieldHeader(int32_t pos);
    [[nodiscard]] int32_t SkipParamHeader(int32_t pos);
    [[nodiscard]] int32_t SkipParamItem(int32_t pos);
    // Without the start check: pos plus the parameter's or the item's length (-1 when it
    // cannot be measured).
    int32_t NextParam(int32_t pos);
    int32_t AfterFieldHeader(int32_t pos);
    // The position after the field item and the parameters that follow it; -1 when no field
    // item starts at pos or a parameter cannot be measured.
    [[nodiscard]] int32_t SkipFieldAndParams(int32_t pos);
    // The first field item starting in pos .. end inclusive (end -1: the text length); sets pos
    // and returns 1, else 0.
    [[nodiscard]] int32_t NextFieldAt(int32_t& pos, int32_t end);
    // The first field item starting in pos .. end inclusive (end -1: the text length) whose
    // flag word meets the mask; sets pos and returns 1, else 0.
    [[nodiscard]] int32_t FindNextFieldOfClass(int32_t& pos, int32_t end, uint32_t mask);
    // Walking backwards from pos inclusive, the start of the nearest field item: sets pos and
    // returns 1, else 0. The bounded form looks at no item ending below low.
    [[nodiscard]] int32_t FindItemStartBackward(int32_t& pos);
    [[nodiscard]] int32_t FindItemStartBackwardTo(int32_t& pos, int32_t low);
    // The start of the nearest field whose code extends past pos, or -1.
    [[nodiscard]] int32_t FindEnclosingField(int32_t pos);
    // The start of the field whose parameter text contains pos, or -1. The walk back stops at
    // low: a field whose parameters open before it is not found.
    [[nodiscard]] int32_t FindFieldOfParamText(int32_t pos, int32_t low = 0);
    // From the last unit of a field item, its start; else -1.
    int32_t FieldStartFromTrailer(int32_t pos);
    // From the last unit of a parameter item, the position before it; else -1.
    [[nodiscard]] int32_t StepBackOverParamHeader(int32_t pos);
    // From the first unit of an end mark, the position after it; else -1.
    [[nodiscard]] int32_t StepOverEndMark(int32_t pos);
    // From the last unit of an end mark, the length of the parameter it closes; else -1. The
    // walk back reads no unit before low (a parameter opened before it is not found).
    int32_t ParamLengthBackward(int32_t pos, int32_t low = 0);
    // From the last unit of an end mark, the start of the parameter it closes; else -1.
    int32_t ParamStartFromEndMark(int32_t pos, int32_t low = 0);
    // From the last unit of a field's code, the start of its field item; else -1.
    [[nodiscard]] int32_t FindFieldStartBackward(int32_t pos, int32_t low = 0);
    // From the last unit of a field's code, the position before its field item; else -1.
    [[nodiscard]] int32_t StepBackOverField(int32_t pos, int32_t low = 0);

    // ---- field item header ----
    uint16_t GetFieldKind(int32_t pos);  // 0xFFFF when no field item
    [[nodiscard]] int32_t SetFieldKind(int32_t pos, uint16_t kind);
    uint16_t GetFieldWord(int32_t pos);  // 0xFFFF when no field item
    [[nodiscard]] int32_t SetFieldWord(int32_t pos, uint16_t word);
    [[nodiscard]] int32_t GetFieldFlags(int32_t pos, uint32_t& flags);
    [[nodiscard]] int32_t ReadFieldFlags(int32_t pos, uint32_t& flags);  // without the start check
    [[nodiscard]] int32_t SetFieldFlags(int32_t pos, uint32_t flags);
    // Writes the flag word back unchanged, so that the store journals and reports a change.
    [[nodiscard]] int32_t TouchFieldFlags(int32_t pos);
    int32_t GetFieldDataLength(int32_t pos);  // -1 when no field item
    // Copies the data units into buffer, which holds capacity units; returns the data length
    // (0 or less unchanged, without reading), or -1 when no field item starts at pos, the data
    // does not fit or fewer units were read.
    [[nodiscard]] int32_t GetFieldData(int32_t pos, char16_t* buffer, int32_t capacity);
    [[nodiscard]] int32_t ReadFieldData(int32_t pos, char16_t* buffer, int32_t capacity);  // without the start check
    [[nodiscard]] int32_t ReadFieldHeader(int32_t pos, FieldHeader& header);
    // Replaces the data by n units with blank records and rewrites both lengths; SetFieldData
    // returns 1, ReplaceFieldData the change of the data length; 0 when no field item.
    [[nodiscard]] int32_t SetFieldData(int32_t pos, int32_t n, const char16_t* units);
    [[nodiscard]] int32_t ReplaceFieldData(int32_t pos, int32_t n, const char16_t* units);
    // Overwrites data units first .. first+n-1 in place (their records kept): 1, or 0 when no
    // field item starts at pos or the units do not all lie in its data.
    [[nodiscard]] int32_t OverwriteFieldData(int32_t pos, int32_t first, int32_t n, const char16_t* units);

    // ---- parameters ----
    uint16_t GetParamKey(int32_t pos);
    [[nodiscard]] int32_t GetParamFlags(int32_t pos, uint16_t& flags);
    // From the field item at pos, the first parameter with the key; -1 when the field item's
    // end lies at or beyond the text length or none matches. FindParamByKey gives 0 instead.
    [[nodiscard]] int32_t FindParam(int32_t pos, int32_t key);
    [[nodiscard]] int32_t FindParamByKey(int32_t pos, int32_t key);
    // The parameter's flags. pos is a field item (walk after it), a parameter item or the first
    // unit of an end mark (the parameter it closes); key -1 takes the parameter found there,
    // another key walks on to the parameter with that key. 0 when none is found.
    [[nodiscard]] int32_t GetParamValue(int32_t pos, uint16_t& flags, int32_t key);
    [[nodiscard]] int32_t SetParamValue(int32_t pos, uint16_t flags, int32_t key);
    // The full length of a parameter: of the field at pos by key (key -1 gives -1), or of the
    // parameter item at pos; 0 when there is none; -1 when the text ends first.
    int32_t GetParamLengthByKey(int32_t pos, int32_t key);
    // The text of the field's parameters with the key, with the texts that nested fields show,
    // NUL-terminated in buffer (capacity units, the NUL included) and one record per unit in
    // records when given (capacity - 1 records). Returns the units copied; 0 when no field item
    // starts at pos, its flag bit 2 is clear or it has no parameter with the key; -1 when an
    // item other than a field, parameter or end mark stands among the parameters.
    [[nodiscard]] int32_t GetParamText(int32_t pos, int32_t key, char16_t* buffer, int32_t capacity, CTextAttrRecord* records);
    // The whole text GetParamText copies for the key: empty when there is no such field or
    // parameter; none when an item other than a field, parameter or end mark stands among the
    // parameters.
    [[nodiscard]] std::optional<std::u16string> ReadParamText(int32_t pos, int32_t key);
    // The 7-unit parameter item with the record (or the blank record) on every unit; fonts
    // (four font ids, one per script class) go into the Font fields of the first four records.
    [[nodiscard]] int32_t InsertParamItem(int32_t pos, uint16_t key, uint16_t flags, const CTextAttrRecord* record,
                            const uint16_t* fonts);
    [[nodiscard]] int32_t InsertEndMark(int32_t pos);
    // Adds a parameter to the field at pos after its last parameter whose key is at most key
    // (right after the field item when none): the text gets the record, the header the record
    // and the fonts. Returns the units inserted, or 0 with the text unchanged.
    [[nodiscard]] int32_t InsertParam(int32_t pos, uint16_t key, uint16_t flags, int32_t n, const char16_t* text,
                        const CTextAttrRecord* record, const uint16_t* fonts);
    // The same with one record per text unit.
    [[nodiscard]] int32_t InsertParamText(int32_t pos, uint16_t key, uint16_t flags, int32_t n, const char16_t* text,
                            const CTextAttrRecord* records, const CTextAttrRecord* record, const uint16_t* fonts);
    // Deletes the first parameter with the key of the field at pos; returns its length, 0 when
    // there is none.
    [[nodiscard]] int32_t DeleteParam(int32_t pos, int32_t key);
    // Replaces the text of the parameter with the key (keeping its key, setting flags). With
    // records (at least max(n, 7) of them) the text takes the first n, the end mark and the
    // header the first five and seven; without, blank records. Adds the parameter when the field
    // has none with the key. Returns the units inserted, or 0 with the text unchanged.
    [[nodiscard]] int32_t ReplaceParamText(int32_t pos, uint16_t key, uint16_t flags, int32_t n, const char16_t* text,
                             const CTextAttrRecord* records, const uint16_t* fonts);

    // ---- fields ----
    // The field item of 12 + n units; every unit carries the record (or the blank record) with
    // Font 0xFFFF and NotBlank set. Returns 12 + n, or 0.
    [[nodiscard]] int32_t InsertFieldItem(int32_t pos, uint16_t kind, uint32_t flags, uint16_t word, const char16_t* data,
                            int32_t n, const CTextAttrRecord* record);
    // The field item and, when text is given, one parameter with it. Returns the units
    // inserted, or 0 with the text unchanged.
    [[nodiscard]] int32_t InsertField(int32_t pos, uint16_t kind, uint32_t flags, uint16_t word, const char16_t* data, int32_t n,
                        uint16_t key, uint16_t paramFlags, int32_t textLength, const char16_t* text,
                        const CTextAttrRecord* record, const uint16_t* fonts);
    // Makes the text pos .. pos+length the text of a new field's first parameter. Returns the
    // units inserted, or 0 with the text unchanged.
    [[nodiscard]] int32_t WrapTextInField(int32_t pos, int32_t length, uint16_t kind, uint32_t flags, uint16_t word,
                            const char16_t* data, int32_t n, uint16_t key, uint16_t paramFlags);
    // WrapTextInField, then the NUL-terminated text2 as a further parameter. Returns the units
    // inserted, or 0 with the text unchanged.
    [[nodiscard]] int32_t WrapTextInFieldWithParam(int32_t pos, int32_t length, uint16_t kind, uint32_t flags, uint16_t word,
                                     const char16_t* data, int32_t n, uint16_t key, uint16_t paramFlags,
                                     uint16_t key2, uint16_t flags2, const char16_t* text2);

    // ---- field edits (each goes through the store's journaled insertions and deletions) ----
    // The units GetParamText copies for the key, without a buffer; 0 and -1 as it answers.
    [[nodiscard]] int32_t GetParamTextLength(int32_t pos, int32_t key);
    // The start of the field whose code (item and parameters) ends right before end and starts
    // at low or after; -1 when none. It reads only that field's own units.
    [[nodiscard]] int32_t FindFieldEndingAt(int32_t end, int32_t low);
    // Whether a field of the kind holds a link in one of the document's tables: numbering 10-11,
    // page references 12-13, footnotes 14-15, the page index 17, notes 25, named ranges 69.
    static bool HoldsTableLink(uint16_t kind);
    // Tells the table that owns the link of the field at pos that the field goes: false when
    // the table keeps it, or when no field item starts at pos.
    [[nodiscard]] bool ReleaseFieldLink(int32_t pos);
    // Releases the field's link, then deletes its item and every parameter that follows; the
    // units deleted, 0 when nothing went (no field, a damaged item, a kept link).
    [[nodiscard]] int32_t RemoveField(int32_t pos);
    // RemoveField when the first parameter's text (for kind 5 the second's too) is empty and
    // the kind is neither 7 nor 49-54; else 0.
    [[nodiscard]] int32_t RemoveFieldIfEmpty(int32_t pos);
    // Removes the field's code and keeps the text it shows: the field item goes; for kind 71
    // the first parameter whole and the frame of the second; otherwise a parameter with flag
    // bit 0 loses its frame, any other goes whole. The units deleted, 0 when nothing was done.
    [[nodiscard]] int32_t StripField(int32_t pos);
    // Puts a field (first parameter holding text) at start in place of the units and fields of
    // start .. start + length: the new field goes in first, then what the range held goes
    // element by element; a field whose link stays is kept behind the new one, and the walk
    // stops at a parameter frame or a damaged item, so no item is ever cut. redraw = 1 when a
    // removed field asks for it (flag 0x100). change = the length change; false when the new
    // field could not go in (nothing changed then).
    [[nodiscard]] bool ReplaceRangeWithField(int32_t start, int32_t length, uint16_t kind, uint32_t flags, uint16_t word,
                                             const char16_t* data, int32_t n, uint16_t key, uint16_t paramFlags,
                                             int32_t textLength, const char16_t* text, int32_t& change,
                                             int32_t& redraw);
    // Splits the field whose parameter text runs through pos: an end mark at pos, then copies of
    // the field item and of that parameter's item, so that the text after pos opens a second
    // field (its start in newField). The units inserted; 0 when pos lies in no parameter text,
    // at its end, or inside a nested item, and for a field that holds a table link (a copy
    // would name the same link).
    [[nodiscard]] int32_t SplitField(int32_t pos, int32_t& newField);
    // Moves n units across the boundary of the field at pos, at most kBoundaryChunk at a time:
    // into the field, the units before it (direction 0) to the start of its first parameter's
    // text, or the units after its code (direction 1) to that text's end; out of the field, the
    // first (0) or last (1) n units of that text before the field or after its code. Only whole
    // elements move. The units moved; 0 when nothing could move.
    static constexpr int32_t kBoundaryChunk = 256;
    // Marks on the moved units move with them.
    [[nodiscard]] int32_t MoveAcrossFieldBoundary(int32_t pos, int32_t n, int32_t direction, bool intoField);
    // One move of 1 to kBoundaryChunk units into or out of the field at pos, whole or not at
    // all: 1, or 0 with nothing moved.
    [[nodiscard]] int32_t PullTextIntoField(int32_t pos, int32_t n, int32_t direction);
    [[nodiscard]] int32_t PushTextOutOfField(int32_t pos, int32_t n, int32_t direction);
    // Recomputes the result (first parameter's text) of the field at pos, or of the field whose
    // item ends 8 units before pos, through the table that owns its link (flag 0x80 only). The
    // length change; 0 when nothing was done; a table's negative code as it gave it. An old
    // result longer than kMaxResultText, or a table's result claiming more, is refused (0).
    static constexpr int32_t kMaxResultText = 512;
    [[nodiscard]] int32_t UpdateFieldResult(int32_t pos, FieldResultReport& report);

    // After text with linked fields has moved: every field with flag 0x80 from start to end (-1:
    // the text end), in text order, the walk going on after each field's code; numbering (10)
    // and footnote (14) fields are linked again at their places through the link tables, whose
    // refusal ends the walk. Always 0.
    int32_t RelinkFieldsInRange(int32_t start, int32_t end, int32_t areaWord);
    // Replaces the text of the parameter with the key of the field at pos by the NUL-ended text:
    // every unit takes the record (or the blank record); with fonts (four ids: Japanese, kana,
    // roman, numeric) each unit's Font is the slot of its character class, marked not blank.
    // The report gets {1, the length change}. 1, or 0 (nothing changed) when there is no such
    // parameter or memory runs out.
    [[nodiscard]] int32_t SetParamTextWithFonts(int32_t pos, const char16_t* text, FieldResultReport& report, int32_t key,
                                                const CTextAttrRecord* record, const uint16_t* fonts);

    // Gives the record to the first unit of the field item at pos (flag kApplyToHeader) and to
    // every unit of the texts of its parameters with flag bit 0 (kApplyToShownText). 1, or 0
    // when no field item starts there, a parameter cannot be measured or memory runs out.
    static constexpr uint32_t kApplyToHeader = 1;
    static constexpr uint32_t kApplyToShownText = 2;
    [[nodiscard]] int32_t ApplyFieldAttributes(int32_t pos, const CTextAttrRecord& record, uint32_t flags);

    // ---- link data, parameter format and searches ----
    // The first data units of the field at pos: 5 for kind 9, 1 for kinds 10-15 and 25, into
    // buffer. 1, or 0 for other kinds, a different kind at pos or no field item.
    [[nodiscard]] int32_t GetFieldLinkData(int32_t pos, uint16_t kind, char16_t* buffer);
    // The format of the parameter item at pos; 0 when none starts there.
    [[nodiscard]] int32_t ReadParamFormat(int32_t pos, ParamFormat& format);
    // The frame that the frame anchor (kind 48) at pos names: its two data units, or for an
    // anchor without data the first two units of its first parameter's text; -1 when neither
    // holds it.
    [[nodiscard]] int32_t GetAnchoredFrame(int32_t pos);
    // The next field item of the kind in pos .. end (end -1: the text end); sets pos, 1, else 0.
    [[nodiscard]] int32_t FindFieldOfKind(int32_t& pos, int32_t end, uint16_t kind);
    // Walking back from pos (not beyond the text length): the nearest field of the kind.
    [[nodiscard]] int32_t FindFieldOfKindBackward(int32_t& pos, uint16_t kind);
    // The first field of kind 65 or 66 in pos .. end (end -1: the text end), or -1; backwards
    // from pos, looking at no item ending below low, or -1.
    [[nodiscard]] int32_t FindFieldOfKinds65To66(int32_t pos, int32_t end);
    [[nodiscard]] int32_t FindFieldOfKinds65To66Backward(int32_t pos, int32_t low);
    // The start of the next end mark from pos, whole items stepped over; -1 at the text end or
    // at a damaged item.
    [[nodiscard]] int32_t NextEndMark(int32_t pos);

    // ---- plain text of a range ----
    // The text start .. end (end clamped to the text length) shows, in buffer (room for end -
    // start units): fields reduced to their shown parameters, items and hidden parameters left
    // out. With stopAtBreak, ExtractPlainText ends at the first unit 10-13 and reports it in
    // stop. Returns the units written; stop is the end or the break.
    [[nodiscard]] int32_t ExtractPlainText(int32_t start, int32_t end, char16_t* buffer, bool stopAtBreak, int32_t& stop);
    [[nodiscard]] int32_t ExtractPlainTextFlat(int32_t start, int32_t end, char16_t* buffer, bool raw, int32_t& stop);
    [[nodiscard]] int32_t ExtractPlainTextLines(int32_t start, int32_t end, char16_t* buffer, bool raw, int32_t& stop);

    // ---- questions before a deletion ----
    // Asks the host (xvlInquireInstruction, button set 1) whether a footnote reference or a
    // kind-25 field may go: 1 when it answers 5, else 0.
    static constexpr uint32_t kDeleteFootnoteQuestion = 0x01011BBC;
    static constexpr uint32_t kDeleteKind25Question = 0x0101235A;
    [[nodiscard]] static int32_t AskDeleteFootnote(CVireonControl& control);
    [[nodiscard]] static int32_t AskDeleteKind25Field(CVireonControl& control);

private:
    // The shared walk of the three plain-text extractions.
    [[nodiscard]] int32_t ExtractPlainTextAs(PlainTextForm form, bool option, int32_t start, int32_t end,
                                             char16_t* buffer, int32_t& stop);
    // Unit offset of the field item at pos: read (0xFFFF when none) and written (0 when none).
    uint16_t ReadHeaderUnit(int32_t pos, int32_t offset);
    [[nodiscard]] int32_t WriteHeaderUnit(int32_t pos, int32_t offset, uint16_t value);
    // Whether an item of the type starts at pos.
    bool IsItemTypeAt(int32_t pos, uint16_t type);
    // Lengths of fields nested depth levels deep inside parameter texts.
    [[nodiscard]] int32_t FieldCodeLengthAt(CStoreUnitCursor& cursor, int32_t pos, int32_t depth);
    [[nodiscard]] int32_t ParamLengthAt(CStoreUnitCursor& cursor, int32_t pos, int32_t depth);
    [[nodiscard]] int32_t BackwardSearch(int32_t& pos, int32_t low);
    // The parameter the walk of GetParamValue and SetParamValue lands on, or -1.
    [[nodiscard]] int32_t LocateParam(int32_t pos, int32_t key);
    // Where InsertParam puts a parameter with the key, or -1 when no field item is at pos.
    int32_t ParamInsertPlace(int32_t pos, uint16_t key);
    [[nodiscard]] int32_t InsertParamRun(int32_t pos, uint16_t key, uint16_t flags, int32_t n, const char16_t* text,
                           const CTextAttrRecord* records, const CTextAttrRecord* record, const uint16_t* fonts);
    // The parameter's header, text and end mark in at `place` (ParamInsertPlace's answer).
    [[nodiscard]] int32_t InsertParamRunAt(int32_t place, uint16_t key, uint16_t flags, int32_t n,
                                           const char16_t* text, const CTextAttrRecord* records,
                                           const CTextAttrRecord* record, const uint16_t* fonts);
    // Replaces the data of the field item at pos; the old data length, or -1.
    [[nodiscard]] int32_t WriteFieldData(int32_t pos, int32_t n, const char16_t* units);
    // GetParamText into buffer, or counting only when buffer is null.
    [[nodiscard]] int32_t CollectParamText(int32_t pos, int32_t key, char16_t* buffer, int32_t capacity,
                                           CTextAttrRecord* records);
    // The end of the field item at pos and of the parameters its code holds (none for kinds 69
    // and 73 without flag bit 2); -1 when the item or a parameter cannot be measured.
    [[nodiscard]] int32_t FieldCodeEnd(int32_t pos);
    // Whether start .. start + n holds whole elements only (no item cut, no parameter frame).
    [[nodiscard]] bool IsWholeElementRun(int32_t start, int32_t n);
    // Copies n units with their records from `from` to `to` and deletes them at `from`; n or 0.
    [[nodiscard]] int32_t MoveUnits(int32_t from, int32_t n, int32_t to);
    // One chunk of MoveAcrossFieldBoundary.
    [[nodiscard]] int32_t MoveChunk(int32_t pos, int32_t n, int32_t direction, bool intoField);

    CTextStore* store_ = nullptr;
    ITextDocument* model_ = nullptr;
    AreaDescriptor area_{-1, 0, 0, 0};
};

}  // namespace vlk
