#pragma once
// The document's collection of style-format items as the automation layer hands them out. The
// items are cached as they are asked for; a reset of the document releases them, and an item
// that a caller still holds is marked detached from the document.

#include <cstdint>
#include <memory>
#include <vector>

namespace vlk {

// One cached format item; detached once its collection let it go while a caller held it.
struct CStyleFormatItem {
    bool detached = false;
};

class CStyleFormats {
public:
    // The collection kinds: 0 the document's style formats; 2 a collection with fixed slots.
    static constexpr int32_t kDocumentKind = 0;
    static constexpr int32_t kFixedSlotKind = 2;
    static constexpr size_t kFixedSlotCount = 7;

    explicit CStyleFormats(int32_t kind) : kind_(kind) {}

    int32_t Kind() const { return kind_; }
    // The cached items in order; an empty slot is null.
    const std::vector<std::shared_ptr<CStyleFormatItem>>& Items() const { return items_; }
    // Caches an item at the end of the list.
    void AddItem(std::shared_ptr<CStyleFormatItem> item) { items_.push_back(std::move(item)); }

    // Lets every cached item go (one still held elsewhere is marked detached) and empties the list.
    void ReleaseItems();
    // For a collection of kFixedSlotKind appends its seven fixed, empty slots; nothing for others.
    void ReserveFixedSlots();

private:
    int32_t kind_;
    std::vector<std::shared_ptr<CStyleFormatItem>> items_;
};

}  // namespace vlk
