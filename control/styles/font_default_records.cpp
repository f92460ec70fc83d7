#include "control/styles/font_default_records.h"

namespace vlk {

namespace font_default_detail {

struct DefaultFontPair {
    CFontDescription a;
    CFontDescription b;
};

DefaultFontPair FromCurrentService() {
    const plat::FontService& service = plat::CurrentFontService();
    return {service.DefaultDescription(plat::DefaultFont::kA), service.DefaultDescription(plat::DefaultFont::kB)};
}

DefaultFontPair& Defaults() {
    static DefaultFontPair defaults = FromCurrentService();
    return defaults;
}

}  // namespace font_default_detail

void LoadDefaultFontDescriptions() {
    font_default_detail::Defaults() = font_default_detail::FromCurrentService();
}

const CFontDescription& DefaultFontDescription(plat::DefaultFont which) {
    const font_default_detail::DefaultFontPair& defaults = font_default_detail::Defaults();
    return which == plat::DefaultFont::kA ? defaults.a : defaults.b;
}

}  // namespace vlk
