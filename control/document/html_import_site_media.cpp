// CHtmlImportSiteProvider's links, pictures and object sizes section (html_import_site_provider.h).

#include "control/core/shell/control_document_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/document/html_import_site_provider.h"
#include "platform/convlib/conversion_library.h"
#include "platform/convlib/document_items.h"
#include "platform/util/byte_order.h"

namespace vlk {

// Empty means that the bits could not be learned: no control, no document site, a negative storage
// number, or a failed query. A stored 0 is a real answer and is returned as such.
std::optional<uint32_t> CHtmlImportSiteProvider::DocumentMediaBits() {
    const CVireonControl* control = model_.GetControl();
    const IControlDocumentSite* document = control != nullptr ? control->GetDocumentSite() : nullptr;
    // A missing site becomes -1, so one test covers it and a site without a storage.
    const int32_t storage = document != nullptr ? document->DocumentStorage() : -1;
    if (storage < 0) return std::nullopt;
    std::vector<uint8_t> answer;
    if (!plat::Succeeded(plat::TheConversionLibrary().GetItem(storage, plat::document_item::kMedia, answer))) {
        return std::nullopt;
    }
    uint32_t bits = 0;
    // Lowest byte first: 01 02 00 00 reads as 0x0201, or 513.
    if (!plat::LoadAt<plat::ByteOrder::kLittle>(std::span<const uint8_t>(answer), 0, bits)) return std::nullopt;
    return bits;
}

}  // namespace vlk
