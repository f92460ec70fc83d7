/*
 * Packs a font into the fixed byte layout of a printer page's text state and unpacks it again.
 * Size, weight, style and face travel through a FontDescription, whose leading bytes form the
 * record; colours and alignment go into words, and the vertical flag, outline and shadow into
 * effects. Both directions must agree on the index of each word, as nothing in the image labels
 * them.
 */
#include "platform/gfx/text_state.h"

#include <algorithm>

#include "platform/text/font_description.h"
#include "platform/util/byte_order.h"

namespace plat::gfx {

namespace {

// The 32-bit word at index of the effects part.
int32_t EffectsWord(const TextStateImage& image, size_t index) { return LoadLittle<int32_t>(&image.effects[index * 4]); }

}  // namespace

TextStateImage StoreTextState(const Font& font) {
    TextStateImage image;
    // This order is not that of the page's part numbers, where alignment comes first;
    // LoadTextState reads by the same indices.
    image.words = {static_cast<int32_t>(font.textColour), static_cast<int32_t>(font.backColour),
                   static_cast<int32_t>(font.alignment)};
    FontDescription description;
    description.height = font.height;
    description.width = font.width;
    description.escapement = font.escapement;
    description.weight = font.weight;
    description.italic = font.italic;
    description.underline = font.underline;
    description.strikeOut = font.strikeOut;
    description.charSet = font.charset;
    description.SetFaceName(font.face);
    // The description is written out at full size, then only its first 104 bytes are kept, so
    // whatever lies beyond them is not stored.
    std::array<uint8_t, kFontDescriptionSize> whole{};
    StoreFontDescription(description, whole);
    std::copy_n(whole.begin(), image.record.size(), image.record.begin());
    const int32_t effects[] = {font.vertical ? 1 : 0,
                               font.effects.outlineKind,
                               static_cast<int32_t>(font.effects.outlineColour),
                               font.effects.shadowOffset.x,
                               font.effects.shadowOffset.y,
                               static_cast<int32_t>(font.effects.shadowColour)};
    // Six words fill bytes 0 to 23; bytes 24 to 31 keep the zeros they were initialised with.
    for (size_t i = 0; i < std::size(effects); ++i) StoreLittle(&image.effects[i * 4], effects[i]);
    return image;
}

std::optional<Font> LoadTextState(const TextStateImage& image) {
    if (std::all_of(image.record.begin(), image.record.end(), [](uint8_t b) { return b == 0; })) return std::nullopt;
    // Bytes past the stored record read as zero when the description is loaded.
    std::array<uint8_t, kFontDescriptionSize> whole{};
    std::copy(image.record.begin(), image.record.end(), whole.begin());
    const FontDescription description = LoadFontDescription(whole);
    Font font;
    font.face = std::u16string(description.FaceName());
    font.height = description.height;
    font.width = description.width;
    font.escapement = description.escapement;
    font.weight = description.weight;
    font.italic = description.italic != 0;
    font.underline = description.underline != 0;
    font.strikeOut = description.strikeOut != 0;
    font.charset = description.charSet;
    // Only the low 24 bits of a colour are taken: a stored 0x020000FF loads as 0x0000FF. The other
    // three colours are masked alike.
    font.textColour = static_cast<Colour>(image.words[0]) & 0xFFFFFF;
    font.backColour = static_cast<Colour>(image.words[1]) & 0xFFFFFF;
    font.alignment = static_cast<uint32_t>(image.words[2]);
    // Any non-zero word counts as vertical, though storing writes only 0 or 1.
    font.vertical = EffectsWord(image, 0) != 0;
    font.effects.outlineKind = EffectsWord(image, 1);
    font.effects.outlineColour = static_cast<Colour>(EffectsWord(image, 2)) & 0xFFFFFF;
    font.effects.shadowOffset = {EffectsWord(image, 3), EffectsWord(image, 4)};
    font.effects.shadowColour = static_cast<Colour>(EffectsWord(image, 5)) & 0xFFFFFF;
    return font;
}

}  // namespace plat::gfx
