/*
 * Steps macro enumeration over the open documents and over a single window. The document walk
 * fetches its collection from the dispatch part on each call and reads and writes the cursor
 * there, while the window walk counts in its own field. In both, position 1 is the first element.
 */
#include "library/documents/document_enumerators.h"

#include <algorithm>
#include <cstdint>

#include "common/macro_value.h"
#include "library/documents/kelto_documents.h"

namespace klib {
namespace {

CKeltoDocuments& CollectionOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    return *static_cast<CKeltoDocuments*>(part->GetOuterObject());
}

}  // namespace

bool CEnumKeltoDocuments::NextElement(kelto::CMacroValue& out) {
    CKeltoDocuments& documents = CollectionOf(documents_);
    (void)documents.GetDocumentCount();
    kelto::CDispatchPart* document = documents.DocumentAt(documents.GetCursor());
    if (!document) return false;
    out.SetObject(document, kelto::macro_ref::kAddRef);
    documents.SetCursor(documents.GetCursor() + 1);
    return true;
}

uint32_t CEnumKeltoDocuments::SkipElements(uint32_t count) {
    CKeltoDocuments& documents = CollectionOf(documents_);
    // One past the last document: with 3 documents, skipping 5 from cursor 2 stops at 4 and
    // answers 2. A cursor already beyond that stays put and 0 is answered.
    const auto end = static_cast<int64_t>(documents.GetDocumentCount()) + 1;
    const int64_t from = documents.GetCursor();
    const int64_t to = std::min<int64_t>(from + count, std::max(end, from));
    documents.SetCursor(static_cast<int32_t>(to));
    return static_cast<uint32_t>(to - from);
}

void CEnumKeltoDocuments::ResetPosition() { CollectionOf(documents_).SetCursor(1); }

bool CEnumKeltoWindows::NextElement(kelto::CMacroValue& out) {
    if (position_ != 1) return false;
    out.SetObject(window_.Get(), kelto::macro_ref::kAddRef);
    ++position_;
    return true;
}

uint32_t CEnumKeltoWindows::SkipElements(uint32_t count) {
    // Added in 64 bits and capped, so that a huge count cannot wrap the position round to 1 and
    // yield the window again.
    position_ = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(position_) + count, INT32_MAX));
    return count;
}

}  // namespace klib
