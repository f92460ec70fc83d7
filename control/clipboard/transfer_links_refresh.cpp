// The results of pasted linked fields, computed once they are in the target's text.
#include <algorithm>

#include "control/clipboard/transfer_links.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_item.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Computes the result of every field of the text from `from` on whose kind `take` accepts, in
// text order; `end` follows the length changes made before it.
template <class Take>
void RefreshFields(CEditParaCursor& cursor, CTextStore& text, int32_t from, int32_t& end, Take take) {
    CFieldItem field(&text);
    for (int32_t pos = from; field.FindNext(pos, -1, 1) != 0;) {
        const int32_t at = field.Position();
        if (take(static_cast<uint16_t>(field.Kind()))) {
            const int32_t before = text.GetCount();
            cursor.RefreshFieldResult(at);
            if (at < end) end += text.GetCount() - before;
            if (field.Open(at) == 0) break;
        }
        pos = at + std::max(field.ItemLength(), 1);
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

    // What the pasted units hold: a paste without linked fields changes no other result.
    bool footnotes = false;
    bool numbered = false;
    bool indexed = false;
    bool anchored = false;
    CFieldItem field(text);
    for (int32_t pos = start; field.FindNext(pos, -1, 1) != 0 && field.Position() < end;
         pos = field.Position() + std::max(field.ItemLength(), 1)) {
        const auto kind = static_cast<uint16_t>(field.Kind());
        footnotes = footnotes || kind == CFootnoteManager::kMarkKind;
        numbered = numbered || FollowsOtherFields(kind);
        indexed = indexed || kind == CPageIndexManager::kFieldKind;
        anchored = anchored || kind == CPageRefManager::kAnchorKind;
    }
    // Page-reference anchors pasted into a frame's text take the page of the box that shows them
    // (those of the body and the footnotes take theirs from the pagination).
    if (anchored && textId != CDocTextStores::kBodyStoreId && textId != CDocTextStores::kFootnoteStoreId) {
        RefreshFields(cursor, *text, start, end, [](uint16_t kind) { return kind == CPageRefManager::kAnchorKind; });
    }
    // The pasted index entries take their places and pages (their text stays).
    if (indexed) {
        RefreshFields(cursor, *text, start, end, [](uint16_t kind) { return kind == CPageIndexManager::kFieldKind; });
    }
    // The footnote marks in text order: each takes its footnote into the chain behind the marks
    // before it; the marks after them show the numbers that moved.
    if (footnotes) {
        RefreshFields(cursor, *text, start, end, [](uint16_t kind) { return kind == CFootnoteManager::kMarkKind; });
    }
    // Their numbers in the footnote text.
    if (footnotes && textId != CDocTextStores::kFootnoteStoreId) cursor.RefreshFootnoteNumbers();
    // The numberings and references it brought, and those whose numbers follow from them.
    if (numbered && cursor.SelectText(textId) != 0) {
        RefreshFields(cursor, *text, 0, end, FollowsOtherFields);
    }
    return end;
}

}  // namespace vlk
