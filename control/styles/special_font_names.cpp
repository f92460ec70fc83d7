#include "control/styles/special_font_names.h"

#include "control/styles/font_table.h"
#include "control/textstore/wide_string.h"

namespace vlk {

std::u16string FontNameOfId(const CFontTable* fonts, int16_t id) {
    if (id == kNoFontId) return std::u16string(kStandardFontName);
    if (id == kAsJapaneseFontId) return std::u16string(kJapaneseFontName);
    if (id == kAsRomanFontId) return std::u16string(kRomanFontName);
    CWString face;
    if (fonts == nullptr || !fonts->GetFaceName(id, face)) return {};
    return std::u16string(face.View());
}

}  // namespace vlk
