// The results of pasted linked fields, computed once they are in the target's text.
#include <algorithm>
#include <unordered_set>

#include "control/clipboard/transfer_links.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_item.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Computes the result of every field of the text from `from` on (up to `end` when `bounded`) that
// `take` accepts by kind and link id, in text order; `end` follows the length changes made before
// it.
template <class Take>
void RefreshFields(CEditParaCursor& cursor, CTextStore& text, int32_t from, int32_t& end, bool bounded, Take take) {
    CFieldItem field(&text);
    for (int32_t pos = from; field.FindNext(pos, -1, 1) != 0;) {
        const int32_t at = field.Position();
        if (bounded && at >= end) break;
        char16_t id = 0;
        const bool hasId = field.DataLength() >= 1 && field.ReadData(0, 1, &id, nullptr) == 1;
        int32_t next = at + std::max(field.ItemLength(), 1);
        if (hasId && take(static_cast<uint16_t>(field.Kind()), static_cast<uint16_t>(id))) {
            const int32_t before = text.GetCount();
            cursor.RefreshFieldResult(at);
            const int32_t change = text.GetCount() - before;
            if (at < end) end += change;
            if (field.Open(at) == 0) break;
            next = at + std::max(field.ItemLength(), 1);
        }
        pos = next;
    }
}

bool FollowsOtherFields(uint16_t kind) {
    return kind == CNumberingSettings::kNumberingKind || kind == CNumberingSettings::kReferenceKind ||
           kind == CPageRefManager::kReferenceKind;
}

}  // namespace

int32_t RefreshPastedLinkResults(CEditPublic& root, uint16_t textId, int32_t start, int32_t end) {
    CDocTextStores* stores = root.GetTextStores();
    CTextStore* text = nullptr;
    if (stores == nullptr || !stores->FindStore(textId, text) || text == nullptr) return end;
    CEditParaCursor cursor(root.GetLayoutState());
    if (cursor.SelectText(textId) == 0) return end;

    // The footnote marks in text order: each takes its footnote into the chain behind the marks
    // before it.
    std::unordered_set<uint16_t> footnotes;
    bool numbered = false;
    RefreshFields(cursor, *text, start, end, true, [&](uint16_t kind, uint16_t id) {
        numbered = numbered || FollowsOtherFields(kind);
        if (kind != CFootnoteManager::kMarkKind) return false;
        footnotes.insert(id);
        return true;
    });
    // Their numbers in the footnote text.
    CTextStore* notes = nullptr;
    if (!footnotes.empty() && textId != CDocTextStores::kFootnoteStoreId &&
        stores->FindStore(CDocTextStores::kFootnoteStoreId, notes) && notes != nullptr &&
        cursor.SelectText(CDocTextStores::kFootnoteStoreId) != 0) {
        int32_t unused = notes->GetCount();
        RefreshFields(cursor, *notes, 0, unused, false, [&](uint16_t kind, uint16_t id) {
            return kind == CFootnoteManager::kAreaKind && footnotes.contains(id);
        });
    }
    // The numberings and references it brought, and those whose numbers follow from them.
    if (numbered && cursor.SelectText(textId) != 0) {
        RefreshFields(cursor, *text, 0, end, false, [](uint16_t kind, uint16_t) { return FollowsOtherFields(kind); });
    }
    return end;
}

}  // namespace vlk
