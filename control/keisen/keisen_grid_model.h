#pragma once
// The ruled-line table object of a document: the tables keep the text positions of their
// cells, so every change of a text store is reported here. Each table is held as the text
// span {store, start, end} that its cells cover; a change of that text moves or shrinks the
// span, and a span that loses all its text goes. Every notification reports 1.

#include <cstdint>
#include <vector>

#include "control/textstore/text_store_observer.h"

namespace vlk {

struct KeisenTableSpan {
    uint16_t storeId = 0;
    int32_t start = 0;
    int32_t end = 0;  // one past the last position; start < end
};

class CKeisenGridModel final : public ITextStoreObserver {
public:
    uint32_t GetTableCount() const { return static_cast<uint32_t>(tables_.size()); }
    const KeisenTableSpan& GetTable(uint32_t index) const { return tables_[index]; }
    // A table over [start, end) of a text; false for an empty or negative span.
    [[nodiscard]] bool AddTable(uint16_t storeId, int32_t start, int32_t end);

    // After n elements were inserted at pos: spans at or after pos move, a span with pos
    // inside grows.
    [[nodiscard]] int32_t OnTextInserted(uint16_t storeId, int32_t pos, int32_t n);
    // After n elements were deleted at pos (`lastPos` is the store's new Count - 1).
    [[nodiscard]] int32_t OnTextDeleted(uint16_t storeId, int32_t pos, int32_t n, int32_t lastPos);
    // Passed on as an insertion of nNew - nOld at pos when that is larger, as a deletion of
    // nOld - nNew when it is smaller, and not at all when the counts are equal.
    [[nodiscard]] int32_t OnTextReplaced(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew, int32_t count);
    // The text was emptied: its tables go.
    [[nodiscard]] int32_t OnStoreReset(uint16_t storeId);

    // The same, as the dependent of the document's store table.
    void OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) override;
    void OnStoreTextDeleted(CTextStore& store, int32_t pos, int32_t n) override;
    void OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) override;
    void OnStoreCleared(CTextStore& store) override;

private:
    std::vector<KeisenTableSpan> tables_;
};

}  // namespace vlk
