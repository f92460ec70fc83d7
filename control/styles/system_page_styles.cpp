/*
 * Keeps a set of page styles in a sheet of its own, loads and saves them as a style file, and
 * reads a document's page layout as a single page style. The public calls pass this object with a
 * style kind to the file functions, and the storage work is done in LoadStyles and SaveStyles.
 * Both directions of a document read share documentStyle_, which is set only while
 * ReadDocumentStyle runs.
 */
#include "control/styles/system_page_styles.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/file_results.h"
#include "control/styles/document_page_style.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_file_transfer.h"
#include "control/styles/style_record_io.h"

namespace vlk {
namespace {

namespace fr = file_result;

// The style kind of the page styles in a style file, and the kind a document is read as.
constexpr uint32_t kPageStylesKind = 2;
constexpr uint32_t kDocumentViewStylesKind = 4;

}  // namespace

CSystemPageStyles::CSystemPageStyles() : sheet_(std::make_unique<CLayoutStyleSheet>()) {
    // Without the control the sheet journals nothing and marks no document modified.
    static_cast<void>(sheet_->Attach(nullptr, Stores(), Fonts()));
}

// The sheet was attached to the stores and fonts of the base class, so it has to go before they
// do.
CSystemPageStyles::~CSystemPageStyles() { sheet_.reset(); }

uint16_t CSystemPageStyles::Load(std::u16string_view path, std::u16string_view password) {
    sheet_->ClearPageStyles();
    const uint16_t loaded = ReadStyleFile(*this, path, password, kPageStylesKind);
    // A failed read may have added some styles already. The sheet is emptied again; the styles it
    // had before the call are not brought back.
    if (loaded != fr::kOk) sheet_->ClearPageStyles();
    return loaded;
}

uint16_t CSystemPageStyles::Save(std::u16string_view path, std::u16string_view password) {
    return WriteStyleFile(*this, path, password, kPageStylesKind);
}

bool CSystemPageStyles::ReadDocumentStyle(std::u16string_view path, std::u16string_view password, CPageLayoutStyle& out) {
    // The caller's record is reachable only during this read. Once the pointer is null again, a
    // load of the document kind ends in kNotSupported.
    documentStyle_ = &out;
    const uint16_t read = ReadStyleFile(*this, path, password, kDocumentViewStylesKind);
    documentStyle_ = nullptr;
    return read == fr::kOk;
}

uint16_t CSystemPageStyles::LoadStyles(plat::IStorage* storage, uint32_t styleKind, int32_t) {
    if (styleKind == kDocumentViewStylesKind && documentStyle_ != nullptr) {
        return ReadDocumentPageStyle(storage, *documentStyle_, Stores(), Fonts()) ? fr::kOk : fr::kGeneralFailure;
    }
    if (styleKind != kPageStylesKind) return fr::kNotSupported;
    // The sheet was emptied before the load: its table becomes the file's.
    if (!ReadFonts(storage)) return fr::kGeneralFailure;
    return sheet_->LoadPageStyleStream(storage, style_stream_format::kCurrentFormat, true) == engine_result::kOk
               ? fr::kOk
               : fr::kGeneralFailure;
}

uint16_t CSystemPageStyles::SaveStyles(plat::IStorage* storage, uint32_t styleKind) {
    if (styleKind != kPageStylesKind) return fr::kNotSupported;
    // Marks from an earlier save are cleared before the styles are written, and the font table is
    // saved last, only when the styles succeeded.
    Fonts().ClearUsedMarks(0);
    if (sheet_->SavePageLayoutStyles(storage, style_stream_format::kCurrentFormat) != engine_result::kOk) {
        return fr::kGeneralFailure;
    }
    return Fonts().Save(storage) == 1 ? fr::kOk : fr::kGeneralFailure;
}

}  // namespace vlk
