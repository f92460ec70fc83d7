/*
 * Puts character attributes on one found span through the style cursor. Apply checks the text and
 * bounds first, then selects the text and seeks the line, since the correction test and the
 * attribute command both use the paragraph that the seek made current. One replacer can serve many
 * hits in turn.
 */
#include "control/find/style_replace.h"

#include "control/editing/edit_public.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

bool SpanHasCorrectionItems(CTextStore& store, int32_t first, int32_t last) {
    if (last < 0 || last < first) return false;
    CTextFieldAccess fields(&store, nullptr);
    return fields.FindFieldOfKinds65To66(first < 0 ? 0 : first, last) >= 0;
}

CStyleReplacer::CStyleReplacer(CEditPublic& root) : root_(root), cursor_(root.GetLayoutState()) {}

CStyleReplacer::Outcome CStyleReplacer::Apply(const kelto::CMacroArgs& attributes, uint16_t textId, int32_t start,
                                              int32_t end) {
    CDocTextStores* stores = root_.GetTextStores();
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->FindStore(textId, store) || store == nullptr) return Outcome::kFailed;
    if (start < 0 || end < start || end >= store->GetCount()) return Outcome::kFailed;
    // The selection is kept between calls. The initial -1 equals no text id, and the id is noted
    // only after success, so a failed selection is tried again.
    if (selectedText_ != textId) {
        if (cursor_.SelectText(textId) == 0) return Outcome::kFailed;
        selectedText_ = textId;
    }
    const int32_t line = cursor_.SeekCharIndex(start);
    if (line < 0) return Outcome::kFailed;
    // From the start of the hit's line: a correction mark that opens there before the hit counts
    // too.
    if (SpanHasCorrectionItems(*store, cursor_.GetParaStart(), end)) return Outcome::kCorrectionItems;
    const CALayoutKey key = cursor_.GetCurParaLayoutKey();
    const int32_t page = cursor_.GetCurParaPage();
    // The end is inclusive: 4..6 passes a count of 3.
    const int ok = cursor_.SetCharAttrsAt(attributes, key, page, line, start, end - start + 1);
    return ok != 0 ? Outcome::kApplied : Outcome::kFailed;
}

}  // namespace vlk
