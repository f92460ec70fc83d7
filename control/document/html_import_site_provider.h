#pragma once
// What the document gives an HTML import (IHtmlImportSite): one section per piece of the
// import, each implemented in a file of its own.

#include "control/html/html_import_site.h"

namespace vlk {

class CDocumentModel;

class CHtmlImportSiteProvider final : public IHtmlImportSite {
public:
    explicit CHtmlImportSiteProvider(CDocumentModel& model) : model_(model) {}

    // --- document (the reader) ---

    // --- tables (html_import_site_tables.cpp) ---
    [[nodiscard]] bool ReadBodyArea(BodyArea& area) override;

    // --- links, pictures and object sizes ---

    // --- objects, frames and controls ---

private:
    CDocumentModel& model_;
};

// The body's area at its first paragraph, read through an area context of the body opened
// for the purpose; false when it cannot be opened or gives no line.
[[nodiscard]] bool ReadHtmlBodyArea(CDocumentModel& model, IHtmlImportSite::BodyArea& area);

}  // namespace vlk
