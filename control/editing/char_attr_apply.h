#pragma once
// The appliers of the character attribute commands: a change record (or cancel flags) turned
// into new attribute records for the text of a span. The span is walked a paragraph piece at a
// time, element by element (characters, control units, in-text items), and each concerned
// record is changed according to what its element is; records are read and written back in
// chunks of at most 1,024 units, an item never split between two chunks.

#include <cstdint>
#include <functional>
#include <string_view>

#include "control/editing/char_attr_change.h"
#include "control/editing/char_attr_spans.h"

namespace vlk {

class CFontTable;
class CParaCursor;
struct CTextAttrRecord;

namespace char_attr_apply {

// The run-position tag of an element within its paragraph piece.
inline constexpr int32_t kTagInside = 0;
inline constexpr int32_t kTagLast = 1;             // the last character of the piece
inline constexpr int32_t kTagTrailingControl = 2;  // a control unit that ends the piece after it

// Records of chunks held at once.
inline constexpr int32_t kChunkUnits = 1024;

// The font step of a character's change (see char_font_setting::ApplyFontsToRecord).
using FontStep = std::function<void(CTextAttrRecord&)>;

// A character's record: with a style format only the style (the prohibit-divide and closeness
// states and mask bits 16-17 kept, everything else reset); otherwise every attribute the change
// sets, the fonts by the font step (after size, ratios, spacing and shift, before the
// decorations, italic and bold; italic and bold only with emphasis), spacing only inside the
// run (tag 0), the prohibit-divide and closeness states with their run-end option on the last
// character.
void ApplyChangeToRecord(const CCharAttrChange& change, CTextAttrRecord& record, int32_t tag,
                         const FontStep& fonts = {}, bool emphasis = true);
// A control unit's or an item head's record: the style reset, else only the decorations,
// prohibit-divide and closeness.
void ApplyChangeToControl(const CCharAttrChange& change, CTextAttrRecord& record, int32_t tag);
// Whether control units (tabs among them) and item heads take the attribute: the decorations,
// prohibit-divide, closeness and the style format.
bool ControlUnitsTake(ECharAttrCommand attr);
// Control unit 4: prohibit-divide and closeness only.
void ApplyChangeToBreakRecord(const CCharAttrChange& change, CTextAttrRecord& record, int32_t tag);
// Removes every cancelled attribute (bold and italic through the record's font, see
// CancelEmphasisInRecord); a record left with nothing becomes the blank record.
void CancelInRecord(const CCharAttrCancel& cancel, CTextAttrRecord& record, CFontTable* fonts);

// The length of the field item at the start of units with the parameter items after it and
// their texts up to their end marks, at most units.size().
int32_t GetFieldTextLength(std::u16string_view units);

// Where a walk reads and writes the records of its units, chunk by chunk (unit indices from 0).
class IRecordChunks {
public:
    virtual ~IRecordChunks() = default;
    [[nodiscard]] virtual bool Read(int32_t at, int32_t n, CTextAttrRecord* records) = 0;
    [[nodiscard]] virtual bool Write(int32_t at, int32_t n, const CTextAttrRecord* records) = 0;
};

// The walks over units whose records the chunks hold, with no text behind them (no font in
// force, no following font); fieldsOnly as ApplyChangeInFields. Whether any chunk was written.
[[nodiscard]] bool ApplyChangeToUnits(std::u16string_view units, IRecordChunks& chunks, const CCharAttrChange& change,
                                      bool fieldsOnly = false);
[[nodiscard]] bool CancelInUnits(std::u16string_view units, IRecordChunks& chunks, const CCharAttrCancel& cancel,
                                 bool fieldsOnly = false);

// Applies the change to the span of the cursor's text and lays the changed lines out again;
// while bit 0 of the document's state flags is set, as ApplyChangeInFields.
// 1 when any record was written, 0 when none could be (a record buffer that cannot be had, a
// text that cannot be read); records already written stay written.
[[nodiscard]] int ApplyChangeToSpan(CParaCursor& cursor, const char_attr_span::Span& span,
                                    const CCharAttrChange& change);
// Removes the cancelled attributes from the span's characters and control units (under state
// bit 0 as CancelInFields).
[[nodiscard]] int CancelInSpan(CParaCursor& cursor, const char_attr_span::Span& span, const CCharAttrCancel& cancel);
// One attribute set or removed on the span's text through the change record (the single-code
// commands); the value must fit its record field (char_attr_record::Fits), else 0 and nothing
// changes. kFont is set through the font settings instead: 0.
[[nodiscard]] int SetAttrOnSpan(CParaCursor& cursor, const char_attr_span::Span& span, ECharAttrCommand attr,
                                const CCharAttrValue& value);
[[nodiscard]] int CancelAttrOnSpan(CParaCursor& cursor, const char_attr_span::Span& span, ECharAttrCommand attr);
// The same for a document whose changes reach only the text inside decoration fields (kinds
// 49-54): entering such a field's head switches changing on, the end mark of its parameter off
// (a removal clears that end mark's record too); a range that starts right after such a field
// starts inside it. Control unit 4 is never changed.
[[nodiscard]] int ApplyChangeInFields(CParaCursor& cursor, const char_attr_span::Span& span,
                                      const CCharAttrChange& change);
[[nodiscard]] int CancelInFields(CParaCursor& cursor, const char_attr_span::Span& span, const CCharAttrCancel& cancel);

}  // namespace char_attr_apply
}  // namespace vlk
