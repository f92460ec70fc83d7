#include "control/clipboard/transfer_links.h"

#include <algorithm>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items_layout.h"
#include "control/clipboard/transfer_reader_merge.h"
#include "control/links/link_stream_io.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_item.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace code = transfer_code;

constexpr uint16_t kPageRefKinds[] = {CPageRefManager::kAnchorKind, CPageRefManager::kReferenceKind};

}  // namespace

std::vector<CFieldLinkId> FindFieldLinkIds(CTextStore& text, uint16_t kind) {
    std::vector<CFieldLinkId> found;
    CFieldItem field(&text);
    // The search goes on behind the whole item: its data may hold units the search stops at.
    for (int32_t pos = 0; field.FindNextOfKind(pos, -1, kind, 1) != 0;
         pos = field.Position() + std::max(field.ItemLength(), 1)) {
        char16_t id = 0;
        if (field.DataLength() >= 1 && field.ReadData(0, 1, &id, nullptr) == 1) {
            found.push_back({field.Position() + transfer_item::kFieldDataUnit, static_cast<uint16_t>(id)});
        }
    }
    return found;
}

void WriteCopiedLinks(ITextDocument& document, CTextStore& copied, plat::IStorage* transfer) {
    CPageRefManager* references = document.GetPageReferSettings(1);
    if (references == nullptr || references->GetCount() < 1) return;
    bool marked = false;
    for (const uint16_t kind : kPageRefKinds) {
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, kind)) {
            references->MarkForCopy(static_cast<int16_t>(field.id), kind);
            marked = true;
        }
    }
    // Saving clears the marks, whatever the outcome.
    if (marked && references->SaveMarked(transfer) != code::kOk) throw CpErrorCode(code::kWriteFailed);
}

void CPastedLinks::Load(plat::IStorage* transfer) {
    plat::ComPtr<plat::IStream> stream;
    hasPageReferences_ = OpenTransferStream(transfer, CPageRefManager::kStreamName, stream);
    if (hasPageReferences_ && ReadWholeLinkStream(stream.Get(), pageReferences_) != code::kOk) {
        throw CpErrorCode(code::kBadData);
    }
}

void CPastedLinks::SetPlace(bool intoSource, uint16_t textId) {
    const uint32_t area = textId == CDocTextStores::kBodyStoreId       ? CPageRefManager::kPasteBody
                          : textId == CDocTextStores::kFootnoteStoreId ? CPageRefManager::kPasteFootnote
                                                                       : CPageRefManager::kPasteLayoutBox;
    placeFlags_ = area | (intoSource ? CPageRefManager::kPasteIntoSource : 0);
    areaId_ = area == CPageRefManager::kPasteLayoutBox ? textId : 0;
}

void CPastedLinks::Adopt(ITextDocument& document, CTextStore& text, std::u16string& units) const {
    if (!hasPageReferences_) return;
    CPageRefManager* references = document.GetPageReferSettings(0);
    if (references == nullptr) throw CpErrorCode(code::kNoMemory);
    // Read again for every copy: each copy's pairs get links of their own.
    const int32_t read = references->ReadPastedBytes(pageReferences_);
    if (read != code::kOk) throw CpErrorCode(read == code::kNoMemory ? code::kNoMemory : code::kBadData);
    for (const uint16_t kind : kPageRefKinds) {
        for (const CFieldLinkId& field : FindFieldLinkIds(text, kind)) {
            const int32_t id = references->ResolvePasted(field.id, kind, placeFlags_, areaId_);
            units[static_cast<size_t>(field.at)] = static_cast<char16_t>(id < 0 ? CPageRefManager::kNoLink : id);
        }
    }
    references->ClearPasted();
}

}  // namespace vlk
