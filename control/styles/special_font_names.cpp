/*
 * Translates between font ids and the names shown for them, in both directions. Ids become names
 * through the three reserved names or the table's face name, with a style suffix added from the
 * font record's flags. Names become ids by trying the reserved names first, then the table, and a
 * table font counts only if it suits the slot.
 */
#include "control/styles/special_font_names.h"

#include "control/styles/font_table.h"
#include "control/textstore/wide_string.h"
#include "platform/text/font_description.h"

namespace vlk {

namespace {

bool FontSuitsSlot(const CFontTable& fonts, FontSlot slot, int16_t id) {
    const bool japaneseSlot = slot == FontSlot::kJapanese || slot == FontSlot::kKana;
    return japaneseSlot ? fonts.IsJapaneseFont(id) : fonts.IsRomanFont(id);
}

}  // namespace

std::u16string FontNameOfId(const CFontTable* fonts, int16_t id) {
    if (id == kNoFontId) return std::u16string(kStandardFontName);
    if (id == kAsJapaneseFontId) return std::u16string(kJapaneseFontName);
    if (id == kAsRomanFontId) return std::u16string(kRomanFontName);
    CWString face;
    if (fonts == nullptr || !fonts->GetFaceName(id, face)) return {};
    return std::u16string(face.View());
}

std::u16string StyledFontNameOfId(const CFontTable* fonts, int16_t id) {
    std::u16string name = FontNameOfId(fonts, id);
    // An id without a table entry leaves here with its plain name, so the record below is read
    // only for an id that has an entry.
    if (fonts == nullptr || fonts->GetEntry(id) == nullptr) return name;
    const uint32_t flags = fonts->GetFontRecordRef(id).flags;
    const bool bold = (flags & plat::font_flag::kSimulatedBold) != 0;
    const bool italic = (flags & plat::font_flag::kSimulatedItalic) != 0;
    if (bold && italic) return name + u"," + std::u16string(plat::kBoldItalicStyleName);
    if (bold) return name + u"," + std::u16string(plat::kBoldStyleName);
    if (italic) return name + u"," + std::u16string(plat::kItalicStyleName);
    return name;
}

std::optional<int16_t> FontIdForSlot(CFontTable* fonts, FontSlot slot, std::u16string_view name) {
    // Reserved names are matched before the table is looked at, so they work without one and skip
    // the slot test: the roman font's name gives -3 for a Japanese slot too.
    if (const std::optional<int16_t> special = SpecialFontId(name)) return special;
    if (fonts == nullptr || name.empty()) return std::nullopt;
    int16_t id = kNoFontId;
    if (fonts->FindOrAddByName(id, name) == 0 || !FontSuitsSlot(*fonts, slot, id)) return std::nullopt;
    return id;
}

}  // namespace vlk
