// The style files of a sheet: its text styles replaced by a style file's, the file kept open.
#include <memory>
#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/fileio/file_results.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_style_file.h"

namespace vlk {

// Replaces the sheet's text styles with those of a style file. ReadStyleFile loads the file into a
// temporary sheet and font table, AdoptStyleFileStyles translates the font ids and moves the
// styles over, and only then does the new file object replace the kept one. LoadStyleFile reduces
// the outcome to three codes. StyleFile creates an empty file object on first use and returns null
// when memory runs out.
CTextStyleFile* CLayoutStyleSheet::StyleFile() {
    if (styleFile_ == nullptr) styleFile_.reset(new (std::nothrow) CTextStyleFile());
    return styleFile_.get();
}

bool CLayoutStyleSheet::HasOpenStyleFile() const { return styleFile_ != nullptr && styleFile_->IsOpen(); }

void CLayoutStyleSheet::CloseStyleFile() {
    if (styleFile_ != nullptr) styleFile_->Close();
}

size_t CLayoutStyleSheet::CountRankedTextStyles() const {
    size_t count = 0;
    for (size_t index = 0; index < GetTextStyleCount(); ++index) {
        const uint16_t id = textStyles_->At(index).id;
        if (id >= kFirstRankedId && id <= kLastRankedId) ++count;
    }
    return count;
}

// The two listed counts describe the list and must move with it. They are copied before the source
// is cleared.
void CLayoutStyleSheet::TakeTextStyles(CLayoutStyleSheet& from) {
    ClearTextStyles();
    textStyles_ = std::move(from.textStyles_);
    listedStyleCount_ = from.listedStyleCount_;
    listedRankedStyleCount_ = from.listedRankedStyleCount_;
    from.ClearTextStyles();
    stateFlags_ |= kStylesChanged;
}

int32_t CLayoutStyleSheet::LoadStyleFile(std::u16string_view path, std::u16string_view password, bool requireStyles) {
    // Tells a file that was read but refused for its lack of styles from one that could not be
    // read.
    bool withoutStyles = false;
    if (ReadStyleFile(path, password, requireStyles, &withoutStyles) == file_result::kOk) return kStyleFileLoaded;
    return withoutStyles ? kStyleFileWithoutStyles : kStyleFileUnread;
}

uint16_t CLayoutStyleSheet::ReadStyleFile(std::u16string_view path, std::u16string_view password, bool requireStyles,
                                          bool* outWithoutStyles) {
    // A file read afresh: the one kept before stays until this one has read whole.
    std::unique_ptr<CTextStyleFile> file(new (std::nothrow) CTextStyleFile());
    if (file == nullptr) return file_result::kNoMemory;
    try {
        CLayoutStyleSheet read;
        auto fonts = std::make_unique<CFontTable>(nullptr);
        if (const uint16_t loaded = file->Load(path, password, read, *fonts); loaded != file_result::kOk) return loaded;
        // Equal counts mean that no style lies outside the ranked range: 3 styles with 3 ranked
        // are refused, 4 with 3 pass. An empty file is refused too, as 0 equals 0.
        if (requireStyles && read.GetTextStyleCount() == read.CountRankedTextStyles()) {
            if (outWithoutStyles != nullptr) *outWithoutStyles = true;
            return file_result::kGeneralFailure;
        }
        AdoptStyleFileStyles(read, std::move(fonts));
    } catch (const std::bad_alloc&) {
        return file_result::kNoMemory;
    }
    styleFile_ = std::move(file);
    return file_result::kOk;
}

void CLayoutStyleSheet::AdoptStyleFileStyles(CLayoutStyleSheet& read, std::unique_ptr<CFontTable> fonts) {
    // The font ids refer to the file's own table, which goes away when this method returns, so
    // they are translated before the styles move. A sheet without a font table takes them
    // untranslated.
    for (size_t index = 0; index < read.GetTextStyleCount() && fontTable_ != nullptr; ++index) {
        for (int16_t& id : read.textStyles_->At(index).record.FontIds) id = TranslateFontId(id, *fonts, *fontTable_);
    }
    TakeTextStyles(read);
    if (!IsDocumentSheet()) return;
    // The styles the journal's records name are gone: none of them may be replayed.
    if (journal_ != nullptr) journal_->Clear();
    MarkDocumentModified();
}

}  // namespace vlk
