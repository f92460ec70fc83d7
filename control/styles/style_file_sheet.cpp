/*
 * Pairs a text-style sheet with a font table of its own, so that records can move between a style
 * file and a document once their font ids are translated. Both static operations work on a
 * temporary sheet: it is loaded from the file, its ranked styles are read or replaced, and only a
 * replacement is written back. They catch both kinds of memory exception and turn them into plain
 * results, so neither kind reaches their callers.
 */
#include "control/styles/style_file_sheet.h"

#include <memory>
#include <new>
#include <string>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/file_results.h"
#include "control/styles/font_table.h"
#include "control/styles/text_layout_style.h"
#include "control/styles/text_style_file.h"
#include "platform/base/exceptions.h"

namespace vlk {

// The non-throwing new yields null on failure, which the body turns into CMemoryException before
// the table is dereferenced.
CStyleFileSheet::CStyleFileSheet() : fonts_(new (std::nothrow) CFontTable(nullptr)) {
    if (fonts_ == nullptr) throw plat::CMemoryException();
    SetFontTable(*fonts_);
}

CStyleFileSheet::~CStyleFileSheet() = default;

// The move assignment destroys the former font table, so SetFontTable must follow it, or the base
// sheet would go on naming a table that is gone.
void CStyleFileSheet::AdoptStyleFileStyles(CLayoutStyleSheet& read, std::unique_ptr<CFontTable> fonts) {
    TakeTextStyles(read);
    fonts_ = std::move(fonts);
    SetFontTable(*fonts_);
}

int32_t CStyleFileSheet::SaveStyleFile(std::u16string_view path, std::u16string_view password) {
    CTextStyleFile* file = StyleFile();
    return file != nullptr && file->Save(path, password, *this, *fonts_) == file_result::kOk ? 1 : 0;
}

void CStyleFileSheet::MapFontsToFile(CTextLayoutStyle& record, const CFontTable& document) {
    for (int16_t& id : record.FontIds) id = TranslateFontId(id, document, *fonts_);
}

void CStyleFileSheet::MapFontsFromFile(CTextLayoutStyle& record, CFontTable& document) const {
    for (int16_t& id : record.FontIds) id = TranslateFontId(id, *fonts_, document);
}

bool CStyleFileSheet::ReadRankDefault(std::u16string_view path, int32_t rank, CFontTable& document,
                                      CTextLayoutStyle& out) {
    try {
        CStyleFileSheet file;
        if (file.LoadStyleFile(path, {}) != 1) return false;
        uint16_t id = 0;
        CTextLayoutStyle record{};
        // The name and the id must agree: a style that carries the rank's name under another id is
        // refused.
        if (file.GetTextStyleByName(RankPseudoName(rank), &id, &record) == 0 || id != IdOfRank(rank)) return false;
        // The record still holds the file's font ids here, so they are translated while the
        // temporary sheet and its table exist. The caller's record is assigned last and stays
        // untouched on failure.
        file.MapFontsFromFile(record, document);
        out = record;
        return true;
    } catch (const plat::CMemoryException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int32_t CStyleFileSheet::SaveRankStyles(std::u16string_view path, std::u16string_view password,
                                        const CLayoutStyleSheet& document) {
    try {
        CStyleFileSheet file;
        // A file that is not there yet is made; one that is there must read whole, so that
        // nothing of it is lost.
        const uint16_t read = file.ReadStyleFile(path, password);
        if (read != file_result::kOk && read != file_result::kFileNotFound) return 0;
        for (int32_t rank = 1; rank <= document.GetRankStyleCount(); ++rank) {
            const uint16_t id = IdOfRank(rank);
            // removing: a rank the file lacks needs nothing
            static_cast<void>(file.RemoveTextStyle(id));
            // The rank's id and its name may sit on two different styles of the file, so both are
            // cleared before the document's record claims them.
            static_cast<void>(file.RemoveTextStyleByName(RankPseudoName(rank)));
            CTextLayoutStyle record{};
            // A rank the document lacks is skipped after the removal, so it ends up absent from
            // the saved file too.
            if (document.GetTextStyleById(id, &record, nullptr) == 0) continue;
            if (document.GetFontTable() != nullptr) file.MapFontsToFile(record, *document.GetFontTable());
            uint16_t added = 0;
            if (file.AddTextStyle(record, RankPseudoName(rank), &added, id) != 0 || added != id) {
                // Returning before SaveStyleFile means the replacements made so far exist only in
                // the temporary sheet.
                return engine_result::kNoMemory;
            }
        }
        return file.SaveStyleFile(path, password);
    } catch (const plat::CMemoryException&) {
        return engine_result::kNoMemory;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

}  // namespace vlk
