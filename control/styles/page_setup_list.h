#pragma once
// The named page setups kept outside any document: whole document page layouts under names of
// 1 to 32 units, in the order they were added or loaded, read from and written to a page-setup
// file (a style file of the conversion library, auxiliary type 24: the layouts in
// "DocumentViewStyles" with their decoration texts in "Header", and their fonts in "Font").
// The list has text stores and a font table of its own, bound to no control
// (style_file_stores.h), so that it outlives any document and the control itself, and its
// changes go into no document's undo journal or modified state: each entry owns the page-number
// store and the nine decoration stores of its layout there, and its font ids name fonts of the
// list's table. A layout crossing to or from a document has its font ids translated into the
// other table.
//
// A page-setup file is outside data: a damaged file loads nothing (the list is left empty).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "control/styles/doc_layout_list.h"
#include "control/styles/style_file_stores.h"

namespace vlk {

class CDocTextStores;
class CFontTable;
struct CDocPageLayout;

class CPageSetupList final : public CStyleFileStores {
public:
    static constexpr size_t kMaxNameLength = 32;
    // Results of Add and Rename.
    static constexpr int32_t kNameTaken = -1;
    static constexpr int32_t kNoMemory = -2;
    static constexpr int32_t kNoEntry = -3;

    // Raises the class library's memory exception when the stores or the table cannot be made.
    CPageSetupList();
    ~CPageSetupList() override;
    CPageSetupList(const CPageSetupList&) = delete;
    CPageSetupList& operator=(const CPageSetupList&) = delete;

    size_t Count() const { return layouts_.GetCount(); }
    const std::u16string& NameAt(size_t index) const { return layouts_.At(index).name; }

    // A new entry of the default page layout of a new document, with stores of its own:
    // 0, kNameTaken, kNoMemory (also when a store cannot be made).
    [[nodiscard]] int32_t AddDefault(std::u16string_view name);
    // A copy of the entry's layout, its fonts those of `documentFonts` (added there when new);
    // false when there is no entry of the name.
    [[nodiscard]] bool Get(std::u16string_view name, CDocPageLayout& out, CFontTable& documentFonts) const;
    // The entry's layout replaced by a layout whose fonts are those of `documentFonts`, the
    // entry's own stores kept whatever the record names; false when there is no entry of the
    // name.
    [[nodiscard]] bool Set(std::u16string_view name, const CDocPageLayout& record, const CFontTable& documentFonts);
    // The text of the entry's page-number decoration replaced; false (the old text kept) when
    // there is no entry of the name or the text cannot be written whole.
    [[nodiscard]] bool SetPageNumberText(std::u16string_view name, std::u16string_view text);
    // 0, kNameTaken (another entry has the new name), kNoEntry.
    [[nodiscard]] int32_t Rename(std::u16string_view name, std::u16string_view newName);
    // False when there is no entry of the name.
    bool Remove(std::u16string_view name) { return layouts_.RemoveByName(name); }
    void Clear() { layouts_.ClearDocLayouts(); }

    // The list emptied, then read from the file: a file result code (0 success); on any failure
    // the list is left empty.
    [[nodiscard]] uint16_t Load(std::u16string_view path);
    // The list written to the file (made when missing): a file result code (0 success).
    [[nodiscard]] uint16_t Save(std::u16string_view path);

    // The transfers of the style-file handler: kind 1 (the document layouts) only.
    [[nodiscard]] uint16_t LoadStyles(plat::IStorage* storage, uint32_t styleKind, int32_t code) override;
    [[nodiscard]] uint16_t SaveStyles(plat::IStorage* storage, uint32_t styleKind) override;

private:
    CDocLayoutList layouts_;
};

}  // namespace vlk
