#pragma once
// The named document page layouts that a style file keeps besides its page and text styles.
// Each entry owns the page-number display store and the nine decoration stores its layout
// names, and the retained parts of its stored record.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/styles/doc_page_layout.h"
#include "control/styles/keyed_blob_store.h"
#include "control/styles/style_blob_list.h"

namespace vlk {

class CDocTextStores;

struct CDocLayoutEntry {
    std::u16string name;
    CDocPageLayout record{};
    std::unique_ptr<CStyleBlobList> sections;
    std::unique_ptr<CKeyedBlobStore> tails;
};

class CDocLayoutList {
public:
    explicit CDocLayoutList(CDocTextStores& stores) : stores_(stores) {}
    ~CDocLayoutList() { ClearDocLayouts(); }
    CDocLayoutList(const CDocLayoutList&) = delete;
    CDocLayoutList& operator=(const CDocLayoutList&) = delete;

    CDocTextStores& GetTextStores() const { return stores_; }

    // Appends the entry: 0, -1 when the name exists, -2 when memory runs out. A refused
    // entry's stores are released.
    [[nodiscard]] int32_t AddDocLayout(std::unique_ptr<CDocLayoutEntry> entry);
    size_t GetCount() const { return entries_.size(); }
    const CDocLayoutEntry& At(size_t index) const { return *entries_[index]; }
    [[nodiscard]] const CDocLayoutEntry* FindByName(std::u16string_view name) const;
    [[nodiscard]] CDocLayoutEntry* FindByName(std::u16string_view name);
    // Deletes the entry of the name with its stores; false when there is none.
    bool RemoveByName(std::u16string_view name);
    // Deletes every entry with its stores.
    void ClearDocLayouts();
    // Deletes the entries from position `count` on with their stores: what a failed load added.
    void TruncateDocLayouts(size_t count);
    // Releases the ten stores a layout names and sets their ids to -1.
    static void ReleaseLayoutStores(CDocPageLayout& layout, CDocTextStores& stores);

private:
    CDocTextStores& stores_;
    std::vector<std::unique_ptr<CDocLayoutEntry>> entries_;
};

}  // namespace vlk
