// The record changes of the character attribute appliers (see char_attr_apply.h).

#include "control/editing/char_attr_apply.h"

#include <algorithm>

#include "control/editing/char_attr_records.h"
#include "control/editing/char_attr_walk.h"
#include "control/editing/char_font_settings.h"
#include "control/textstore/text_attr_record.h"

namespace vlk::char_attr_apply {

using A = ECharAttrCommand;

// The run-end option is passed for kTagLast alone, so a character with a trailing control after it
// (tag 2) is written like one inside the run. A state the change does not set stays as it is in
// the record.
void SetTriStates(const CCharAttrChange& change, CTextAttrRecord& record, int32_t tag) {
    const bool runEnd = tag == kTagLast;
    if (change.Sets(A::kProhibitDivide)) record.SetProhibitDivide(change.Value(A::kProhibitDivide).value != 0, runEnd);
    if (change.Sets(A::kCloseness)) record.SetCloseness(change.Value(A::kCloseness).value != 0, runEnd);
}

void ApplyDecorations(const CCharAttrChange& change, CTextAttrRecord& record) {
    // With the replace bit on, a decoration the change leaves out is cleared. A change that sets
    // just the underline then leaves the underline as the record's only decoration, while with the
    // bit off the others stay.
    const bool replace = change.Has(CCharAttrChange::kDecoReplaceBit);
    for (const A attr : kDecorations) {
        if (change.Sets(attr)) {
            char_attr_record::SetOwn(record, attr, change.Value(attr));
        } else if (replace) {
            char_attr_record::ClearOwn(record, attr);
        }
    }
}

void ApplyStyle(const CCharAttrChange& change, CTextAttrRecord& record) {
    constexpr uint32_t kKept = (3u << CTextAttrRecord::kProhibitDivideShift) |
                               (3u << CTextAttrRecord::kClosenessShift) | (3u << CTextAttrRecord::kMarkShift);
    // The states are read before the record is overwritten with the blank one, or they would be
    // lost. Each is two bits wide, hence the masks of 3.
    const uint32_t kept = record.Flags & kKept;
    record = CTextAttrRecord::Blank();
    // No BlankIfBare runs after a style, so this flag alone makes the record count as holding
    // something, even with a style id of 0.
    record.Flags |= kept | CTextAttrRecord::kNotBlank;
    record.StyleFormatId = static_cast<uint16_t>(change.Value(A::kStyleFormat).value);
}

void ApplyChangeToRecord(const CCharAttrChange& change, CTextAttrRecord& record, int32_t tag,
                         const FontStep& fonts, bool emphasis) {
    // A style format excludes everything else: other attributes in the same change are not
    // applied.
    if (change.Sets(A::kStyleFormat)) {
        ApplyStyle(change, record);
        return;
    }
    for (const A attr : kSizeAndForm) {
        // Spacing goes between characters: the last character of the run keeps its own.
        if (attr == A::kCharSpace && tag != kTagInside) continue;
        if (change.Sets(attr)) char_attr_record::SetOwn(record, attr, change.Value(attr));
    }
    if (fonts) fonts(record);
    ApplyDecorations(change, record);
    SetTriStates(change, record, tag);
    // Turning emphasis off skips italic and bold only; the base position is still written.
    for (const A attr : {A::kItalic, A::kBold, A::kBasePosition}) {
        if (attr != A::kBasePosition && !emphasis) continue;
        if (change.Sets(attr)) char_attr_record::SetOwn(record, attr, change.Value(attr));
    }
    // A change that leaves nothing of the record's own (no font given) keeps it blank.
    char_attr_record::BlankIfBare(record);
}

void ApplyChangeToControl(const CCharAttrChange& change, CTextAttrRecord& record, int32_t tag) {
    if (change.Sets(A::kStyleFormat)) {
        ApplyStyle(change, record);
        return;
    }
    ApplyDecorations(change, record);
    SetTriStates(change, record, tag);
}

// Must agree with what ApplyChangeToControl writes: an attribute added to one belongs in the
// other.
bool ControlUnitsTake(ECharAttrCommand attr) {
    return attr == A::kProhibitDivide || attr == A::kCloseness || attr == A::kStyleFormat ||
           std::find(kDecorations.begin(), kDecorations.end(), attr) != kDecorations.end();
}

void ApplyChangeToBreakRecord(const CCharAttrChange& change, CTextAttrRecord& record, int32_t tag) {
    SetTriStates(change, record, tag);
}

void CancelInRecord(const CCharAttrCancel& cancel, CTextAttrRecord& record, CFontTable* fonts) {
    for (size_t i = 0; i < CCharAttrChange::kAttrCount; ++i) {
        const auto attr = static_cast<A>(i);
        // Bold and italic are held back for the call below, which handles both at once and is the
        // only user of the font table. A caller that cancels nothing but decorations can therefore
        // pass null for it.
        if (!cancel.Has(attr) || attr == A::kItalic || attr == A::kBold) continue;
        char_attr_record::ClearOwn(record, attr);
    }
    if (cancel.Has(A::kBold) || cancel.Has(A::kItalic)) {
        char_font_setting::CancelEmphasisInRecord(fonts, cancel.Has(A::kBold), cancel.Has(A::kItalic), record);
        char_attr_record::BlankIfBare(record);
    }
}

}  // namespace vlk::char_attr_apply
