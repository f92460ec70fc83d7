// CHtmlImportSiteProvider's document section (html_import_site_provider.h).

#include "control/document/html_import_site_provider.h"

#include "control/document/document_model.h"

namespace vlk {

CDocTextStores* CHtmlImportSiteProvider::TextStores() { return model_.GetTextStores(); }

}  // namespace vlk
