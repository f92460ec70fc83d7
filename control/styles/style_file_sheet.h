#pragma once
// The working sheet of one style file's text styles, kept apart from any document: a sheet with
// a font table of its own (the file's), filled from a style file (LoadStyleFile), edited like any
// sheet without a journal, and written back (SaveStyleFile). A record crossing between the file
// and a document has its font ids translated between the two tables (MapFontsFromFile,
// MapFontsToFile). Its statics read the default of a ranked style from a style file and write a
// document's ranked styles into one.

#include <cstdint>
#include <memory>
#include <string_view>

#include "control/styles/layout_style_sheet.h"

namespace vlk {

class CFontTable;
struct CTextLayoutStyle;

class CStyleFileSheet final : public CLayoutStyleSheet {
public:
    // Raises the class library's memory exception when its font table cannot be made.
    CStyleFileSheet();
    ~CStyleFileSheet() override;

    CFontTable& Fonts() const { return *fonts_; }

    // The sheet's text styles written to the file with the sheet's fonts, the kept file's other
    // elements carried over: 1, or 0 when the file cannot be written (it is then as it was).
    [[nodiscard]] int32_t SaveStyleFile(std::u16string_view path, std::u16string_view password);

    // The four font ids of a record translated from the document's table into this sheet's, and
    // back (ids that name no table font stay as they are).
    void MapFontsToFile(CTextLayoutStyle& record, const CFontTable& document);
    void MapFontsFromFile(CTextLayoutStyle& record, CFontTable& document) const;

    // The record of the ranked style of rank (1..31) in the style file at path, its fonts
    // entered in `document`; false when the file cannot be read or holds no such style.
    [[nodiscard]] static bool ReadRankDefault(std::u16string_view path, int32_t rank, CFontTable& document,
                                              CTextLayoutStyle& out);
    // The document sheet's ranked styles 1 to its rank count replace those of the style file at
    // path (made when missing; its other styles and elements kept): 1 on success, -7 when a style
    // cannot be added, 0 when the file cannot be read or written (it is then as it was).
    [[nodiscard]] static int32_t SaveRankStyles(std::u16string_view path, std::u16string_view password,
                                                const CLayoutStyleSheet& document);

protected:
    // The file's fonts become this sheet's own.
    void AdoptStyleFileStyles(CLayoutStyleSheet& read, std::unique_ptr<CFontTable> fonts) override;

private:
    std::unique_ptr<CFontTable> fonts_;
};

}  // namespace vlk
