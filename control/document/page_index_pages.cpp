// Index entries by page: the pages of the entries' fields reported by the pagination go to the
// document's index once a pass ends.
#include "control/document/page_index_pages.h"

#include <new>
#include <utility>

#include "control/document/document_model.h"

namespace vlk {

namespace {

// Asks for the index without making it: a document without one has no entries.
constexpr int32_t kIndexIfMade = 0;

}  // namespace

bool CPageIndexPages::HasIndexEntries() const {
    const CPageIndexManager* index = model_.GetPageIndexLinks(kIndexIfMade);
    return index != nullptr && index->Count(CPageIndexManager::kDocumentList) > 0;
}

void CPageIndexPages::EntryPlaced(int32_t number, int32_t page, int32_t position) {
    try {
        placed_.push_back({number, page, position});
    } catch (const std::bad_alloc&) {
        // The entry keeps its page until its field is placed again.
    }
}

void CPageIndexPages::PagesLaidOut() {
    const std::vector<PageIndexPlacement> placed = std::exchange(placed_, {});
    CPageIndexManager* index = model_.GetPageIndexLinks(kIndexIfMade);
    if (index == nullptr) return;
    try {
        index->NoteEntryPages(placed);
    } catch (const std::bad_alloc&) {
        // The entries keep their pages until their fields are placed again.
    }
}

}  // namespace vlk
