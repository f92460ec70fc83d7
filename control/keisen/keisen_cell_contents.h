#pragma once
// The staleness of the ruled-line cell contents (the automation collection of the cells of the
// text that holds the caret, control/automation/document/keisen_cell_contents_object.h, which
// holds it): every change of a text marks it stale, and the collection's next use lists the
// cells anew from the layout.

#include <cstdint>

#include "control/textstore/text_store_observer.h"

namespace vlk {

class CKeisenCellContents final : public ITextStoreObserver {
public:
    void MarkStale() { stale_ = 1; }
    bool IsStale() const { return stale_ != 0; }
    void ClearStale() { stale_ = 0; }

    // As the last dependent of the document's store table: every change of characters in a
    // text marks the cells stale.
    void OnStoreTextInserted(CTextStore&, int32_t, int32_t) override { MarkStale(); }
    void OnStoreTextDeleted(CTextStore&, int32_t, int32_t) override { MarkStale(); }
    void OnStoreTextReplaced(CTextStore&, int32_t, int32_t, int32_t) override { MarkStale(); }

private:
    int32_t stale_ = 1;  // a new collection is built on first use
};

}  // namespace vlk
