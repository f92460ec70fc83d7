#include "control/styles/system_page_styles.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/file_results.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_file_transfer.h"
#include "control/styles/style_record_io.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {
namespace {

namespace fr = file_result;

// The style kind of the page styles in a style file.
constexpr uint32_t kPageStylesKind = 2;

}  // namespace

CSystemPageStyles::CSystemPageStyles(CVireonControl* control)
    // Stores of no document: their changes go into no undo journal and mark no document modified.
    : stores_(std::make_unique<CDocTextStores>(nullptr)),
      fonts_(std::make_unique<CFontTable>(control)),
      sheet_(std::make_unique<CLayoutStyleSheet>()) {
    // Without the control the sheet journals nothing and marks no document modified.
    static_cast<void>(sheet_->Attach(nullptr, *stores_, *fonts_));
}

CSystemPageStyles::~CSystemPageStyles() { sheet_.reset(); }

uint16_t CSystemPageStyles::Load(std::u16string_view path, std::u16string_view password) {
    sheet_->ClearPageStyles();
    const uint16_t loaded = ReadStyleFile(*this, path, password, kPageStylesKind);
    if (loaded != fr::kOk) sheet_->ClearPageStyles();
    return loaded;
}

uint16_t CSystemPageStyles::Save(std::u16string_view path, std::u16string_view password) {
    return WriteStyleFile(*this, path, password, kPageStylesKind);
}

uint16_t CSystemPageStyles::LoadIndexEntries(plat::IStream*) { return fr::kNotSupported; }

uint16_t CSystemPageStyles::SaveIndexEntries(plat::IStream*) { return fr::kNotSupported; }

uint16_t CSystemPageStyles::LoadStyles(plat::IStorage* storage, uint32_t styleKind, int32_t) {
    if (styleKind != kPageStylesKind) return fr::kNotSupported;
    // The sheet was emptied before the load: its table becomes the file's.
    fonts_->Clear();
    if (fonts_->Load(storage) == 0) return fr::kGeneralFailure;
    return sheet_->LoadPageStyleStream(storage, style_stream_format::kCurrentFormat, true) == engine_result::kOk
               ? fr::kOk
               : fr::kGeneralFailure;
}

uint16_t CSystemPageStyles::SaveStyles(plat::IStorage* storage, uint32_t styleKind) {
    if (styleKind != kPageStylesKind) return fr::kNotSupported;
    fonts_->ClearUsedMarks(0);
    if (sheet_->SavePageLayoutStyles(storage, style_stream_format::kCurrentFormat) != engine_result::kOk) {
        return fr::kGeneralFailure;
    }
    return fonts_->Save(storage) == 1 ? fr::kOk : fr::kGeneralFailure;
}

}  // namespace vlk
