// Link release and result texts of the linked fields: numbering and footnotes here, the kinds
// that mark a place for a table in marked_field_links.
#include "control/document/document_field_links.h"

#include "control/clipboard/transfer_items.h"
#include "control/document/document_model.h"
#include "control/document/link_streams.h"
#include "control/document/marked_field_links.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_result_text.h"
#include "control/links/numbering_settings.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

using settings_getter::kAskOnly;
using settings_getter::kMake;

}  // namespace

bool CDocumentFieldLinks::RemoveFootnoteText(uint16_t id) {
    CTextStore* notes = nullptr;
    CDocTextStores* stores = model_.GetTextStores();
    if (stores == nullptr || !stores->FindStore(CDocTextStores::kFootnoteStoreId, notes) || notes == nullptr) return true;
    const CFootnoteEntries entries = FindFootnoteEntries(*notes);
    const auto entry = entries.find(id);
    if (entry == entries.end()) return true;  // a footnote without its text has none to lose
    const auto [start, end] = entry->second;
    if (notes->DeleteChars(start, end - start) != end - start) return false;
    CALayoutManager* manager = model_.GetLayoutManager();
    if (CAAreaLayout* area = manager != nullptr ? manager->GetFootnoteArea() : nullptr) {
        manager->NoteTextChanged(*area, start, start - end);
    }
    return true;
}

bool CDocumentFieldLinks::ReleaseLink(CTextFieldAccess& /*fields*/, int32_t /*pos*/, uint16_t kind,
                                      const char16_t* data, int32_t dataLength) {
    if (dataLength < 1 || data == nullptr) return true;
    if (marked_field_links::Serves(kind)) return marked_field_links::ReleaseLink(model_, kind, data, dataLength);
    const auto id = static_cast<int16_t>(data[0]);
    switch (kind) {
        case CNumberingSettings::kNumberingKind:
        case CNumberingSettings::kReferenceKind:
            if (CNumberingSettings* numbering = model_.GetNumberingSettings(kAskOnly)) {
                // A link the table does not hold has nothing to release.
                static_cast<void>(kind == CNumberingSettings::kNumberingKind ? numbering->DeleteLink(id)
                                                                             : numbering->DeleteReference(id));
            }
            return true;
        case CFootnoteManager::kMarkKind:
            // The footnote's text and link go with its reference mark, its text also when the
            // table holds no link; the number in the footnote area shares the link. A text that
            // cannot go keeps the mark.
            if (!RemoveFootnoteText(static_cast<uint16_t>(id))) return false;
            if (CFootnoteManager* footnotes = model_.GetFootnoteSettings(kAskOnly)) {
                static_cast<void>(footnotes->DeleteLink(id));  // as above
            }
            return true;
        default:
            return true;
    }
}

int32_t CDocumentFieldLinks::ComputeResult(CTextFieldAccess& fields, int32_t pos, uint16_t kind, uint32_t linkId,
                                           int32_t paramPos, int32_t page, FieldResultBuffer& buffer) {
    if (marked_field_links::Serves(kind)) {
        return marked_field_links::ComputeResult(model_, fields, pos, kind, linkId, page, buffer);
    }
    const auto id = static_cast<int16_t>(plat::LowHalf(linkId));
    const LinkResultFormat format = ReadResultFormat(fields, paramPos);
    switch (kind) {
        case CNumberingSettings::kNumberingKind:
        case CNumberingSettings::kReferenceKind: {
            CNumberingSettings* numbering = model_.GetNumberingSettings(kMake);
            if (numbering == nullptr) return 0;
            return kind == CNumberingSettings::kNumberingKind
                       ? numbering->UpdateResult(id, pos, format, fields, buffer)
                       : numbering->UpdateReferenceResult(id, pos, format, fields, buffer);
        }
        case CFootnoteManager::kMarkKind:
        case CFootnoteManager::kAreaKind: {
            CFootnoteManager* footnotes = model_.GetFootnoteSettings(kMake);
            return footnotes != nullptr ? footnotes->UpdateResult(id, pos, page, kind, format, fields, buffer) : 0;
        }
        default:
            return 0;
    }
}

}  // namespace vlk
