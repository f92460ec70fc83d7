#include "control/find/style_replace.h"

#include "control/editing/edit_public.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kCorrectionInsertKind = 65;
constexpr uint16_t kCorrectionDeleteKind = 66;

}  // namespace

bool SpanHasCorrectionItems(CTextStore& store, int32_t first, int32_t last) {
    CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
    const int32_t length = cursor.TextLength();
    for (int32_t pos = first < 0 ? 0 : first; pos <= last && pos < length;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        if (element.kind == item_scan::ElementKind::kField) {
            const uint16_t kind = cursor.UnitAt(pos + kFieldKindUnit);
            if (kind == kCorrectionInsertKind || kind == kCorrectionDeleteKind) return true;
        }
        pos += element.length < 1 ? 1 : element.length;
    }
    return false;
}

CStyleReplacer::CStyleReplacer(CEditPublic& root) : root_(root), cursor_(root.GetLayoutState()) {}

CStyleReplacer::Outcome CStyleReplacer::Apply(const kelto::CMacroArgs& attributes, uint16_t textId, int32_t start,
                                              int32_t end) {
    CDocTextStores* stores = root_.GetTextStores();
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->FindStore(textId, store) || store == nullptr) return Outcome::kFailed;
    if (start < 0 || end < start || end >= store->GetCount()) return Outcome::kFailed;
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
    const int ok = cursor_.SetCharAttrsAt(attributes, key, page, line, start, end - start + 1);
    return ok != 0 ? Outcome::kApplied : Outcome::kFailed;
}

}  // namespace vlk
