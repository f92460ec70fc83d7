#pragma once
// The collection of the ruled-line cells of the text that holds the caret, rebuilt lazily:
// every change of a text marks it stale, and the next use rebuilds it from the layout.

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
