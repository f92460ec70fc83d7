/*
 * Sorts an output location in a fixed order: a file URL gives 2 even without a site, and only
 * otherwise are the media bits asked for.
 */
#include "control/html/html_output_kind.h"

#include <optional>

#include "control/html/html_import_site.h"
#include "control/html/url_helper.h"

namespace vlk {

int32_t GetHtmlOutputKind(IHtmlImportSite* site, std::u16string_view htmlFile) {
    if (CUrlHelper::GetUrlKind(htmlFile) == url_kind::kFile) return 2;
    if (site == nullptr) return 0;
    const std::optional<uint32_t> bits = site->DocumentMediaBits();
    if (!bits) return 0;
    return (*bits & kHtmlOutputMediaBit) != 0 ? 2 : 1;
}

}  // namespace vlk
