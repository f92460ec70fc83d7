#pragma once
// What a list kept in style files outside any document owns (the named page setups, the system
// file's page styles): text stores and a font table bound to no control, so that the list
// outlives its control and its changes go into no undo journal and mark no document modified
// (the font table is the file's "Font" stream); and the index-file transfers, of which a style
// file has none.

#include <cstdint>
#include <memory>

#include "control/fileio/auxiliary_format_handlers.h"

namespace vlk {

class CDocTextStores;
class CFontTable;

class CStyleFileStores : public IAuxFileOwner {
public:
    CStyleFileStores(const CStyleFileStores&) = delete;
    CStyleFileStores& operator=(const CStyleFileStores&) = delete;

    // The stores the list's decoration texts are in, and the table its font ids name.
    CDocTextStores& Stores() const { return *stores_; }
    CFontTable& Fonts() const { return *fonts_; }

    // A style file holds no index entries: 4.
    [[nodiscard]] uint16_t LoadIndexEntries(plat::IStream* data) override;
    [[nodiscard]] uint16_t SaveIndexEntries(plat::IStream* data) override;

protected:
    // Raises the class library's memory exception when the stores or the table cannot be made.
    CStyleFileStores();
    ~CStyleFileStores() override;

    // The font table emptied and read from the file's "Font": false on a bad stream. A list
    // emptied before its load takes the file's fonts as they are numbered there.
    [[nodiscard]] bool ReadFonts(plat::IStorage* storage);

private:
    std::unique_ptr<CDocTextStores> stores_;
    std::unique_ptr<CFontTable> fonts_;
};

}  // namespace vlk
