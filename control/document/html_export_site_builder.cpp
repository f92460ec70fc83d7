// CHtmlExportSiteProvider's page-builder section (html_export_site_provider.h): the document
// information and the view's colours come from the document object.

#include "control/document/html_export_site_provider.h"
#include "control/fileio/html_document_part.h"
#include "platform/convlib/document_items.h"

namespace vlk {

bool CHtmlExportSiteProvider::ReadDocumentInfo(std::u16string& title, std::u16string& keywords) {
    if (document_ == nullptr) return false;
    title = document_->InformationText(plat::document_item::kTitle);
    keywords = document_->InformationText(plat::document_item::kKeyword);
    return true;
}

void CHtmlExportSiteProvider::ReadViewColours(int32_t& background, int32_t& text) {
    background = IHtmlDocumentPart::kNoColour;
    text = IHtmlDocumentPart::kNoColour;
    if (document_ != nullptr) document_->ReadPageColours(background, text);
}

}  // namespace vlk
