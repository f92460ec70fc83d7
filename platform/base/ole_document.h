#pragma once
// The class library's OLE container document and the base of its client items. The document
// keeps the list of its items (one reference on each) and its modified flag; an item knows the
// document that holds it and its activation state.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/cmd_target.h"

namespace plat {

class COleDocument;

// A client item: reference-counted (the creator holds the first reference); it belongs to at
// most one document at a time.
class COleClientItem : public CCmdTarget {
public:
    // The item states of the class library.
    static constexpr int32_t kEmptyState = 0;
    static constexpr int32_t kLoadedState = 1;
    static constexpr int32_t kOpenState = 2;
    static constexpr int32_t kActiveState = 3;
    static constexpr int32_t kActiveUIState = 4;

    COleClientItem() = default;
    // Leaves the document that still holds it (without touching the document's reference).
    ~COleClientItem() override;
    COleClientItem(const COleClientItem&) = delete;
    COleClientItem& operator=(const COleClientItem&) = delete;

    // The document that holds the item; null before it is added and after it is removed.
    COleDocument* GetDocument() const { return document_; }
    int32_t GetItemState() const { return itemState_; }
    void SetItemState(int32_t state) { itemState_ = state; }
    // Whether the item is an empty placeholder that the document's walks pass over.
    virtual bool IsBlank() const { return false; }

private:
    friend class COleDocument;

    COleDocument* document_ = nullptr;
    int32_t itemState_ = kEmptyState;
};

class COleDocument {
public:
    COleDocument() = default;
    // Releases the document's reference on every item it still holds.
    virtual ~COleDocument();
    COleDocument(const COleDocument&) = delete;
    COleDocument& operator=(const COleDocument&) = delete;

    // Takes over the caller's reference on item and makes the document its holder. False when
    // the item is null or already held by a document, or memory runs out: the caller then
    // keeps its reference.
    [[nodiscard]] bool AddItem(COleClientItem* item);
    // Takes item out of the list; the document's reference passes to the caller. False when
    // the document does not hold it.
    [[nodiscard]] bool RemoveItem(COleClientItem* item);
    // The items in the order they were added.
    std::span<COleClientItem* const> Items() const { return items_; }
    size_t GetItemCount() const { return items_.size(); }
    // The item at a position; null outside the list.
    COleClientItem* GetItemAt(size_t position) const {
        return position < items_.size() ? items_[position] : nullptr;
    }
    bool HoldsItem(const COleClientItem* item) const;

    virtual bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }

private:
    std::vector<COleClientItem*> items_;
    bool modified_ = false;
};

}  // namespace plat
