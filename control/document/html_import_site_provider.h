#pragma once
// CHtmlImportSiteProvider: what an HTML import needs of the document above the conversion's
// layer (IHtmlImportSite), provided by the document model for one import. The document object's
// part (frame-set flag, hold data, page colours, file information) comes from the file load;
// the rest the model has itself. Sections as in IHtmlImportSite: each piece of the import
// implements its own section in a file of its own.

#include "control/html/html_import_site.h"

namespace vlk {

class CDocumentModel;

class CHtmlImportSiteProvider final : public IHtmlImportSite {
public:
    CHtmlImportSiteProvider(CDocumentModel& model, IHtmlDocumentPart* document)
        : model_(model), document_(document) {}

    // --- document (the reader): html_import_site_provider.cpp ---
    [[nodiscard]] CDocTextStores* TextStores() override;
    [[nodiscard]] IHtmlDocumentPart* DocumentPart() override { return document_; }
    [[nodiscard]] CLayoutStyleSheet* StyleSheet() override;
    [[nodiscard]] CFontTable* FontTable() override;

    // --- tables (html_import_site_tables.cpp) ---
    [[nodiscard]] bool ReadBodyArea(BodyArea& area) override;

    // --- links, pictures and object sizes ---

    // --- objects, frames and controls ---

private:
    CDocumentModel& model_;
    IHtmlDocumentPart* document_;
};

// The body's area at its first paragraph, read through an area context of the body opened
// for the purpose; false when it cannot be opened or gives no line.
[[nodiscard]] bool ReadHtmlBodyArea(CDocumentModel& model, IHtmlImportSite::BodyArea& area);

}  // namespace vlk
