#pragma once
// The document's keeper of ruled-line objects (diagonal lines and braces drawn over a text and
// anchored to its character positions): the list of objects ordered by text, and the rules that
// keep their anchors on the same text while characters are inserted or deleted. As a dependent
// of the document's store table it hears of every change of a text's characters; a text id is
// its store's id.

#include <cstdint>
#include <vector>

#include "control/keisen/keisen_object.h"
#include "control/textstore/text_store_observer.h"

namespace vlk {

class CKeisenManager final : public ITextStoreObserver {
public:
    static constexpr int32_t kErrorBadIndex = 3;  // an object index outside the list

    int32_t GetObjectCount() const { return static_cast<int32_t>(objects_.size()); }
    // 1 with the object; 0 with error kErrorBadIndex.
    [[nodiscard]] int GetObject(int32_t index, CKeisenObject& out);
    // Inserts the object where the order by text keeps it (its positions put in order); its
    // index.
    int32_t AddObject(const CKeisenObject& object);
    // The index of the first object of the text, or where it would go; found answers whether
    // one exists.
    int32_t FindFirstOfText(uint32_t textId, bool& found) const;

    int32_t GetLastError() const { return lastError_; }

    // An insertion exactly at an anchor moves that anchor while this is set.
    void SetEdgeInsert(bool on) { edgeInsert_ = on; }

    // After a change of a run of characters of a text at position: oldCount < newCount moves
    // the anchors for an insertion of the difference, newCount < oldCount for a deletion
    // (limit: the text's position count after the change). 1.
    int TextChanged(uint32_t textId, int32_t position, int32_t oldCount, int32_t newCount, int32_t limit);
    void ShiftForInsert(uint32_t textId, int32_t position, int32_t count);
    void ShiftForDelete(uint32_t textId, int32_t position, int32_t count, int32_t limit);
    // Moves one anchor p for a deletion of n characters at s, then into positions 0..limit-1;
    // whether p changed.
    bool ApplyDeleteRule(int32_t& p, int32_t s, int32_t n, int32_t limit) const;

    void OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) override;
    void OnStoreTextDeleted(CTextStore& store, int32_t pos, int32_t n) override;
    void OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) override;
    void OnStoreCleared(CTextStore& store) override;

    // ---- Transfer companion (ktransfer) ----
    // ---- end ----

private:
    bool MovesOnInsert(int32_t p, int32_t s) const { return s < p || (edgeInsert_ && s == p); }

    std::vector<CKeisenObject> objects_;
    int32_t lastError_ = 0;
    bool edgeInsert_ = false;
};

}  // namespace vlk
