/*
 * Binds a document model and its settings to the tables of the record serializer. The sheet,
 * stores, fonts and path are taken once at binding, while frames and managers go through callbacks
 * that ask the model at each call, so one made later is still found.
 */
#include "control/document/record_tables_document.h"

#include "control/document/document_model.h"
#include "control/document/document_settings_model.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/util/path_name.h"

namespace vlk {

RecordTablesDocument RecordTablesDocumentOf(CDocumentModel& model, CDocumentSettingsModel& settings) {
    RecordTablesDocument document;
    document.sheet = model.GetStyleSheet();
    document.stores = model.GetTextStores();
    document.fonts = model.GetFontTable();
    document.documentPath = settings.DocumentPath();
    document.headerFooterItems.fileName =
        document.documentPath.substr(plat::FindPathNameBounds(document.documentPath).nameStart);
    document.frames = [&model] { return model.GetFrameTable(); };
    // The flag is turned round for these three getters: create true passes 0 and create false
    // passes 1.
    document.numbering = [&model](bool create) { return model.GetNumberingSettings(create ? 0 : 1); };
    document.footnotes = [&model](bool create) { return model.GetFootnoteSettings(create ? 0 : 1); };
    document.pageReferences = [&model](bool create) { return model.GetPageReferSettings(create ? 0 : 1); };
    document.applyKeptSettings = [&settings] { return settings.ApplyKept(); };
    return document;
}

std::function<int32_t(uint16_t styleId)> SpecialTextStyleOf(CLayoutStyleSheet* sheet) {
    return [sheet](uint16_t styleId) -> int32_t {
        // The range is checked before RankOfId, so an id outside the ranked styles gives -1 and
        // adds nothing to the sheet.
        if (sheet == nullptr || styleId < CLayoutStyleSheet::kFirstRankedId || styleId > CLayoutStyleSheet::kLastRankedId) {
            return -1;
        }
        uint16_t id = 0;
        if (sheet->AddBuiltinTextStyle(CLayoutStyleSheet::RankOfId(styleId), nullptr, &id, nullptr) != 1) return -1;
        return id;
    };
}

}  // namespace vlk
