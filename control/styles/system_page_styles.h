#pragma once
// The page styles kept outside any document (the system file's page styles): a style sheet of
// its own, over text stores and a font table of its own (style_file_stores.h), so that it
// outlives every document of its control. Its page styles are read from and written to a page-style file (a style file of the
// conversion library, auxiliary type 24: "PageLayoutStyle" with the decoration texts in
// "PageLayoutStyleHeader", and their fonts in "Font"). The sheet keeps no undo journal and
// marks no document modified: its control is no document of it.
//
// A page-style file is outside data: a damaged file loads no style (the sheet is left empty).

#include <cstdint>
#include <memory>
#include <string_view>

#include "control/styles/style_file_stores.h"

namespace vlk {

class CLayoutStyleSheet;
struct CPageLayoutStyle;

class CSystemPageStyles final : public CStyleFileStores {
public:
    // Raises the class library's memory exception when the stores, the table or the sheet's
    // own decoration stores cannot be made.
    CSystemPageStyles();
    ~CSystemPageStyles() override;
    CSystemPageStyles(const CSystemPageStyles&) = delete;
    CSystemPageStyles& operator=(const CSystemPageStyles&) = delete;

    CLayoutStyleSheet& Sheet() const { return *sheet_; }

    // The page styles emptied, then read from the file with its password (empty: none): a file
    // result code (0 success); on any failure the sheet is left without styles.
    [[nodiscard]] uint16_t Load(std::u16string_view path, std::u16string_view password);
    // The page styles written to the file (made when missing): a file result code.
    [[nodiscard]] uint16_t Save(std::u16string_view path, std::u16string_view password);
    // The default page layout of a document file (version 7 or 8, opened with its password) as a
    // page style into `out`, its decoration texts in new stores of the sheet's and its fonts of
    // the sheet's table (document_page_style.h); false, with `out` as it was, when the file
    // cannot be read as such.
    [[nodiscard]] bool ReadDocumentStyle(std::u16string_view path, std::u16string_view password, CPageLayoutStyle& out);

    // The transfers of the style-file handler: kind 2 (the page styles), and kind 4 of a
    // document file for ReadDocumentStyle.
    [[nodiscard]] uint16_t LoadStyles(plat::IStorage* storage, uint32_t styleKind, int32_t code) override;
    [[nodiscard]] uint16_t SaveStyles(plat::IStorage* storage, uint32_t styleKind) override;

private:
    std::unique_ptr<CLayoutStyleSheet> sheet_;
    // The record a ReadDocumentStyle in progress reads into; null otherwise.
    CPageLayoutStyle* documentStyle_ = nullptr;
};

}  // namespace vlk
