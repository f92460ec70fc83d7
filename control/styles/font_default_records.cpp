/*
 * Keeps one pair of default font descriptions, filled from the current font service on first use
 * and replaced on request.
 */
#include "control/styles/font_default_records.h"

namespace vlk {

namespace {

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

}  // namespace

void LoadDefaultFontDescriptions() {
    // Overwrites the pair in place, so references handed out earlier show the new values.
    Defaults() = FromCurrentService();
}

const CFontDescription& DefaultFontDescription(plat::DefaultFont which) {
    const DefaultFontPair& defaults = Defaults();
    return which == plat::DefaultFont::kA ? defaults.a : defaults.b;
}

}  // namespace vlk
