// CHtmlImportSiteProvider's document section (html_import_site_provider.h).

#include "control/document/html_import_site_provider.h"

#include "control/document/document_model.h"

namespace vlk {

// These three ask the model anew at each call and hand its pointer on as it is, so the importer
// must expect null.
CDocTextStores* CHtmlImportSiteProvider::TextStores() { return model_.GetTextStores(); }
CLayoutStyleSheet* CHtmlImportSiteProvider::StyleSheet() { return model_.GetStyleSheet(); }
CFontTable* CHtmlImportSiteProvider::FontTable() { return model_.GetFontTable(); }

}  // namespace vlk
