// The formats-only load of a document in the named streams: what another file's formats bring
// into the open document, whose texts stay as they are.
#include <cstdint>
#include <memory>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_model.h"
#include "control/document/document_pagination.h"
#include "control/fileio/style_record_streams.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"

namespace vlk {

namespace {

namespace result = engine_result;

// The other file's fonts and styles added to the sheet: fonts first, as the styles name them
// by the ids the merge hands out. A style of a name the sheet holds with another record
// refuses the load with the clash code, keeping none of the styles of that stream.
int32_t MergeFileFormats(plat::IStorage* storage, CFontTable& fonts, CLayoutStyleSheet& sheet,
                         CIdRemapTable& fontRemap) {
    if (fonts.MergeFrom(storage, fontRemap) != 1) return result::kOtherFailure;
    std::unique_ptr<CIdRemapTable> styleRemap;
    const int32_t textStyles =
        sheet.ReadTransferTextStyles(storage, styleRemap, fontRemap, style_stream_format::kCurrentFormat, false);
    if (textStyles != result::kOk) return textStyles == result::kStyleClash ? textStyles : result::kOtherFailure;
    std::unique_ptr<CIdRemapTable> pageStyleRemap;
    const int32_t pageStyles =
        sheet.ReadTransferPageStyles(storage, pageStyleRemap, fontRemap, style_stream_format::kCurrentFormat);
    if (pageStyles != result::kOk) return pageStyles == result::kStyleClash ? pageStyles : result::kOtherFailure;
    return result::kOk;
}

// The page layout read from the other file names its fonts by that file's ids: they become the
// ids the merge gave the same fonts here.
int32_t TakeLayoutFonts(CLayoutStyleSheet& sheet, const CIdRemapTable& fontRemap) {
    auto layout = std::make_unique<CDocPageLayout>();
    CopyDocPageLayout(*layout, sheet.DocPageLayout());
    RemapFontIds(layout->Body.FontIds, fontRemap);
    for (CHeaderFooterRecord& record : layout->HeaderFooter) RemapFontIds(record.Format.FontIds, fontRemap);
    return sheet.SetDocPageLayout(*layout, 1) == 1 ? result::kOk : result::kOtherFailure;
}

}  // namespace

int32_t CDocumentModel::LoadNamedFormats(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    if (storage == nullptr || control_ == nullptr || fontTable_ == nullptr || styleSheet_ == nullptr) {
        return result::kOtherFailure;
    }
    const auto signedFlags = static_cast<int32_t>(flags);
    // The styles first: a file whose styles cannot be taken changes nothing else. Then its
    // page layout (the footnote area's format stays this document's) and its link settings.
    CIdRemapTable fontRemap;
    int32_t loaded = MergeFileFormats(storage, *fontTable_, *styleSheet_, fontRemap);
    if (loaded == result::kOk) loaded = LoadViewStylesForFormats(*control_, storage, formatCode, signedFlags);
    if (loaded == result::kOk) loaded = TakeLayoutFonts(*styleSheet_, fontRemap);
    if (loaded == result::kOk) loaded = LoadEditStyles(*control_, storage, formatCode, signedFlags);
    // The page layout may have changed even when a later stream failed.
    RestartPaginationAfterLoad(*this);
    return loaded;
}

}  // namespace vlk
