// Page references, page-index entries, notes and named ranges: what their fields ask of their
// tables when they go and when their results are recomputed.
#include "control/document/marked_field_links.h"

#include <algorithm>
#include <string_view>

#include "control/document/document_model.h"
#include "control/document/link_streams.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "platform/util/word_packing.h"

namespace vlk::marked_field_links {

namespace {

using settings_getter::kAskOnly;
using settings_getter::kMake;

bool ReleasePageReference(CDocumentModel& model, uint16_t kind, int16_t id) {
    CPageRefManager* references = model.GetPageReferSettings(kAskOnly);
    PageRefLink link;
    if (references == nullptr || !references->ReadLink(id, link)) return true;
    // The anchor gone leaves its reference showing "="; the reference gone frees the link once
    // its anchor went too.
    return (kind == CPageRefManager::kAnchorKind ? references->AnchorDeleted(id) : references->ReferenceDeleted(id)) != 0;
}

bool ReleaseIndexEntry(CDocumentModel& model, int32_t number) {
    CPageIndexManager* index = model.GetPageIndexLinks(0);
    if (index == nullptr || index->FindEntry(number, index->GetCurrentList()) == nullptr) return true;
    return index->RemoveEntry(number) != 0;
}

bool ReleaseNote(CDocumentModel& model, int32_t id) {
    CNoteTable* notes = model.GetNoteTable(0);
    if (notes == nullptr || notes->Find(id) == nullptr) return true;
    return notes->FreeForDeletedField(id) == 0;
}

bool ReleaseNamedRangeItem(CDocumentModel& model, const char16_t* data, int32_t dataLength) {
    CNamedRangeTable* ranges = model.GetNamedRangeTable(0);
    if (ranges == nullptr || dataLength < 2) return true;
    // A name or item the table does not hold (-2) has nothing to release.
    return ranges->FieldDeleted(data[0], data[1]) != -1;
}

// A text other than the body and the footnotes: that of a frame.
bool IsFrameText(CTextFieldAccess& fields) {
    const CTextStore* store = fields.GetStore();
    return store != nullptr && store->GetId() != CDocTextStores::kBodyStoreId &&
           store->GetId() != CDocTextStores::kFootnoteStoreId;
}

}  // namespace

bool Serves(uint16_t kind) {
    return kind == CPageRefManager::kAnchorKind || kind == CPageRefManager::kReferenceKind || kind == kPageIndexKind ||
           kind == kNoteKind || kind == kNamedRangeKind;
}

bool ReleaseLink(CDocumentModel& model, uint16_t kind, const char16_t* data, int32_t dataLength) {
    if (data == nullptr || dataLength < 1) return true;
    switch (kind) {
        case CPageRefManager::kAnchorKind:
        case CPageRefManager::kReferenceKind:
            return ReleasePageReference(model, kind, static_cast<int16_t>(data[0]));
        case kPageIndexKind:
            return ReleaseIndexEntry(model, data[0]);
        case kNoteKind:
            return ReleaseNote(model, static_cast<int32_t>(plat::JoinHalves(data[0], dataLength >= 2 ? data[1] : 0)));
        case kNamedRangeKind:
            return ReleaseNamedRangeItem(model, data, dataLength);
        default:
            return true;
    }
}

int32_t ComputeResult(CDocumentModel& model, CTextFieldAccess& fields, int32_t pos, uint16_t kind, uint32_t linkId,
                      int32_t page, FieldResultBuffer& buffer) {
    switch (kind) {
        case CPageRefManager::kAnchorKind:
        case CPageRefManager::kReferenceKind: {
            CPageRefManager* references = model.GetPageReferSettings(kMake);
            if (references == nullptr) return 0;
            const auto id = static_cast<int16_t>(plat::LowHalf(linkId));
            if (kind == CPageRefManager::kAnchorKind && IsFrameText(fields)) {
                // An anchor in a frame's text stands on the page of the box that shows it (the
                // page given counts in the body); it keeps its page while no placed box does.
                const int32_t boxPage = model.GetPageReferencePages().PageOfFrameText(*fields.GetStore(), pos);
                if (boxPage >= 0) static_cast<void>(references->NoteAnchorPage(id, boxPage, pos));
                return 0;
            }
            return references->UpdateField(id, pos, page, kind, buffer, &fields);
        }
        case kPageIndexKind: {
            // The entry takes the field's place, page and shown word; the text stays.
            CPageIndexManager* index = model.GetPageIndexLinks(1);
            if (index == nullptr) return 0;
            const std::u16string_view word(buffer.text, static_cast<size_t>(std::max(buffer.oldLength, 0)));
            static_cast<void>(index->UpdateFromField(pos, plat::LowHalf(linkId), word,
                                                     static_cast<uint16_t>(std::clamp(page, 0, 0xFFFF))));
            return 0;  // an entry the list does not hold keeps nothing
        }
        default:
            return 0;
    }
}

}  // namespace vlk::marked_field_links
