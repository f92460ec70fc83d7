#pragma once
// The page-index entries as the owner of an index-entry file (auxiliary_file.h): a load reads the
// file's index text into the manager's source list, a save writes the document's entries as
// index text. Style files are not the page index's: their transfers answer 4.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "control/fileio/auxiliary_format_handlers.h"
#include "control/links/page_index_manager.h"

namespace vlk {

class CPageIndexFileOwner final : public IAuxFileOwner {
public:
    // Index text beyond this many bytes is refused (5) rather than read.
    static constexpr size_t kMaxIndexTextBytes = size_t{16} << 20;

    explicit CPageIndexFileOwner(CPageIndexManager& manager) : manager_(manager) {}

    // 0; 5 when the data cannot be read, is too long or does not convert.
    [[nodiscard]] uint16_t LoadIndexEntries(plat::IStream* data) override;
    // 0; 5 when the text cannot be written whole.
    [[nodiscard]] uint16_t SaveIndexEntries(plat::IStream* data) override;
    [[nodiscard]] uint16_t LoadStyles(plat::IStorage* storage, uint32_t styleKind, int32_t code) override;
    [[nodiscard]] uint16_t SaveStyles(plat::IStorage* storage, uint32_t styleKind) override;

private:
    CPageIndexManager& manager_;
};

// Reads the index file the manager names into its source list, emptied first, with the file's
// password (empty: none): 1; 0 without a file name or when the file cannot be read, the source
// list then left empty.
[[nodiscard]] int32_t LoadIndexSourceFile(CPageIndexManager& manager, std::u16string_view password);

}  // namespace vlk
