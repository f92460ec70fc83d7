#pragma once
// The text styles of a style file: its "TextLayoutStyle" with their fonts in "Font", read into a
// sheet of text styles and a font table and written back from them, through the auxiliary file
// code (a style file of type 24, auxiliary_file.h).
//
// A style file is outside data: a load reads the whole file first and reports failure for
// anything that does not read whole (its targets are then to be thrown away). A loaded file is
// kept until Close, and a save carries over every element of the kept file that holds no text
// styles or fonts (page setups, page styles, their texts), so that a save never leaves less in
// the file than was there; the font table is written whole (every font, under its id), so that
// the carried-over elements keep naming their fonts.

#include <cstdint>
#include <string>
#include <string_view>

#include "control/fileio/auxiliary_file.h"
#include "platform/com/unknown.h"

namespace plat {
class IStorage;
}

namespace vlk {

class CFontTable;
class CLayoutStyleSheet;

class CTextStyleFile final : public IAuxFileOwner {
public:
    CTextStyleFile();
    ~CTextStyleFile() override;
    CTextStyleFile(const CTextStyleFile&) = delete;
    CTextStyleFile& operator=(const CTextStyleFile&) = delete;

    // Reads the file's text styles into `styles` and its fonts into `fonts` (both fresh, owned by
    // the caller): a file result code, 0 on success, when the file is kept (any file kept before
    // is let go first, and the other elements read before are replaced). On failure nothing is
    // kept and what the targets hold is to be discarded.
    [[nodiscard]] uint16_t Load(std::u16string_view path, std::u16string_view password, CLayoutStyleSheet& styles,
                                CFontTable& fonts);
    // Writes the text styles of `styles` with every font of `fonts` into the file (made when
    // missing), the kept file's other elements with them: a file result code. A failed save
    // leaves the file as it was.
    [[nodiscard]] uint16_t Save(std::u16string_view path, std::u16string_view password, CLayoutStyleSheet& styles,
                                CFontTable& fonts);
    // Lets the kept file and the conversion library's connection go; what was read of its other
    // elements stays for a later save, until the next load.
    void Close();
    bool IsOpen() const { return kept_; }

    // The transfers of the style-file handler: the text styles (style kind 3) only.
    [[nodiscard]] uint16_t LoadIndexEntries(plat::IStream* data) override;
    [[nodiscard]] uint16_t SaveIndexEntries(plat::IStream* data) override;
    [[nodiscard]] uint16_t LoadStyles(plat::IStorage* storage, uint32_t styleKind, int32_t code) override;
    [[nodiscard]] uint16_t SaveStyles(plat::IStorage* storage, uint32_t styleKind) override;

private:
    // The auxiliary file's load or save of the style kind of text styles, with the sheet and the
    // table as the transfer's.
    [[nodiscard]] uint16_t Transfer(bool save, std::u16string_view path, std::u16string_view password,
                                    CLayoutStyleSheet& styles, CFontTable& fonts);

    CAuxFile file_;
    bool kept_ = false;
    // The sheet and the table of the transfer that runs.
    CLayoutStyleSheet* styles_ = nullptr;
    CFontTable* fonts_ = nullptr;
    // The elements of the kept file that the text styles and fonts are not (null: none).
    plat::ComPtr<plat::IStorage> otherElements_;
    plat::ComPtr<plat::IStorage> readElements_;  // those of the load that runs
};

}  // namespace vlk
